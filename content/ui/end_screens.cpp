// The hub's end-of-level screen: the win-screen backgrounds, the final verdict, and the four
// dialogues the screen manager switches between.
#include "content/ui/hub_screens.h"
#include "content/ui/level_up_reward.h"
#include "content/ui/ui_kit.h"
#include "game/driving/rv_acceleration.h"
#include "game/liveops/s_ads.h"
#include "game/rewards/final_grading_text.h"
#include "game/ui/click_sound.h"
#include "game/ui/pop_in.h"
#include "game/ui/ui_manager.h"
#include "platform/audio.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kWinCardSize{940, 1120};
constexpr Vector2 kChoiceCardSize{940, 860};  // a title, a line and two choices
// The three choice cards stack two of these at y -30 and -245. With a height of 160 the upper one
// ends at -110 and the lower one starts at -165, a gap of 55.
constexpr Vector2 kWideButton{720, 160};

// The style-dependent part of the completed-level card. The backgrounds pick their own colours
// from the style in BuildWinBackgrounds, so a new style has to be handled in both places.
struct Look {
    Color card;
    const char* winTitle;
};

// Any style other than Alternative falls through to the classic look.
Look LookOf(WinScreenStyle style) {
    if (style == WinScreenStyle::Alternative) return {Palette::Sky, "AWESOME!"};
    return {Palette::Card, "LEVEL COMPLETE!"};
}

GameObject* MakeCard(const std::string& name, Transform* parent, Color color, Vector2 size,
                     const std::string& title, Color titleColor, const std::string& message) {
    GameObject* card = MakePanel(name, parent, color, {0, -40}, size, false);
    card->AddComponent<PopIn>();  // each card springs in as it opens
    // Text hangs from the top edge, so it keeps its margin whatever the card's height: a card 1120
    // high has its title at 560 - 120 = 440, one 860 high at 430 - 120 = 310.
    const float top = size.y / 2;
    MakeLabel("Title", card->transform(), title, TypeSize::Heading, titleColor, {0, top - 120}, {900, 130});
    // An empty message creates no "Message" child at all. The completed-level card uses this to
    // keep its middle free for the reward.
    if (!message.empty()) {
        MakeLabel("Message", card->transform(), message, TypeSize::Body, Palette::White, {0, top - 260},
                  {860, 140}, TextAlignment::Center, false);
    }
    return card;
}

// One background per remote index (index_background_winscreen), all off until chosen.
void BuildWinBackgrounds(const HubScreenContext& hub, Transform* screen) {
    GameObject* container = MakeGroup("WinscreenBackground", screen);
    const bool bright = hub.style == WinScreenStyle::Alternative;
    const Color variants[] = {bright ? Palette::Orange : Palette::Night,
                              bright ? Palette::Green : Palette::CardEdge,
                              bright ? Palette::Pink : Palette::Sky};
    // Names and sibling positions follow the array order, Background0 to Background2, so
    // reordering the colours changes which one a remote index selects.
    int index = 0;
    for (const Color& c : variants) {
        GameObject* bg =
            MakeBackdrop("Background" + std::to_string(index++), container->transform(), c, false);
        bg->GetComponent<Image>()->raycastTarget = false;
    }
    // The manager receives the container alone and reaches the single backgrounds as its children,
    // so nothing else should be parented here.
    hub.ui->WinscreenBackground = container;
}

