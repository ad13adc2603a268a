/*
 * Sells one turbo per level and tells listeners about it. Awake() decides whether the widget is
 * shown at all, Start() chooses the free or the priced look from the stored flag, and
 * ActivateTurboBooster() settles the payment before it raises the event.
 */
#include "game/driving/ui_turbo_booster.h"

#include "game/flow/player_keys.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

void UITurboBooster::Awake() {
    if (!_settings || !_settings->Enable_TurboBooster) {
        DisableParent();
        return;
    }
    _animation = GetComponent<TweenAnimation>();
    if (_labelPrice) _imgPrice = _labelPrice->GetComponent<Image>();
}

void UITurboBooster::Start() {
    _alreadyBoughtTurbo = Keys::AlreadyBoughtTurbo.Get() == 1;
    if (_alreadyBoughtTurbo) {
        SetActive(_labelFree, false);
        SetActive(_labelPrice, true);
        if (Keys::CurrentCash.Get() < kPrice) ShowUnaffordable();
    } else {
        SetActive(_labelPrice, false);
        SetActive(_labelFree, true);
    }
    StartSequence(PlayAttention());
}

Sequence UITurboBooster::PlayAttention() {
    co_await Wait::Seconds(kAttentionDelay);
    if (TweenAnimation* pulse = _animation) pulse->Restart();
}

void UITurboBooster::ShowUnaffordable() {
    if (_btnTurbo) _btnTurbo->interactable = false;
    if (_imgPrice) _imgPrice->color = greyTint;
}

void UITurboBooster::ActivateTurboBooster() {
    if (used_) return;  // a second press in the frame of the first
    if (_alreadyBoughtTurbo) {
        // The price is taken only if the balance covers it now, in one store write.
        PlayerPrefs::Transaction purchase;
        const int balance = Keys::CurrentCash.Get();
        // Nothing has been written yet, so leaving here keeps the balance. 499 is refused; 500
        // passes and leaves 0.
        if (balance < kPrice) {
            Log::Info("UITurboBooster: a turbo costs ", kPrice, " and the balance is ", balance, "; refused");
            ShowUnaffordable();
            return;
        }
        Keys::CurrentCash.Set(balance - kPrice);
        // A failed commit returns before used_ is set, so no turbo is given and the button can be
        // pressed again.
        if (!purchase.Commit()) {
            Log::Error("UITurboBooster: the turbo's price could not be stored; no turbo");
            return;
        }
    } else {
        // The free use charges nothing but stores the flag that makes the next level's Start()
        // show the price.
        Keys::AlreadyBoughtTurbo.Set(1);
        _alreadyBoughtTurbo = true;
    }
    // Set before the event, so a press during it or later in the frame does nothing.
    used_ = true;
    OnActivateLevelTurbo.Invoke();
    StartSequence(HideAtEndOfFrame());
}

Sequence UITurboBooster::HideAtEndOfFrame() {
    co_await Wait::EndOfFrame();
    DisableParent();
}

void UITurboBooster::DisableParent() {
    if (Transform* parent = transform()->parent()) {
        parent->gameObject()->SetActive(false);
    } else {
        gameObject()->SetActive(false);
    }
}

}  // namespace td
