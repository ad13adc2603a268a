// The interface on every screen shape, in a real window: phones of 9:16 and 9:20, a long phone of
// 9:19.5 (also with a notch and a home bar cutting the safe area), tablets of 3:4, a phone held
// in landscape, desktops of 4:3 and 16:9, a square window and a very wide one of 32:9 (the game in a
// portrait column between bars). On each of the screens a player meets (the menu, with the daily
// reward's notice and without, the settings, a level in play, the win card, the reward offer, the
// level-up reward, the acceleration offer, the hard-level panel, the fail card, and both garages)
// every control and counter that is not behind a dialogue or a panel lies on the screen and inside
// the safe area (in a list, the part its mask shows), none overlaps another, and every caption fits
// its box without running into a badge beside it. The level's skip button is never seen over a
// garage.
#include "tests/app/desktop/desktop_game_support.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/window_system.h"
#include "backends/sdl/sdl_window.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/ui/ui_manager.h"
#include "platform/input.h"

namespace td::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
    // Cut from the game area's top and bottom by a notch and a home bar, pixels.
    float notch = 0, homeBar = 0;
};

// The counters and bars a player reads, besides every control (selectable).
constexpr const char* kReadouts[] = {"levelNo",           "CashFrame",       "Health",
                                     "CoinCounter",       "collectCoinsTxt", "LevelProgress",
                                     "DailyRewardNotice", "titleTxt",        "GarageCashFrame"};

Rect ScreenRectOf(const GameObject* go) {
    return RectTransformUtility::WorldCornersToScreenRect(go->rectTransform());
}

// The part of a widget a list's mask lets through (the whole widget outside any list).
Rect VisibleRectOf(const GameObject* go) {
    Rect r = ScreenRectOf(go);
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<RectMask2D>()) continue;
        const Rect mask = ScreenRectOf(t->gameObject());
        const float x0 = std::max(r.xMin(), mask.xMin()), y0 = std::max(r.yMin(), mask.yMin());
        const float x1 = std::min(r.xMax(), mask.xMax()), y1 = std::min(r.yMax(), mask.yMax());
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return r;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.xMin() <= inner.xMin() + 0.5f && outer.yMin() <= inner.yMin() + 0.5f &&
           outer.xMax() >= inner.xMax() - 0.5f && outer.yMax() >= inner.yMax() - 0.5f;
}

bool Intersect(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
           b.yMin() + slack < a.yMax();
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) +
           ")";
}

// The menu shows over a loaded level and both loading overlays have gone.
bool MenuIsUp() {
    for (const char* overlay : {"loading", "loading2"}) {
        GameObject* loading = UiAutomation::Find(overlay);
        if (!loading || loading->activeInHierarchy()) return false;
    }
    GameObject* menu = UiAutomation::Find("ui_MainMenu");
    GamePlay* play = GamePlay::instance.get();
    return GameManager::instance && GameManager::instance->gameState == GameManager::GameStates::Ready &&
           play && play->steeringBtn && play->steeringBtn->gameObject()->activeInHierarchy() && menu &&
           menu->activeInHierarchy() && Time::time() > 1;
}

class ScreenShapesTest : public DesktopGameTest, public ::testing::WithParamInterface<Shape> {
public:
    // Opens the game's window in `shape` (its safe area cut by the notch and the home bar).
    void OpenWindow(const Shape& shape);

    // Software drawing is slow: frames are drawn only where the screens are looked at (the
    // renderer stays up, so text is measured with the real font throughout).
    void Drawing(bool on) {
        if (on)
            app::InstallWindowRenderer(*app);
        else
            world.System<RenderSystem>().SetBackend(nullptr);
    }

