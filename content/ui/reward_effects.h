#pragma once
// The celebration pieces of the reward screens: a turning glow behind a prize, a shower of
// confetti, and the coin icon that bursts into the cash counter. Each is plain interface content
// animated by tween components, so it plays whenever it is switched on.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td::content::ui {

// A glow of `size` that turns slowly and pulses while shown (inactive when made).
GameObject* MakeGlow(const std::string& name, Transform* parent, Vector2 offset, float size);
// Confetti falling over an `area` centred `offset` from the parent's centre (inactive when made).
GameObject* MakeConfetti(const std::string& name, Transform* parent, Vector2 offset, Vector2 area);
// A gold coin icon with a "$"; its pulse (a punch of the scale) is switched off until a burst's
// swirl switches it on.
GameObject* MakeCoinIcon(const std::string& name, Transform* parent, float size);

}  // namespace td::content::ui
