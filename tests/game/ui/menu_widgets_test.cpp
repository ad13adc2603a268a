// The menu widgets played with real frames and a real finger: tab switches, the four-page swipe,
// the snapping page menu, the page indicator, the gear selector, the safe-area fitter and the two
// decorative motions.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/game_play.h"
#include "game/ui/font_color_setting.h"
#include "game/ui/safe_area.h"
#include "game/ui/scroll_texture.h"
#include "game/ui/slider_content_script.h"
#include "game/ui/swipe_menu.h"
#include "game/ui/tab_button_script.h"
#include "game/ui/tab_swipe.h"
#include "game/ui/ui_rotate.h"
#include "platform/rendering.h"
#include "tests/game/ui/widget_world.h"

namespace td::test {
namespace {

using Dir = TabSwipe::DraggedDirection;

// ---- TabSwipe -------------------------------------------------------------------------------

class TabSwipeTest : public WidgetWorld {
protected:
    // The scrollbar and the four page values are set before the first frame, so the widget already
    // has them when its frames begin.
    TabSwipeTest() {
        bar = MakeScrollbar("Bar", {0, 0}, {1080, 40});
        GameObject* pages = Box("Pages", {0, 400}, {1080, 1000});
        swipe = pages->AddComponent<TabSwipe>();
        swipe->scrollbar = bar;
        swipe->sliderSteps = {0.f, 0.33f, 0.66f, 1.f};
        world.RunFrames(1);
    }
    // Each swipe moves 500 across and only 20 down, so the horizontal part clearly decides the
    // direction, and it stays within the Pages box, whose height runs from 400 to 1400.
    void SwipeLeft() { Drag({800, 900}, {300, 880}); }
    void SwipeRight() { Drag({300, 900}, {800, 880}); }