// Builds the verdict above the cards: centred at 700 and 170 high, it starts at 615, while the win
// card, centred at -40, ends at 520. The text stays empty here; the component gets the label, the
// lives-left asset and one pool of lines for each count of lives.
void BuildFinalGrading(const HubScreenContext& hub, Transform* screen) {
    Text* verdict = MakeLabel("ui_FinalGrading", screen, "", TypeSize::Heading * 1.1f, Palette::Gold,
                              {0, 700}, {1040, 170});
    auto* grading = verdict->gameObject()->AddComponent<FinalGradingText>();
    grading->_text = verdict;
    grading->_soLives = hub.assets->livesLeft;
    grading->_grading3Lives = {"FLAWLESS!", "PERFECT RUN!", "NOT A SCRATCH!"};
    grading->_grading2Lives = {"GREAT DRIVING!", "NICE ONE!", "WELL DONE!"};
    grading->_grading1Lives = {"PHEW, MADE IT!", "CLOSE CALL!", "JUST IN TIME!"};
    // The pools by lives left, as the component builds them when it wakes: the verdict is asked
    // for before the screen (and so the component) is first switched on.
    grading->_listTextArrays = {
        {}, grading->_grading1Lives, grading->_grading2Lives, grading->_grading3Lives};
    verdict->font = OutlinedFont();
    // The verdict pops just after the card.
    auto* pop = verdict->gameObject()->AddComponent<PopIn>();
    // Starts at a fifth of full size, and the delay of a quarter second keeps it behind the card,
    // whose own PopIn is left at its defaults.
    pop->fromScale = 0.2f;
    pop->delay = 0.25f;
    pop->seconds = 0.45f;
    // Switched off on its own, so opening the end screen does not reveal it; it has to be
    // activated separately through the manager's reference.
    verdict->gameObject()->SetActive(false);
    hub.ui->ui_FinalGrading = verdict->gameObject();
}

// Builds the win card from top to bottom: reward, progress bar, video multiplier, plain collect.
// The manager is given the controls but not the card itself, unlike the acceleration panel. The
// level-up reward is added at the end and reuses the bar made here.
void BuildCompleteDialogue(const HubScreenContext& hub, Transform* screen) {
    const Look look = LookOf(hub.style);
    UiManager* ui = hub.ui;
    GameObject* card =
        MakeCard("CompleteDialogue", screen, look.card, kWinCardSize, look.winTitle, Palette::Gold, "");
    Transform* t = card->transform();

    MakeLabel("RewardCaption", t, "REWARD", TypeSize::Body, Palette::White, {0, 300}, {600, 80});
    GameObject* cash = MakePanel("CashReward", t, Palette::Gold, {0, 170}, {540, 150});
    // The starting texts agree with the x3 caption: +300 here and +900 on the multiplier button.
    // Both labels are handed to the manager so that it can replace them.
    ui->collectCoinsTxt = MakeLabel("collectCoinsTxt", cash->transform(), "+300", TypeSize::Title * 0.8f,
                                    Palette::Ink, {0, 0}, {500, 140});

    // The progress towards the next car: a fill reset to empty and a lock each time the screen opens.
    GameObject* track = MakePanel("ProgressTrack", t, Palette::Night, {-30, 20}, {640, 56});
    // Same size as the track and centred on it, so fillAmount maps straight to the bar: 0.5 covers
    // 320 of the 640 units. The image must be of type Filled for fillAmount to have any effect.
    GameObject* fill = MakePanel("fillImage", track->transform(), Palette::Green, {0, 0}, {640, 56});
    auto* fillImage = fill->GetComponent<Image>();
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillAmount = 0.f;
    ui->fillImage = fillImage;
    // The track is centred at -30 and ends at 290; the lock, 90 wide around 350, starts at 305.
    // Widening the bar by more than 15 on that side would run it under the lock.
    GameObject* lock = MakePanel("lockImage", t, Palette::Gray, {350, 20}, {90, 90});
    MakeLabel("LockText", lock->transform(), "LOCK", 24, Palette::White, {0, 0}, {90, 90});
    ui->lockImage = lock->GetComponent<Image>();

    // The multiplier button inside its frame; the frame also holds the no-video notice "noad".
    GameObject* frame = GameObject::CreateUI("rewardAdButton", t);
    // The frame has the button's exact size, so the button fills it and the notice is placed
    // relative to both. Moving or hiding the frame takes the two along, which is why the manager
    // gets the frame's transform as well as the button.
    Place(frame, {0, -200}, kWideButton);
    Button* triple =
        MakeButton("buttonMultiplier", frame->transform(), "", Palette::Orange, {0, 0}, kWideButton);
    MakeLabel("Caption", triple->transform(), "WATCH AD  x3", TypeSize::Button, Palette::White, {0, 30},
              {700, 80});
    ui->btnTxt_3x = MakeLabel("btnTxt_3x", triple->transform(), "+900", TypeSize::Body, Palette::Ink,
                              {0, -40}, {600, 60});
    // The click only requests the video under this reward name; no cash is paid from here.
    BindRewardedVideo(triple, hub.ads, RewardNames::coin3x);
    ClickSound::AddTo(triple);
    // Centred 140 above the frame's middle and 90 high, it starts at 95, just clear of the
    // button's top edge at 80.
    GameObject* notice = MakePanel("noad", frame->transform(), Palette::Pink, {0, 140}, {720, 90}, false);
    MakeLabel("Text", notice->transform(), "No video available right now", TypeSize::Small, Palette::White,
              {0, 0}, {700, 80});
    notice->GetComponent<Image>()->raycastTarget = false;
    ui->rewardAdButton = frame->transform();
    ui->buttonMultiplier = triple;

    Button* collect = MakeButton("rejectButton", t, "COLLECT", Palette::Green, {0, -420}, {520, 130});
    // The method takes a bool, so a lambda supplies it: true from COLLECT here, false from RETRY
    // on the fail card. The string is the name under which scripts can call the operation.
    collect->onClick.AddPersistent<UiManager>(ui, "_OnRestart", [](UiManager& u) { u._OnRestart(true); });
    ui->rejectButton = collect;

    // The cash burst shown while the payout counts up: showing it sets off the coins that fly
    // into the cash counter (payout_coin_burst.cpp).
    ui->cashParticles = MakeGroup("cashParticles", t, false);

    // Last, so that its reveal covers the dialogue's controls.
    BuildLevelUpReward(hub, t, track->GetComponent<Image>(), fillImage);
}

