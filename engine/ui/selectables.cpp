// Selectable, Button, Toggle and ToggleGroup.
#include "engine/ui/ui_system.h"

namespace td {

// --- Selectable ---

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointer_.down) return SelectionState::Pressed;
    if (pointer_.inside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::effectiveTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(effectiveTargetGraphic());
}

void Selectable::OnEnable() {
    UiSystem::Get().Register(this);
    ApplyVisuals();
}

void Selectable::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
    // Cleared so that the control doesn't come back looking pressed or hovered when enabled again.
    pointer_.down = pointer_.inside = false;
    ApplyVisuals();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointer_.down = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Unlike the press, the release isn't tied to being interactable, so a control disabled
    // mid-press doesn't stay down.
    pointer_.down = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointer_.inside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointer_.inside = false;
}

void Selectable::ApplyVisuals() {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = effectiveTargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    // A component that is switched off shows its normal colour; disabledColor is for one that is
    // active but not interactable.
    switch (isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier can push a channel past 1, so each is limited: 0.8 * 1.5 = 1.2 becomes 1.
    g->SetTint(
        {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)});
}

// --- Button ---

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- ToggleGroup ---

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    UiSystem* ui = UiSystem::Find();
    if (!ui) return out;
    // The group keeps no member list; it searches the registered selectables each time, so a
    // toggle that has unregistered on being disabled doesn't count.
    for (Selectable* s : ui->selectables()) {
        auto* t = dynamic_cast<Toggle*>(s);
        if (t && t->group.get() == this) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const Toggle* t : Toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff;
    // Toggle::Set refuses to turn off the last lit toggle unless this is allowed, so it is lifted
    // for the loop and then put back.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, sendCallback);
    allowSwitchOff = allow;
}

// --- Toggle ---

void Toggle::Set(bool value, bool notify) {
    // Setting the current value again does nothing, so listeners hear only of changes.
    if (value == isOn_) return;
    ToggleGroup* g = group.get();
    // The group's rules apply only while both the group and this toggle are active.
    const bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (!value && inGroup && !g->allowSwitchOff) {
        bool otherOn = false;
        for (const Toggle* t : g->Toggles()) otherOn = otherOn || (t != this && t->isOn());
        if (!otherOn) return;  // the last one on stays on
    }
    isOn_ = value;
    if (value && inGroup) {
        for (Toggle* t : g->Toggles()) {
            if (t != this && t->isOn_) {
                // The others are switched off directly, not through Set, whose group rules aren't
                // needed as this toggle is already on. Their listeners hear false before this
                // toggle's own hear true.
                t->isOn_ = false;
                t->ApplyVisuals();
                if (notify) t->onValueChanged.Invoke(false);
            }
        }
    }
    ApplyVisuals();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    // In a group that forbids switching off, clicking the lit toggle has no effect, because Set
    // turns the request down.
    SetIsOn(!isOn_);
}

void Toggle::ApplyVisuals() {
    Selectable::ApplyVisuals();
    if (Graphic* mark = graphic.get()) {
        Color tint = mark->tint();
        // Only alpha changes, and only after the base class has tinted its target, so the mark
        // keeps its colour while hidden.
        tint.a = isOn_ ? 1.f : 0.f;
        mark->SetTint(tint);
    }
}

}  // namespace td
