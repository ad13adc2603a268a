// Canvas scaling and rect transform layout in screen pixels.
#include <gtest/gtest.h>

#include "game/ui/safe_area.h"
#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::UiTest;

void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

struct ScaleCase {
    int width, height;
    float match;
    float scale;
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

TEST_F(UiTest, CanvasScalesWithTheScreen) {
    const ScaleCase cases[] = {
        {1080, 1920, 0.5f, 1.f},
        {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.f, 2.f},           // width only
        {2160, 1920, 1.f, 1.f},           // height only
        {2160, 1920, 0.5f, 1.41421356f},  // halfway in log space: sqrt(2)
        {1170, 2532, 0.f, 1170.f / 1080.f},
        // Expand: the smaller ratio, so the reference fits whole (a tall phone, a tablet, landscape).
        {540, 1170, 0.5f, 0.5f, ScreenMatchMode::Expand},
        {768, 1024, 0.5f, 1024.f / 1920.f, ScreenMatchMode::Expand},
        {1920, 1080, 0.5f, 1080.f / 1920.f, ScreenMatchMode::Expand},
        // Shrink: the larger one, so the reference covers the screen.
        {768, 1024, 0.5f, 768.f / 1080.f, ScreenMatchMode::Shrink},
    };
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        canvas->screenMatchMode = c.mode;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas covers the screen exactly, whatever its scale.
        ExpectRect(RectTransformUtility::WorldCornersToScreenRect(canvasObject->rectTransform()),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, "canvas rect");
        EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.width), 0.01f);
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 3;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.f);
}

TEST_F(UiTest, CanvasFollowsAScreenChangeAtTheNextInputStep) {
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
}

TEST_F(UiTest, CanvasCoversTheScreenWhateverIsAboveIt) {
    // Canvases kept under a persistent root, or under an interface object that is no canvas.
    GameObject* root = GameObject::Create("DontReload");
    root->transform()->SetPosition({50, -20, 7});
    root->transform()->SetLocalScale({2, 2, 2});
    GameObject* kept = GameObject::CreateUI("kept", root->transform());
    kept->AddComponent<Canvas>();
    GameObject* holder = GameObject::CreateUI("holder");
    holder->rectTransform()->anchoredPosition = {300, 300};
    GameObject* inner = GameObject::CreateUI("inner", holder->transform());
    inner->AddComponent<Canvas>();
    Screen::SetSize(720, 1280);
    Canvas::ForceUpdateCanvases();
    for (GameObject* go : {kept, inner}) {
        ExpectRect(RectTransformUtility::WorldCornersToScreenRect(go->rectTransform()), {0, 0, 720, 1280},
                   go->name.c_str());
        EXPECT_NEAR(go->GetComponent<Canvas>()->size().x, 1080, 0.01f);
    }
}

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // expected screen rect on a 540 x 960 screen (canvas scale 0.5)
};

TEST_F(UiTest, RectTransformsUnderAScaledCanvas) {
    Screen::SetSize(540, 960);
    Canvas::ForceUpdateCanvases();
    // A 1000 x 1000 panel in the middle of the 1080 x 1920 canvas; children are placed in it.
    GameObject* panel = GameObject::CreateUI("panel", canvasObject->transform());
    panel->rectTransform()->sizeDelta = {1000, 1000};
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -40}, {200, 100}, {270, 435, 100, 50}},
        {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {25, 240, 50, 50}},
        {"top-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}, {470, 680, 50, 50}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {20, 230, 500, 500}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {45, 280, 450, 400}},
        {"stretch across, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 120},
         {20, 670, 500, 60}},
        {"anchor span of the left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {20, 230, 250, 500}},
    };
    for (const LayoutCase& c : cases) {
        GameObject* go = GameObject::CreateUI(c.what, panel->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(RectTransformUtility::WorldCornersToScreenRect(rt), c.screen, c.what);
    }
}

TEST_F(UiTest, ScreenPointToLocalPointHonoursPivotScaleAndRotation) {
    GameObject* go = Box("box", 100, 100, 200, 100);
    RectTransform* rt = go->rectTransform();
    rt->pivot = {0.5f, 0.5f};  // now centred on (100, 100)
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {150, 120}, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {199, 149}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {201, 100}));

    rt->SetLocalEulerAngles({0, 0, 90});  // a quarter turn: the long side now runs up
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {100, 180}, local));
    EXPECT_NEAR(local.x, 80, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {100, 190}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {190, 100}));

    rt->SetLocalEulerAngles({90, 0, 0});  // edge-on to the screen
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {100, 100}, local));
}

