#include "game/garage/steer.h"

#include <string>

#include "game/garage/garage_controls.h"
#include "game/garage/selection_ui.h"
#include "game/garage/steer_selection.h"
#include "game/ui/number_format.h"

namespace td {

using garage::NewShop;
using garage::SetActive;
using garage::SetButtonText;

void Steer::Awake() {
    GetLockUI();
}

void Steer::Start() {
    UpdateMyLockStatus();
    if (auto* button = GetComponent<Button>()) {
        if (SteerSelection* panel = SteerSelection::ins)
            button->onClick.AddPersistent<SteerSelection>(
                panel, "UpdateSteer_OnClick", [i = id](SteerSelection& p) { p.UpdateSteer_OnClick(i); });
        if (SelectionUI* hub = SelectionUI::ins)
            button->onClick.Bind(hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    }
}

void Steer::GetLockUI() {
    auto child = [t = transform()](const char* name) { return garage::TilePart(t, name); };
    lockImage = child("Locked");
    highlighter = child("Selection");
    tick = child("checkmark");
    priceContainer = child("Price");
    if (GameObject* price = priceContainer; price && price->transform()->childCount() > 1)
        priceTag = price->transform()->GetChild(1)->GetComponent<Text>();
}

void Steer::UpdateMyLockStatus() {
    SelectionUI* hub = SelectionUI::ins;
    if (id > kAlwaysOwnedAbove) SetUnlocked(1);
    if (unlocked() != 1 && id != 0) {
        SetActive(lockImage, true);
        if (NewShop()) {
            Update_UnlockUI(true, true, false);
            if (hub) {
                SetButtonText(hub->unlockBtn_coins, FormatN0(NewCoins_required));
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
                    tag->text = std::to_string(videos_Watched()) + "/" + std::to_string(videos_required);
                break;
            case PriceType::Coins:
                if (Text* tag = priceTag) tag->text = std::to_string(coins_required);
                Update_UnlockUI(true, false, false);
                if (hub) SetButtonText(hub->unlockBtn_coins, FormatN0(coins_required));
                break;
            case PriceType::Vip:
                Update_UnlockUI(false, false, false);
                break;
        }
        return;
    }
    SetActive(lockImage, false);
    Update_UnlockUI(false, false, false);
}

void Steer::Update_UnlockUI(bool consBtn, bool videoBtn, bool price) {
    SelectionUI* hub = SelectionUI::ins;
    Button* coins = hub ? hub->unlockBtn_coins.get() : nullptr;
    Button* video = hub ? hub->unlockBtn_video.get() : nullptr;
    if (coins) coins->gameObject()->SetActive(consBtn);
    if (video) video->gameObject()->SetActive(videoBtn);
    SetActive(priceContainer, price && videos_required >= 2);
    for (Button* b : {coins, video}) {
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        b->onClick.ClearPersistent();
    }
    SteerSelection* panel = SteerSelection::ins;
    if (!panel) return;
    if (NewShop()) {
        if (coins) coins->onClick.Bind(panel, "Buy_ClickPrice", &SteerSelection::Buy_ClickPrice);
        if (video) video->onClick.Bind(panel, "Buy_ClickVideo", &SteerSelection::Buy_ClickVideo);
    } else {
        if (coins) coins->onClick.Bind(panel, "Buy_Click", &SteerSelection::Buy_Click);
        if (video) video->onClick.Bind(panel, "Buy_Click", &SteerSelection::Buy_Click);
    }
}

}  // namespace td
