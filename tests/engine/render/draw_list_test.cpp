// The render phase: what reaches the backend, and the per-World render settings.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace td {
namespace {

// Keeps a copy of each list it is handed, so a test can look at earlier frames after they were
// drawn. The copy still points at live objects such as materials and particle systems, so read it
// while those exist.
class CountingBackend final : public RenderBackend {
public:
    explicit CountingBackend(std::vector<DrawList>* out) : out_(out) {}
    void Draw(const DrawList& list) override { out_->push_back(list); }

private:
    // Not owned: the vector belongs to the test and has to outlive the last Draw, because the
    // render system holds the backend and calls it during RunFrames.
    std::vector<DrawList>* out_;
};

// A null material gives the box a new default material of its own, so two boxes share one only
// when the test passes it in. The parent is set at creation, before the position is written.
GameObject* MakeBox(const std::string& name, Vector3 position, std::shared_ptr<Material> material = nullptr,
                    Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material ? material : std::make_shared<Material>());
    return go;
}

// Depth and culling mask keep their defaults. The drawing-order test relies on that: it expects a
// camera made here to have depth 0.
Camera* MakeCamera(Vector3 position) {
    GameObject* go = GameObject::Create("camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

// Of the boxes made here only "shown" may be counted. The others each fail for a different reason:
// inactive parent, disabled renderer, no filter, null mesh, prefab original, destroyed object.
TEST(DrawList, NullBackendCountsOnlyWhatIsVisible) {
    World world;
    MakeCamera({0, 0, -10});
    MakeBox("shown", {0, 0, 0});
    GameObject* parent = MakeBox("parent", {2, 0, 0});
    // The child's own active flag is never touched, so it drops out purely because its parent is
    // inactive.
    MakeBox("child of inactive", {3, 0, 0}, nullptr, parent->transform());
    parent->SetActive(false);
    MakeBox("disabled", {4, 0, 0})->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* meshless = GameObject::Create("no mesh");
    meshless->AddComponent<MeshRenderer>();
    MakeBox("empty filter", {5, 0, 0})->GetComponent<MeshFilter>()->mesh = nullptr;
    // The box is created inside the callback and belongs to the prefab original, which must not be
    // drawn although its mesh and material are complete.
    world.BuildPrefab([] { return MakeBox("prefab original", {6, 0, 0}); });
    GameObject* doomed = MakeBox("destroyed", {7, 0, 0});
    // The counts are read after the second of two frames, so the test does not depend on whether
    // the object goes at once or at the end of a frame.
    Destroy(doomed);
    GameObject::Create("lamp")->AddComponent<Light>();
    GameObject::Create("off lamp")->AddComponent<Light>()->SetEnabled(false);

    auto& system = RenderSystem::Current();
    system.SetBackend(std::make_unique<NullRenderBackend>());
    world.RunFrames(2);
    // This reference stays usable to the end of the test because the system keeps the same
    // backend. The later RunFrames call updates the object it refers to.
    auto& backend = dynamic_cast<NullRenderBackend&>(*system.backend());
    EXPECT_EQ(backend.frames, 2);
    EXPECT_EQ(backend.lastItems, 1u);
    EXPECT_EQ(backend.lastLights, 1u);
    EXPECT_EQ(backend.lastCameras, 1u);
    EXPECT_EQ(backend.lastVisible, 1u);

    parent->SetActive(true);
    world.RunFrames(1);
    // "shown", the parent and its child make 3. Switching the parent on brings the child back
    // without a call on the child, while the disabled renderer and the empty filter stay out.
    EXPECT_EQ(backend.lastItems, 3u);
}

// Resizes the screen from Update on the frame it is armed for: after the input step's layout.
class ResizesScreen final : public Behaviour {
public:
    int width = 0, height = 0;
    void Update() override {
        // A width above 0 arms the resize and clearing it afterwards disarms it, so one assignment
        // from the test causes one SetSize call.
        if (width > 0) Screen::SetSize(width, height);
        width = 0;
    }
};

// Everything a backend draws comes in the list: the particle effects that show and the
// interface, laid out once a frame (the input step's layout is the one drawn, made again only
// when the screen's size changed since). Headless without a backend the layout still runs for
// the input step, and no list is built.
TEST(DrawList, TheListCarriesTheParticleEffectsAndTheInterfaceLaidOutOnceAFrame) {
    World world;
    Screen::SetSize(300, 500);
    MakeCamera({0, 0, -10});
    GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    GameObject::Create("switched off")->AddComponent<ParticleSystem>()->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<ParticleSystem>();
    hidden->SetActive(false);
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    // With constant pixel size the interface is not scaled to the screen, so the corners checked
    // below can be compared directly with screen pixels.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* panel = GameObject::CreateUI("Panel", canvasObject->transform());
    // Anchors from 0 to 1 with a zero sizeDelta stretch the panel over its whole parent. Its far
    // corner therefore follows the screen size, which lets one corner show which layout was drawn.
    panel->rectTransform()->anchorMin = {0, 0};
    panel->rectTransform()->anchorMax = {1, 1};
    panel->rectTransform()->sizeDelta = {0, 0};
    panel->AddComponent<Image>();
    auto* resizer = GameObject::Create("resizer")->AddComponent<ResizesScreen>();

    const UiSystem& ui = world.System<UiSystem>();
    RenderSystem& render = RenderSystem::Current();
    // This first frame is run before the baseline is taken, so layouts caused by setting up the
    // scene are not counted. From here on only differences of layoutCount matter.
    world.RunFrames(1);
    int64_t layouts = ui.layoutCount();
    world.RunFrames(3);
    EXPECT_EQ(ui.layoutCount() - layouts, 3) << "headless: the input step's layout alone";
    EXPECT_EQ(render.drawListCount(), 0) << "headless: no list";
    EXPECT_EQ(ui.drawListCount(), 0) << "headless: no interface list";

    std::vector<DrawList> lists;
    render.SetBackend(std::make_unique<CountingBackend>(&lists));
    layouts = ui.layoutCount();
    world.RunFrames(3);
    EXPECT_EQ(ui.layoutCount() - layouts, 3);
    // The draw list counters can be compared as totals, not differences, because they were still 0
    // after the headless frames.
    EXPECT_EQ(render.drawListCount(), 3);
    EXPECT_EQ(ui.drawListCount(), 3);
    ASSERT_EQ(lists.size(), 3u);
    // Three particle systems exist. The disabled component and the one on the inactive object are
    // left out, so only "sparks" remains.
    ASSERT_EQ(lists.back().particles.size(), 1u);
    EXPECT_EQ(lists.back().particles.front()->gameObject()->name, "sparks");
    ASSERT_EQ(lists.back().interface.size(), 1u);
    // Corner 2 is the one opposite the origin, so for a panel that fills the screen it equals the
    // screen's width and height.
    EXPECT_EQ(lists.back().interface.front().corners[2], Vector3(300, 500, 0));

    // A new screen size after the input step: laid out once more before the drawing, which
    // shows the new size.
    resizer->width = 400;
    resizer->height = 700;
    layouts = ui.layoutCount();
    world.RunFrames(1);
    // Two layouts in one frame: the input step's at 300 by 500, then another at 400 by 700 because
    // the size changed before drawing.
    EXPECT_EQ(ui.layoutCount() - layouts, 2);
    ASSERT_EQ(lists.back().interface.size(), 1u);
    EXPECT_EQ(lists.back().interface.front().corners[2], Vector3(400, 700, 0));
    EXPECT_EQ(lists.back().screenWidth, 400);
    layouts = ui.layoutCount();
    world.RunFrames(2);
    // Back to one layout a frame: the next input step already sees 400 by 700, so drawing has no
    // reason to lay out again.
    EXPECT_EQ(ui.layoutCount() - layouts, 2);
}

TEST(DrawList, CamerasSeeTheirLayersInDrawingOrder) {
    World world;
    std::vector<DrawList> lists;
    RenderSystem::Current().SetBackend(std::make_unique<CountingBackend>(&lists));
    // The camera with the higher depth is created first on purpose. If views came in creation
    // order, depth 5 would be at index 0 and the checks below would fail.
    Camera* overlay = MakeCamera({0, 0, -10});
    overlay->depth = 5;
    // The mask has one bit per layer, so 1 << 5 sees layer 5 alone. The main camera takes the
    // complement, so each box is seen by exactly one of the two cameras.
    overlay->cullingMask = 1 << 5;
    Camera* main = MakeCamera({0, 0, -10});
    main->cullingMask = ~(1 << 5);

    auto glass = std::make_shared<Material>(*Shader::Find("Unlit/Transparent"));
    // The boxes are created in an order that matches neither queue nor distance. Seen from z = -10
    // the distances are 30, 12, 11, 40 and 60, so the expected order can only come from sorting.
    MakeBox("far opaque", {0, 0, 20});
    MakeBox("near opaque", {0, 0, 2});
    MakeBox("near glass", {0, 0, 1}, glass);
    MakeBox("far glass", {0, 0, 30}, glass);
    MakeBox("sky", {0, 0, 50}, std::make_shared<Material>(*Shader::Find("Skybox/Gradient")));
    MakeBox("hud", {0, 0, 0})->layer = 5;
    world.RunFrames(1);

    ASSERT_EQ(lists.size(), 1u);
    const DrawList& list = lists.front();
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].depth, 0.f);
    EXPECT_EQ(list.cameras[1].depth, 5.f);
    // A view's order holds indices into list.items, not the items themselves. Each box has a
    // different z, so the list of z values tells which box is drawn when.
    auto depths = [&](const CameraView& view) {
        std::vector<float> zs;
        for (uint32_t i : view.order) zs.push_back(list.items[i].bounds.center.z);
        return zs;
    };
    // Background first, opaque front to back, transparent back to front.
    EXPECT_EQ(depths(list.cameras[0]), (std::vector<float>{50, 2, 20, 30, 1}));
    // The hud box on layer 5 is the overlay's only item, and its z of 0 is missing from the main
    // camera's list above.
    EXPECT_EQ(depths(list.cameras[1]), (std::vector<float>{0}));
    // The last index of the main view is the near glass at z = 1, as transparent items come last
    // and the nearest of them ends the list.
    const DrawItem& glassItem = list.items[list.cameras[0].order.back()];
    EXPECT_EQ(glassItem.renderQueue, 3000);
    ASSERT_EQ(glassItem.materials.size(), 1u);
    EXPECT_EQ(glassItem.materials[0], glass.get());
}