    // The widgets a player sees on the current screen: drawn, some part of them outside any list's
    // mask, and not behind a picture drawn after them that covers them whole (an open dialogue's
    // dimmer, a panel over the level's controls).
    std::vector<GameObject*> SeenWidgets() {
        const std::vector<UiDrawItem> items = Canvas::CollectDrawList();
        auto seen = [&](const GameObject* widget) {
            const Rect visible = VisibleRectOf(widget);
            if (visible.width <= 0.5f || visible.height <= 0.5f) return false;
            for (size_t i = 0; i < items.size(); ++i) {
                const GameObject* g = items[i].graphic->gameObject();
                if (!g->transform()->IsChildOf(widget->transform())) continue;
                bool covered = false;
                for (size_t j = i + 1; j < items.size() && !covered; ++j) {
                    const GameObject* over = items[j].graphic->gameObject();
                    covered = items[j].color.a >= 0.5f &&
                              !over->transform()->IsChildOf(widget->transform()) &&
                              Contains(ScreenRectOf(over), visible);
                }
                if (!covered) return true;
            }
            return false;
        };
        std::vector<GameObject*> widgets;
        for (Selectable* s : FindObjectsOfType<Selectable>()) {
            GameObject* go = s->gameObject();
            if (go->activeInHierarchy() && s->isActiveAndEnabled() && seen(go)) widgets.push_back(go);
        }
        for (const char* name : kReadouts) {
            GameObject* go = UiAutomation::Find(name);
            if (go && go->activeInHierarchy() && seen(go) &&
                std::find(widgets.begin(), widgets.end(), go) == widgets.end()) {
                widgets.push_back(go);
            }
        }
        return widgets;
    }

    // The checks on the screen shown now; `screen` names it in failures.
    void ExpectLaidOut(const std::string& screen, std::initializer_list<const char*> mustSee,
                       std::initializer_list<const char*> mustNotSee = {}) {
        Drawing(true);
        world.RunFrames(2);
        Drawing(false);
        const std::vector<GameObject*> widgets = SeenWidgets();
        auto seen = [&](const char* name) {
            return std::any_of(widgets.begin(), widgets.end(),
                               [&](GameObject* g) { return g->name == name; });
        };
        for (const char* name : mustSee) EXPECT_TRUE(seen(name)) << screen << ": " << name << " is not seen";
        for (const char* name : mustNotSee) EXPECT_FALSE(seen(name)) << screen << ": " << name << " is seen";
        const Rect safe = Screen::safeArea();
        for (GameObject* go : widgets) {
            const Rect r = VisibleRectOf(go);
            const std::string who = screen + ": " + UiAutomation::PathOf(go) + " " + Describe(r);
            EXPECT_TRUE(r.xMin() >= safe.xMin() - 0.5f && r.yMin() >= safe.yMin() - 0.5f &&
                        r.xMax() <= safe.xMax() + 0.5f && r.yMax() <= safe.yMax() + 0.5f)
                << who << " is not wholly inside the safe area " << Describe(safe);
            ExpectCaptionsFit(go, who);
        }
        for (size_t i = 0; i < widgets.size(); ++i) {
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                Transform* a = widgets[i]->transform();
                Transform* b = widgets[j]->transform();
                if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
                EXPECT_FALSE(Intersect(VisibleRectOf(widgets[i]), VisibleRectOf(widgets[j])))
                    << screen << ": " << UiAutomation::PathOf(widgets[i]) << " "
                    << Describe(VisibleRectOf(widgets[i])) << " overlaps " << UiAutomation::PathOf(widgets[j])
                    << " " << Describe(VisibleRectOf(widgets[j]));
            }
        }
    }

    // Every caption in the widget lies inside its own box and clear of the other drawn pictures
    // of the widget, except those it sits on whole (its face, an icon behind a sign): a badge
    // beside a caption must not cut into it.
    void ExpectCaptionsFit(GameObject* widget, const std::string& who) {
        std::vector<const Image*> images;
        for (const UiDrawItem& item : Canvas::CollectDrawList()) {
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            if (image && item.color.a >= 0.02f && image->transform()->IsChildOf(widget->transform())) {
                images.push_back(image);
            }
        }
        for (Text* text : widget->GetComponentsInChildren<Text>()) {
            if (!text->gameObject()->activeInHierarchy() || text->text.empty()) continue;
            const TextLayout layout = text->GetLayout();
            const Rect box = ScreenRectOf(text->gameObject());
            Rect ink{0, 0, 0, 0};
            bool first = true;
            for (const TextGlyph& g : layout.glyphs) {
                const Vector3 lo = text->transform()->TransformPoint({g.box.x, g.box.y, 0});
                const Vector3 hi = text->transform()->TransformPoint({g.box.xMax(), g.box.yMax(), 0});
                const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
                const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
                if (first) ink = {x0, y0, x1 - x0, y1 - y0};
                const float nx0 = std::min(ink.xMin(), x0), ny0 = std::min(ink.yMin(), y0);
                ink = {nx0, ny0, std::max(ink.xMax(), x1) - nx0, std::max(ink.yMax(), y1) - ny0};
                first = false;
            }
            if (first) continue;
            EXPECT_TRUE(ink.xMin() >= box.xMin() - 1 && ink.xMax() <= box.xMax() + 1 &&
                        ink.yMin() >= box.yMin() - 1 && ink.yMax() <= box.yMax() + 1)
                << who << ": the caption \"" << text->text << "\" " << Describe(ink)
                << " runs out of its box " << Describe(box);
            // The caption's face: the last-drawn picture it sits on whole; what is drawn before
            // the face is hidden behind it.
            auto sitsOn = [&ink](const Rect& face) {
                return face.xMin() <= ink.xMin() + 1 && face.yMin() <= ink.yMin() + 1 &&
                       face.xMax() >= ink.xMax() - 1 && face.yMax() >= ink.yMax() - 1;
            };
            size_t from = 0;
            for (size_t i = 0; i < images.size(); ++i) {
                if (sitsOn(ScreenRectOf(images[i]->gameObject()))) from = i + 1;
            }
            for (size_t i = from; i < images.size(); ++i) {
                const Image* image = images[i];
                const Rect face = ScreenRectOf(image->gameObject());
                if (sitsOn(face)) continue;
                EXPECT_FALSE(Intersect(ink, face, 1.f)) << who << ": the caption \"" << text->text
                                                        << "\" runs into " << image->gameObject()->name;
            }
        }
    }
};