    Scrollbar* bar = nullptr;
    TabSwipe* swipe = nullptr;
};

// currentStep changes as soon as the swipe ends and is held between 0 and 3, so extra swipes at
// either end still set draggedDir but keep the page. The bar follows by gliding, which is why its
// value is checked only after many frames.
TEST_F(TabSwipeTest, LeftSwipesStopAtTheLastPageAndRightSwipesAtTheFirst) {
    const int expected[] = {1, 2, 3, 3, 3};
    for (int step : expected) {
        SwipeLeft();
        EXPECT_EQ(swipe->currentStep, step);
        EXPECT_EQ(swipe->draggedDir, Dir::Left);
    }
    world.RunFrames(120);
    EXPECT_NEAR(bar->value(), 1.f, 1e-3f);  // glided to page 3

    for (int step : {2, 1, 0, 0}) {
        SwipeRight();
        EXPECT_EQ(swipe->currentStep, step);
        EXPECT_EQ(swipe->draggedDir, Dir::Right);
    }
    world.RunFrames(120);
    EXPECT_NEAR(bar->value(), 0.f, 1e-3f);
}

TEST_F(TabSwipeTest, AMostlyVerticalDragNeitherStepsNorMovesTheBar) {
    // Starts from page 1, which has a neighbour on both sides, so a wrong step in either direction
    // would show.
    SwipeLeft();
    world.RunFrames(120);
    const float settled = bar->value();
    // 60 across against 700 up: the larger movement decides, so this is Up in spite of the drift
    // to the right.
    Drag({500, 500}, {560, 1200});  // up, a little to the right
    EXPECT_EQ(swipe->draggedDir, Dir::Up);
    EXPECT_EQ(swipe->currentStep, 1);
    // 0.9 is far from page 1's 0.33, so a glide still at work would visibly pull the bar back.
    bar->SetValue(0.9f);
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.9f);  // no glide after a vertical drag
    EXPECT_NEAR(settled, 0.33f, 1e-3f);
    Drag({500, 1200}, {520, 500});
    EXPECT_EQ(swipe->draggedDir, Dir::Down);
}

// Two swipes reach page 2, and switching the object off and on brings the step back to 0 without
// waiting for a frame.
TEST_F(TabSwipeTest, EnablingStartsAtTheFirstPage) {
    SwipeLeft();
    SwipeLeft();
    swipe->gameObject()->SetActive(false);
    swipe->gameObject()->SetActive(true);
    EXPECT_EQ(swipe->currentStep, 0);
}

// The step still runs up to 3, but only two values exist, so pages 2 and 3 both use the last one,
// 0.5, instead of reading past the end.
TEST_F(TabSwipeTest, FewerPageValuesThanPagesReuseTheLast) {
    swipe->sliderSteps = {0.f, 0.5f};
    for (int i = 0; i < 3; ++i) SwipeLeft();
    world.RunFrames(120);
    EXPECT_EQ(swipe->currentStep, 3);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
}

// ---- SwipeMenu ------------------------------------------------------------------------------

class SwipeMenuTest : public WidgetWorld {
protected:
    // The pages are added before the first frame because the menu takes its page positions from
    // the content's children, spread evenly from 0 to 1: three pages give 0, 0.5 and 1.
    SwipeMenu* MakeMenu(int pages) {
        bar = MakeScrollbar("Bar", {0, 0}, {1080, 40});
        GameObject* content = Box("Content", {0, 400}, {1080, 1000});
        for (int i = 0; i < pages; ++i)
            Box("Page" + std::to_string(i), {0, 0}, {100, 100}, content->transform());
        auto* menu = content->AddComponent<SwipeMenu>();
        menu->scrollbar = bar->gameObject();
        world.RunFrames(1);
        return menu;
    }
    // Holds the finger down somewhere else while the bar is put at `value`, then lets go.
    void ReleaseAt(float value) {
        // This point lies above both the content and the bar, so the press drags neither. A frame
        // runs with the finger still down after the bar is placed, which lets the menu take that
        // value before the release.
        InputFeed::PointerPressed({540, 1800});
        world.RunFrames(1);
        bar->SetValue(value);
        world.RunFrames(1);
        InputFeed::PointerReleased({540, 1800});
        world.RunFrames(1);
    }
    Scrollbar* bar = nullptr;
};

TEST_F(SwipeMenuTest, SnapsToTheNearestPageOnceReleased) {
    SwipeMenu* menu = MakeMenu(3);
    ASSERT_EQ(menu->pos.size(), 3u);
    EXPECT_FLOAT_EQ(menu->pos[1], 0.5f);
    struct Case {
        float released;
        float page;
    };
    for (Case c : {Case{0.4f, 0.5f}, Case{0.74f, 0.5f}, Case{0.76f, 1.f}, Case{0.1f, 0.f}}) {
        ReleaseAt(c.released);
        // scrollpos keeps the value at which the finger let go; it is checked before the long run
        // of frames in which the bar glides to its page.
        EXPECT_FLOAT_EQ(menu->scrollpos, c.released);
        world.RunFrames(180);
        EXPECT_NEAR(bar->value(), c.page, 1e-3f) << "released at " << c.released;
    }
}

TEST_F(SwipeMenuTest, TheBarFollowsTheFingerWhileItIsDown) {
    MakeMenu(3);
    InputFeed::PointerPressed({540, 1800});
    world.RunFrames(1);
    // 0.3 is on no page, the nearest being 0.5, so any snapping during the 60 frames would move
    // the bar.
    bar->SetValue(0.3f);
    world.RunFrames(60);
    EXPECT_FLOAT_EQ(bar->value(), 0.3f);  // no snapping under the finger
}

TEST_F(SwipeMenuTest, ASwipePastTheLastPageStaysThere) {
    MakeMenu(4);
    ReleaseAt(1.4f);  // the bar clamps a push past its end
    world.RunFrames(180);
    EXPECT_NEAR(bar->value(), 1.f, 1e-3f);
}

// An even spacing of 1 / (pages - 1) has no value for a single page, so its position is 0 and the
// bar glides back there from 0.6. The finite check would catch a NaN spreading into the bar.
TEST_F(SwipeMenuTest, OnePageSitsAtZeroWithoutDividingByZero) {
    SwipeMenu* menu = MakeMenu(1);
    ReleaseAt(0.6f);
    world.RunFrames(180);
    ASSERT_EQ(menu->pos.size(), 1u);
    EXPECT_FLOAT_EQ(menu->pos[0], 0.f);
    EXPECT_TRUE(std::isfinite(bar->value()));
    EXPECT_NEAR(bar->value(), 0.f, 1e-3f);
}

// Without pages there is no position to snap to, so the bar must stay where it was let go.
TEST_F(SwipeMenuTest, NoPagesMovesNothing) {
    MakeMenu(0);
    ReleaseAt(0.6f);
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
}

// ---- TabButtonScript and SliderContentScript ----------------------------------------------

// A menu: two tabs in a row, each with its highlight, beside a page strip with three points.
class TabsTest : public WidgetWorld {
protected:
    TabsTest() {
        BuildScope scope;
        GameObject* menu = Box("Menu", {0, 0}, {1080, 1920});
        GameObject* row = Box("Tabs", {0, 1700}, {1080, 200}, menu->transform());
        for (int i = 0; i < 2; ++i) {
            GameObject* tab = Box("Tab" + std::to_string(i), {i * 540.f, 0}, {540, 200}, row->transform());
            tab->AddComponent<Button>();
            highlights[i] = Box("Highlight", {0, 0}, {540, 20}, tab->transform());
            tabs[i] = tab->AddComponent<TabButtonScript>();
        }
        // A tab lights its own highlight and puts out those in its list, so the two tabs name each
        // other's highlight crosswise.
        tabs[0]->myTabHighter = highlights[0];
        tabs[0]->otherTabHighters = {highlights[1]};
        tabs[1]->myTabHighter = highlights[1];
        tabs[1]->otherTabHighters = {highlights[0]};
        GameObject* view = Box("View", {0, 200}, {1080, 1400}, menu->transform());
        // The strip is 3240 wide in a view of 1080, which makes three pages, one for each point.
        GameObject* strip = Box("Strip", {0, 0}, {3240, 1400}, view->transform());
        slider = strip->AddComponent<SliderContentScript>();
        for (int i = 0; i < 3; ++i) {
            GameObject* point =
                Box("Point" + std::to_string(i), {500.f + i * 40.f, 100}, {20, 20}, menu->transform());
            slider->points[static_cast<size_t>(i)] = point;
        }
        view->SetActive(false);  // the strip is found among inactive children too
    }
    RectTransform* strip() { return slider->gameObject()->rectTransform(); }
    // The row starts at height 1700 and is 200 high, and each tab is 540 wide, so the centres are
    // (270, 1800) and (810, 1800).
    Vector2 TabCentre(int i) const { return {i * 540.f + 270.f, 1800.f}; }

