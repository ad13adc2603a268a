#pragma once
// A headless world for the menu widgets: the sound world (store, clips, recording vibrator) with
// a screen-overlay canvas at the screen's own size (1 canvas unit = 1 pixel), boxes placed by
// their lower-left corner, and a finger that drags.
#include <string>

#include "platform/input.h"
#include "platform/ui.h"
#include "tests/game/ui/sound_support.h"

namespace td::test {

class WidgetWorld : public SoundWorld {
protected:
    WidgetWorld() {
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }

    GameObject* Box(const std::string& name, Vector2 corner, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : canvas->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = corner;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        return go;
    }

    // A scroll bar of its own box, with a handle in a sliding area.
    Scrollbar* MakeScrollbar(const std::string& name, Vector2 corner, Vector2 size) {
        GameObject* go = Box(name, corner, size);
        auto* bar = go->AddComponent<Scrollbar>();
        GameObject* area = GameObject::CreateUI("SlidingArea", go->transform());
        area->rectTransform()->StretchToParent();
        GameObject* handle = Box("Handle", {0, 0}, {20, 20}, area->transform());
        bar->handleRect = handle->rectTransform();
        return bar;
    }

    // Presses at `from`, moves in steps to `to` and releases there, a frame per event.
    void Drag(Vector2 from, Vector2 to) {
        InputFeed::PointerPressed(from);
        world.RunFrames(1);
        for (int i = 1; i <= 4; ++i) {
            InputFeed::PointerMoved(from + (to - from) * (static_cast<float>(i) / 4.f));
            world.RunFrames(1);
        }
        InputFeed::PointerReleased(to);
        world.RunFrames(1);
    }

    Canvas* canvas = nullptr;
};

}  // namespace td::test
