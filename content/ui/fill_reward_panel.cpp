// The car fill reward panel (ui_RewardPanel): the reward car's picture filling up over its locked
// silhouette, the progress, the four controls, the no-video notices and the celebration.
#include "content/ui/fill_reward_panel.h"

#include "content/ui/reward_cars.h"
#include "content/ui/reward_effects.h"
#include "content/ui/ui_kit.h"
#include "game/rewards/fill_reward.h"
#include "game/ui/ui_manager.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kCardSize{920, 1160};
constexpr Vector2 kWideButton{720, 150};
// Shared by the picture and the glow, so that the glow stays centred behind the car when the place
// changes.
constexpr Vector2 kPicturePlace{0, 150};

// Both notices share one spot: centred at -130 and 76 high they end at -168, just above the video
// buttons, whose top edge is at -175.
GameObject* MakeNotice(const std::string& name, Transform* parent, const std::string& text) {
    GameObject* notice = MakePanel(name, parent, Palette::Pink, {0, -130}, {760, 76}, false);
    MakeLabel("Text", notice->transform(), text, TypeSize::Small, Palette::White, {0, 0}, {740, 70});
    notice->GetComponent<Image>()->raycastTarget = false;
    return notice;
}

// The picture starts without a sprite. It fits whatever it is given into a 512 square without
// distortion, and lets taps through.
Image* MakePicture(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, {0, 0}, {512, 512});
    auto* image = go->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// Stacks two pictures of equal size so that the filled part lines up with the silhouette: a
// fillAmount of 0.25 uncovers a quarter of the width. The filling picture and the progress frame
// are children of the locked one, so they move and hide with it.
void BuildPicture(FillReward& reward, Transform* card) {
    Image* locked = MakePicture("rewardImage", card);
    locked->rectTransform()->anchoredPosition = kPicturePlace;
    Transform* picture = locked->transform();
    // First child: the filling picture; second: the progress frame.
    Image* filling = MakePicture("rewardImage2", picture);
    filling->type = ImageType::Filled;
    filling->fillMethod = FillMethod::Horizontal;
    filling->fillAmount = 0.f;
    GameObject* frame = MakePanel("ProgressFrame", picture, Palette::NightShade, {0, -230}, {260, 90});
    frame->GetComponent<Image>()->raycastTarget = false;
    reward.ProgressTxt =
        MakeLabel("ProgressTxt", frame->transform(), "15%", TypeSize::Body, Palette::Gold, {0, 0}, {250, 84});
    reward.rewardImage = locked;
    reward.rewardImage2 = filling;
}

}  // namespace

void BuildFillRewardPanel(const HubScreenContext& hub, const std::vector<int>& rewardCars) {
    GameObject* panel = MakeBackdrop("ui_RewardPanel", hub.canvas, Palette::NightShade, false);
    GameObject* card = MakePanel("Card", panel->transform(), Palette::Card, {0, -20}, kCardSize);
    Transform* t = card->transform();
    // Sits on the panel and not on the card, so the component is enabled and disabled with the
    // whole screen.
    auto* reward = panel->AddComponent<FillReward>();

    reward->availableTxt =
        MakeLabel("availableTxt", t, "NEW CAR!", TypeSize::Heading, Palette::Gold, {0, 480}, {860, 120})
            ->gameObject();
    reward->unlockedTxt =
        MakeLabel("unlockedTxt", t, "CAR UNLOCKED!", TypeSize::Heading, Palette::Green, {0, 480}, {860, 120})
            ->gameObject();
    // The two headings occupy the same place, so one has to be off; the panel starts with "NEW
    // CAR!".
    reward->unlockedTxt->SetActive(false);
    // Created before the picture, because later siblings are drawn on top and the glow belongs
    // behind the car.
    reward->glow = MakeGlow("glow", t, kPicturePlace, 820);
    BuildPicture(*reward, t);

    // Four controls share two places: claim and extra at -250, no thanks and lose at -430. Only
    // one of each pair can show without covering the other, so FillReward receives all four
    // objects to switch.
    Button* claim = MakeButton("claimBtn", t, "CLAIM  (AD)", Palette::Orange, {0, -250}, kWideButton);
    claim->onClick.Bind(reward, "ClaimReward", &FillReward::ClaimReward);
    Button* extra = MakeButton("GetExtra", t, "+25%  (AD)", Palette::Orange, {0, -250}, kWideButton);
    extra->onClick.Bind(reward, "GetExtraAds", &FillReward::GetExtraAds);
    Button* noThanks = MakeButton("NothxBtn", t, "NO THANKS", Palette::Gray, {0, -430}, {520, 120});
    noThanks->onClick.Bind(reward, "NoThanks", &FillReward::NoThanks);
    // Both ways of declining carry a second listener, which tells the screen manager after the
    // reward's own handler; the two video buttons talk to the reward alone.
    noThanks->onClick.Bind(hub.ui, "OnCancleReward", &UiManager::OnCancleReward);
    Button* lose = MakeButton("loseBtn", t, "LOSE IT", Palette::Gray, {0, -430}, {520, 120});
    lose->onClick.Bind(reward, "LoseReward", &FillReward::LoseReward);
    lose->onClick.Bind(hub.ui, "OnCancleReward", &UiManager::OnCancleReward);
    reward->claimBtn = claim->gameObject();
    reward->GetExtra = extra->gameObject();
    reward->NothxBtn = noThanks->gameObject();
    reward->loseBtn = lose->gameObject();

    reward->noAdTxt = MakeNotice("noAdTxt", t, "No video available right now");
    reward->NoAdsTxt2 = MakeNotice("NoAdsTxt2", t, "No video available right now");
    // Made after the card's other content, so it is drawn over the picture and the controls.
    reward->conffeti = MakeConfetti("conffeti", t, {0, 100}, {kCardSize.x, kCardSize.y - 100});

    for (int id : rewardCars) {
        const RewardCarPictures pictures = LoadRewardCarPictures(id);
        // The fields are filled by position: full, classic and locked picture, then the id.
        // Swapping two pictures would still compile. Items keep the order of rewardCars, and an
        // empty list leaves the panel with no items.
        reward->rewardItems.push_back({pictures.full, pictures.classic, pictures.locked, id});
    }
    hub.ui->ui_RewardPanel = panel;
}

}  // namespace td::content::ui
