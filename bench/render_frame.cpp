// The desktop renderer's cost per frame at the default window size (540 x 960): a course-sized
// scene (ground, 300 lit boxes, sun shadows, fog, sky, post pass, bloom or not) and a busy
// interface (40 labels, 60 rounded images), drawn and read back. Needs a display: run it through
// tests/gl_run.sh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/backend_wiring.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/hidden_context.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace td {
namespace {

// Measures what one frame costs on the GL renderer, from the engine's update to a one-pixel
// read-back, in a hidden context. BM_DrawFrame opens the context and the renderer, then creates a
// World, fills it through BuildScene and, if asked, BuildInterface, and only then connects the
// renderer. Both builders create objects through static calls that take no world, so they run
// while that World is alive. Teardown goes backwards: backend detached, world destroyed, renderer
// shut down, context closed last.
constexpr int kWidth = 540, kHeight = 960;

// With boxes at 0 the camera, sun, fog, sky and ground are still built, so that case keeps the
// fixed cost of the scene.
void BuildScene(int boxes, bool bloom) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 4, -10});
    cameraObject->transform()->SetEulerAngles({15, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* post = cameraObject->AddComponent<PostProcessing>();
    post->settings.colorGrading.enabled = true;
    post->settings.colorGrading.saturation = 12;
    post->settings.vignette.enabled = true;
    post->settings.vignette.intensity = 0.2f;
    post->settings.bloom.enabled = bloom;  // as the shipped profiles have it
    post->settings.bloom.intensity = 0.8f;
    post->settings.bloom.threshold = 0.9f;
    (void)camera;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = LightShadows::Soft;
    RenderSettings::SetFog(true);
    RenderSettings::SetSkybox(std::make_shared<Material>(*Shader::Find("Skybox/Gradient")));

    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Plane, {40, 0, 400});
    auto grey = std::make_shared<Material>();
    grey->SetColor({0.4f, 0.42f, 0.45f, 1});
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
    // All boxes share this one mesh, but each gets its own material below, so the renderer meets
    // 300 separate materials on the same geometry.
    auto box = Mesh::Primitive(PrimitiveType::Cube);
    for (int i = 0; i < boxes; ++i) {
        GameObject* go = GameObject::Create("Box");
        // Ten columns 3 apart, centred on x = 0, in rows 6 apart: box 0 stands at x -13.5, z 0 and
        // box 299 at x 13.5, z 174.
        go->transform()->SetPosition(
            {static_cast<float>(i % 10) * 3.f - 13.5f, 0.5f, static_cast<float>(i / 10) * 6.f});
        go->AddComponent<MeshFilter>()->mesh = box;
        auto paint = std::make_shared<Material>();
        paint->SetColor(
            {0.2f + 0.08f * static_cast<float>(i % 10), 0.3f, 0.8f - 0.05f * static_cast<float>(i % 10), 1});
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    }
}

void BuildInterface() {
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto face = std::make_shared<Sprite>();
    face->width = face->height = 16;
    // Borders of 6 on a 16 pixel sprite leave a 4 pixel centre to stretch when the image is
    // sliced.
    face->border = {6, 6, 6, 6};
    face->pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::CreateUI("Panel", canvasObject->transform());
        // Six columns and ten rows: x runs from -400 to 400 and y from -800 to 730. At 150 x 120
        // the panels leave gaps of 10 and 50.
        go->rectTransform()->anchoredPosition = {static_cast<float>(i % 6) * 160.f - 400.f,
                                                 static_cast<float>(i / 6) * 170.f - 800.f};
        go->rectTransform()->sizeDelta = {150, 120};
        auto* image = go->AddComponent<Image>();
        image->sprite = face;
        image->type = ImageType::Sliced;
        image->color = {0.1f, 0.6f, 1.f, 0.9f};
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::CreateUI("Label", canvasObject->transform());
        go->rectTransform()->anchoredPosition = {0, static_cast<float>(i) * 45.f - 900.f};
        go->rectTransform()->sizeDelta = {1000, 44};
        auto* text = go->AddComponent<Text>();
        // The number makes each string different, from level 1 with +300 to level 40 with +12000,
        // so no two labels share their text.
        text->text = "<b>LEVEL " + std::to_string(i + 1) + "</b>  cash +" + std::to_string(300 * (i + 1));
        text->fontSize = 36;
        text->alignment = TextAlignment::Center;
    }
}

void BM_DrawFrame(benchmark::State& state) {
    gl::HiddenContext context;
    gl::GlRenderer renderer;
    std::string error;
    // Init runs only once the context is open, and whichever call fails leaves its message in
    // error.
    if (!context.Open(kWidth, kHeight, error) || !renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        World world;
        Screen::SetSize(kWidth, kHeight);
        BuildScene(static_cast<int>(state.range(0)), state.range(2) != 0);
        if (state.range(1)) BuildInterface();
        app::InstallOffscreenRenderer(renderer, kWidth, kHeight);
        world.RunFrames(1);  // first frame: meshes, textures and glyphs are made
        for (auto _ : state) {
            world.RunFrames(1);
            benchmark::DoNotOptimize(renderer.ReadPixels(1, 1));  // waits for the frame
        }
        // The renderer is a local that the world does not own, so it is detached before the world
        // is destroyed at the end of this block.
        world.System<RenderSystem>().SetBackend(nullptr);
    }
    renderer.Shutdown();
}
// Arguments: boxes, interface, bloom.
BENCHMARK(BM_DrawFrame)
    ->Args({0, 1, 0})
    ->Args({300, 0, 0})
    ->Args({300, 1, 0})
    ->Args({300, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace td
