/*
 * Recomputes the page positions each frame, records the bar's value while the button is held, and
 * afterwards pulls the bar towards the page PageNear finds for it.
 */
#include "game/ui/swipe_menu.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace td {

void SwipeMenu::Update() {
    const int pages = transform()->childCount();
    if (static_cast<int>(pos.size()) != pages) pos.resize(static_cast<size_t>(pages));
    // One page sits at 0: there is no spacing to divide by.
    const float spacing = pages > 1 ? 1.f / static_cast<float>(pages - 1) : 0.f;
    for (int i = 0; i < pages; ++i) pos[static_cast<size_t>(i)] = spacing * static_cast<float>(i);

    Scrollbar* bar = scrollbar ? scrollbar->GetComponent<Scrollbar>() : nullptr;
    if (!bar) return;
    if (Input::GetMouseButton(0)) {
        scrollpos = bar->value();
        return;
    }
    const int page = PageNear(scrollpos);
    if (page < 0) return;
    // At speed 5 a 0.02 s frame covers a tenth of the remaining way, so the glide slows as it
    // nears.
    bar->SetValue(Mathf::Lerp(bar->value(), pos[static_cast<size_t>(page)], Time::deltaTime() * speed));
}

int SwipeMenu::PageNear(float value) const {
    // Answered early: the spacing below would divide by zero.
    if (pos.size() == 1) return 0;
    for (size_t i = 0; i < pos.size(); ++i) {
        // Three pages at 0, 0.5 and 1 have a half of 0.25, so 0.6 picks page 1.
        const float half = 0.5f / static_cast<float>(pos.size() - 1);
        if (value < pos[i] + half && value > pos[i] - half) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace td
