/*
 * Rebuilds the row at each late update, so moved, hidden or added entries need no notification.
 */
#include "game/vehicle_shop/vehicle_list_layout.h"

namespace td {

void VehicleListLayout::LateUpdate() {
    RectTransform* content = gameObject()->rectTransform();
    if (!content) return;
    float x = padding;
    for (Transform* child : content->children()) {
        RectTransform* item = child->gameObject()->rectTransform();
        if (!item || !child->gameObject()->activeSelf()) continue;
        item->anchorMin = item->anchorMax = {0.f, 0.5f};
        item->pivot = {0.f, 0.5f};
        item->anchoredPosition = {x, 0.f};
        x += itemWidth + spacing;
    }
    // Takes back the gap after the last item: with the default sizes, three items give 680 - 20 +
    // 20 = 680.
    content->sizeDelta = {x - spacing + padding, content->sizeDelta.y};
}

}  // namespace td
