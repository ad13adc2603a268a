#pragma once
// A snapping page menu: its children are the pages, evenly spread over a scroll bar's range
// (page i of n at i / (n - 1)). While the finger is down the bar follows it; once released the
// bar glides to the page nearest to where the finger left it.
//
// Scene contract: the component sits on the pages' parent (the scroll view's content);
// `scrollbar` carries the view's Scrollbar (missing: nothing moves). With one page it is page 0,
// at 0; with none there is nothing to snap to.
#include <vector>

#include "platform/engine.h"

namespace td {

class SwipeMenu : public Behaviour {
public:
    Ref<GameObject> scrollbar;
    float speed = 5.f;
    float scrollpos = 0.f;   // the bar's value when the finger was last down
    std::vector<float> pos;  // the pages' bar values, made again when the page count changes

    void Update() override;

    // The page whose position lies strictly within half a page spacing of `value`; -1 for none.
    int PageNear(float value) const;
};

}  // namespace td