    TabButtonScript* tabs[2] = {};
    GameObject* highlights[2] = {};
    SliderContentScript* slider = nullptr;
};

TEST_F(TabsTest, AClickLightsTheTabSoundsAndResetsTheStrip) {
    world.RunFrames(1);  // the tabs bind their buttons before their first frame
    // The strip is moved well away from its first page, and y gets an odd 7 to show that the reset
    // changes x only.
    strip()->anchoredPosition = {-2000, 7};
    // A press and a release fed within the same frame still count as one click.
    InputFeed::PointerPressed(TabCentre(1));
    InputFeed::PointerReleased(TabCentre(1));
    world.RunFrames(1);
    EXPECT_TRUE(highlights[1]->activeSelf());
    EXPECT_FALSE(highlights[0]->activeSelf());
    EXPECT_FLOAT_EQ(strip()->anchoredPosition.x, SliderContentScript::FirstPageX);
    EXPECT_FLOAT_EQ(strip()->anchoredPosition.y, 7.f);
    // A click gives one light pulse of 10 ms; the second click below brings the count to two.
    EXPECT_EQ(vibrations(), (std::vector<std::int64_t>{10}));

    InputFeed::PointerPressed(TabCentre(0));
    InputFeed::PointerReleased(TabCentre(0));
    world.RunFrames(1);
    EXPECT_TRUE(highlights[0]->activeSelf());
    EXPECT_FALSE(highlights[1]->activeSelf());
    EXPECT_EQ(vibrations().size(), 2u);
}

// The first call has no manager to play through and must pass quietly; the second, on the same
// tab, plays exactly one click.
TEST_F(TabsTest, ClickSoundPlaysOnlyWithASoundManager) {
    world.RunFrames(1);
    tabs[0]->TabClickWithSound();
    EXPECT_TRUE(recorder().Plays().empty());
    MakeSoundManager();
    world.RunFrames(1);
    tabs[0]->TabClickWithSound();
    const auto plays = recorder().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip->name, "click");
}

TEST_F(TabsTest, EnablingAnOnStartTabHighlightsItSilently) {
    world.RunFrames(1);
    // Set after the first frame, so the highlight can only come from enabling the tab again. The
    // row above it is switched, which disables and enables the tab with it.
    tabs[1]->onStart = true;
    strip()->anchoredPosition = {-2000, 0};
    GameObject* row = tabs[1]->transform()->parent()->gameObject();
    row->SetActive(false);
    row->SetActive(true);
    EXPECT_TRUE(highlights[1]->activeSelf());
    EXPECT_FALSE(highlights[0]->activeSelf());
    EXPECT_FLOAT_EQ(strip()->anchoredPosition.x, SliderContentScript::FirstPageX);
    // The same highlighting and strip reset as a click, but without its vibration.
    EXPECT_TRUE(vibrations().empty());
}

