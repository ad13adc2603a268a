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
    int Count(const std::string& line) const;
    std::string Joined() const;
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
    void Add(const char* what);
};

class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    EventLog* log = nullptr;
    Vector2 lastDelta;
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData& d) override;
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }

private:
    void Add(const char* what);
};

class UiTest : public ::testing::Test {
protected:
    UiTest();

    // A rect under `parent` (the canvas by default) with an Image, placed by its lower-left
    // corner and size in the parent's space (anchors and pivot at the lower-left corner).
    GameObject* Box(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr);

    template <class T = PointerProbe>
    T* Probe(GameObject* go) {
        T* p = go->AddComponent<T>();
        p->log = &log;
        return p;
    }

    void Tap(Vector2 p);

    EventLog log;  // outlives the world, whose teardown may still reach the probes
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace td::test
