#pragma once
// A headless world with one screen overlay canvas, helpers to build rects, and a behaviour that
// records every pointer event it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace td::test {

struct EventLog {
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    std::string Joined() const {
        std::string s;
        for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

// Records "object:Event" for every pointer event.
class PointerProbe : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    EventLog* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }

private:
    void Add(const char* what) {
        if (log) log->lines.push_back(name() + ":" + what);
    }
};

class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    EventLog* log = nullptr;
    Vector2 lastDelta;
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        lastDelta = d.delta;
        Add("Drag");
    }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }

private:
    void Add(const char* what) {
        if (log) log->lines.push_back(name() + ":" + what);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A rect under `parent` (the canvas by default) with an Image, placed by its lower-left
    // corner and size in the parent's space (anchors and pivot at the lower-left corner).
    GameObject* Box(const std::string& name, float x, float y, float w, float h,
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : canvasObject->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        go->AddComponent<Image>();
        return go;
    }

    template <class T = PointerProbe>
    T* Probe(GameObject* go) {
        T* p = go->AddComponent<T>();
        p->log = &log;
        return p;
    }

    void Tap(Vector2 p) {
        InputFeed::PointerPressed(p);
        InputFeed::PointerReleased(p);
        world.RunFrames(1);
    }

    EventLog log;  // outlives the world, whose teardown may still reach the probes
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace td::test