void ScreenShapesTest::OpenWindow(const Shape& shape) {
    desktop::DesktopOptions options;
    options.sound = false;
    options.window.width = shape.width;
    options.window.height = shape.height;
    options.window.resizable = false;
    std::string error;
    app = desktop::DesktopApp::Open(world, options, error);
    ASSERT_NE(app, nullptr) << error;
    Drawing(false);
    const sdl::GameArea area = app->window().gameArea();
    if (shape.width * 4 > shape.height * 3) {
        // Wider than 3:4: a portrait column in the middle, bars on both sides (9:16 in a landscape
        // window, 3:4 in a square one).
        const float column = shape.width > shape.height ? 9.f / 16.f : 3.f / 4.f;
        EXPECT_NEAR(static_cast<float>(area.width) / static_cast<float>(area.height), column, 0.01f);
        EXPECT_EQ(area.x, (shape.width - area.width) / 2);
    } else {
        EXPECT_EQ(area.width, shape.width);
    }
    EXPECT_EQ(Screen::width(), area.width);
    EXPECT_EQ(Screen::height(), area.height);
    if (shape.notch > 0 || shape.homeBar > 0) {
        Screen::SetSafeArea({0, shape.homeBar, static_cast<float>(area.width),
                             static_cast<float>(area.height) - shape.notch - shape.homeBar});
    }
}

