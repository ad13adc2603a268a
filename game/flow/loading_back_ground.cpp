#include "game/flow/loading_back_ground.h"

#include <cmath>
#include <cstdint>

#include "game/liveops/example_remote_config_abtests.h"
#include "platform/log.h"

namespace td {

namespace {

bool HasChild(const GameObject* parent, int index) {
    return parent && index >= 0 && index < parent->transform()->childCount();
}

}  // namespace

bool LoadingBackGround::ArtworkIndex(float remoteValue, int& index) {
    // The value's decimal text reads back as an integer only when it is a whole number in the
    // integer's range ("2" does, "2.5", "NaN" and "3E+09" do not).
    if (!std::isfinite(remoteValue) || std::trunc(remoteValue) != remoteValue) return false;
    if (remoteValue < static_cast<float>(INT32_MIN) || remoteValue >= static_cast<float>(INT32_MAX))
        return false;
    index = static_cast<int>(remoteValue);
    return true;
}

void LoadingBackGround::Awake() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance;
    if (!remote || !remote->NewLoading) return;
    int index = 0;
    if (!ArtworkIndex(remote->IndexBackGround, index)) {
        Log::Error("LoadingBackGround: index_background_loading ", remote->IndexBackGround,
                   " is not a whole number; the default loading screen stays");
        return;
    }
    GameObject* first = NewLoading1;
    GameObject* second = NewLoading2;
    // Fallback: an index that names no variant under both parents keeps the default look.
    if (!HasChild(first, index) || !HasChild(second, index)) {
        Log::Error("LoadingBackGround: index_background_loading ", index,
                   " names no background variant; the default loading screen stays");
        return;
    }
    for (GameObject* parent : {first, second}) {
        parent->SetActive(true);
        parent->transform()->GetChild(index)->gameObject()->SetActive(true);
    }
}

}  // namespace td