void BuildFailDialogue(const HubScreenContext& hub, Transform* screen) {
    UiManager* ui = hub.ui;
    GameObject* card = MakeCard("FailDialogue", screen, Palette::Card, kChoiceCardSize, "LEVEL FAILED",
                                Palette::Pink, "You crashed! Skip ahead or give it another go.");
    Transform* t = card->transform();

    // Skip and retry differ in how they reach the manager: skip is bound directly to a method
    // without arguments, retry needs a lambda to pass its flag.
    Button* skip = MakeButton("btn_SkipLevel_fail", t, "SKIP LEVEL", Palette::Orange, {0, -30}, kWideButton);
    // The hint replayed when no video is ready: the button's first child.
    GameObject* hint = MakePanel("AdHint", skip->transform(), Palette::Pink, {}, {110, 64});
    Pin(hint, Anchor::Right, {-24, 0});
    MakeLabel("Text", hint->transform(), "AD", 34, Palette::White, {0, 0}, {110, 64});
    hint->GetComponent<Image>()->raycastTarget = false;
    // New children go to the end, after anything MakeButton has already created, so the hint has
    // to be moved to become the first child. Without this, code that takes the first child would
    // get something else.
    hint->transform()->SetAsFirstSibling();
    skip->onClick.Bind(ui, "SkipLevel_fail", &UiManager::SkipLevel_fail);
    ClickSound::AddTo(skip);
    // The card's own sound as it opens (the screen manager's fail sound has no clip).
    auto* failSource = card->AddComponent<AudioSource>();
    // The source must stay silent by itself; the clip is given to SoundOnEnable instead, so the
    // sound belongs to the card's opening.
    failSource->playOnAwake = false;
    auto* failSound = card->AddComponent<SoundOnEnable>();
    // With no clip named "fail" the field is left unset and the card is still built in full.
    if (AudioClips::Has("fail")) failSound->clip = AudioClips::Find("fail");
    ui->btn_SkipLevel_fail = skip;

    Button* retry = MakeButton("btn_Retry_fail", t, "RETRY", Palette::Green, {0, -245}, kWideButton);
    retry->onClick.AddPersistent<UiManager>(ui, "_OnRestart", [](UiManager& u) { u._OnRestart(false); });
    ui->btn_Retry_fail = retry;
}

