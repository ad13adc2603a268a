/*
 * Hides the holder's own object, then the publisher overlay's canvas when an overlay exists.
 */
#include "game/liveops/vars_manager.h"

#include "game/liveops/vt_veltro_object.h"

namespace td {

void VarsManager::Close_VeltroObject_Canvas() {
    gameObject()->SetActive(false);
    if (VT_VeltroObject* overlay = VT_VeltroObject::instance.get()) overlay->ShowCanvas(false);
}

}  // namespace td