TEST_F(UiTest, SafeAreaAsAnchors) {
    // What a safe-area fitter does: anchors from the safe area over the screen size.
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800});
    Canvas::ForceUpdateCanvases();
    GameObject* go = GameObject::CreateUI("safe", canvasObject->transform());
    RectTransform* rt = go->rectTransform();
    const Rect safe = Screen::safeArea();
    rt->anchorMin = {safe.x / Screen::width(), safe.y / Screen::height()};
    rt->anchorMax = {safe.xMax() / Screen::width(), safe.yMax() / Screen::height()};
    rt->sizeDelta = {};
    ExpectRect(RectTransformUtility::WorldCornersToScreenRect(rt), safe, "safe area rect");
}

TEST_F(UiTest, NativeSizeComesFromTheSprite) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 256;
    sprite->height = 128;
    sprite->rect = {0, 0, 64, 32};
    Image* image = Box("icon", 0, 0, 10, 10)->GetComponent<Image>();
    RectTransform* rt = image->rectTransform();
    rt->anchorMax = {1, 1};  // stretched: native size collapses the anchors
    image->sprite = sprite;
    image->SetNativeSize();
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    EXPECT_EQ(rt->rect().size(), (Vector2{64, 32}));

    image->fillAmount = 1.5f;
    EXPECT_FLOAT_EQ(image->fillAmount, 1.f) << "fill amounts are clamped";
    image->fillAmount -= 0.25f;
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    image->fillAmount = -2.f;
    EXPECT_FLOAT_EQ(image->fillAmount, 0.f);
}

// The safe-area fitter: without a notch its anchors are the whole parent; with one they are the
// safe area over the screen, and they follow a change of the safe area or of the screen.
TEST_F(UiTest, TheSafeAreaFitterFollowsTheDevicesSafeArea) {
    Screen::SetSize(1080, 2340);
    GameObject* group = GameObject::CreateUI("Safe", canvasObject->transform());
    group->rectTransform()->StretchToParent();
    auto* fitter = group->AddComponent<SafeArea>();
    RectTransform* rect = group->rectTransform();
    EXPECT_EQ(rect->anchorMin, Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, Vector2(1, 1));

    Screen::SetSafeArea({0, 68, 1080, 2340 - 68 - 88});  // a home bar below, a notch above
    world.RunFrames(1);
    EXPECT_NEAR(rect->anchorMin.y, 68.f / 2340.f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.y, (2340.f - 88.f) / 2340.f, 1e-6f);
    EXPECT_EQ(rect->anchorMin.x, 0.f);
    EXPECT_EQ(rect->anchorMax.x, 1.f);
    Canvas::ForceUpdateCanvases();
    const Rect onScreen = RectTransformUtility::WorldCornersToScreenRect(rect);
    ExpectRect(onScreen, {0, 68, 1080, 2340 - 68 - 88}, "the fitted group");

    Screen::SetSize(540, 960);  // a new screen resets the safe area to the whole of it
    world.RunFrames(1);
    EXPECT_EQ(rect->anchorMin, Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, Vector2(1, 1));
    EXPECT_TRUE(fitter->isActiveAndEnabled());
}

}  // namespace
}  // namespace td
