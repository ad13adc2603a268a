/*
 * Lets an animation event remove the object; `td::` selects the free function, as plain Destroy
 * would name this member.
 */
#include "game/rewards/text_animation_events.h"

namespace td {

void TextAnimationEvents::Destroy() {
    td::Destroy(gameObject());
}

}  // namespace td
