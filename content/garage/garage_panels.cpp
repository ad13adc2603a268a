// The customisation catalogues of the garage (colours, wheel sets, spoilers, steering wheels),
// attached to the hub once it and the car panel exist; see garage_builder.h.
#include "content/garage/garage_builder.h"

namespace td::content {

void AttachCustomisationPanels(GarageParts& /*parts*/) {}

}  // namespace td::content
