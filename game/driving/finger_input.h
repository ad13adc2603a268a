#pragma once
// The finger as the driving reads it: a touch, or the mouse's left button, going down or up in
// this frame.
#include "platform/input.h"

namespace td {

inline bool PressBegan() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    }
    return false;
}

inline bool PressEnded() {
    if (Input::GetMouseButtonUp(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Ended) return true;
    }
    return false;
}

}  // namespace td
