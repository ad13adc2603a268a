// The scene as the renderer draws it: meshes through the camera, lights, fog, sky, shadows,
// blending, post-processing and particles, checked on the pixels read back.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "tests/backends/gl/gl_fixture.h"

namespace td::testing_gl {
namespace {

using SceneDraw = GlFrameTest;

// The sun points forward and down, so it lights the face that the camera sees. The probes then
// check the colour at the centre and the projected size at the top edge.
TEST_F(SceneDraw, ARedCubeInFrontOfTheCameraIsRedInTheMiddleAndAsLargeAsProjected) {
    MakeCamera();
    MakeSun({30, 0, 0});
    MakeMesh("Cube", PrimitiveType::Cube, {0, 0, 5}, {1.5f, 1.5f, 1.5f}, Lit({0.9f, 0.1f, 0.1f, 1}));
    Render("red_cube");
    const Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    // Half the cube's face, 0.75 at distance 4.25 with a 60 degree view: 0.305 of half the height.
    const int half = static_cast<int>(0.75f / 4.25f * 1.7320508f * kHeight / 2);  // 73 px
    // The edge is expected 73 pixels above the centre. Probing 67 and 79 pixels up leaves six on
    // each side for rounding and blended edges.
    EXPECT_GT(At(kWidth / 2, kHeight / 2 + half - 6).r, 150);
    EXPECT_LT(At(kWidth / 2, kHeight / 2 + half + 6).r, 20);
    EXPECT_EQ(At(3, 3).r, 0);  // the background
}

// The sun travels parallel to the cube's front face and adds nothing to it, which leaves the flat
// ambient light alone there: 0.2 * 255 = 51. The side face, turned straight to the sun, must be
// far brighter.
TEST_F(SceneDraw, TheSunLightsFacesTurnedToItAndAmbientLightsTheRest) {
    Camera* camera = MakeCamera();
    camera->transform()->SetPosition({0, 0, -1});
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    MakeSun({0, -90, 0});  // travelling along -x: lights the faces looking along +x
    MakeMesh("Left", PrimitiveType::Cube, {-1.5f, 0, 6}, {1, 1, 1}, Lit(Color::white()));
    Render("sun_and_ambient");
    // The camera sees each cube's front (-z) face: lit only by the ambient light, 0.2.
    const Vector3 front = camera->WorldToScreenPoint({-1.5f, 0, 5.5f});
    const Pixel p = At(static_cast<int>(front.x), static_cast<int>(front.y));
    EXPECT_NEAR(p.r, 51, 8);
    // Its +x face, turned to the camera on its right, catches the sun.
    const Vector3 side = camera->WorldToScreenPoint({-1.0f, 0, 6.2f});
    EXPECT_GT(At(static_cast<int>(side.x), static_cast<int>(side.y)).r, 200);
}

TEST_F(SceneDraw, FogTintsTheFarPlaneAndHardlyTouchesNearThings) {
    MakeCamera();
    MakeMesh("Far wall", PrimitiveType::Quad, {0, 0, 150}, {400, 400, 1}, Unlit(Color::white()));
    MakeMesh("Near cube", PrimitiveType::Cube, {0, -0.6f, 3}, {0.5f, 0.5f, 0.5f}, Unlit(Color::white()));
    const Color fog{0.2f, 0.4f, 0.9f, 1};
    Render("fog_off");
    // The probe lies 40 pixels above the centre because the near cube stands below it. This first
    // frame shows that the wall is plain white before fog is turned on.
    const Pixel farClear = At(kWidth / 2, kHeight / 2 + 40);
    EXPECT_GT(farClear.r, 250);

    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(fog);
    struct Case {
        FogMode mode;
        float farBlend;  // how much of the wall's white is left at 150
    };
    // At distance 150 linear fog is past its end at 100, so no white is left. With density 0.01
    // the exponential leaves exp(-1.5), about 0.22, and the squared form exp(-2.25), about 0.11.
    for (const Case c : {Case{FogMode::Linear, 0.f}, Case{FogMode::Exponential, std::exp(-0.01f * 150)},
                         Case{FogMode::ExponentialSquared, std::exp(-(0.01f * 150) * (0.01f * 150))}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogDensity(0.01f);
        RenderSettings::SetFogStartDistance(0);
        RenderSettings::SetFogEndDistance(100);
        Render("fog_" + std::to_string(static_cast<int>(c.mode)));
        const Pixel far = At(kWidth / 2, kHeight / 2 + 40);
        // The wall's white is mixed with the fog colour by the share that is left. For red this
        // gives 51 in the linear case, about 97 in the exponential one and about 73 in the squared
        // one.
        EXPECT_NEAR(far.r, 255 * (fog.r + (1 - fog.r) * c.farBlend), 6);
        EXPECT_NEAR(far.b, 255 * (fog.b + (1 - fog.b) * c.farBlend), 6);
        // The near cube's front face is 2.75 away and its centre 0.6 below the axis, which
        // projects to 90 pixels under the middle. So close, less than 3 percent of its white is
        // lost.
        const Pixel nearCube =
            At(kWidth / 2, kHeight / 2 - static_cast<int>(0.6f / 2.75f * 1.732f * kHeight / 2));
        EXPECT_GT(nearCube.r, 200);
    }
}

TEST_F(SceneDraw, SkyboxClearDrawsTheSkyGradientAndSolidColourClearsFlat) {
    Camera* camera = MakeCamera({0.3f, 0.6f, 0.3f, 1});
    Render("solid_clear");
    // The clear colour's green is 0.6 * 255 = 153. Equal values near the top and the bottom show
    // that the solid clear has no gradient.
    EXPECT_NEAR(At(10, kHeight - 10).g, 153, 2);
    EXPECT_NEAR(At(10, 10).g, 153, 2);

    auto sky = std::make_shared<Material>(*Shader::Find("Skybox/Gradient"));
    sky->SetColor("_TopColor", {0.1f, 0.3f, 0.9f, 1});
    sky->SetColor("_HorizonColor", {0.9f, 0.9f, 0.9f, 1});
    sky->SetColor("_BottomColor", {0.5f, 0.3f, 0.1f, 1});
    RenderSettings::SetSkybox(sky);
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->transform()->SetEulerAngles({0, 0, 0});
    Render("sky_gradient");
    // A 60 degree view reaches just 30 degrees above and below the horizon, so the end rows show
    // mixtures, not the pure top and bottom colours. The checks therefore compare channels with
    // each other.
    const Pixel top = At(kWidth / 2, kHeight - 2), middle = At(kWidth / 2, kHeight / 2),
                bottom = At(kWidth / 2, 1);
    EXPECT_GT(top.b, top.r + 60);        // blue towards the zenith
    EXPECT_GT(middle.r, 200);            // pale at the horizon, straight ahead
    EXPECT_GT(bottom.r, bottom.b + 40);  // brown below
}

// The sun falls at 60 degrees, so the 2-unit box throws a shadow of 2 / tan(60), about 1.15, from
// its near face at z = -1. The ground at z = -1.7 lies within it and the ground at z = -4 well
// outside.
TEST_F(SceneDraw, TheSunsShadowDarkensTheGroundBehindACasterOnlyWithShadowsOn) {
    Camera* camera = MakeCamera();
    camera->transform()->SetPosition({0, 6, -8});
    camera->transform()->SetEulerAngles({35, 0, 0});
    Light* sun = MakeSun({60, 180, 0}, LightShadows::Hard);  // down and towards the camera
    MakeMesh("Ground", PrimitiveType::Plane, {0, 0, 0}, {20, 0, 20}, Lit(Color::white()));
    MakeMesh("Box", PrimitiveType::Cube, {0, 1, 0}, {2, 2, 2}, Lit({0.8f, 0.2f, 0.2f, 1}));
    auto brightness = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        const Pixel p = At(static_cast<int>(s.x), static_cast<int>(s.y));
        return p.r + p.g + p.b;
    };
    Render("shadow_on");
    const int shaded = brightness({0, 0, -1.7f}), lit = brightness({0, 0, -4.f});
    // The shaded ground still gets ambient light, so it is compared with the lit ground and not
    // with black.
    EXPECT_LT(shaded, lit * 0.6) << shaded << " vs " << lit;

    sun->shadows = LightShadows::None;
    Render("shadow_off");
    // With no shadow both points belong to one flat, evenly lit plane and must match, which shows
    // that the earlier difference came from the shadow.
    EXPECT_NEAR(brightness({0, 0, -1.7f}), brightness({0, 0, -4.f}), 6);
}

TEST_F(SceneDraw, BlendSettingsOfTheMaterialsDecideHowTheyCoverWhatIsBehind) {
    MakeCamera(Color::white());
    // White ambient light and no sun make the pane show its material's own colour, so the expected
    // values follow from the blending alone.
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight(Color::white());
    MeshRenderer* quad = MakeMesh("Pane", PrimitiveType::Quad, {0, 0, 4}, {3, 3, 1}, Lit({0.4f, 0, 0, 0.5f}));
    struct Case {
        const char* name;
        int src, dst, zwrite;
        const char* keyword;
        int queue;
        float alpha;
        int red, green;  // expected
    };
    // Over white, red 0.4 at alpha 0.5 gives 0.4 * 0.5 + 0.5 = 0.7, or 178, and green gives 0.5,
    // or 128. Without the premultiply the red isn't halved first: 0.4 + 0.5 = 0.9, or 230. The
    // opaque case ignores alpha and shows 0.4 * 255 = 102, and the cutout one leaves the white
    // background.
    const Case cases[] = {
        {"opaque", 1, 0, 1, nullptr, -1, 0.5f, 102, 0},
        {"fade", 5, 10, 0, "_ALPHABLEND_ON", 3000, 0.5f, 178, 128},
        {"transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000, 0.5f, 178, 128},
        {"one over without premultiply", 1, 10, 0, nullptr, 3000, 0.5f, 230, 128},
        {"cutout below the cutoff", 1, 0, 1, "_ALPHATEST_ON", 2450, 0.3f, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new material, so keywords and settings from the case before can't carry
        // over.
        auto m = Lit({0.4f, 0, 0, c.alpha});
        m->SetInt("_SrcBlend", c.src);
        m->SetInt("_DstBlend", c.dst);
        m->SetInt("_ZWrite", c.zwrite);
        if (c.keyword) m->EnableKeyword(c.keyword);
        m->SetRenderQueue(c.queue);
        quad->SetSharedMaterial(m);
        Render(std::string("blend_") + c.name);
        const Pixel p = At(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(p.r, c.red, 4);
        EXPECT_NEAR(p.g, c.green, 4);
    }
}

TEST_F(SceneDraw, AMaterialPerPartColoursEachPartOfACompositeMesh) {
    MakeCamera();
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight(Color::white());
    GameObject* go = GameObject::Create("Two tone");
    go->transform()->SetPosition({0, 0, 6});
    go->AddComponent<MeshFilter>()->mesh =
        Mesh::Composite("TwoTone", {{PrimitiveType::Cube, {0, 0.6f, 0}, {1, 1, 1}, {}},
                                    {PrimitiveType::Cube, {0, -0.6f, 0}, {1, 1, 1}, {}}});
    // Materials are matched to the parts by position: red goes to the first cube, the upper one,
    // and green to the second.
    go->AddComponent<MeshRenderer>()->SetSharedMaterials({Lit({1, 0, 0, 1}), Lit({0, 1, 0, 1})});
    Render("two_tone");
    // The front faces are 5.5 away, so a centre 0.6 off the axis appears 45 pixels above or below
    // the middle.
    const int offset = static_cast<int>(0.6f / 5.5f * 1.732f * kHeight / 2);
    const Pixel upper = At(kWidth / 2, kHeight / 2 + offset), lower = At(kWidth / 2, kHeight / 2 - offset);
    EXPECT_GT(upper.r, 240);
    EXPECT_LT(upper.g, 10);
    EXPECT_GT(lower.g, 240);
    EXPECT_LT(lower.r, 10);
}

// Removing all saturation must make the three channels equal on a cube that is plainly red. The
// vignette is judged on the white background, where any darkening shows.
TEST_F(SceneDraw, PostProcessingPresetGradesTheCameraPicture) {
    Camera* camera = MakeCamera(Color::white());
    MakeMesh("Cube", PrimitiveType::Cube, {0, 0, 5}, {1.5f, 1.5f, 1.5f}, Unlit({0.9f, 0.1f, 0.1f, 1}));
    auto* post = camera->gameObject()->AddComponent<PostProcessing>();
    post->settings.colorGrading.enabled = true;
    post->settings.colorGrading.saturation = -100;
    post->settings.vignette.enabled = true;
    post->settings.vignette.intensity = 0.5f;
    post->settings.vignette.smoothness = 0.2f;
    Render("post_grey_vignette");
    const Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre.r, centre.g, 3);  // no colour left
    EXPECT_NEAR(centre.g, centre.b, 3);
    EXPECT_LT(At(2, 2).r, 60);                           // the vignette darkens the corners...
    // The cube ends about 73 pixels above the centre, so 85 pixels up is the white just past its
    // edge.
    EXPECT_GT(At(kWidth / 2, kHeight / 2 + 85).r, 230);  // ...not the middle of the white

    // Switching the component off must bring back both the red cube and the white corner in the
    // next frame.
    post->SetEnabled(false);
    Render("post_off");
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 200);
    EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 40);
    EXPECT_GT(At(2, 2).r, 250);
}

TEST_F(SceneDraw, BloomGlowsPastABrightEdgeOnlyWhenOn) {
    Camera* camera = MakeCamera(Color::black());
    MakeMesh("Cube", PrimitiveType::Cube, {0, 0, 5}, {1.5f, 1.5f, 1.5f}, Unlit(Color::white()));
    auto* post = camera->gameObject()->AddComponent<PostProcessing>();
    post->settings.bloom.enabled = true;
    post->settings.bloom.intensity = 4.f;
    post->settings.bloom.threshold = 0.5f;
    Render("bloom_on");
    // The cube's right edge, found on the middle row; a few pixels past it lies the black.
    int edge = kWidth / 2;
    while (edge < kWidth - 1 && At(edge + 1, kHeight / 2).r > 200) ++edge;
    // A scan that ran on to the last columns, because the whole row was bright, stops the test
    // here. The cube's edge is expected near column 208.
    ASSERT_LT(edge, kWidth - 8);
    const int glow = At(edge + 4, kHeight / 2).r;
    EXPECT_GT(glow, 20);  // light spills onto the black beside the bright cube
    // It fades with the distance and is gone a few dozen pixels away; the cube's left side
    // glows alike (the quarter-size glow lies where the picture is, not shifted by its texels).
    EXPECT_GT(glow, At(edge + 10, kHeight / 2).r);
    EXPECT_LT(At(edge + 30, kHeight / 2).r, 5);
    int left = kWidth / 2;
    while (left > 0 && At(left - 1, kHeight / 2).r > 200) --left;
    // The left probe is as far from its edge as the right one, so a glow shifted sideways would
    // make the two differ.
    EXPECT_NEAR(At(left - 4, kHeight / 2).r, glow, 24);

    post->settings.bloom.enabled = false;
    Render("bloom_off");
    // The same pixel as the glow probe, now with bloom off, has to be black again.
    EXPECT_LT(At(edge + 4, kHeight / 2).r, 5);
    EXPECT_LT(At(edge + 4, kHeight / 2).r, glow);
}

// All three cameras see the cube, but the side cameras show it in the middle of their own halves,
// near columns 67 and 202 and about 22 pixels to each side. The corner probes thus see plain
// backgrounds, and the cube at the screen's centre can come from the overlay camera alone.
TEST_F(SceneDraw, CamerasDrawInTheirViewportRectsByDepth) {
    Camera* left = MakeCamera({1, 0, 0, 1});
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera({0, 0, 1, 1});
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    Camera* overlay = MakeCamera();
    overlay->clearFlags = CameraClearFlags::Depth;  // keeps the pictures below
    overlay->depth = 2;
    MakeMesh("Cube", PrimitiveType::Cube, {0, 0, 5}, {0.5f, 0.5f, 0.5f}, Unlit(Color::white()));
    Render("viewports");
    EXPECT_EQ(At(10, 10).r, 255);
    EXPECT_EQ(At(10, 10).b, 0);
    EXPECT_EQ(At(kWidth - 10, 10).b, 255);
    EXPECT_EQ(At(kWidth - 10, 10).r, 0);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).g, 255);  // the overlay camera's cube on top
}

