// Scroll views and scroll bars.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::UiTest;

// A 400 x 400 view at (100, 100) with a 400 x 1600 content column anchored at its top.
class ScrollViewTest : public UiTest {
protected:
    // The content's anchors and pivot sit on the view's top edge. Its anchoredPosition.y is
    // therefore 0 at the top of the list and grows as the list scrolls down, up to 1600 - 400 =
    // 1200 at the bottom end. The tests read the scroll offset straight from it.
    ScrollViewTest() {
        GameObject* viewObject = Box("view", 100, 100, 400, 400);
        viewObject->AddComponent<RectMask2D>();
        GameObject* contentObject = GameObject::CreateUI("content", viewObject->transform());
        content = contentObject->rectTransform();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        // The anchors already span the view's width, so a zero width delta gives 400.
        content->sizeDelta = {0, 1600};
        // Tiles are placed from the content's bottom-left corner and numbered from the top: tile 0
        // has its bottom edge at 1400 and tile 7 at 0. The listener captures i by value because it
        // runs long after the loop has ended.
        for (int i = 0; i < 8; ++i) {
            GameObject* tile =
                Box("tile" + std::to_string(i), 0, 1600 - (i + 1) * 200.f, 400, 200, content->transform());
            tile->rectTransform()->anchorMin = tile->rectTransform()->anchorMax = {0, 0};
            tile->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll = viewObject->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        world.RunFrames(1);
    }

    // Each move gets a frame of its own, so the view sees a gradual drag and can work out a speed
    // from it. Steps count from 1, so the first move already leaves the start and the last lands
    // exactly on the end point.
    void Drag(Vector2 from, Vector2 to, int steps) {
        InputFeed::PointerPressed(from);
        world.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            InputFeed::PointerMoved(
                Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            world.RunFrames(1);
        }
        InputFeed::PointerReleased(to);
        world.RunFrames(1);
    }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, DraggingScrollsTheContentAndSuppressesTheTileClick) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f) << "starts at the top";
    scroll->inertia = false;
    Drag({300, 200}, {300, 500}, 6);  // up by 300 pixels
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
    // The position is 1 at the top and 0 at the bottom, so 300 of the 1200 scrollable pixels gives
    // 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - 300.f / 1200.f, 1e-4f);
    EXPECT_TRUE(clicked.empty()) << "a drag over a tile is not a click on it";

    // The tile now under (300, 150) is the one 300 px further down the list.
    InputFeed::PointerPressed({300, 150});
    // Press and release reach the same frame and must still count as a click. The point is 350
    // below the view's top edge; with 300 already scrolled that is 650 down the list, inside tile
    // 3, which covers 600..800.
    InputFeed::PointerReleased({300, 150});
    world.RunFrames(1);
    EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST_F(ScrollViewTest, ElasticContentSpringsBackAndClampedStops) {
    // Without inertia, the only movement after release is the spring back.
    scroll->inertia = false;
    Drag({300, 400}, {300, 200}, 4);  // down past the top end
    const float stretched = content->anchoredPosition.y;
    EXPECT_LT(stretched, 0.f);
    EXPECT_GT(stretched, -200.f) << "elastic content gives less than the finger moved";
    world.RunFrames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.5f) << "and springs back";

    scroll->movementType = ScrollMovementType::Clamped;
    Drag({300, 400}, {300, 200}, 4);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 1e-3f);
    // The pointer starts just inside the view's bottom edge and travels 2000, well past the 1200
    // available, so the end stop is what sets the result.
    Drag({300, 100 + 10}, {300, 100 + 10 + 2000}, 10);
    EXPECT_NEAR(content->anchoredPosition.y, 1200.f, 1e-3f) << "stops at the bottom end";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollViewTest, InertiaCarriesOnAfterRelease) {
    scroll->movementType = ScrollMovementType::Clamped;
    // The drag leaves the content at about 300 of 1200, so there is room left to coast after the
    // release.
    Drag({300, 150}, {300, 450}, 3);
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 0.f);
    world.RunFrames(30);
    EXPECT_GT(content->anchoredPosition.y, released);
    world.RunFrames(600);
    // The comparison is exact, so the speed has to end at zero and not merely become very small.
    EXPECT_EQ(scroll->velocity.y, 0.f) << "the velocity decays to rest";
}

