#include "content/levels/level_hud.h"

#include <cmath>

#include "content/levels/coin_effects.h"
#include "content/levels/hud_sprites.h"
#include "content/ui/ui_kit.h"
#include "game/driving/brake_lights.h"
#include "game/driving/brake_on_release_controls.h"
#include "game/driving/car_sound.h"
#include "game/driving/hit_feedback.h"
#include "game/flow/game_play.h"
#include "game/rewards/resources_manager.h"
#include "game/ui/click_sound.h"
#include "game/ui/font_color_setting.h"
#include "game/ui/level_widgets.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td::content {

namespace {

using namespace ui;

constexpr int kHudOrder = 6;
constexpr int kCoinOrder = 7;

Image* MakeImage(const std::string& name, Transform* parent, Color color, Vector2 offset, Vector2 size,
                 bool raycast = false) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, offset, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = RoundedFace();
    image->type = ImageType::Sliced;
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

// The round steering pad: hold it to drive, drag sideways to steer, lift to brake. It looks like
// a steering wheel: a rim, three spokes and a hub.
GameObject* BuildSteeringControl(GamePlay& play, Transform* canvas) {
    Image* pad = MakeImage(kSteeringControlName, canvas, Color::FromBytes(255, 255, 255, 40), {},
                           {Edge::PadSize, Edge::PadSize}, true);
    Pin(pad, Anchor::Bottom, {0, Edge::PadBottom});
    // The wheel turns about its hub as it steers: the pivot goes to the middle, the place stays.
    RectTransform* padRect = pad->gameObject()->rectTransform();
    padRect->pivot = {0.5f, 0.5f};
    padRect->anchoredPosition = {0, Edge::PadBottom + Edge::PadSize / 2};
    pad->sprite = DiscSprite();
    pad->type = ImageType::Simple;
    GameObject* go = pad->gameObject();
    // A light halo around the dark rim: the wheel stands out on bright asphalt and at night.
    Image* halo =
        MakeImage("RimHalo", go->transform(), Color::FromBytes(255, 255, 255, 210), {0, 0}, {510, 510});
    halo->sprite = RingSprite();
    halo->type = ImageType::Simple;
    Image* rim = MakeImage("Rim", go->transform(), Color::FromBytes(40, 44, 60, 235), {0, 0}, {480, 480});
    rim->sprite = RingSprite();
    rim->type = ImageType::Simple;
    for (int spoke = 0; spoke < 3; ++spoke) {
        const float a = Mathf::Deg2Rad * (-90.f + 120.f * static_cast<float>(spoke));
        Image* bar = MakeImage("Spoke", go->transform(), Color::FromBytes(40, 44, 60, 235),
                               {105.f * std::cos(a), 105.f * std::sin(a)}, {190, 46});
        bar->gameObject()->transform()->SetLocalEulerAngles({0, 0, Mathf::Rad2Deg * a});
    }
    Image* hub = MakeImage("Hub", go->transform(), Palette::Sky, {0, 0}, {150, 150});
    hub->sprite = DiscSprite();
    hub->type = ImageType::Simple;
    auto* button = go->AddComponent<Button>();
    auto* wheel = go->AddComponent<SteeringWheel>();
    wheel->steeringRangeShare = kSteeringFullLockShare;
    wheel->maximumWheelAngle = 110.f;
    auto* trigger = go->AddComponent<EventTrigger>();
    EventTrigger::Entry& press = trigger->AddEntry(EventTriggerType::PointerDown);
    press.callback.AddPersistent<GamePlay>(&play, "OnSteeringButtonClick",
                                           [](GamePlay& p, PointerEventData&) { p.OnSteeringButtonClick(); });
    // On the first level, a second after the first press, "LIFT TO BRAKE" for two seconds.
    press.callback.AddPersistent<GamePlay>(&play, "ShowOnBoarding",
                                           [](GamePlay& p, PointerEventData&) { p.ShowOnBoarding(); });
    play.steeringBtn = button;
    play.steeringImg = pad;

    // The tutorial's hand on the pad, sliding left and right until the first touch.
    GameObject* hand = GameObject::CreateUI("Hand", go->transform());
    Place(hand, {0, -60}, {170, 170});
    Image* outline = MakeImage("HandOutline", hand->transform(), Palette::Ink, {0, 0}, {186, 186});
    outline->sprite = HandSprite();
    outline->type = ImageType::Simple;
    Image* skin = MakeImage("HandFace", hand->transform(), Palette::White, {0, 0}, {160, 160});
    skin->sprite = HandSprite();
    skin->type = ImageType::Simple;
    go->AddComponent<HandHint>()->hand = hand;

    // The controls read the pad as the gas, the handbrake button (held = released brake) and the
    // steering wheel.
    GameObject* controlsObject = GameObject::Create("DrivingControls");
    auto* controls = controlsObject->AddComponent<BrakeOnReleaseControls>();
    controls->gasButton = wheel;
    controls->handbrakeButton = wheel;
    controls->steeringWheel = wheel;
    // The brake rule's lights: the active car's brake lights.
    auto* lights = controlsObject->AddComponent<BrakeLights>();
    controls->HandBrakeLightOn.Bind(lights, "BrakeLightsOn", &BrakeLights::BrakeLightsOn);
    controls->HandBrakeLightOff.Bind(lights, "BrakeLightsOff", &BrakeLights::BrakeLightsOff);
    controls->ReverseLightOn.Bind(lights, "ReverseLightOn", &BrakeLights::ReverseLightOn);
    return go;
}

void BuildLives(GamePlay& play, Transform* canvas) {
    GameObject* health = GameObject::CreateUI("Health", canvas);
    Place(health, {}, {400, 130});
    Pin(health, Anchor::TopLeft, {Edge::Margin, -Edge::Row2});
    play.lifeImg.clear();
    for (int i = 0; i < play.lives; ++i) {
        GameObject* slot = GameObject::CreateUI("Life" + std::to_string(i), health->transform());
        Place(slot, {-130.f + 130.f * static_cast<float>(i), 0}, {120, 120});
        Image* heart =
            MakeImage("Heart", slot->transform(), Color::FromBytes(255, 59, 92), {0, 0}, {110, 110});
        heart->sprite = HeartSprite();
        heart->type = ImageType::Simple;
        GameObject* particle = GameObject::CreateUI("particle", slot->transform());
        Place(particle, {0, 0}, {160, 160});
        particle->AddComponent<ParticleSystem>()->loop = false;
        particle->SetActive(false);
        play.lifeImg.push_back(heart);
    }
    play.health = health;
}

void BuildGear(GamePlay& play, Transform* canvas) {
    GameObject* gear = GameObject::CreateUI("Gear", canvas);
    Place(gear, {}, {110, 360});
    Pin(gear, Anchor::BottomRight, {-Edge::Margin - 10, Edge::PadBottom + 80});
    gear->AddComponent<Image>()->color = Color::FromBytes(20, 24, 48, 150);
    auto* bar = gear->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::TopToBottom;
    // Three places, D, N and R, each a third of the bar: a tap beside the handle moves it one
    // place that way, a drag takes it where the finger goes.
    bar->numberOfSteps = 3;
    bar->size = 1.f / 3.f;
    GameObject* area = GameObject::CreateUI("SlidingArea", gear->transform());
    area->rectTransform()->StretchToParent();
    Image* handle = MakeImage("Handle", area->transform(), Palette::Gold, {0, 0}, {100, 100});
    // The bar sets the handle's anchors (its full width, a fifth of its length); the size delta
    // trims that to a square knob inside the bar.
    handle->gameObject()->rectTransform()->sizeDelta = {-10, 30};
    bar->handleRect = handle->gameObject()->rectTransform();
    // Drive, neutral, reverse from top to bottom: the picked one is drawn red over the handle.
    auto* selector = gear->AddComponent<FontColorSetting>();
    const char* const names[] = {"D", "N", "R"};
    for (int i = 0; i < 3; ++i) {
        selector->gearText[static_cast<size_t>(i)] =
            MakeLabel(names[i], gear->transform(), names[i], TypeSize::Body, Palette::White,
                      {0, 130.f - 130.f * i}, {70, 100});
    }
    bar->onValueChanged.AddPersistent<FontColorSetting>(selector, "ChangeColor",
                                                        [](FontColorSetting& s, float) { s.ChangeColor(); });
    selector->ChangeColor();
    if (auto* controls = FindObjectOfType<BrakeOnReleaseControls>(true)) controls->gearScrollbar = bar;
    play.gear = gear;
}

void BuildCoinCounter(GamePlay& play) {
    GameObject* canvas = MakeCanvas("CoinCanvas", nullptr, kCoinOrder);
    // Between the hearts and the settings button, under the upper bar.
    GameObject* edge = MakeSafeArea("CoinSafeArea", canvas->transform());
    GameObject* counter =
        MakePanel("CoinCounter", edge->transform(), Color::FromBytes(20, 24, 48, 170), {}, {260, 110});
    Pin(counter, Anchor::Top, {60, -Edge::Row2});
    Image* icon = MakeImage("CoinIcon", counter->transform(), Palette::Gold, {-80, 0}, {80, 80});
    Text* count = MakeLabel("CoinCount", counter->transform(), "0", TypeSize::Heading * 0.9f, Palette::White,
                            {45, 0}, {160, 100});
    AddCounterPulse(icon->gameObject());
    AddCounterPulse(count->gameObject());
    // The flying icon, copied per pickup.
    GameObject* templates = GameObject::CreateUI("Templates", canvas->transform());
    templates->SetActive(false);
    Image* flying = MakeImage("FlyingCoin", templates->transform(), Palette::Gold, {0, 0}, {80, 80});

    GameObject* managerObject = GameObject::Create("ResourcesManager");
    auto* chime = managerObject->AddComponent<AudioSource>();
    chime->playOnAwake = false;
    if (AudioClips::Has("coinPickup")) chime->clip = AudioClips::Find("coinPickup");
    auto* manager = managerObject->AddComponent<ResourcesManager>();
    manager->targetCanvas = canvas->transform();
    manager->coinIcon = icon->gameObject()->rectTransform();
    manager->coinCount = count;
    manager->coinIconTemplate = flying->gameObject();
    canvas->SetActive(false);
    play.coinCanvas = counter;
}

// The look and sound of a hit: a red flash over the whole screen (under the controls), the
// crash, and the lost heart popping.
void BuildHitFeedback(GamePlay& play, Transform* canvas) {
    GameObject* flashObject = GameObject::CreateUI("HitFlash", canvas);
    flashObject->rectTransform()->StretchToParent();
    flashObject->transform()->SetAsFirstSibling();
    auto* flash = flashObject->AddComponent<Image>();
    flash->color = Color(1.f, 0.12f, 0.1f, 0.f);
    flash->raycastTarget = false;
    auto* feedback = flashObject->AddComponent<HitFeedback>();
    feedback->flash = flash;
    auto* source = flashObject->AddComponent<AudioSource>();
    source->playOnAwake = false;
    feedback->source = source;
    if (AudioClips::Has("crash")) feedback->crash = AudioClips::Find("crash");
    for (const Ref<Image>& heart : play.lifeImg) feedback->hearts.push_back(heart);
    play.onHitEvent.AddPersistent<HitFeedback>(feedback, "OnHit",
                                               [](HitFeedback& f, int lives) { f.OnHit(lives); });
}

// The banner at the first touch, in the middle above the car; the way to the finish, under the
// upper bar on the right while the level runs (the settings button's place in the menu).
void BuildLevelBannerAndProgress(Transform* canvas) {
    GameObject* banner = MakePanel("LevelBanner", canvas, Palette::NightShade, {0, 215}, {900, 200}, false);
    banner->GetComponent<Image>()->raycastTarget = false;
    auto* widget = banner->transform()->parent()->gameObject()->AddComponent<LevelBanner>();
    widget->banner = banner;
    widget->title = MakeLabel("Title", banner->transform(), "LEVEL 1", TypeSize::Title, Palette::Gold,
                              {0, 25}, {860, 120});
    widget->title->font = OutlinedFont();
    widget->subtitle =
        MakeLabel("Subtitle", banner->transform(), "", TypeSize::Small, Palette::White, {0, -62}, {860, 60});

    GameObject* bar = GameObject::CreateUI("LevelProgress", canvas);
    Place(bar, {}, {300, Edge::RowHeight});
    Pin(bar, Anchor::TopRight, {-Edge::Margin, -Edge::Row2});
    MakeLabel("Caption", bar->transform(), "FINISH", 30, Palette::White, {0, 30}, {300, 44});
    GameObject* track =
        MakePanel("Track", bar->transform(), Color::FromBytes(20, 24, 48, 190), {0, -22}, {300, 40});
    track->GetComponent<Image>()->raycastTarget = false;
    GameObject* fillObject = MakePanel("Fill", track->transform(), Palette::Green, {0, 0}, {292, 32});
    auto* fill = fillObject->GetComponent<Image>();
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    auto* progress = canvas->gameObject()->AddComponent<LevelProgressBar>();
    progress->bar = bar;
    progress->fill = fill;
    bar->SetActive(false);
}

// The active car's engine, tyres and brakes.
void BuildCarSound() {
    GameObject* go = GameObject::Create("CarSound");
    auto* sound = go->AddComponent<CarSound>();
    auto loopOn = [go](const char* clip) {
        GameObject* holder = GameObject::Create(clip, go->transform());
        auto* source = holder->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        if (AudioClips::Has(clip)) source->clip = AudioClips::Find(clip);
        return source;
    };
    sound->engine = loopOn("engine");
    sound->squeal = loopOn("tyreSqueal");
    auto* effects = go->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    sound->effects = effects;
    if (AudioClips::Has("brake")) sound->brakeClip = AudioClips::Find("brake");
}

}  // namespace