TEST_F(TabsTest, TheIndicatorLightsThePointOfThePageShown) {
    // The constructor left the view switched off, and the strip must be active for its frames to
    // run and update the points.
    slider->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    struct Case {
        float x;
        int point;
    };
    // The cases sit on the borders: -1299 still lights point 0, -1800 lights point 1, and the
    // border values -1300 and -2300 themselves light point 2.
    for (Case c : {Case{SliderContentScript::FirstPageX, 0}, Case{-1299, 0}, Case{-1300, 2}, Case{-1800, 1},
                   Case{-2300, 2}, Case{-3000, 2}}) {
        strip()->anchoredPosition = {c.x, 0};
        world.RunFrames(1);
        // All three points are checked, so one left lit from the previous case fails too.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slider->points[static_cast<size_t>(i)]->activeSelf(), i == c.point) << "x " << c.x;
        }
        EXPECT_FLOAT_EQ(slider->x, c.x);
    }
}

// ---- FontColorSetting ---------------------------------------------------------------------

class GearSelectorTest : public WidgetWorld {
protected:
    GearSelectorTest() {
        bar = MakeScrollbar("Gear", {900, 200}, {100, 360});
        selector = bar->gameObject()->AddComponent<FontColorSetting>();
        for (int i = 0; i < 3; ++i) {
            GameObject* label = GameObject::CreateUI("Label" + std::to_string(i), bar->transform());
            selector->gearText[static_cast<size_t>(i)] = label->AddComponent<Text>();
        }
        // Connects the selector to the bar's value event. The float is dropped because ChangeColor
        // takes no value and reads the bar itself.
        bar->onValueChanged.AddPersistent<FontColorSetting>(
            selector, "ChangeColor", [](FontColorSetting& s, float) { s.ChangeColor(); });
        world.RunFrames(1);
    }
    // Gives the index of the red label, -1 when none is red and 9 when more than one is, so both
    // faults fail a comparison with 0, 1 or 2.
    int RedLabel() const {
        int red = -1;
        for (int i = 0; i < 3; ++i) {
            if (selector->gearText[static_cast<size_t>(i)]->color == FontColorSetting::Picked)
                red = red < 0 ? i : 9;
        }
        return red;
    }
    Scrollbar* bar = nullptr;
    FontColorSetting* selector = nullptr;
};

TEST_F(GearSelectorTest, TheValuePicksOneRedLabel) {
    struct Case {
        float value;
        int label;
    };
    // 0.4 to 0.6 picks label 1 with both ends included, and 0 picks label 0. The other values
    // tried go to label 2, 0.39 among them.
    for (Case c : {Case{0.5f, 1}, Case{0.7f, 2}, Case{0.f, 0}, Case{0.4f, 1}, Case{0.6f, 1}, Case{0.39f, 2},
                   Case{1.f, 2}}) {
        bar->SetValue(c.value);
        // Called directly as well, so the check does not depend on SetValue raising the event, for
        // instance when the value has not changed.
        selector->ChangeColor();
        EXPECT_EQ(RedLabel(), c.label) << "value " << c.value;
    }
}

// The first click takes the bar to 1. Clicks from 1 and from 0.5 both bring it to 0, so a bar
// standing half-way goes down, not up.
TEST_F(GearSelectorTest, AClickTogglesBetweenTheEnds) {
    selector->OnScrollbarClick();
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_EQ(RedLabel(), 2);
    selector->OnScrollbarClick();
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    bar->SetValue(0.5f);
    selector->OnScrollbarClick();
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
}

