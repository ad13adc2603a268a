/*
 * Compares the stored balance once, at start, with the cheapest car and steering wheel, and swaps
 * the regular garage button for the emphasised one when either is within reach. Awake looks up the
 * button and text that Start and the click handler use.
 */
#include "game/garage/shop_emphasis_controller.h"

#include <climits>
#include <string>

#include "game/flow/player_keys.h"
#include "game/garage/car_catalogue.h"
#include "platform/log.h"

namespace td {

void ShopEmphasisController::Awake() {
    if (GameObject* open = _goOpenShop) _btnOpenShop = open->GetComponent<Button>();
    if (GameObject* emphasis = _shopEmphasis) _txtEmphasis = emphasis->GetComponentInChildren<Text>(true);
}

void ShopEmphasisController::Start() {
    if (!_soExtraSettings || !_soExtraSettings->Enable_ShopEmphasis) {
        Log::Info("<size=22><color=orange>ShopEmphasis disabled!</color></size>");
        SetEnabled(false);
        return;
    }
    const int32_t balance = Keys::CurrentCash.Get();
    Log::Info("<size=22><color=white>Coins: ", balance, "</color></size>");
    const char* callToAction = nullptr;
    // The garage's own rule: a balance equal to the price buys; "no price" is never reached.
    auto reaches = [balance](const std::shared_ptr<SOVarInt>& cheapest) {
        // A missing asset or the INT32_MAX marker counts as out of reach, whatever the balance.
        return cheapest && cheapest->Value != INT32_MAX && CanAfford(balance, cheapest->Value);
    };
    // With a balance of 1000, a car at 800 and a wheel at 300, the car's text is chosen.
    if (reaches(_soCheapestCar)) {
        Log::Info("<size=22><color=white>Can buy a car!</color></size>");
        callToAction = kCarCallToAction;
    } else if (reaches(_soCheapestSteer)) {
        Log::Info("<size=22><color=white>Can buy a steer!</color></size>");
        callToAction = kSteerCallToAction;
    } else {
        Log::Info("<size=22><color=aqua>Open Emphasis!</color></size>");
        return;
    }
    if (GameObject* open = _goOpenShop) open->SetActive(false);
    if (GameObject* emphasis = _shopEmphasis) emphasis->SetActive(true);
    if (Text* text = _txtEmphasis) text->text = callToAction;
    Log::Info("<size=22><color=aqua>Open Emphasis!</color></size>");
}

void ShopEmphasisController::CallOpenShopEvent() {
    // The regular button is inactive by now, but its listeners can still be invoked, so both
    // buttons lead to the same actions.
    if (Button* button = _btnOpenShop) button->onClick.Invoke();
}

}  // namespace td
