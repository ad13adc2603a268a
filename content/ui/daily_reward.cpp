// The daily reward of the level scene: the check 1.5 s after the level loads, and a notice that
// tells the player what was paid.
#include "content/levels/hud_sprites.h"
#include "content/ui/liveops_screens.h"
#include "content/ui/ui_kit.h"
#include "game/liveops/vip_manager.h"
#include "game/ui/number_format.h"
#include "game/ui/ui_rotate.h"

namespace td::content::ui {

namespace {

constexpr int kNoticeOrder = 11;  // over the game canvas; it never catches the pointer

void NoRaycast(GameObject* go) {
    for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

}  // namespace

void BuildDailyReward() {
    GameObject* holder = GameObject::Create("VipManager");
    auto* vip = holder->AddComponent<VipManager>();

    GameObject* canvas = MakeCanvas("DailyRewardCanvas", holder->transform(), kNoticeOrder);
    // Under the upper bar, clear of the road ahead of the car; it lets every tap through.
    GameObject* notice =
        MakePanel("DailyRewardNotice", canvas->transform(), Palette::Card, {0, 560}, {820, 240}, false);
    // A star shine turning behind the cash icon.
    GameObject* shine =
        MakePanel("Shine", notice->transform(), Color::FromBytes(255, 204, 0, 140), {-270, 0}, {230, 230});
    ShapeAs(shine->GetComponent<Image>(), StarSprite());
    shine->AddComponent<UIRotate>()->RotateMultiplier = 60.f;
    MakePanel("CashIcon", notice->transform(), Palette::Orange, {-270, 0}, {110, 110});
    MakeLabel("CashSign", notice->transform(), "$", TypeSize::Heading, Palette::White, {-270, 0}, {110, 110});
    MakeLabel("Title", notice->transform(), "DAILY REWARD", TypeSize::Body, Palette::Gold, {90, 60},
              {520, 80});
    MakeLabel("Amount", notice->transform(), "+" + FormatN0(VipManager::RewardCash), TypeSize::Title * 0.8f,
              Palette::White, {90, -45}, {520, 120});
    NoRaycast(notice);
    vip->rewardNotice = notice;
}

}  // namespace td::content::ui