TEST(DrawList, WorldMatrixAndBoundsFollowTheHierarchy) {
    World world;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* box = MakeBox("box", {0, 0, 0}, nullptr, parent->transform());
    // Local (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned to (2, 0, 0) and moved
    // by 10, which gives the centre x = 12 expected below.
    box->transform()->SetLocalPosition({0, 0, 1});
    box->transform()->SetLocalScale({1, 1, 3});

    DrawList list;
    // The list is built directly, with no frame run and no backend set, so the world matrices must
    // be up to date as soon as the transforms have been written.
    RenderSystem::Current().BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    // Local +z under a parent turned 90 degrees about y points along world +x.
    const Vector3 centre = item.localToWorld.MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(centre.x, 12.f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.f, 1e-4f);
    EXPECT_NEAR(item.bounds.size().x, 6.f, 1e-4f);  // 3 long, doubled, now along x
    EXPECT_NEAR(item.bounds.size().y, 2.f, 1e-4f);
    EXPECT_NEAR(item.bounds.size().z, 2.f, 1e-4f);
    // The renderer's own bounds must agree with those in the draw item, so code that asks the
    // renderer sees the same box that is drawn.
    const Bounds fromRenderer = box->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(fromRenderer.center.x, 12.f, 1e-4f);
    EXPECT_NEAR(fromRenderer.size().x, 6.f, 1e-4f);
}