TEST_F(SceneDraw, ParticlesShowAsCameraFacingSpotsAndVanishWhenCleared) {
    MakeCamera();
    GameObject* go = GameObject::Create("Confetti");
    go->transform()->SetPosition({0, 0, 5});
    auto* particles = go->AddComponent<ParticleSystem>();
    // Only the five particles emitted by hand are wanted. Zero speed keeps them where they appear,
    // and the long lifetime lasts beyond the checked frame.
    particles->playOnAwake = false;
    particles->startSpeed = 0;
    particles->startSize = 1;
    particles->startLifetime = 10;
    particles->startColor = {1, 0.85f, 0.1f, 1};
    particles->Emit(5);
    Render("particles");
    const Pixel centre = At(kWidth / 2, kHeight / 2);
    // The limits sit below the start colour's 255 and 217 and above its blue of 26, to allow for
    // soft spots.
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 170);
    EXPECT_LT(centre.b, 60);
    particles->Clear();
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 0);
}

TEST_F(SceneDraw, DisabledRenderersAndShadowOnlyCastersAreNotDrawnAndMirroredOnesAre) {
    MakeCamera();
    MeshRenderer* cube = MakeMesh("Cube", PrimitiveType::Cube, {0, 0, 5}, {1, 1, 1}, Unlit(Color::white()));
    cube->SetEnabled(false);
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 0);
    // The cube is enabled again before its shadow mode changes, so that the mode alone can explain
    // the black centre of the next frame. The return to On then proves that the cube was in view
    // all along.
    cube->SetEnabled(true);
    cube->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 0);
    cube->shadowCastingMode = ShadowCastingMode::On;
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 255);
    // A mirrored quad (one-sided) still shows its front.
    cube->SetEnabled(false);
    MeshRenderer* quad = MakeMesh("Sign", PrimitiveType::Quad, {0, 0, 5}, {1, 1, 1}, Unlit({0, 1, 0, 1}));
    // A negative scale on one axis reverses the order in which the triangles' corners run on
    // screen. A renderer that culls back faces without allowing for this would drop the quad.
    quad->transform()->SetLocalScale({-1, 1, 1});
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).g, 255);
}

}  // namespace
}  // namespace td::testing_gl
