/*
 * Ties one steering-wheel tile to the garage: its lock state is refreshed at start, taps on its
 * button go to the panel and the hub, and its unlock buttons act on the panel.
 */
#include "game/garage/steer.h"

#include "game/garage/selection_ui.h"
#include "game/garage/steer_selection.h"

namespace td {

void Steer::Awake() {
    GetLockUI();
}

void Steer::Start() {
    UpdateMyLockStatus();
    if (auto* button = GetComponent<Button>()) {
        // The id is copied when the handler is bound, and the panel uses it as a position in its
        // tile list.
        if (SteerSelection* panel = SteerSelection::ins)
            button->onClick.AddPersistent<SteerSelection>(
                panel, "UpdateSteer_OnClick", [i = id](SteerSelection& p) { p.UpdateSteer_OnClick(i); });
        if (SelectionUI* hub = SelectionUI::ins)
            button->onClick.Bind(hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    }
}

void Steer::ShowUnlockButtons(bool coinsBtn, bool videoBtn) {
    garage::ShowUnlockButtons(coinsBtn, videoBtn, SteerSelection::ins.get());
}

}  // namespace td