TEST_F(ScrollViewTest, ScrollbarAndViewMoveTogether) {
    GameObject* barObject = Box("bar", 500, 100, 20, 400);
    Scrollbar* bar = barObject->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    GameObject* handle = GameObject::CreateUI("handle", barObject->transform());
    handle->AddComponent<Image>();
    // A zero size delta makes the handle fill exactly the span between its anchors, so the anchors
    // checked at the end describe the visible handle.
    handle->rectTransform()->sizeDelta = {};
    bar->handleRect = handle->rectTransform();
    std::vector<float> barValues;
    bar->onValueChanged.AddListener([&](float v) { barValues.push_back(v); });
    std::vector<Vector2> viewValues;
    scroll->onValueChanged.AddListener([&](Vector2 v) { viewValues.push_back(v); });
    scroll->verticalScrollbar = bar;
    // The bar was assigned after the view had been enabled, so the view is switched off and on to
    // pick it up.
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);  // links the bar
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_NEAR(bar->size, 0.25f, 1e-4f) << "view / content";

    bar->SetValue(0.5f);  // moves the content at once
    // Half of the 1200 range, checked before a frame runs; the view's own listener is checked only
    // after the next one.
    EXPECT_NEAR(content->anchoredPosition.y, 600.f, 1e-3f);
    world.RunFrames(1);
    ASSERT_FALSE(viewValues.empty());
    EXPECT_NEAR(viewValues.back().y, 0.5f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.f);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    EXPECT_FLOAT_EQ(barValues.back(), 0.f) << "the view notifies the bar's listeners";
    // At value 0 a handle of size 0.25 fills the lowest quarter of the bar, since BottomToTop puts
    // 0 at the bottom.
    EXPECT_NEAR(handle->rectTransform()->anchorMin.y, 0.f, 1e-4f);
    EXPECT_NEAR(handle->rectTransform()->anchorMax.y, 0.25f, 1e-4f);
}

TEST_F(UiTest, ScrollbarHandleFollowsADragAndTrackPressesPage) {
    GameObject* barObject = Box("bar", 0, 0, 1000, 50);
    Scrollbar* bar = barObject->AddComponent<Scrollbar>();
    bar->size = 0.2f;
    GameObject* handle = GameObject::CreateUI("handle", barObject->transform());
    handle->AddComponent<Image>();
    handle->rectTransform()->sizeDelta = {};
    bar->handleRect = handle->rectTransform();
    world.RunFrames(1);
    // Handle covers 0..200; grab it at 100 and move 400 px right: its left edge goes to 400,
    // out of the 800 px it can travel.
    InputFeed::PointerPressed({100, 25});
    world.RunFrames(1);
    InputFeed::PointerMoved({500, 25});
    world.RunFrames(1);
    InputFeed::PointerReleased({500, 25});
    world.RunFrames(1);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    // The handle now covers 400..600, so the tap misses it and pages towards the pointer by one
    // handle size: 0.5 + 0.2.
    Tap({950, 25});  // the track right of the handle
    EXPECT_NEAR(bar->value(), 0.7f, 1e-4f);

    bar->numberOfSteps = 3;
    // 0.3 is 0.2 away from 0.5 and 0.3 away from 0, so it goes up.
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f) << "snaps to 0, 0.5, 1";
    bar->SetValue(2.f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
}

TEST_F(UiTest, SliderFollowsThePointerWithinItsRange) {
    GameObject* sliderObject = Box("volume", 100, 0, 400, 40);
    Slider* slider = sliderObject->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->wholeNumbers = true;
    GameObject* fill = GameObject::CreateUI("fill", sliderObject->transform());
    fill->rectTransform()->sizeDelta = {};
    slider->fillRect = fill->rectTransform();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // This correction to 10 must stay silent, which is why 10 is missing from the list of values
    // checked below.
    slider->SetValueWithoutNotify(0);
    EXPECT_FLOAT_EQ(slider->value(), 10) << "clamped to the range";

    InputFeed::PointerPressed({200, 20});  // a quarter along
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 13) << "12.5 rounds to a whole number";
    // 360 of the 400 pixels is 0.9 of the range, which gives 19.
    InputFeed::PointerMoved({460, 20});
    world.RunFrames(1);
    // The release lies beyond the right end and still updates the value, which is held at the
    // maximum.
    InputFeed::PointerReleased({900, 20});
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_EQ(values, (std::vector<float>{13, 19, 20}));
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 1.f);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 0.5f);
}

TEST_F(ScrollViewTest, WheelScrolls) {
    scroll->scrollSensitivity = 50;
    scroll->movementType = ScrollMovementType::Clamped;
    // The wheel needs no press, but the pointer has to be over the view, which covers 100..500 on
    // both axes.
    InputFeed::PointerMoved({300, 300});
    InputFeed::Scroll({0, -2});  // two notches down
    world.RunFrames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 100.f, 1e-3f);
    // Ten notches at 50 would move the content back by 500, but only 100 is left, so it stops at
    // the top.
    InputFeed::Scroll({0, 10});
    world.RunFrames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 1e-3f);
}

}  // namespace
}  // namespace td
