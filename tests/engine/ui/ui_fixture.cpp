/*
 * Gives UI tests a canvas to build on and an ordered record of pointer events. Probes append
 * "object:Event" lines to a shared log, which a test then counts or joins into one string to
 * compare.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace td::test {

int EventLog::Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
}

std::string EventLog::Joined() const {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

void PointerProbe::Add(const char* what) {
    if (log) log->lines.push_back(name() + ":" + what);
}

void DragProbe::OnDrag(PointerEventData& d) {
    // The delta is kept even when no log is set; only the text line depends on the log.
    lastDelta = d.delta;
    Add("Drag");
}

void DragProbe::Add(const char* what) {
    if (log) log->lines.push_back(name() + ":" + what);
}

UiTest::UiTest() {
    canvasObject = GameObject::CreateUI("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
}

GameObject* UiTest::Box(const std::string& name, float x, float y, float w, float h, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent ? parent : canvasObject->transform());
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    go->AddComponent<Image>();
    return go;
}

void UiTest::Tap(Vector2 p) {
    InputFeed::PointerPressed(p);
    // Press and release are both fed before the one frame runs, so no frame sees the pointer held
    // down.
    InputFeed::PointerReleased(p);
    world.RunFrames(1);
}

}  // namespace td::test
