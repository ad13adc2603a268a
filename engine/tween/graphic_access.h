#pragma once
// How the tween component reaches an interface graphic on its object without knowing the
// interface types: engine/tween/ui_tweens.cpp fills this in from platform/ui.h.
#include <functional>

#include "platform/engine.h"

namespace td::detail {

struct GraphicAccess {
    Object* graphic = nullptr;  // the graphic (colour) component
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    Object* image = nullptr;  // the image (fill) component, when the graphic is one
    std::function<float()> getFill;
    std::function<void(float)> setFill;
};

// The first graphic on `go`; false when it has none.
bool FindGraphic(GameObject& go, GraphicAccess& out);

}  // namespace td::detail
