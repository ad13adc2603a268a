#include "content/garage/garage_builder.h"

#include "content/levels/level_course.h"
#include "content/ui/ui_kit.h"
#include "game/driving/camera_settings.h"
#include "game/flow/game_play.h"
#include "game/garage/car_selection.h"
#include "game/ui/font_color_setting.h"
#include "platform/log.h"

namespace td::content {

namespace {

using namespace ui;

constexpr int kGarageCanvasOrder = 12;  // over the level's HUD and the persistent game canvas
constexpr float kTop = 960;            // the reference screen's top edge, from its centre
constexpr float kTabWidth = 200, kTabGap = 10;

// The three camera views around the car (car at the origin facing +z), each looking at a point
// of the car: the whole car from the front quarter, the front wheel, the rear.
void BuildCameraViews(SelectionUI& hub) {
    GameObject* holder = GameObject::Create("GarageViews");
    struct View {
        const char* name;
        Vector3 at, lookAt;
    };
    const View views[] = {
        {"Car Selection", {5.2f, 2.6f, 6.6f}, {0, -0.4f, 0}},
        {"Wheel Selection", {3.4f, 1.1f, 3.6f}, {0.9f, 0.1f, 1.2f}},
        {"Spoiler Selection", {-3.6f, 2.8f, -6.2f}, {0, 0.4f, -1.2f}},
    };
    for (const View& v : views) {
        GameObject* view = GameObject::Create(v.name, holder->transform());
        view->transform()->SetLocalPosition(v.at);
        view->transform()->SetLocalRotation(Quaternion::LookRotation(v.lookAt - v.at));
    }
    hub.cameraViews = holder;
}

// The shared controls: two unlock buttons (the coin button's first text shows the price, the
// video button's caption is the unlock label) and the two notices.
void BuildSharedControls(SelectionUI& hub, Transform* screen) {
    Button* coins = MakeButton(kUnlockCoinsButtonName, screen, "0", Palette::Gold, {0, -200}, {520, 130});
    MakeLabel("Currency", coins->transform(), "$", TypeSize::Button, Palette::White, {-200, 0}, {80, 120});
    Button* video = MakeButton(kUnlockVideoButtonName, screen, "Unlock", Palette::Orange, {0, -200}, {520, 130});
    MakePanel("AdBadge", video->transform(), Palette::Pink, {200, 40}, {90, 50});
    MakeLabel("AdText", video->transform(), "AD", 28, Palette::White, {200, 40}, {90, 50});
    coins->gameObject()->SetActive(false);
    video->gameObject()->SetActive(false);
    hub.unlockBtn_coins = coins;
    hub.unlockBtn_video = video;
    hub.unlockBtn_Txt = video->transform()->Find("Label")->GetComponent<Text>();

    Text* noCoins = MakeLabel("noCoinsTxt", screen, "NOT ENOUGH CASH", TypeSize::Body, Palette::Pink, {0, -80}, {900, 80});
    Text* noAds = MakeLabel("noAdsTxt", screen, "NO VIDEO AVAILABLE, TRY AGAIN SOON", TypeSize::Small, Palette::Pink,
                            {0, -80}, {900, 80});
    noCoins->gameObject()->SetActive(false);
    noAds->gameObject()->SetActive(false);
    hub.noCoinsTxt = noCoins->gameObject();
    hub.noAdsTxt = noAds->gameObject();
}

// The top bar: back (HideUI(true), BackToGame(), CloseGarage() in this order) and the title.
void BuildTopBar(SelectionUI& hub, Transform* screen) {
    MakePanel("TopBar", screen, Palette::NightShade, {0, kTop - 90}, {1060, 150});
    hub.titleTxt = MakeLabel("titleTxt", screen, "GARAGE", TypeSize::Heading, Palette::Gold, {-40, kTop - 90}, {380, 120});
    GameObject* cash = MakePanel("CashFrame", screen, Palette::Gold, {330, kTop - 90}, {360, 110});
    MakeLabel("CashSign", cash->transform(), "$", TypeSize::Body, Palette::White, {-135, 0}, {70, 90});
    hub.cashTxt = MakeLabel("garageCashTxt", cash->transform(), "0", TypeSize::Body, Palette::Ink, {30, 0}, {260, 100},
                            TextAlignment::Right);
    Button* back = MakeButton(kGarageBackButtonName, screen, "BACK", Palette::Sky, {-400, kTop - 90}, {220, 110},
                              TypeSize::Body);
    back->onClick.AddPersistent<SelectionUI>(&hub, "HideUI", [](SelectionUI& h) { h.HideUI(true); });
    back->onClick.Bind(&hub, "BackToGame", &SelectionUI::BackToGame);
    back->onClick.Bind(&hub, "CloseGarage", &SelectionUI::CloseGarage);
}

// The menu's CARS and WHEELS buttons open the garage on the car and the steering-wheel tabs.
void BindEntryButtons(SelectionUI& hub, const GamePlay& play) {
    const std::pair<GameObject*, SelectionUI::Tab> entries[] = {{play.carSelectionButton.get(), SelectionUI::CarsTab},
                                                                {play.steerSelectionButton.get(), SelectionUI::SteersTab}};
    for (auto [object, tab] : entries) {
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->onClick.AddPersistent<SelectionUI>(&hub, "OpenGarage", [t = tab](SelectionUI& h) { h.OpenGarage(t); });
        button->onClick.Bind(&hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    }
}

}  // namespace

void AddGarageTab(GarageParts& parts, SelectionUI::Tab tab, const std::string& caption, GameObject* panel,
                  const std::string& title) {
    SelectionUI& hub = *parts.hub;
    const size_t at = static_cast<size_t>(tab);
    if (hub.tabPanels.size() <= at) hub.tabPanels.resize(at + 1);
    if (hub.tabTitles.size() <= at) hub.tabTitles.resize(at + 1);
    hub.tabPanels[at] = panel;
    hub.tabTitles[at] = title;
    // The row keeps the tabs in the order added, centred.
    const int count = parts.tabRow->childCount() + 1;
    Button* button = MakeButton("tab_" + caption, parts.tabRow, caption, Palette::Card, {0, 0}, {kTabWidth, 90}, 38);
    button->onClick.AddPersistent<SelectionUI>(&hub, "ShowTab", [tab](SelectionUI& h) { h.ShowTab(tab); });
    button->onClick.Bind(&hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f) * (kTabWidth + kTabGap);
        parts.tabRow->GetChild(i)->gameObject()->rectTransform()->anchoredPosition = {x, 0};
    }
}

void BuildGarage(GamePlay& play, const ContentAssets& assets, const std::vector<CarModel>& models) {
    if (!assets.cars || assets.cars->empty()) {
        Log::Error("Garage: no car catalogue; the level has no garage");
        return;
    }
    GameObject* root = GameObject::Create(kGarageHubName);
    // The garage canvas must be the hub's first child, before the hub's own Awake looks at it.
    GameObject* canvas = MakeCanvas("GarageCanvas", root->transform(), kGarageCanvasOrder);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    auto* hub = root->AddComponent<SelectionUI>();

    GarageParts parts;
    parts.hub = hub;
    parts.play = &play;
    parts.assets = &assets;
    parts.models = &models;
    parts.screen = canvas->transform();
    BuildTopBar(*hub, parts.screen);
    parts.tabRow = MakeGroup("TabRow", parts.screen)->transform();
    Place(parts.tabRow->gameObject(), {0, kTop - 230}, {1060, 100});
    GameObject* area = MakePanel("PanelArea", parts.screen, Palette::NightShade, {0, -620}, {1080, 700});
    parts.panelArea = area->transform();
    BuildSharedControls(*hub, parts.screen);

    hub->healthUI = play.health;
    hub->coinsUI = play.coinCanvas;
    hub->gear = play.gear;
    // The gear selector clicks only while this garage is closed.
    if (auto* selector = play.gear ? play.gear->GetComponent<FontColorSetting>() : nullptr) {
        selector->garageCanvas = canvas->GetComponent<Canvas>();
    }
    if (Image* steering = play.steeringImg) {
        hub->steerImage = steering->gameObject();
        hub->hudCanvas = steering->canvas();
    }
    if (GameObject* camera = play.carCamera) {
        camera->AddComponent<CameraSettings>();
        hub->unlockConfetti = BuildConfetti("GarageConfetti", camera->transform(), {0, 1.5f, 5});
    }
    BuildCameraViews(*hub);

    parts.cars = BuildCarPanel(parts);
    hub->car = parts.cars;
    AddGarageTab(parts, SelectionUI::CarsTab, "CARS", parts.cars->gameObject(), "CARS");
    AttachCustomisationPanels(parts);
    BindEntryButtons(*hub, play);
}

}  // namespace td::content
