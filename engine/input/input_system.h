#pragma once
// The input state of a world: raw events queued by InputFeed, latched once per frame at the
// input step into what the Input facade answers, plus the ordered list of this frame's pointer
// events that the interface's event system dispatches.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/input.h"

namespace td {

struct RawInputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, MouseButton, Scroll, Key, ReleaseAll };
    Kind kind = Kind::PointerMove;
    int finger = 0;     // pointer events; the button for MouseButton
    Vector2 position;   // pointer events; the delta for Scroll
    bool down = false;  // MouseButton and Key
    KeyCode key = KeyCode::None;
};

// A pointer event of this frame, in arrival order (consecutive moves of a finger coalesced).
struct PointerFrameEvent {
    enum class Kind { Move, Down, Up, Scroll };
    Kind kind = Kind::Move;
    int finger = 0;
    Vector2 position;  // for Scroll, the primary pointer's position
    Vector2 scrollDelta;
};

class InputSystem : public FrameSystem {
public:
    static constexpr int kKeyCount = static_cast<int>(KeyCode::Mouse2) + 1;
    static constexpr int kMouseButtons = 3;

    static InputSystem& Get() { return World::Current().System<InputSystem>(); }

    int Order() const override { return -1000; }
    void Input() override;

    void Enqueue(const RawInputEvent& e);
    int PendingCount() const { return static_cast<int>(queue_.size()); }
    // Where finger 0 was last put by a fed event, latched or not.
    Vector2 fedPrimaryPosition() const { return fedPrimary_; }

    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    struct Finger {
        int id = 0;
        bool held = false;
        bool began = false, ended = false;
        Vector2 position;
        Vector2 delta;  // movement this frame
    };

    Vector2 mousePosition() const { return mousePosition_; }
    bool mousePositionKnown() const { return mousePositionKnown_; }
    const ButtonState& mouseButton(int b) const { return mouse_[static_cast<size_t>(b)]; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    const ButtonState& key(KeyCode k) const;
    bool AnyHeld() const;
    bool AnyDown() const;
    const std::vector<Touch>& touches() const { return touches_; }
    const std::vector<PointerFrameEvent>& frameEvents() const { return frameEvents_; }
    bool WarnUnknownAxisOnce(const std::string& name) { return unknownAxes_.insert(name).second; }

private:
    void Apply(const RawInputEvent& e);
    void PointerDown(int finger, Vector2 p);
    void PointerUp(int finger, Vector2 p);
    void PointerMove(int finger, Vector2 p);
    void SetButton(ButtonState& b, bool down);
    Finger& FingerState(int id);
    void BuildTouches();
    void ReleaseEverything();

    std::vector<RawInputEvent> queue_;
    std::vector<PointerFrameEvent> frameEvents_;
    std::vector<Finger> fingers_;  // in the order they went down; lifted ones leave next frame
    std::vector<Touch> touches_;
    std::array<ButtonState, kMouseButtons> mouse_{};
    std::array<ButtonState, kKeyCount> keys_{};
    Vector2 mousePosition_;
    bool mousePositionKnown_ = false;
    Vector2 mouseDelta_, scrollDelta_;
    Vector2 fedPrimary_;
    std::set<std::string> unknownAxes_;
};

// Screen size, safe area and density of a world.
class ScreenState : public FrameSystem {
public:
    static ScreenState& Get() { return World::Current().System<ScreenState>(); }
    int width = 1080;
    int height = 1920;
    float dpi = 420.f;
    Rect safeArea{0, 0, 1080, 1920};
    int revision = 0;  // bumped on every change, so interface canvases can follow
};

}  // namespace td
