// The tween component's access to interface graphics: colour of a Graphic, fill of an Image.
#include "engine/tween/graphic_access.h"
#include "platform/ui.h"

namespace td::detail {

bool FindGraphic(GameObject& go, GraphicAccess& out) {
    Graphic* g = go.GetComponent<Graphic>();
    if (!g) return false;
    out.graphic = g;
    out.getColor = [g] { return g->color; };
    out.setColor = [g](Color c) { g->color = c; };
    if (auto* image = dynamic_cast<Image*>(g)) {
        out.image = image;
        out.getFill = [image] { return static_cast<float>(image->fillAmount); };
        out.setFill = [image](float v) { image->fillAmount = v; };
    }
    return true;
}

}  // namespace td::detail
