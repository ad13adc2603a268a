#include "content/ui/payout_coin_burst.h"

#include "content/ui/reward_effects.h"
#include "content/ui/ui_kit.h"
#include "game/rewards/coins_animation.h"
#include "game/rewards/coins_animation_script.h"
#include "game/ui/ui_manager.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace td::content::ui {

namespace {

// Canvas places (from the canvas centre): the payout label of the complete dialogue, a gathering
// point above the dialogue, and a swirl point beside the cash counter.
constexpr Vector2 kBurstStart{0, 130};
constexpr Vector2 kGather{-120, 520};
constexpr Vector2 kSwirl{60, 760};
constexpr int kIcons = 12;
constexpr float kScatter = 170.f;

RectTransform* MakeMark(const char* name, Transform* parent, Vector2 at) {
    GameObject* mark = GameObject::CreateUI(name, parent);
    Place(mark, at, {10, 10});
    return mark->rectTransform();
}

// The cash counter's icon, where the coins land (the counter's frame when it has none).
Transform* CounterIcon(const HubScreenContext& hub) {
    Text* cash = hub.ui->mainCashText;
    Transform* frame = cash ? cash->transform()->parent() : nullptr;
    if (!frame) return nullptr;
    Transform* icon = frame->Find("CashIcon");
    return icon ? icon : frame;
}

}  // namespace

void BuildPayoutCoinBurst(const HubScreenContext& hub) {
    Transform* counterIcon = CounterIcon(hub);
    GameObject* layer = MakeGroup("CoinBurstLayer", hub.canvas);

    GameObject* templates = GameObject::CreateUI("Templates", layer->transform());
    templates->SetActive(false);
    GameObject* coin = MakeCoinIcon("BurstCoin", templates->transform(), 84);
    coin->AddComponent<Coins_animationScript>();

    auto* burst = layer->AddComponent<coinsAnimation>();
    burst->Coins = coin;
    burst->totalCoins = kIcons;
    burst->radius = kScatter;
    burst->startposition = MakeMark("BurstStart", layer->transform(), kBurstStart);
    burst->firstTarget = MakeMark("BurstGather", layer->transform(), kGather);
    burst->secondTarget = MakeMark("BurstSwirl", layer->transform(), kSwirl);
    burst->TargetPosition = counterIcon;
    burst->currencyParent = layer;

    // Showing the cash effect starts the burst: its clip's first event.
    GameObject* particles = hub.ui->cashParticles;
    if (!particles) {
        Log::Error("Coin burst: the end screen has no cashParticles; the payout shows no coins");
        return;
    }
    auto clip = AnimationClip::Create("CashBurst", 0.1f);
    clip->AddEvent(0.f, "AnimateCoins");
    auto* player = particles->AddComponent<Animation>();
    player->clip = clip;
    player->clips = {clip};
    player->events.Bind(burst, "AnimateCoins", &coinsAnimation::AnimateCoins);
}

}  // namespace td::content::ui