LevelHud BuildLevelHud(GamePlay& play) {
    LevelHud hud;
    GameObject* canvas = MakeCanvas("HudCanvas", nullptr, kHudOrder);
    Transform* c = MakeSafeArea("HudSafeArea", canvas->transform())->transform();
    hud.steeringControl = BuildSteeringControl(play, c);
    BuildLives(play, c);
    BuildGear(play, c);

    // The hints just above the pad.
    const float aboveThePad = Edge::PadBottom + Edge::PadSize + 30;
    Text* hold =
        MakeLabel("HoldToDrive", c, "< DRAG TO STEER >", TypeSize::Body, Palette::White, {}, {900, 90});
    Pin(hold, Anchor::Bottom, {0, aboveThePad});
    hold->gameObject()->SetActive(false);  // shown by the car's level view
    hud.holdHint = hold->gameObject();
    play.onBoarding = hud.holdHint;
    Text* brake =
        MakeLabel("BrakeHint", c, "LIFT TO BRAKE", TypeSize::Heading, Palette::Gold, {}, {900, 120});
    Pin(brake, Anchor::Bottom, {0, aboveThePad});
    brake->gameObject()->SetActive(false);
    play.brakeOnboarding = brake->gameObject();
    // One line, outlined, over whatever the camera sees.
    Text* release = MakeLabel(kReleaseHintName, c, "RELEASE TO BRAKE!", TypeSize::Heading * 1.1f,
                              Palette::Gold, {0, 200}, {1040, 140});
    release->wordWrapping = false;
    release->font = OutlinedFont();
    release->gameObject()->SetActive(false);
    hud.releaseHint = release->gameObject();

    Button* garage = MakeButton("CarSelectionButton", c, "CARS", Palette::Orange, {}, {240, Edge::RowHeight},
                                TypeSize::Body);
    Pin(garage, Anchor::TopLeft, {Edge::Margin, -Edge::Row3});
    play.carSelectionButton = garage->gameObject();
    ClickSound::AddTo(garage);
    Button* wheels = MakeButton("SteerSelectionButton", c, "WHEELS", Palette::Sky, {}, {240, Edge::RowHeight},
                                TypeSize::Body);
    Pin(wheels, Anchor::TopLeft, {Edge::Margin + 260, -Edge::Row3});
    play.steerSelectionButton = wheels->gameObject();
    ClickSound::AddTo(wheels);

    GameObject* panel = MakeBackdrop("levelUpPanel", c, Palette::NightShade, false);
    MakeLabel("Message", panel->transform(), "LEVEL COMPLETE!", TypeSize::Title, Palette::Gold, {0, 200},
              {1000, 160});
    Button* again =
        MakeButton("btn_Restart", panel->transform(), "PLAY AGAIN", Palette::Green, {0, -200}, {600, 150});
    again->onClick.Bind(&play, "Restart", &GamePlay::Restart);
    play.levelUpPanel = panel;

    BuildCoinCounter(play);
    BuildHitFeedback(play, canvas->transform());
    BuildCarSound();
    BuildLevelBannerAndProgress(c);
    return hud;
}

}  // namespace td::content
