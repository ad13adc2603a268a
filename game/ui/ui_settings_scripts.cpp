#include "game/ui/ui_settings_scripts.h"

#include "game/flow/player_keys.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/ui.h"

namespace td {
namespace {

// Shows one pair: a toggle that is on means the feature is off.
void ShowPair(const Ref<Toggle>& button, const Ref<Toggle>& picture, bool featureOn) {
    if (Toggle* t = button.get()) t->SetIsOnWithoutNotify(!featureOn);
    if (Toggle* t = picture.get()) t->SetIsOnWithoutNotify(!featureOn);
}

// The stored flag flipped: 1 when it was 0, otherwise 0 (so a stray value heals to 0).
int32_t Flipped(int32_t stored) {
    return stored == 0 ? 1 : 0;
}

}  // namespace

void UISettingsScripts::OnEnable() {
    SetUi();
}

void UISettingsScripts::SetUi() {
    const SoundManager* manager = SoundManager::instance.get();
    if (!manager) return;
    ShowPair(hapticButtonToggle, hapticSprite, manager->canHaptic);
    ShowPair(soundButtonToggle, soundSprite, manager->canPlaySound);
}

void UISettingsScripts::HapticOnOff() {
    // Requested before the change, so turning vibration off still vibrates once.
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    if (SoundManager* manager = SoundManager::instance.get()) {
        manager->PlayGameSound(SoundManager::NameOfSounds::click);
    }
    Keys::CanHaptic.Set(Flipped(Keys::CanHaptic.Get()));
    if (SoundManager* manager = SoundManager::instance.get()) manager->CheckHaptic();
}

void UISettingsScripts::SetSoundSetting() {
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    Keys::CanPlaySound.Set(Flipped(Keys::CanPlaySound.Get()));
    if (UiManager* screens = UiManager::instance.get()) {
        screens->CheckSetting();
    } else if (SoundManager* manager = SoundManager::instance.get()) {
        // Without a screen manager the sound manager at least follows the new setting.
        manager->CheckSound();
    }
    if (latePlayCor) StopSequence(latePlayCor);
    latePlayCor = StartSequence(LatePlay());
}

Sequence UISettingsScripts::LatePlay() {
    co_await Wait::Seconds(kLateClickDelay);
    if (SoundManager* manager = SoundManager::instance.get()) {
        manager->PlayGameSound(SoundManager::NameOfSounds::click);
    }
    latePlayCor = {};
}

}  // namespace td
