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
    // In its own row under the level's corner buttons, clear of the road ahead of the car and of
    // every control; it lets every tap through.
    GameObject* edge = MakeSafeArea("DailyRewardEdge", canvas->transform());
    GameObject* notice = MakePanel("DailyRewardNotice", edge->transform(), Palette::Card, {},
                                   {820, Edge::NoticeHeight}, false);
    Pin(notice, Anchor::Top, {0, -Edge::Row4});
    // A star shine turning behind the cash icon.
    GameObject* shine =
        MakePanel("Shine", notice->transform(), Color::FromBytes(255, 204, 0, 140), {-290, 0}, {170, 170});
    ShapeAs(shine->GetComponent<Image>(), StarSprite());
    shine->AddComponent<UIRotate>()->RotateMultiplier = 60.f;
    MakePanel("CashIcon", notice->transform(), Palette::Orange, {-290, 0}, {90, 90});
    MakeLabel("CashSign", notice->transform(), "$", TypeSize::Button, Palette::White, {-290, 0}, {90, 90});
    MakeLabel("Title", notice->transform(), "DAILY REWARD", TypeSize::Body, Palette::Gold, {100, 42},
              {560, 64});
    MakeLabel("Amount", notice->transform(), "+" + FormatN0(VipManager::RewardCash), TypeSize::Heading,
              Palette::White, {100, -32}, {560, 96});
    NoRaycast(notice);
    vip->rewardNotice = notice;
}

}  // namespace td::content::ui
