// The hub's menu screens: main menu, upper bar, in-level overlay, settings panel, developer panel.
#include "content/ui/hub_screens.h"
#include "content/ui/ui_kit.h"
#include "game/flow/game_manager.h"
#include "game/liveops/s_ads.h"
#include "game/ui/click_sound.h"
#include "game/ui/music_player.h"
#include "game/ui/pop_in.h"
#include "game/ui/toggle_caption.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_settings_scripts.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kCornerButton{300, Edge::RowHeight};
constexpr Vector2 kSkipButton{360, Edge::RowHeight};

// The upper bar across the top: the level number on the left; the cash counter sits on its right
// end (BuildCashCounter).
void BuildUpperPanel(const HubScreenContext& hub) {
    GameObject* group = MakeSafeArea("ui_UpperPanel", hub.canvas, false);
    GameObject* bar = MakePanel("Bar", group->transform(), Palette::NightShade, {}, {});
    PinAcross(bar, Anchor::Top, Edge::Margin - 10, Edge::BarInset, Edge::BarHeight);
    hub.ui->levelNo = MakeLabel("levelNo", bar->transform(), "LEVEL 1", TypeSize::Heading * 0.8f,
                                Palette::White, {}, {460, 110}, TextAlignment::Left);
    Pin(hub.ui->levelNo, Anchor::Left, {30, 0});
    hub.ui->ui_UpperPanel = group;
}

}  // namespace

// The cash counter in its frame, at the upper bar's right end. It is a screen of its own, over
// the end-of-level screen, so that the payout is seen counting up while the bar is hidden.
void BuildCashCounter(const HubScreenContext& hub) {
    GameObject* group = MakeSafeArea("CashCounter", hub.canvas);
    GameObject* frame = MakePanel("CashFrame", group->transform(), Palette::Gold, {}, {380, 110});
    Pin(frame, Anchor::TopRight, {-Edge::Margin, -(Edge::BarInset + (Edge::BarHeight - 110) / 2)});
    GameObject* icon = MakePanel("CashIcon", frame->transform(), Palette::Orange, {-135, 0}, {80, 80});
    MakeLabel("CashSign", icon->transform(), "$", TypeSize::Body, Palette::White, {0, 0}, {80, 80});
    hub.ui->mainCashText = MakeLabel("mainCashText", frame->transform(), "0", TypeSize::Body * 1.1f,
                                     Palette::Ink, {40, 0}, {270, 100}, TextAlignment::Right);
}

