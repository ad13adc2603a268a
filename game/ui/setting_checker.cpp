#include "game/ui/setting_checker.h"

#include "game/flow/player_keys.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace td {

void SettingChecker::Start() {
    Apply();
}

void SettingChecker::Apply() {
    const int32_t stored = Keys::CanPlaySound.Get();
    if (stored != 0 && stored != 1) {
        // Toggling only ever writes 0 or 1; another value keeps the sources enabled, while the
        // sound manager reads it as "off" and holds the global volume at 0, so nothing is heard.
        Log::Error("SettingChecker: \"", Keys::CanPlaySound.name, "\" holds ", stored,
                   " (expected 0 or 1); audio sources stay enabled");
    }
    const bool enable = stored != 1;
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) source->SetEnabled(enable);
}

}  // namespace td
