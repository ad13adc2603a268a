#pragma once
// A World drawn by the real renderer into a hidden window's context, read back as pixels.
// Set TAPDRIVE_RENDER_PNG_DIR to also keep each checked frame as a PNG there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/backend_wiring.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/hidden_context.h"
#include "backends/stb/png_write.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace td::testing_gl {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

class GlFrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(context_.Open(kWidth, kHeight, error)) << error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
        app::InstallOffscreenRenderer(renderer_, kWidth, kHeight);  // every frame is drawn
        Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        world_.System<RenderSystem>().SetBackend(nullptr);
        renderer_.Shutdown();
        context_.Close();
    }

    // Plays one frame, which draws it; `name` names the PNG kept when asked for.
    void Render(const std::string& name = "") {
        world_.RunFrames(1);
        pixels_ = renderer_.ReadPixels(kWidth, kHeight);
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(kWidth * kHeight * 4));
        const char* dir = std::getenv("TAPDRIVE_RENDER_PNG_DIR");
        if (dir && *dir && !name.empty()) {
            std::string error;
            EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, pixels_, error))
                << error;
        }
    }

    // x from the left, y from the bottom (the screen's convention).
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    // Pixels in [x0, x1) x [y0, y1) that differ from `background` by more than `tolerance` in a channel.
    int CountDiffering(int x0, int y0, int x1, int y1, Pixel background, int tolerance = 24) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (std::abs(p.r - background.r) > tolerance || std::abs(p.g - background.g) > tolerance ||
                    std::abs(p.b - background.b) > tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }

    World world_;
    gl::HiddenContext context_;
    gl::GlRenderer renderer_;
    std::vector<uint8_t> pixels_;
};

// A camera at the origin looking along +z, clearing to a solid colour.
inline Camera* MakeCamera(Color background = Color::black()) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

inline MeshRenderer* MakeMesh(const std::string& name, PrimitiveType kind, Vector3 position, Vector3 size,
                              std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(kind, size);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

inline std::shared_ptr<Material> Unlit(Color color) {
    auto m = std::make_shared<Material>(*Shader::Find("Unlit/Color"));
    m->SetColor(color);
    return m;
}

inline std::shared_ptr<Material> Lit(Color color) {
    auto m = std::make_shared<Material>();
    m->SetColor(color);
    return m;
}

inline Light* MakeSun(Vector3 euler, LightShadows shadows = LightShadows::None) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetEulerAngles(euler);
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = shadows;
    return light;
}

// A screen-overlay canvas whose units are screen pixels.
inline GameObject* MakePixelCanvas() {
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1;
    return go;
}

// A child rect placed by its bottom-left corner in canvas pixels.
inline GameObject* MakeRect(const std::string& name, Transform* parent, Rect r) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return go;
}

}  // namespace td::testing_gl