namespace {

// The menu over the level before the first touch: the hint and the settings button.
void BuildMainMenu(const HubScreenContext& hub, GameObject* settingsPanel) {
    GameObject* menu = MakeSafeArea("ui_MainMenu", hub.canvas, false);
    GameObject* hint = MakePanel("tapToPlay", menu->transform(), Palette::NightShade, {0, 190}, {820, 260});
    MakeLabel("Hint", hint->transform(), "HOLD TO PLAY", TypeSize::Heading, Palette::White, {0, 40},
              {800, 110});
    MakeLabel("SubHint", hint->transform(), "Steer with your finger, release to brake", TypeSize::Small,
              Palette::Gold, {0, -60}, {800, 70}, TextAlignment::Center, false);
    Button* settings =
        MakeButton("settingsBtn", menu->transform(), "SETTINGS", Palette::Sky, {}, kCornerButton, 36);
    Pin(settings, Anchor::TopRight, {-Edge::Margin, -Edge::Row2});
    AddButtonIcon(settings, UiIcon::Gear);
    ClickSound::AddTo(settings);
    BindSetActive(settings, settingsPanel, true);
    // The first steering touch starts play: the menu gives way to the in-level overlay.
    hub.gm->onStartEvent.AddPersistent<GameObject>(menu, "SetActive",
                                                   [](GameObject& g) { g.SetActive(false); });
    hub.ui->ui_MainMenu = menu;
    hub.ui->tapToPlay = hint;
    hub.ui->settingsBtn = settings->gameObject();
}

// The in-level overlay with the restart button, and the skip button beside it.
void BuildGameplayOverlay(const HubScreenContext& hub) {
    GameObject* overlay = MakeSafeArea("ui_Gameplay", hub.canvas, false);
    Button* restart =
        MakeButton("restartButton", overlay->transform(), "RESTART", Palette::Sky, {}, kCornerButton, 40);
    Pin(restart, Anchor::TopLeft, {Edge::Margin, -Edge::Row3});
    AddButtonIcon(restart, UiIcon::Restart);
    restart->onClick.Bind(hub.gm, "OnRestart", &GameManager::OnRestart);
    ClickSound::AddTo(restart);
    hub.gm->onStartEvent.AddPersistent<GameObject>(overlay, "SetActive",
                                                   [](GameObject& g) { g.SetActive(true); });
    hub.ui->ui_Gameplay = overlay;
    hub.ui->restartButton = restart->gameObject();

    // The skip button: its caption on the left, the AD badge in its own place on the right.
    GameObject* edge = MakeSafeArea("SkipHolder", hub.canvas);
    Button* skip =
        MakeButton("skipButton", edge->transform(), "SKIP LEVEL", Palette::Orange, {}, kSkipButton, 40);
    Pin(skip, Anchor::TopRight, {-Edge::Margin, -Edge::Row3});
    Transform* caption = skip->transform()->Find("Label");
    Place(caption->gameObject(), {-45, 0}, {260, Edge::RowHeight});
    GameObject* badge = MakePanel("AdBadge", skip->transform(), Palette::Pink, {}, {76, 52});
    Pin(badge, Anchor::Right, {-14, 0});
    badge->GetComponent<Image>()->raycastTarget = false;
    MakeLabel("AdText", badge->transform(), "AD", 28, Palette::White, {0, 0}, {76, 52});
    BindRewardedVideo(skip, hub.ads, RewardNames::gameplay_skip_level);
    ClickSound::AddTo(skip);
    skip->gameObject()->SetActive(false);
    hub.ui->skipButton = skip->gameObject();
}

// A settings row: the tappable toggle (green and "ON" while the feature is on, grey and "OFF"
// while it is off) and its picture-only twin.
struct SettingRow {
    Toggle* button = nullptr;
    Toggle* picture = nullptr;
};

Toggle* MakeToggleFace(const std::string& name, Transform* parent, const std::string& caption, Vector2 offset,
                       Vector2 size, float fontSize) {
    GameObject* face = MakePanel(name, parent, Palette::Green, offset, size);
    auto* toggle = face->AddComponent<Toggle>();
    toggle->targetGraphic = face->GetComponent<Image>();
    // The check mark: a grey face over the green one, drawn while the toggle is on (feature off).
    GameObject* mark = MakePanel("checkmark", face->transform(), Palette::Gray, {0, 0}, size);
    mark->GetComponent<Image>()->raycastTarget = false;
    toggle->graphic = mark->GetComponent<Image>();
    Text* label = MakeLabel("Label", face->transform(), caption, fontSize, Palette::White, {0, 0}, size);
    if (!caption.empty()) {
        auto* reads = face->AddComponent<ToggleCaption>();
        reads->toggle = toggle;
        reads->caption = label;
    }
    return toggle;
}

SettingRow MakeSettingRow(Transform* card, const std::string& name, const std::string& caption, float y) {
    MakeLabel(name + "Caption", card, caption, TypeSize::Body, Palette::White, {-110, y}, {360, 100},
              TextAlignment::Left);
    SettingRow row;
    row.button = MakeToggleFace(name + "Toggle", card, "ON", {210, y}, {240, 110}, TypeSize::Body);
    row.picture = MakeToggleFace(name + "Picture", card, "", {-360, y}, {70, 70}, 1);
    row.picture->interactable = false;
    row.picture->GetComponent<Image>()->raycastTarget = false;
    // The picture follows the tappable toggle at once; the panel's scripts set both when it opens.
    row.button->onValueChanged.AddPersistent<Toggle>(row.picture, "SetIsOnWithoutNotify",
                                                     [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
    return row;
}

GameObject* BuildSettingsPanel(const HubScreenContext& hub) {
    GameObject* panel = MakeBackdrop("SettingsPanel", hub.canvas, Palette::NightShade, false);
    GameObject* card = MakePanel("Card", panel->transform(), Palette::Card, {0, 0}, {880, 1060});
    card->AddComponent<PopIn>();
    MakeLabel("Title", card->transform(), "SETTINGS", TypeSize::Heading, Palette::Gold, {0, 410}, {800, 120});
    const SettingRow sound = MakeSettingRow(card->transform(), "Sound", "SOUND", 220);
    const SettingRow music = MakeSettingRow(card->transform(), "Music", "MUSIC", 60);
    const SettingRow haptic = MakeSettingRow(card->transform(), "Vibration", "VIBRATION", -100);
    Button* done =
        MakeButton("btn_CloseSettings", card->transform(), "DONE", Palette::Green, {0, -360}, {420, 140});
    BindSetActive(done, panel, false);
    ClickSound::AddTo(done);
    auto* musicToggle = card->AddComponent<MusicToggle>();
    musicToggle->toggle = music.button;
    musicToggle->picture = music.picture;
    music.button->onValueChanged.AddPersistent<MusicToggle>(musicToggle, "Flip",
                                                            [](MusicToggle& m, bool) { m.Flip(); });

    auto* script = card->AddComponent<UISettingsScripts>();
    script->soundButtonToggle = sound.button;
    script->soundSprite = sound.picture;
    script->hapticButtonToggle = haptic.button;
    script->hapticSprite = haptic.picture;
    sound.button->onValueChanged.AddPersistent<UISettingsScripts>(
        script, "SetSoundSetting", [](UISettingsScripts& s, bool) { s.SetSoundSetting(); });
    haptic.button->onValueChanged.AddPersistent<UISettingsScripts>(
        script, "HapticOnOff", [](UISettingsScripts& s, bool) { s.HapticOnOff(); });
    return panel;
}

// Developer shortcuts, hidden in a shipped game; scripts and tests reach them with `call`.
void BuildDevPanel(const HubScreenContext& hub) {
    GameObject* panel = MakeGroup("DevPanel", hub.canvas, false);
    Button* jadu =
        MakeButton("btn_Jadu", panel->transform(), "WIN NOW", Palette::Pink, {-270, -860}, {240, 90}, 34);
    jadu->onClick.Bind(hub.gm, "Jadu", &GameManager::Jadu);
    Button* ad = MakeButton("btn_DisplayAd", panel->transform(), "AD + NEXT", Palette::Orange, {0, -860},
                            {240, 90}, 34);
    ad->onClick.Bind(hub.gm, "DisplayAd", &GameManager::DisplayAd);
}

}  // namespace

void BindRewardedVideo(Button* button, S_Ads* ads, std::string_view rewardName) {
    button->onClick.AddPersistent<S_Ads>(
        ads, "ShowRewardedVideo", [name = std::string(rewardName)](S_Ads& a) { a.ShowRewardedVideo(name); });
}

void BindSetActive(Button* button, GameObject* target, bool value) {
    button->onClick.AddPersistent<GameObject>(target, "SetActive",
                                              [value](GameObject& g) { g.SetActive(value); });
}

void BuildMenuScreens(const HubScreenContext& hub) {
    BuildGameplayOverlay(hub);
    // The settings panel is made first so the menu button can open it; it is moved on top after.
    GameObject* settings = BuildSettingsPanel(hub);
    BuildMainMenu(hub, settings);
    BuildUpperPanel(hub);
    settings->transform()->SetAsLastSibling();
    BuildDevPanel(hub);
}

}  // namespace td::content::ui
