#pragma once
// Input: the finger (or mouse), touches, keys, and the screen they happen on.
//
// Concept: a backend (the desktop window, an automation script, a test) feeds raw events through
// InputFeed at any time between or during frames; they queue up. At the frame's input step
// (after the fixed steps, before Update) the engine latches the queue in arrival order, so every
// query below answers for the current frame, the same from any hook:
// - GetMouseButtonDown / GetKeyDown: went down during this frame's latch; GetMouseButtonUp /
//   GetKeyUp: went up. A press and a release that arrive within one frame both register (held is
//   then false at the end of the frame). Repeated downs of a held button or key are ignored.
// - The mouse's left button and finger 0 are the same finger: a press of one is a press of the
//   other, and touch 0 appears in the touch list while it is held and in the frame it ends.
//   A touch that begins and ends within one frame is listed once, with phase Ended.
// - Positions are screen pixels, origin at the bottom-left corner, y up.
// - Axes: "Mouse X" / "Mouse Y" are the primary pointer's movement during this frame in screen
//   pixels times kMouseAxisPerPixel (0.1: ten pixels read 1); a press that lands somewhere else
//   is not movement. "Mouse ScrollWheel" is the wheel's vertical notches this frame. "Horizontal"
//   and "Vertical" read -1, 0 or 1 from the arrow keys and A/D, W/S, with no smoothing. Unknown
//   names read 0 and are logged once.
// Events fed during a frame are seen from the next frame's input step on. Main thread only.
#include <string>

#include "platform/math.h"

namespace td {

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,  // the mouse buttons, as keys
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels
    Vector2 deltaPosition;  // movement during this frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;

    // The primary pointer (mouse / finger 0), z = 0. (0, 0, 0) until the first event.
    static Vector3 mousePosition();
    // Button 0 is the left button (= finger 0), 1 the right, 2 the middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Touches in the order their fingers went down. Out of range: logged, a default Touch.
    static Touch GetTouch(int index);

    static float GetAxis(const std::string& axisName);
    static float GetAxisRaw(const std::string& axisName) { return GetAxis(axisName); }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or mouse button is held / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();
};

// Raw events from a backend, a script or a test. Queued; latched at the next input step.
class InputFeed {
public:
    // The finger moved (or, for finger 0 while not pressed, the mouse hovered) to `position`.
    static void PointerMoved(Vector2 position, int fingerId = 0);
    // The finger touched down at / lifted at `position`. Finger 0 is the mouse's left button.
    static void PointerPressed(Vector2 position, int fingerId = 0);
    static void PointerReleased(Vector2 position, int fingerId = 0);
    // The right (1) or middle (2) mouse button; 0 is the same as PointerPressed/Released.
    static void MouseButton(int button, bool down);
    static void Scroll(Vector2 delta);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Lifts every finger, button and key (the window lost focus).
    static void ReleaseAll();
    // Events queued and not yet latched.
    static int PendingCount();
};

// The screen the game draws on. Headless it is 1080 x 1920 pixels at 420 dpi with the whole
// screen safe. The backend (or a test) sets the real values; SetSize also resets the safe area
// to the whole screen. Interface canvases follow a change at the next input step.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The part of the screen not covered by notches or rounded corners, in pixels.
    static Rect safeArea();

    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
};

}  // namespace td
