// The shop nudge of the level's menu: the scan of the car and steering-wheel tiles' cheapest
// prices and the emphasised garage button that takes the CARS button's place while one is
// within reach (its click runs the CARS button's own actions).
#include "content/garage/customisation_panels.h"
#include "content/ui/ui_kit.h"
#include "game/flow/game_play.h"
#include "game/garage/car_selection.h"
#include "game/garage/check_if_have_enough_coins_to_buy.h"
#include "game/garage/shop_emphasis_controller.h"

namespace td::content {

using namespace ui;

void BuildShopNudge(GarageParts& parts, Transform* steersHolder) {
    GameObject* open = parts.play->carSelectionButton;
    if (!open) return;
    Button* emphasis = MakeButton(kShopEmphasisName, open->transform()->parent(), "", Palette::Gold, {},
                                  {240, Edge::RowHeight}, 28);
    Pin(emphasis, Anchor::TopLeft, {Edge::Margin, -Edge::Row3});
    if (Text* label = emphasis->GetComponentInChildren<Text>(true)) label->color = Palette::Ink;
    emphasis->gameObject()->SetActive(false);
    parts.play->shopEmphasisButton = emphasis->gameObject();

    GameObject* nudge = GameObject::Create(kShopNudgeName);
    auto* scan = nudge->AddComponent<CheckIfHaveEnoughCoinsToBuy>();
    scan->_carsHolder = parts.cars->transform();
    scan->_steersHolder = steersHolder;
    scan->_soCheapestCar = parts.assets->cheapestCar;
    scan->_soCheapestSteer = parts.assets->cheapestSteer;
    auto* controller = nudge->AddComponent<ShopEmphasisController>();
    controller->_soExtraSettings = parts.assets->tuning;
    controller->_soCheapestCar = parts.assets->cheapestCar;
    controller->_soCheapestSteer = parts.assets->cheapestSteer;
    controller->_goOpenShop = open;
    controller->_shopEmphasis = emphasis->gameObject();
    emphasis->onClick.Bind(controller, "CallOpenShopEvent", &ShopEmphasisController::CallOpenShopEvent);
}

}  // namespace td::content