// Both answers go straight to the manager, so this card needs no component of its own beyond what
// MakeCard adds.
void BuildHardLevelPanel(const HubScreenContext& hub, Transform* screen) {
    UiManager* ui = hub.ui;
    GameObject* card = MakeCard("HardLevelPanel", screen, Palette::Card, kChoiceCardSize, "HARD LEVEL!",
                                Palette::Pink, "The next level is a real challenge. Are you up for it?");
    Transform* t = card->transform();
    Button* play = MakeButton("_btnPlayHardLevel", t, "PLAY IT", Palette::Pink, {0, -30}, kWideButton);
    play->onClick.Bind(ui, "PlayHardLevel", &UiManager::PlayHardLevel);
    Button* skip = MakeButton("_btnSkipHardLevel", t, "SKIP IT", Palette::Gray, {0, -245}, kWideButton);
    skip->onClick.Bind(ui, "SkipHardLevel", &UiManager::SkipHardLevel);
    ui->_btnPlayHardLevel = play;
    ui->_btnSkipHardLevel = skip;
}

// The acceleration offer: a video for a turbo at the start of the next level, or pass.
void BuildAccelerationPanel(const HubScreenContext& hub, Transform* screen) {
    UiManager* ui = hub.ui;
    GameObject* card = MakeCard("AccelerationRVPanel", screen, Palette::Card, kChoiceCardSize, "TURBO START!",
                                Palette::Gold, "Watch a video and start the next level with a boost.");
    Transform* t = card->transform();
    // The offer's logic sits on the card itself, so it is enabled and disabled together with the
    // panel.
    auto* offer = card->AddComponent<RVAcceleration>();
    Button* claim =
        MakeButton("btn_ClaimAcceleration", t, "WATCH AD", Palette::Orange, {0, -30}, kWideButton);
    claim->onClick.Bind(offer, "ClaimReward", &RVAcceleration::ClaimReward);
    Button* decline = MakeButton("btn_NoAcceleration", t, "NO THANKS", Palette::Gray, {0, -245}, kWideButton);
    // Declining has two listeners, first the offer's and then the manager's, while claiming has
    // the offer's alone. Dropping either one would leave the offer or the manager unaware of the
    // refusal.
    decline->onClick.Bind(offer, "LoseItAcceleration", &RVAcceleration::LoseItAcceleration);
    decline->onClick.Bind(ui, "OnCancelAcceleration", &UiManager::OnCancelAcceleration);
    GameObject* notice = MakePanel("noAdTxt", t, Palette::Pink, {0, 110}, {760, 76}, false);
    MakeLabel("Text", notice->transform(), "No video available right now", TypeSize::Small, Palette::White,
              {0, 0}, {740, 70});
    // The notice lies close above the claim button, so it must not take taps.
    notice->GetComponent<Image>()->raycastTarget = false;
    offer->_claimButton = claim->gameObject();
    offer->_loseButton = decline->gameObject();
    offer->noAdTxt = notice;
    ui->ui_AccelerationPanel = card;
}

}  // namespace

// Siblings are drawn in the order they are created, so the backgrounds have to come first; the
// verdict and the cards then appear over them. The four cards share one place and overlap, so they
// are meant to be shown one at a time. The context's manager, canvas and assets must be set before
// this call.
void BuildEndScreens(const HubScreenContext& hub) {
    GameObject* screen = MakeBackdrop("ui_LevelComplete", hub.canvas, Palette::NightShade, false);
    BuildWinBackgrounds(hub, screen->transform());
    BuildFinalGrading(hub, screen->transform());
    BuildCompleteDialogue(hub, screen->transform());
    BuildFailDialogue(hub, screen->transform());
    BuildHardLevelPanel(hub, screen->transform());
    BuildAccelerationPanel(hub, screen->transform());
    hub.ui->ui_LevelComplete = screen;
}

}  // namespace td::content::ui
