// The Input, InputFeed and Screen facades over the world's input and screen state.
#include "platform/input.h"

#include "engine/input/input_system.h"
#include "platform/log.h"

namespace td {
namespace {

// Logs a bad number itself, so callers only need to stop. The range check keeps the button index
// within the system's table.
bool ValidButton(int button) {
    if (button >= 0 && button < InputSystem::kMouseButtons) return true;
    Log::Error("Input: no mouse button ", button);
    return false;
}

// Zero and negative codes are rejected too. Unlike ValidButton it logs nothing, so a query for a
// bad key quietly reads false.
bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < InputSystem::kKeyCount;
}

// Opposite directions cancel: A and D together give 1 - 1 = 0. Holding both keys of one side still
// gives 1, not 2.
float KeyAxis(const InputSystem& in, KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const bool neg = in.key(negA).held || in.key(negB).held;
    const bool pos = in.key(posA).held || in.key(posB).held;
    return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
}

// The feeding calls change no input state themselves; they hand an event to the system's queue.
void Feed(RawInputEvent e) {
    InputSystem::Get().Enqueue(e);
}

}  // namespace

Vector3 Input::mousePosition() {
    const Vector2 p = InputSystem::Get().mousePosition();
    return {p.x, p.y, 0};
}

bool Input::GetMouseButton(int button) {
    // The check must come first: && then skips the lookup for a button that does not exist.
    return ValidButton(button) && InputSystem::Get().mouseButton(button).held;
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && InputSystem::Get().mouseButton(button).down;
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && InputSystem::Get().mouseButton(button).up;
}
Vector2 Input::mouseScrollDelta() {
    return InputSystem::Get().scrollDelta();
}

int Input::touchCount() {
    return static_cast<int>(InputSystem::Get().touches().size());
}

// The index is a place in the current touch list, not a finger id. Out of range, it logs and
// returns a default Touch, so loop up to touchCount().
Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::Get().touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input: touch index ", index, " out of range (", touches.size(), " touches)");
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

// Names must match exactly, case included. The key axes jump straight between -1, 0 and 1 with no
// smoothing, while the mouse axes follow the movement and have no such limit.
float Input::GetAxis(const std::string& axisName) {
    InputSystem& in = InputSystem::Get();
    if (axisName == "Mouse X") return in.mouseDelta().x * kMouseAxisPerPixel;
    if (axisName == "Mouse Y") return in.mouseDelta().y * kMouseAxisPerPixel;
    if (axisName == "Mouse ScrollWheel") return in.scrollDelta().y;
    if (axisName == "Horizontal")
        return KeyAxis(in, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (axisName == "Vertical")
        return KeyAxis(in, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    // An axis is often read every frame, so the helper decides whether this name still needs its
    // error logged.
    if (in.WarnUnknownAxisOnce(axisName)) Log::Error("Input: unknown axis \"", axisName, "\"; it reads 0");
    return 0.f;
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && InputSystem::Get().key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && InputSystem::Get().key(key).down;
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && InputSystem::Get().key(key).up;
}
bool Input::anyKey() {
    return InputSystem::Get().AnyHeld();
}
bool Input::anyKeyDown() {
    return InputSystem::Get().AnyDown();
}

// --- InputFeed ---

void InputFeed::PointerMoved(Vector2 position, int fingerId) {
    Feed({RawInputEvent::Kind::PointerMove, fingerId, position, false, KeyCode::None});
}

void InputFeed::PointerPressed(Vector2 position, int fingerId) {
    Feed({RawInputEvent::Kind::PointerDown, fingerId, position, true, KeyCode::None});
}

void InputFeed::PointerReleased(Vector2 position, int fingerId) {
    Feed({RawInputEvent::Kind::PointerUp, fingerId, position, false, KeyCode::None});
}

void InputFeed::MouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    // The second field holds the button number here, where pointer events put the finger id. No
    // position is sent with it.
    Feed({RawInputEvent::Kind::MouseButton, button, {}, down, KeyCode::None});
}

void InputFeed::Scroll(Vector2 delta) {
    // The position field carries the scroll amount for this kind of event.
    Feed({RawInputEvent::Kind::Scroll, 0, delta, false, KeyCode::None});
}

namespace {
void FeedKey(KeyCode key, bool down) {
    if (!ValidKey(key)) {
        Log::Error("Input: ignored an event for key code ", static_cast<int>(key));
        return;
    }
    // Codes from Mouse0 upwards become button numbers, so Mouse0 is button 0 and the next code is
    // button 1. Numbers past the last button are logged and dropped by MouseButton. A keyboard key
    // placed after Mouse0 in the enum would be taken for a button.
    if (key >= KeyCode::Mouse0) {
        InputFeed::MouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), down);
        return;
    }
    Feed({RawInputEvent::Kind::Key, 0, {}, down, key});
}
}  // namespace

void InputFeed::KeyDown(KeyCode key) {
    FeedKey(key, true);
}
void InputFeed::KeyUp(KeyCode key) {
    FeedKey(key, false);
}
// Queued like any other event instead of clearing state on the spot.
void InputFeed::ReleaseAll() {
    Feed({RawInputEvent::Kind::ReleaseAll, 0, {}, false, KeyCode::None});
}
int InputFeed::PendingCount() {
    return InputSystem::Get().PendingCount();
}

// --- Screen ---

int Screen::width() {
    return ScreenState::Get().width;
}
int Screen::height() {
    return ScreenState::Get().height;
}
float Screen::dpi() {
    return ScreenState::Get().dpi;
}
Rect Screen::safeArea() {
    return ScreenState::Get().safeArea;
}

void Screen::SetSize(int width, int height) {
    // A rejected size leaves the old size, safe area and revision untouched.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen: ignored a size of ", width, " x ", height);
        return;
    }
    ScreenState& s = ScreenState::Get();
    s.width = width;
    s.height = height;
    // A new size resets the safe area to the full screen, so SetSafeArea has to be called after
    // SetSize, not before.
    s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    ++s.revision;
}

void Screen::SetSafeArea(Rect area) {
    ScreenState& s = ScreenState::Get();
    // A size of zero is accepted, and the area is not clipped to the screen.
    if (area.width < 0 || area.height < 0) {
        Log::Error("Screen: ignored a safe area of negative size");
        return;
    }
    s.safeArea = area;
    // The revision rises even if the same area is set again, so a change in it does not prove that
    // the values differ.
    ++s.revision;
}

void Screen::SetDpi(float dpi) {
    if (dpi <= 0) {
        Log::Error("Screen: ignored a density of ", dpi, " dpi");
        return;
    }
    ScreenState::Get().dpi = dpi;
}

}  // namespace td
