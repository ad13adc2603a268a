/*
 * Announces the level's end position once; listeners must subscribe before Start().
 */
#include "game/flow/end_level_location.h"

namespace td {

void EndLevelLocation::Start() {
    if (OnSendEndLevelLocation.Count() > 0) OnSendEndLevelLocation.Invoke(transform()->position());
}

}  // namespace td
