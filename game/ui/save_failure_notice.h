#pragma once
// Tells the player, once per run, that progress is not being saved: the store refused a write, a
// commit or a flush (a full disk, an I/O error, a read-only folder). The notice shows for a few
// seconds of real time over every screen; play goes on.
#include "platform/engine.h"

namespace td {

class SaveFailureNotice : public Behaviour {
public:
    Ref<GameObject> notice;  // inactive until a write fails
    float showSeconds = 4.f;

    // Listens to the store.
    void Awake() override;
    void OnDestroy() override;
    // Shows the notice and hides it again after showSeconds.
    void Show();

private:
    Sequence HideLater(float seconds);
};

}  // namespace td
