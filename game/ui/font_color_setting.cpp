/*
 * Repaints the three labels from the bar's value, then decides whether the change is heard; a
 * click on the selector only moves the bar.
 */
#include "game/ui/font_color_setting.h"

#include "game/flow/game_play.h"
#include "game/ui/sound_manager.h"

namespace td {

int FontColorSetting::LabelFor(float value) {
    if (value <= 0.f) return 0;
    if (value >= 0.4f && value <= 0.6f) return 1;
    return 2;
}

void FontColorSetting::ChangeColor() {
    // All go white first, so only the newly picked label ends up red.
    for (const Ref<Text>& label : gearText) {
        if (label) label->color = Other;
    }
    Scrollbar* bar = GetComponent<Scrollbar>();
    if (!bar) return;
    // LabelFor yields 0 to 2, so the index fits.
    if (const Ref<Text>& picked = gearText[static_cast<size_t>(LabelFor(bar->value()))])
        picked->color = Picked;

    const GamePlay* play = GamePlay::instance.get();
    const bool driving = play && play->firstTimeClicked;
    const bool garageShown = garageCanvas && garageCanvas->enabled();
    SoundManager* sound = SoundManager::instance.get();
    if (driving && !garageShown && sound) sound->PlayGameSound(SoundManager::NameOfSounds::click);
}

void FontColorSetting::OnScrollbarClick() {
    Scrollbar* bar = GetComponent<Scrollbar>();
    if (!bar) return;
    // Both 0.5 and 1 go to 0.
    bar->SetValue(bar->value() <= 0.f ? 1.f : 0.f);
}

}  // namespace td
