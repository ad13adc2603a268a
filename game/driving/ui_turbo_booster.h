#pragma once
// The level turbo button on the in-level interface. The first turbo of an installation is free,
// every later one costs kPrice cash; each use raises OnActivateLevelTurbo, which the car control
// (the boost itself), the turbo's flame, camera and sound, and the screen manager's cash counter
// listen to. The widget hides itself at the end of the frame of its use, so a level has at most
// one turbo, and it is hidden for the whole level when the tuning asset's Enable_TurboBooster is
// off.
//
// Affordability is tested when the level starts (a grey, inert button when the balance is short)
// and again at the press, inside the store transaction that takes the price: a balance spent
// elsewhere in the meantime refuses the turbo instead of going below 0. The coin counter of the
// level is never touched: it counts coins only.
//
// Scene contract: the button's parent object holds the whole widget; `_labelFree` and
// `_labelPrice` are the two captions; `_labelPrice` carries the price picture `_imgPrice`, the
// button's object the attention pulse `_animation` (a TweenAnimation, played 1 s after the start).
#include <memory>

#include "platform/engine.h"
#include "platform/events.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td {

struct SOBrunexExtraSettings;

class UITurboBooster : public Behaviour {
public:
    // Raised on every turbo activation.
    static inline Event<> OnActivateLevelTurbo;

    static constexpr int kPrice = 500;
    static constexpr float kAttentionDelay = 1.f;  // scaled seconds after the start

    std::shared_ptr<SOBrunexExtraSettings> _settings;
    Ref<Button> _btnTurbo;
    Ref<GameObject> _labelFree;
    Ref<GameObject> _labelPrice;
    Ref<TweenAnimation> _animation;  // looked up on the button's object when created
    Ref<Image> _imgPrice;            // looked up on _labelPrice when created
    bool _alreadyBoughtTurbo = false;
    // The tint of the price picture while the turbo is not affordable.
    Color greyTint = Color{0.55f, 0.55f, 0.55f, 1.f};

    void Awake() override;
    void Start() override;

    // The button's press.
    void ActivateTurboBooster();
    // Hides the button's parent object (the whole widget).
    void DisableParent();
    // True once this level's turbo has been used (or refused for the rest of the level).
    bool used() const { return used_; }

private:
    Sequence PlayAttention();
    Sequence HideAtEndOfFrame();
    void ShowUnaffordable();

    bool used_ = false;
};

}  // namespace td
