#include "content/garage/garage_builder.h"

#include "content/garage/reward_shelf.h"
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
constexpr float kTabWidth = 200, kTabGap = 10;
constexpr float kPanelHeight = 700;  // the panel area along the bottom edge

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

// The shared controls, just above the panel area: two unlock buttons (the coin button's first
// text shows the price, the video button's caption is the unlock label) and the two notices.
void BuildSharedControls(SelectionUI& hub, Transform* area) {
    const float y = kPanelHeight / 2.f + 90;
    // 440 wide: side by side at -300 and +300 (NewShop on) they stay inside the 1080 reference.
    Button* coins = MakeButton(kUnlockCoinsButtonName, area, "0", Palette::Gold, {0, y}, {440, 130});
    MakeLabel("Currency", coins->transform(), "$", TypeSize::Button, Palette::White, {-170, 0}, {70, 120});
    Button* video = MakeButton(kUnlockVideoButtonName, area, "Unlock", Palette::Orange, {0, y}, {440, 130});
    // The caption keeps clear of the AD badge at the button's right end.
    Place(video->transform()->Find("Label")->gameObject(), {-45, 0}, {320, 130});
    video->transform()->Find("Label")->GetComponent<Text>()->fontSize = TypeSize::Body;
    MakePanel("AdBadge", video->transform(), Palette::Pink, {170, 0}, {76, 50});
    MakeLabel("AdText", video->transform(), "AD", 28, Palette::White, {170, 0}, {76, 50});
    coins->gameObject()->SetActive(false);
    video->gameObject()->SetActive(false);
    hub.unlockBtn_coins = coins;
    hub.unlockBtn_video = video;
    hub.unlockBtn_Txt = video->transform()->Find("Label")->GetComponent<Text>();

    Text* noCoins = MakeLabel("noCoinsTxt", area, "NOT ENOUGH CASH", TypeSize::Body, Palette::Pink,
                              {0, y + 110}, {900, 80});
    Text* noAds = MakeLabel("noAdsTxt", area, "NO VIDEO AVAILABLE, TRY AGAIN SOON", TypeSize::Small,
                            Palette::Pink, {0, y + 110}, {900, 80});
    for (Text* notice : {noCoins, noAds}) {
        notice->font = OutlinedFont();
        notice->gameObject()->SetActive(false);
    }
    hub.noCoinsTxt = noCoins->gameObject();
    hub.noAdsTxt = noAds->gameObject();
}

// The top bar, pinned to the top of the safe area: back (HideUI(true), BackToGame(),
// CloseGarage() in this order), the title and the balance.
void BuildTopBar(SelectionUI& hub, Transform* safe) {
    GameObject* bar = MakePanel("TopBar", safe, Palette::NightShade, {0, 0}, {1080, Edge::BarHeight});
    PinAcross(bar, Anchor::Top, Edge::Margin, Edge::BarInset, Edge::BarHeight);
    Transform* b = bar->transform();
    Button* back = MakeButton(kGarageBackButtonName, b, "BACK", Palette::Sky, {0, 0},
                              {220, Edge::BarHeight - 20}, TypeSize::Body);
    Pin(back, Anchor::Left, {10, 0});
    back->onClick.AddPersistent<SelectionUI>(&hub, "HideUI", [](SelectionUI& h) { h.HideUI(true); });
    back->onClick.Bind(&hub, "BackToGame", &SelectionUI::BackToGame);
    back->onClick.Bind(&hub, "CloseGarage", &SelectionUI::CloseGarage);
    // The title between BACK (220 wide, 10 in) and the balance (360 wide, 10 in), on one line at a
    // size the longest tab title ("SPOILER", "WHEELS") fits.
    hub.titleTxt =
        MakeLabel("titleTxt", b, "GARAGE", TypeSize::Heading * 0.8f, Palette::Gold, {-70, 0}, {400, 110});
    hub.titleTxt->wordWrapping = false;
    GameObject* cash = MakePanel("GarageCashFrame", b, Palette::Gold, {0, 0}, {360, Edge::BarHeight - 20});
    Pin(cash, Anchor::Right, {-10, 0});
    MakeLabel("CashSign", cash->transform(), "$", TypeSize::Body, Palette::White, {-135, 0}, {70, 90});
    hub.cashTxt = MakeLabel("garageCashTxt", cash->transform(), "0", TypeSize::Body, Palette::Ink, {30, 0},
                            {260, 100}, TextAlignment::Right);
}

// The menu's CARS and WHEELS buttons open the garage on the car and the steering-wheel tabs.
void BindEntryButtons(SelectionUI& hub, const GamePlay& play) {
    const std::pair<GameObject*, SelectionUI::Tab> entries[] = {
        {play.carSelectionButton.get(), SelectionUI::CarsTab},
        {play.steerSelectionButton.get(), SelectionUI::SteersTab}};
    for (auto [object, tab] : entries) {
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->onClick.AddPersistent<SelectionUI>(&hub, "OpenGarage",
                                                   [t = tab](SelectionUI& h) { h.OpenGarage(t); });
        button->onClick.Bind(&hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    }
}

}  // namespace

std::string GarageTabName(SelectionUI::Tab tab) {
    static constexpr const char* kKeys[] = {"cars", "colors", "wheels", "spoilers", "steers"};
    const auto i = static_cast<size_t>(tab);
    return std::string("tab_") + (i < std::size(kKeys) ? kKeys[i] : "other");
}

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
    Button* button =
        MakeButton(GarageTabName(tab), parts.tabRow, caption, Palette::Card, {0, 0}, {kTabWidth, 90}, 38);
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
    Transform* safe = MakeSafeArea("GarageSafeArea", parts.screen)->transform();
    parts.safeArea = safe;
    BuildTopBar(*hub, safe);
    GameObject* tabs = MakeGroup("TabRow", safe);
    PinAcross(tabs, Anchor::Top, Edge::Margin, Edge::BarInset + Edge::BarHeight + 20, 90);
    parts.tabRow = tabs->transform();
    // The panel area stands on the safe area's bottom edge; a strip of its colour fills in below
    // it down to the screen's edge (over a home bar).
    GameObject* foot = MakePanel("GarageFoot", parts.screen, Palette::NightShade, {0, 0}, {1080, 200});
    PinAcross(foot, Anchor::Bottom, 0.f, 0.f, 200.f);
    foot->transform()->SetAsFirstSibling();
    GameObject* area = MakePanel("PanelArea", safe, Palette::NightShade, {0, 0}, {1080, kPanelHeight});
    PinAcross(area, Anchor::Bottom, 0.f, 0.f, kPanelHeight);
    parts.panelArea = area->transform();
    BuildSharedControls(*hub, parts.panelArea);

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
    BuildRewardShelf(parts);
    BindEntryButtons(*hub, play);
}

}  // namespace td::content
