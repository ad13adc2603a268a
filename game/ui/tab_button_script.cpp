/*
 * Routes both a press and a silent enable into SwitchTab, so either way the highlights and the
 * page strip end up in the same state.
 */
#include "game/ui/tab_button_script.h"

#include "game/ui/slider_content_script.h"
#include "game/ui/sound_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/ui.h"

namespace td {

void TabButtonScript::OnEnable() {
    if (onStart) TabClickWithOutSound();
}

void TabButtonScript::Start() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    // Bound by name, once: a copy made by Instantiate carries the binding already.
    for (const std::string& name : button->onClick.PersistentMethodNames()) {
        if (name == "TabClickWithSound") return;
    }
    button->onClick.Bind(this, "TabClickWithSound", &TabButtonScript::TabClickWithSound);
}

void TabButtonScript::TabClickWithSound() {
    if (SoundManager* sound = SoundManager::instance.get())
        sound->PlayGameSound(SoundManager::NameOfSounds::click);
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    SwitchTab();
}

void TabButtonScript::TabClickWithOutSound() {
    SwitchTab();
}

void TabButtonScript::SwitchTab() {
    for (const Ref<GameObject>& other : otherTabHighters) {
        if (other) other->SetActive(false);
    }
    // Lit last, so a list that also names this tab's own highlight still ends with it on.
    if (myTabHighter) myTabHighter->SetActive(true);

    // The highlights are already switched here, so a tab placed too high in the hierarchy to have
    // a grandparent skips only the strip.
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return;
    if (auto* strip = grandparent->GetComponentInChildren<SliderContentScript>(true)) strip->AdjustSlider();
}

}  // namespace td
