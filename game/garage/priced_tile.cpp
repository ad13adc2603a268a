/*
 * Finds a garage tile's lock parts and repaints them, along with the hub's shared unlock buttons,
 * from the item's ownership and price. GetLockUI stores the parts that UpdateMyLockStatus later
 * shows, hides or fills in, and a part that is missing is skipped. The buttons and their label
 * belong to the hub and not to the tile, so they show the state of whichever tile was refreshed
 * last.
 */
#include "game/garage/priced_tile.h"

#include <string>

#include "game/ui/number_format.h"

namespace td {

garage::TileParts garage::FindTileParts(Transform* tile) {
    TileParts parts;
    parts.lockImage = TilePart(tile, "Locked");
    parts.highlighter = TilePart(tile, "Selection");
    parts.tick = TilePart(tile, "checkmark");
    parts.priceContainer = TilePart(tile, "Price");
    // GetChild(1) is the second child, so a container with one child or none leaves priceTag null.
    if (GameObject* price = parts.priceContainer; price && price->transform()->childCount() > 1)
        parts.priceTag = price->transform()->GetChild(1)->GetComponent<Text>();
    return parts;
}

void PricedTile::GetLockUI() {
    const garage::TileParts parts = garage::FindTileParts(transform());
    lockImage = parts.lockImage;
    highlighter = parts.highlighter;
    tick = parts.tick;
    priceContainer = parts.priceContainer;
    priceTag = parts.priceTag;
}

void PricedTile::UpdateMyLockStatus() {
    // The flag is stored before IsOwned reads it below, so an item past the limit takes the owned
    // path in this same call. With a limit of 5, id 6 is marked owned and id 5 is not.
    if (id > AlwaysOwnedAbove()) SetUnlocked(1);
    garage::SetActive(lockImage, !IsOwned());
    if (IsOwned()) {
        Update_UnlockUI(false, false, false);
        return;
    }
    SelectionUI* hub = SelectionUI::ins;
    if (garage::NewShop()) {
        Update_UnlockUI(true, true, false);
        if (hub) {
            garage::SetButtonText(hub->unlockBtn_coins, FormatN0(NewCoins_required));
            if (Text* label = hub->unlockBtn_Txt)
                label->text =
                    "Unlock " + std::to_string(videos_Watched()) + "/" + std::to_string(videos_required);
            hub->UpdatePostion(SelectionUI::kButtonsApart);
        }
        return;
    }
    if (hub) {
        if (Text* label = hub->unlockBtn_Txt) label->text = "Unlock";
        hub->UpdatePostion(0);
    }
    switch (priceType) {
        case PriceType::Videos:
            Update_UnlockUI(false, true, true);
            if (Text* tag = priceTag)
                tag->text = std::to_string(videos_Watched()) + "/" + std::to_string(TagVideosRequired());
            break;
        case PriceType::Coins:
            if (Text* tag = priceTag) tag->text = std::to_string(coins_required);
            Update_UnlockUI(true, false, false);
            if (hub) garage::SetButtonText(hub->unlockBtn_coins, FormatN0(coins_required));
            break;
        case PriceType::Vip:
            Update_UnlockUI(false, false, false);
            break;
    }
}

void PricedTile::Update_UnlockUI(bool consBtn, bool videoBtn, bool price) {
    ShowUnlockButtons(consBtn, videoBtn);
    garage::SetActive(priceContainer, price && videos_required >= 2);
}

}  // namespace td