TEST_P(ScreenShapesTest, EveryControlIsOnScreenAndNoneOverlapsAnother) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam()));
    ASSERT_TRUE(RunUntil([] { return MenuIsUp(); }, 30));
    // The bonus levels' coin counter is placed on every level, shown on bonus ones: shown here.
    if (GameObject* coins = UiAutomation::Find("CoinCanvas")) coins->SetActive(true);
    // The first launch of the day pays the daily reward; its notice passes over the menu.
    auto notice = [] {
        GameObject* go = UiAutomation::Find("DailyRewardNotice");
        return go && go->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil(notice, 5));
    ExpectLaidOut("the daily reward over the menu",
                  {"DailyRewardNotice", "settingsBtn", "skipButton", "CarSelectionButton", "CoinCounter"});
    ASSERT_TRUE(RunUntil([&] { return !notice(); }, 5));
    ExpectLaidOut("the menu", {"SteeringControl", "settingsBtn", "skipButton", "CarSelectionButton",
                               "levelNo", "CashFrame", "Health", "CoinCounter", "Gear", "btnTurbo"});

    ASSERT_TRUE(UiAutomation::Tap("settingsBtn").ok());
    ExpectLaidOut("the settings", {"SoundToggle", "VibrationToggle", "btn_CloseSettings"});
    ASSERT_TRUE(UiAutomation::Tap("btn_CloseSettings").ok());
    world.RunFrames(2);

    // The garage, opened from the menu and closed again (on a level without coins, as a bonus
    // level's garage hides the coin counter itself).
    if (GameObject* coins = UiAutomation::Find("CoinCanvas")) coins->SetActive(false);
    if (UiAutomation::Find("CarSelectionButton") && UiAutomation::Find("GarageCanvas")) {
        ASSERT_TRUE(UiAutomation::Tap("CarSelectionButton").ok());
        world.RunFrames(30);
        ExpectLaidOut("the garage", {"btn_GarageBack"}, {"skipButton"});
        ASSERT_TRUE(UiAutomation::Tap("btn_GarageBack").ok());
        world.RunFrames(30);
    }

    ASSERT_TRUE(UiAutomation::Press(GamePlay::instance->steeringBtn->gameObject()).ok());
    world.RunFrames(30);
    ASSERT_EQ(GameManager::instance->gameState, GameManager::GameStates::Running);
    ExpectLaidOut("the level in play", {"SteeringControl", "restartButton", "skipButton", "Health", "Gear",
                                        "btnTurbo", "LevelProgress"});
    UiAutomation::Release();

    GameManager::instance->LevelComplete(2.f, true, true);
    ASSERT_TRUE(RunUntil([] { return UiAutomation::Find("CompleteDialogue")->activeInHierarchy(); }, 10));
    world.RunFrames(30);
    ExpectLaidOut("the win card", {"buttonMultiplier", "rejectButton", "collectCoinsTxt"});

    ASSERT_TRUE(UiAutomation::Tap("rejectButton").ok());
    // After the payout the car fill reward offers a car (the classic layout: claim or lose it).
    ASSERT_TRUE(RunUntil([] { return UiAutomation::Find("loseBtn")->activeInHierarchy(); }, 10));
    world.RunFrames(30);
    ExpectLaidOut("the reward offer", {"claimBtn", "loseBtn"});
    ASSERT_TRUE(UiAutomation::Tap("loseBtn").ok());
    ASSERT_TRUE(RunUntil([] { return MenuIsUp(); }, 30));
    ASSERT_TRUE(UiAutomation::Press(GamePlay::instance->steeringBtn->gameObject()).ok());
    world.RunFrames(20);
    UiAutomation::Release();
    GameManager::instance->LevelComplete(0.5f, false, true);
    ASSERT_TRUE(RunUntil([] { return UiAutomation::Find("FailDialogue")->activeInHierarchy(); }, 10));
    world.RunFrames(30);
    ExpectLaidOut("the fail card", {"btn_SkipLevel_fail", "btn_Retry_fail"});
}

TEST_P(ScreenShapesTest, TheVehicleShopFitsEveryShape) {
    content::RegisterContent({GarageStyle::VehicleShop});  // the level scene is not built yet
    ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam()));
    ASSERT_TRUE(RunUntil([] { return MenuIsUp(); }, 30));
    ASSERT_TRUE(UiAutomation::Tap("CarSelectionButton").ok());
    world.RunFrames(90);
    ExpectLaidOut("the vehicle shop's garage",
                  {"btn_ShopBack", "CashFrame", "tab_Shop", "tab_Garage", "btn_ShopAction", "btn_ColorMenu",
                   "btn_WheelMenu", "btn_SpoilerMenu", "Color0", "Color4", "Vehicle_VehicleJeep"},
                  {"skipButton"});
    ASSERT_TRUE(UiAutomation::Tap("tab_Shop").ok());
    world.RunFrames(2);
    ASSERT_TRUE(UiAutomation::Tap("Vehicle_VehicleSedan").ok());  // a car for sale: the action button shows
    world.RunFrames(2);
    ExpectLaidOut(
        "the vehicle shop's shop",
        {"btn_ShopBack", "tab_Shop", "btn_ShopAction", "Vehicle_VehicleHatch", "Vehicle_VehicleSedan"},
        {"skipButton"});
}

