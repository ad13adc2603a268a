#include "content/level_scene.h"

#include "content/garage/garage_builder.h"
#include "content/levels/level_course.h"
#include "content/ui/liveops_screens.h"
#include "content/ui/ui_kit.h"
#include "content/vehicle_shop/vehicle_shop_content.h"
#include "game/flow/game_play.h"
#include "game/flow/scene_loaader.h"
#include "game/liveops/analytics_controller.h"

namespace td::content {

namespace {

constexpr int kLevelCanvasOrder = 5;  // under the game canvas of the persistent root

// The gameplay controller and its skip-ad panel (shown while an interstitial is offered).
GamePlay* BuildGamePlay(const ContentAssets& assets) {
    auto* play = GameObject::Create("GamePlay")->AddComponent<GamePlay>();
    play->maxLevels = assets.levels.maxLevels;

    using namespace ui;
    GameObject* canvas = MakeCanvas("LevelCanvas", nullptr, kLevelCanvasOrder);
    GameObject* panel = MakeBackdrop("levelUpPanelForSkip", canvas->transform(), Palette::NightShade, false);
    MakeLabel("Message", panel->transform(), "LEVEL UP!", TypeSize::Title, Palette::Gold, {0, 200},
              {1000, 160});
    Button* skip =
        MakeButton("btn_SkipAd", panel->transform(), "CONTINUE", Palette::Green, {0, -200}, {600, 150});
    skip->onClick.Bind(play, "OnSkipAdCall", &GamePlay::OnSkipAdCall);
    play->levelUpPanelForSkip = panel;
    return play;
}

}  // namespace

void BuildLevelScene(const ContentAssets& assets) {
    GamePlay* play = BuildGamePlay(assets);
    GameObject::Create("SceneLoaader")->AddComponent<SceneLoaader>();
    auto* analytics = GameObject::Create("AnalyticsController")->AddComponent<AnalyticsController>();
    analytics->_extraSettings = assets.tuning;
    analytics->_soLevelProgression = assets.levelProgression;
    // The course, the player cars, the environment and the driving.
    const std::vector<CarModel> cars = BuildLevelCourse(*play, assets);
    // One garage style: the other's objects are not built (both would overwrite "ActivatedCar").
    if (assets.tuning && assets.tuning->garageStyle == GarageStyle::Hub) BuildGarage(*play, assets, cars);
    if (assets.tuning && assets.tuning->garageStyle == GarageStyle::VehicleShop)
        AddVehicleShop(*play, assets, cars);
    ui::BuildDailyReward();
}

}  // namespace td::content
