// The hub's offer and prompt panels: the car reward panel and the two rate prompts.
#include "content/ui/hub_screens.h"
#include "content/ui/ui_kit.h"
#include "game/liveops/s_ads.h"
#include "game/ui/ui_manager.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kWideButton{720, 150};

GameObject* MakePrompt(const std::string& name, Transform* parent, const std::string& title,
                       const std::string& message, Vector2 cardSize) {
    GameObject* panel = MakeBackdrop(name, parent, Palette::NightShade, false);
    GameObject* card = MakePanel("Card", panel->transform(), Palette::Card, {0, 0}, cardSize);
    MakeLabel("Title", card->transform(), title, TypeSize::Heading * 0.8f, Palette::Gold, {0, cardSize.y / 2 - 110},
              {cardSize.x - 60, 120});
    MakeLabel("Message", card->transform(), message, TypeSize::Body, Palette::White, {0, cardSize.y / 2 - 250},
              {cardSize.x - 80, 140}, TextAlignment::Center, false);
    return panel;
}

Transform* CardOf(GameObject* prompt) { return prompt->transform()->Find("Card"); }

// The car fill reward: offered after the payout while a reward car is still unclaimed.
void BuildRewardPanel(const HubScreenContext& hub) {
    GameObject* panel = MakePrompt("ui_RewardPanel", hub.canvas, "NEW CAR!", "Your new ride is ready. Claim it now!",
                                   {920, 1000});
    Transform* card = CardOf(panel);
    GameObject* track = MakePanel("RewardTrack", card, Palette::Night, {0, 60}, {700, 60});
    MakePanel("RewardFill", track->transform(), Palette::Green, {0, 0}, {700, 60});
    Button* claim = MakeButton("btn_ClaimReward", card, "CLAIM", Palette::Orange, {0, -150}, kWideButton);
    BindRewardedVideo(claim, hub.ads, RewardNames::reward_vehicle_claimed);
    Button* decline = MakeButton("btn_NoThanksReward", card, "NO THANKS", Palette::Gray, {0, -340}, {520, 120});
    decline->onClick.Bind(hub.ui, "OnCancleReward", &UiManager::OnCancleReward);
    hub.ui->ui_RewardPanel = panel;
}

// Five gold stars over the rate buttons.
void MakeStars(Transform* card, float y) {
    for (int i = 0; i < 5; ++i) {
        GameObject* star = MakePanel("Star" + std::to_string(i), card, Palette::Gold, {(i - 2) * 130.f, y}, {100, 100});
        star->GetComponent<Image>()->raycastTarget = false;
    }
}

void BuildRatePanels(const HubScreenContext& hub) {
    GameObject* classic =
        MakePrompt("rateUsPanel", hub.canvas, "ENJOYING TAP DRIVE?", "Tell us with five stars!", {920, 1000});
    MakeStars(CardOf(classic), 70);
    Button* rate = MakeButton("btn_RateNow", CardOf(classic), "RATE NOW", Palette::Green, {0, -140}, kWideButton);
    rate->onClick.Bind(hub.ui, "OnYesRateus", &UiManager::OnYesRateus);
    Button* later = MakeButton("btn_RateLater", CardOf(classic), "LATER", Palette::Gray, {0, -330}, {520, 120});
    later->onClick.Bind(hub.ui, "DisableRateus", &UiManager::DisableRateus);
    hub.ui->rateUsPanel = classic;

    // The alternative prompt (remote "use_new_panel_rate"): a brighter card, same two choices.
    GameObject* alternative =
        MakePrompt("NewrateUsPanel", hub.canvas, "RATE US!", "Loving the ride? A quick rating helps a lot.", {920, 1000});
    CardOf(alternative)->gameObject()->GetComponent<Image>()->color = Palette::Sky;
    MakeStars(CardOf(alternative), 70);
    Button* rateNew = MakeButton("btn_RateNowNew", CardOf(alternative), "RATE 5 STARS", Palette::Green, {0, -140},
                                 kWideButton);
    rateNew->onClick.Bind(hub.ui, "OnYesRateus", &UiManager::OnYesRateus);
    Button* laterNew =
        MakeButton("btn_RateLaterNew", CardOf(alternative), "NOT NOW", Palette::Gray, {0, -330}, {520, 120});
    laterNew->onClick.Bind(hub.ui, "DisableRateus", &UiManager::DisableRateus);
    hub.ui->NewrateUsPanel = alternative;
}

}  // namespace

void BuildOfferPanels(const HubScreenContext& hub) {
    BuildRewardPanel(hub);
    BuildRatePanels(hub);
}

}  // namespace td::content::ui