TEST_P(ScreenShapesTest, TheGarageHubFitsEveryShape) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam()));
    ASSERT_TRUE(RunUntil([] { return MenuIsUp(); }, 30));
    ASSERT_TRUE(UiAutomation::Tap("CarSelectionButton").ok());
    world.RunFrames(90);
    ExpectLaidOut("the garage", {"btn_GarageBack", "tab_cars", "CarTile0", "CarTile3", "CarTile11"},
                  {"skipButton"});
    // Every tab, its title in the top bar between BACK and the balance.
    for (const char* tab : {"tab_colors", "tab_wheels", "tab_spoilers", "tab_steers", "tab_cars"}) {
        ASSERT_TRUE(UiAutomation::Tap(tab).ok()) << tab;
        world.RunFrames(3);
        ExpectLaidOut(std::string("the garage's tab ") + tab,
                      {"btn_GarageBack", "titleTxt", "GarageCashFrame", tab});
    }
    ASSERT_TRUE(UiAutomation::Tap("CarTile3").ok());  // a locked car: its unlock button shows
    world.RunFrames(2);
    ExpectLaidOut("a locked car in the garage", {"btn_GarageBack", "unlockBtn_coins", "CarTile3"});
    // With the remote switch NewShop on, both unlock buttons stand side by side.
    ExampleRemoteConfigABtests::_instance->NewShop = true;
    ASSERT_TRUE(UiAutomation::Tap("CarTile1").ok());
    world.RunFrames(2);
    ExpectLaidOut("a locked car with NewShop on",
                  {"unlockBtn_coins", "unlockBtn_video", "btn_RewardShelf", "CarTile1"});
}

// The reward screens past the win card: the level-up bar's car revealed over the card, the card
// again once it is turned down, the acceleration offer after the payout, and the hard-level panel
// that a hard level's turn shows in place of the card.
TEST_P(ScreenShapesTest, TheRewardScreensFitEveryShape) {
    Keys::RewardProgression.Set(0.95f);  // this win fills the level-up bar
    ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam()));
    ASSERT_TRUE(RunUntil([] { return MenuIsUp(); }, 30));
    auto shown = [](const char* name) {
        return [name] {
            GameObject* go = UiAutomation::Find(name);
            return go && go->activeInHierarchy();
        };
    };
    // The level started and won; true once `control` of the screen that follows is shown.
    auto winUntil = [&](const char* control) {
        if (!UiAutomation::Press(GamePlay::instance->steeringBtn->gameObject()).ok()) return false;
        world.RunFrames(20);
        UiAutomation::Release();
        GameManager::instance->LevelComplete(2.f, true, true);
        if (!RunUntil(shown(control), 10)) return false;
        world.RunFrames(30);
        return true;
    };
    UiManager* ui = UiManager::instance;
    ASSERT_TRUE(ui && ui->_extraSettings);
    ui->_extraSettings->Enable_RVAcceleration = true;
    ASSERT_TRUE(winUntil("getRewardBtn"));
    ExpectLaidOut("the level-up reward", {"getRewardBtn", "loseItBtn"});
    ASSERT_TRUE(UiAutomation::Tap("loseItBtn").ok());
    world.RunFrames(30);
    ExpectLaidOut("the win card after the level-up reward", {"buttonMultiplier", "rejectButton"});
    ASSERT_TRUE(UiAutomation::Tap("rejectButton").ok());
    ASSERT_TRUE(RunUntil(shown("btn_NoAcceleration"), 10));
    world.RunFrames(30);
    ExpectLaidOut("the acceleration offer", {"btn_ClaimAcceleration", "btn_NoAcceleration"});
    ASSERT_TRUE(UiAutomation::Tap("btn_NoAcceleration").ok());

    // The next level is a hard level's turn.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (shown("loseBtn")()) UiAutomation::Tap("loseBtn");  // the car fill offer, if it comes
            return MenuIsUp();
        },
        30));
    ui = UiManager::instance;
    ASSERT_TRUE(ui && ui->_extraSettings && LevelManager::instance);
    ui->_extraSettings->HardLevelsInterval = LevelManager::instance->currentLevelId + 1;
    ASSERT_TRUE(winUntil("_btnPlayHardLevel"));
    ExpectLaidOut("the hard-level panel", {"_btnPlayHardLevel", "_btnSkipHardLevel"});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapesTest,
    ::testing::Values(Shape{"phone_9x16", 540, 960}, Shape{"phone_9x20", 720, 1600},
                      Shape{"long_phone_9x19_5", 540, 1170}, Shape{"notched_phone_9x19_5", 540, 1170, 44, 34},
                      Shape{"tablet_3x4", 768, 1024}, Shape{"big_tablet_3x4", 1536, 2048},
                      Shape{"landscape_phone_20x9", 1600, 720}, Shape{"desktop_4x3", 1024, 768},
                      Shape{"desktop_16x9", 1280, 720}, Shape{"full_hd_16x9", 1920, 1080},
                      Shape{"square_1x1", 900, 900}, Shape{"ultrawide_32x9", 2560, 720}),
    [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace td::test