TEST(DrawList, SunIsTheSetLightOrTheBrightestDirectional) {
    World world;
    auto makeLight = [](LightType type, float intensity) {
        Light* l = GameObject::Create("light")->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    };
    // Lights appear in the list in the order they are made, so this one has index 0. At intensity
    // 5 it is the strongest of all, which shows that a point light is never picked as the sun.
    makeLight(LightType::Point, 5.f);
    makeLight(LightType::Directional, 0.5f);
    Light* bright = makeLight(LightType::Directional, 1.2f);
    // Turned away from the default direction, so the comparison below would notice a direction
    // that was not taken from the transform.
    bright->transform()->SetEulerAngles({50, -30, 0});
    DrawList list;
    RenderSystem::Current().BuildDrawList(list);
    ASSERT_EQ(list.sunIndex, 2);
    EXPECT_TRUE(list.lights[2].isSun);
    const Vector3 dir = list.lights[2].direction, expected = bright->transform()->forward();
    // Both are unit vectors, so their dot product reaches 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(dir, expected), 1.f, 1e-5f);

    // The dimmest of the directional lights, so it can become the sun only by being set
    // explicitly, not by its intensity.
    Light* chosen = makeLight(LightType::Directional, 0.1f);
    RenderSettings::SetSun(chosen);
    // The same list is filled again. Its old contents have to be replaced, since lights left over
    // from the first call would make the indices below wrong.
    RenderSystem::Current().BuildDrawList(list);
    EXPECT_EQ(list.sunIndex, 3);
    EXPECT_FALSE(list.lights[2].isSun);
    // No frame runs in this test, so the light has to go at once. The setting then reads as null
    // and the choice falls back to the brightest directional light at index 2.
    DestroyImmediate(chosen->gameObject());
    EXPECT_EQ(RenderSettings::sun(), nullptr);
    RenderSystem::Current().BuildDrawList(list);
    EXPECT_EQ(list.sunIndex, 2);
}

