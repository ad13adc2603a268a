/*
 * Compares before it assigns, so an unchanged caption costs the label no new write.
 */
#include "game/ui/toggle_caption.h"

namespace td {

void ToggleCaption::LateUpdate() {
    Toggle* t = toggle.get();
    Text* c = caption.get();
    if (!t || !c) return;
    const std::string& wanted = t->isOn() ? offText : onText;
    if (c->text != wanted) c->text = wanted;
}

}  // namespace td
