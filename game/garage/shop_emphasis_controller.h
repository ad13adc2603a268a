#pragma once
// The shop nudge: before its first frame, when the balance reaches the cheapest car or steering
// wheel not owned yet (CheckIfHaveEnoughCoinsToBuy's two assets), the menu's regular garage button
// gives way to an emphasised one with a call to action. A car within reach wins over a steering
// wheel. The decision is taken once per level scene. Switched by the tuning's Enable_ShopEmphasis.
//
// Scene contract: `_goOpenShop` is the regular garage button, `_shopEmphasis` the emphasised one
// (its first text element takes the call to action) whose click is bound to CallOpenShopEvent.
#include <memory>

#include "game/flow/so_brunex_extra_settings.h"
#include "game/flow/so_var_int.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class ShopEmphasisController : public Behaviour {
public:
    static constexpr const char* kCarCallToAction = "LET'S CUSTOMIZE YOUR CAR!";
    static constexpr const char* kSteerCallToAction = "LET'S CHANGE WHEELS";

    std::shared_ptr<SOBrunexExtraSettings> _soExtraSettings;
    std::shared_ptr<SOVarInt> _soCheapestCar;
    std::shared_ptr<SOVarInt> _soCheapestSteer;
    Ref<GameObject> _goOpenShop;
    Ref<GameObject> _shopEmphasis;
    Ref<Button> _btnOpenShop;
    Ref<Text> _txtEmphasis;

    void Awake() override;
    void Start() override;

    // Runs every action bound to the regular garage button.
    void CallOpenShopEvent();
};

}  // namespace td