TEST(DrawList, PostProcessingOfTheCameraTravelsWithItsView) {
    World world;
    Camera* cam = MakeCamera({0, 0, 0});
    auto* post = cam->gameObject()->AddComponent<PostProcessing>();
    PostProcessProfile night;
    night.name = "Night";
    night.settings.vignette.enabled = true;
    night.settings.vignette.intensity = 0.45f;
    // A null target is refused with false and not dereferenced, so a caller can pass on a failed
    // component lookup.
    EXPECT_FALSE(night.ApplyTo(nullptr));
    ASSERT_TRUE(night.ApplyTo(post));
    night.settings.vignette.intensity = 0.9f;  // the component holds its own values
    EXPECT_EQ(post->profileName, "Night");

    DrawList list;
    RenderSystem::Current().BuildDrawList(list);
    ASSERT_EQ(list.cameras.size(), 1u);
    EXPECT_TRUE(list.cameras[0].hasPostProcessing);
    // The view shows 0.45, the value at the time of ApplyTo, and not the 0.9 written to the
    // profile afterwards.
    EXPECT_FLOAT_EQ(list.cameras[0].postProcessing.vignette.intensity, 0.45f);
    post->SetEnabled(false);
    RenderSystem::Current().BuildDrawList(list);
    EXPECT_FALSE(list.cameras[0].hasPostProcessing);
}

TEST(RenderSettingsPerWorld, EachWorldStartsFromTheDefaults) {
    // Held outside the inner scope, so the material outlives the first world. The null skybox
    // found later therefore comes from fresh settings, not from a material that has gone.
    auto sky = std::make_shared<Material>(*Shader::Find("Skybox/Procedural"));
    {
        // The static settings act on the current world. This one ends with the scope, before the
        // next is made, so whatever it changed must disappear with it.
        World world;
        EXPECT_FALSE(RenderSettings::fog());
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Color::red());
        RenderSettings::SetFogDensity(0.05f);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetAmbientSkyColor(Color::green());
        RenderSettings::SetSkybox(sky);
        QualitySettings::SetShadowDistance(35.f);
        Screen::SetSize(640, 480);

        DrawList list;
        RenderSystem::Current().BuildDrawList(list);
        EXPECT_TRUE(list.environment.fog);
        EXPECT_EQ(list.environment.fogColor, Color::red());
        EXPECT_EQ(list.environment.fogMode, FogMode::Linear);
        EXPECT_EQ(list.environment.ambientSky, Color::green());
        // The ambient light and the ambient sky colour are one value under two names: setting the
        // sky colour changes what this getter returns.
        EXPECT_EQ(RenderSettings::ambientLight(), Color::green());
        EXPECT_EQ(list.environment.skybox, sky.get());
        EXPECT_FLOAT_EQ(list.environment.shadowDistance, 35.f);
        EXPECT_EQ(list.screenWidth, 640);
    }
    World fresh;
    EXPECT_FALSE(RenderSettings::fog());
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.01f);
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), (Color{0.212f, 0.227f, 0.259f, 1.f}));
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 150.f);
}

}  // namespace
}  // namespace td
