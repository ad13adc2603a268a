#pragma once
// Chooses the loading-screen artwork from the remote configuration when it is created: with
// "use_new_loading" on, both variant parents and, in each, the child at the remote index
// "index_background_loading" are activated. An index that is not a whole number, or names no
// child of both parents, changes nothing: the loading screen keeps its default look.
#include "platform/engine.h"

namespace td {

class LoadingBackGround : public Behaviour {
public:
    // Parents of the rows of alternative backgrounds, one child per variant, same order in both.
    Ref<GameObject> NewLoading1;
    Ref<GameObject> NewLoading2;

    void Awake() override;

    // The artwork index from the remote value: its decimal text read as an integer. False when
    // the value is not a whole number that an integer holds.
    static bool ArtworkIndex(float remoteValue, int& index);
};

}  // namespace td
