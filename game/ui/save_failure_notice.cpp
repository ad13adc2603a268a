/*
 * Registers with the store on waking and unregisters when destroyed; a reported failure raises the
 * notice, and a sequence lowers it.
 */
#include "game/ui/save_failure_notice.h"

#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

void SaveFailureNotice::Awake() {
    Ref<SaveFailureNotice> self(this);
    // The callback goes through a Ref, so it does nothing once the component is gone.
    PlayerPrefs::SetWriteFailureListener([self] {
        if (SaveFailureNotice* notice = self.get()) notice->Show();
    });
}

void SaveFailureNotice::OnDestroy() {
    PlayerPrefs::SetWriteFailureListener(nullptr);
}

void SaveFailureNotice::Show() {
    Log::Error(
        "SaveFailureNotice: the store refused a write; the player is told progress is not being saved");
    if (!notice) return;
    notice->SetActive(true);
    if (gameObject()->activeInHierarchy()) StartSequence(HideLater(showSeconds));
}

Sequence SaveFailureNotice::HideLater(float seconds) {
    co_await Wait::Realtime(seconds);
    if (notice) notice->SetActive(false);
}

}  // namespace td
