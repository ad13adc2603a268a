// The hub's offer and prompt panels: the car reward panel and the two rate prompts.
#include "content/levels/hud_sprites.h"
#include "content/ui/fill_reward_panel.h"
#include "content/ui/hub_screens.h"
#include "content/ui/liveops_screens.h"
#include "content/ui/payout_coin_burst.h"
#include "content/ui/reward_cars.h"
#include "content/ui/ui_kit.h"
#include "game/liveops/panel_rate.h"
#include "game/liveops/s_ads.h"
#include "game/ui/click_sound.h"
#include "game/ui/pop_in.h"
#include "game/ui/ui_manager.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kWideButton{720, 150};

// The panel starts hidden and is what comes back, so callers reach the card through CardOf to add
// their own content. Title and message are placed from the card's top edge: a card 1000 high puts
// them at y 390 and y 250, and a different height moves both along with the edge.
GameObject* MakePrompt(const std::string& name, Transform* parent, const std::string& title,
                       const std::string& message, Vector2 cardSize) {
    GameObject* panel = MakeBackdrop(name, parent, Palette::NightShade, false);
    GameObject* card = MakePanel("Card", panel->transform(), Palette::Card, {0, 0}, cardSize);
    card->AddComponent<PopIn>();
    MakeLabel("Title", card->transform(), title, TypeSize::Heading * 0.8f, Palette::Gold,
              {0, cardSize.y / 2 - 110}, {cardSize.x - 60, 120});
    MakeLabel("Message", card->transform(), message, TypeSize::Body, Palette::White,
              {0, cardSize.y / 2 - 250}, {cardSize.x - 80, 140}, TextAlignment::Center, false);
    return panel;
}

// Relies on the child name "Card" given in MakePrompt; renaming it there breaks the callers, which
// use the result without a null check.
Transform* CardOf(GameObject* prompt) {
    return prompt->transform()->Find("Card");
}

// Five gold stars over the rate buttons.
void MakeStars(Transform* card, float y) {
    // Taking 2 from the index centres the row: x runs from -260 to 260 in steps of 130, which
    // leaves 30 between stars 100 wide.
    for (int i = 0; i < 5; ++i) {
        GameObject* star =
            MakePanel("Star" + std::to_string(i), card, Palette::Gold, {(i - 2) * 130.f, y}, {100, 100});
        ShapeAs(star->GetComponent<Image>(), StarSprite());
        star->GetComponent<Image>()->raycastTarget = false;
    }
}

// The alternative prompt (remote "use_new_panel_rate"): five tappable stars, a confirm and a
// later button. The holder stays active; the panel it shows is its child "PanelRateParent".
GameObject* BuildStarRatePanel(const HubScreenContext& hub) {
    GameObject* holder = MakeGroup("NewrateUsPanel", hub.canvas, false);
    auto* rate = holder->AddComponent<PanelRate>();
    GameObject* panel = MakePrompt("PanelRateParent", holder->transform(), "RATE US!",
                                   "How do you like Tap Drive? Tap the stars.", {920, 1000});
    Transform* card = CardOf(panel);
    // Replaces the Palette::Card colour that MakePrompt gave the card.
    card->gameObject()->GetComponent<Image>()->color = Palette::Sky;
    // Here the step is 150 for stars 140 wide, so the row spans 740 and fits the 920 card.
    for (int i = 0; i < 5; ++i) {
        Button* star = MakeButton("Star" + std::to_string(i + 1), card, "", Palette::NightShade,
                                  {(i - 2) * 150.f, 60}, {140, 140});
        ShapeAs(star->GetComponent<Image>(), StarSprite());
        GameObject* lit = MakePanel("Lit", star->transform(), Palette::Gold, {0, 0}, {140, 140}, false);
        ShapeAs(lit->GetComponent<Image>(), StarSprite());
        // The lit image covers the whole star, so it must let taps through to the button beneath.
        lit->GetComponent<Image>()->raycastTarget = false;
        lit->transform()->SetAsFirstSibling();  // the lit image is the star's first child
        // Each handler keeps its own copy of the number, counted from 1: the leftmost star calls
        // Rate(1), the rightmost Rate(5).
        const int stars = i + 1;
        star->onClick.AddPersistent<PanelRate>(rate, "Rate", [stars](PanelRate& r) { r.Rate(stars); });
        // Pushed from left to right, so the star that calls Rate(n) sits at index n - 1.
        rate->MyStars.push_back(star->transform());
    }
    Button* sure = MakeButton("BtnSure", card, "SUBMIT", Palette::Green, {0, -150}, kWideButton);
    sure->onClick.Bind(rate, "Sure", &PanelRate::Sure);
    Button* later = MakeButton("BtnLater", card, "LATER", Palette::Gray, {0, -340}, {520, 120});
    later->onClick.Bind(rate, "Close", &PanelRate::Close);
    // The label spans y -340 to -140 and overlaps both buttons, so it starts hidden; PanelRate
    // receives all three objects below.
    Text* thanks =
        MakeLabel("Thanks", card, "THANK YOU!", TypeSize::Heading, Palette::Gold, {0, -240}, {820, 200});
    thanks->gameObject()->SetActive(false);

    rate->UrlAndroid = StorePageLink(hub.assets->settings);
    // PanelRate sits on the holder but is given the inner panel, so hiding that panel leaves the
    // component's own object untouched.
    rate->Parent = panel;
    rate->BtnSure = sure->gameObject();
    rate->BtnLater = later->gameObject();
    rate->Thanks = thanks->gameObject();
    return holder;
}

void BuildRatePanels(const HubScreenContext& hub) {
    GameObject* classic =
        MakePrompt("rateUsPanel", hub.canvas, "ENJOYING TAP DRIVE?", "Tell us with five stars!", {920, 1000});
    MakeStars(CardOf(classic), 70);
    Button* rate =
        MakeButton("btn_RateNow", CardOf(classic), "RATE NOW", Palette::Green, {0, -140}, kWideButton);
    rate->onClick.Bind(hub.ui, "OnYesRateus", &UiManager::OnYesRateus);
    Button* later =
        MakeButton("btn_RateLater", CardOf(classic), "LATER", Palette::Gray, {0, -330}, {520, 120});
    later->onClick.Bind(hub.ui, "DisableRateus", &UiManager::DisableRateus);
    hub.ui->rateUsPanel = classic;

    hub.ui->NewrateUsPanel = BuildStarRatePanel(hub);
}

}  // namespace

// Needs hub.assets and hub.ui to be set. The coin burst reads the cash counter label and
// cashParticles from hub.ui while it is being built, so the screens that fill those fields must
// come before this call.
void BuildOfferPanels(const HubScreenContext& hub) {
    BuildFillRewardPanel(hub, FillRewardCars(*hub.assets));
    BuildRatePanels(hub);
    BuildPayoutCoinBurst(hub);
}

}  // namespace td::content::ui