// Each SetValue here moves the bar, so the listener runs each time, and what differs is whether it
// may sound. It needs firstTimeClicked and no enabled garage canvas.
TEST_F(GearSelectorTest, ClicksOnlyWhileDrivingWithTheGarageClosed) {
    MakeSoundManager();
    GamePlay* play = GameObject::Create("GamePlay")->AddComponent<GamePlay>();
    world.RunFrames(1);
    GamePlay::instance = play;
    auto clicks = [&] { return recorder().Plays().size(); };

    bar->SetValue(0.5f);
    EXPECT_EQ(clicks(), 0u);  // not driving yet
    play->firstTimeClicked = true;
    bar->SetValue(1.f);
    // garageCanvas has not been set yet, so an unset canvas counts as a closed garage.
    EXPECT_EQ(clicks(), 1u);
    GameObject* garage = GameObject::CreateUI("Garage");
    selector->garageCanvas = garage->AddComponent<Canvas>();
    bar->SetValue(0.f);
    EXPECT_EQ(clicks(), 1u);  // the garage is open
    // Only the canvas component is disabled while its object stays active: that alone counts as
    // closing the garage.
    selector->garageCanvas->SetEnabled(false);
    bar->SetValue(0.5f);
    EXPECT_EQ(clicks(), 2u);
}

// ---- SafeArea, UIRotate, ScrollTexture ----------------------------------------------------

TEST_F(WidgetWorld, SafeAreaFitsTheAnchorsToTheSafePartOfTheScreen) {
    Screen::SetSize(1080, 1920);
    GameObject* whole = GameObject::CreateUI("Whole", canvas->transform());
    whole->AddComponent<SafeArea>();
    // No frame has run: adding the component fits the anchors at once, and with nothing cut off
    // they span the whole screen.
    EXPECT_EQ(whole->rectTransform()->anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(whole->rectTransform()->anchorMax, (Vector2{1, 1}));

    // The lower corner is 54 / 1080 and 96 / 1920, both 0.05; the upper one is (54 + 972) / 1080
    // and (96 + 1728) / 1920, both 0.95. A second object is made afterwards so that it is fitted
    // to this area from the start.
    Screen::SetSafeArea({54, 96, 972, 1728});  // a notch at the top and rounded corners
    GameObject* notched = GameObject::CreateUI("Notched", canvas->transform());
    notched->AddComponent<SafeArea>();
    EXPECT_FLOAT_EQ(notched->rectTransform()->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(notched->rectTransform()->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(notched->rectTransform()->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(notched->rectTransform()->anchorMax.y, 0.95f);
    Screen::SetSize(1080, 1920);
}

TEST_F(WidgetWorld, UIRotateTurnsThirtyDegreesASecondFromItsStartAngle) {
    GameObject* icon = GameObject::CreateUI("Icon", canvas->transform());
    icon->transform()->SetEulerAngles({0, 0, 10});
    auto* rotate = icon->AddComponent<UIRotate>();
    world.RunFrames(60);  // Start reads the start angle, then one turn step per frame
    EXPECT_NEAR(rotate->angle.z, 40.f, 0.01f);
    EXPECT_NEAR(icon->transform()->eulerAngles().z, 40.f, 0.01f);
    // The multiplier is in degrees a second: one second at 400 takes the angle from 40 to 440,
    // which is kept as 80.
    rotate->RotateMultiplier = 400.f;
    world.RunFrames(60);
    EXPECT_NEAR(rotate->angle.z, 80.f, 0.01f);  // 440 degrees: within one turn
}

// scrollSpeed2 drives x and scrollSpeed drives y, the latter backwards. After about one second x
// is near 0.2 and y near 0.9.
TEST_F(WidgetWorld, ScrollTextureOffsetsItsOwnMaterialByGameTime) {
    GameObject* sea = GameObject::Create("Sea");
    auto* renderer = sea->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>(*Shader::Find("Unlit/Texture"));
    renderer->SetSharedMaterial(shared);
    auto* scroll = sea->AddComponent<ScrollTexture>();
    scroll->scrollSpeed = 0.1f;
    scroll->scrollSpeed2 = 0.2f;
    world.RunFrames(60);
    const Vector2 offset = renderer->material()->mainTextureOffset();
    const float t = Time::time();
    EXPECT_NEAR(offset.x, std::fmod(t * 0.2f, 1.f), 0.02f);
    EXPECT_NEAR(offset.y, 1.f - t * 0.1f, 0.02f);             // downwards, within one repeat
    EXPECT_EQ(shared->mainTextureOffset(), (Vector2{0, 0}));  // the shared material is untouched
    // Traces the wrap beyond one repeat: 12.5 * 0.2 = 2.5 leaves 0.5, and -12.5 * 0.1 = -1.25 is
    // brought up to 0.75, so a negative offset stays between 0 and 1.
    EXPECT_EQ(scroll->OffsetAt(12.5f), (Vector2{0.5f, 0.75f}));
}

}  // namespace
}  // namespace td::test
