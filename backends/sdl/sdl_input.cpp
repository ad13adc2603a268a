/*
 * Turns SDL's mouse, wheel, touch and key events into InputFeed calls. Feed is the entry point: it
 * converts positions with the sizes last given to SetSizes, finds a small id for each touching
 * finger, and maps keycodes through KeyOf. The sizes must therefore be refreshed whenever the
 * window changes, or presses land in the wrong place. The finger list is the only state that
 * events themselves change.
 */
#include "backends/sdl/sdl_input.h"

#include <algorithm>

namespace td::sdl {

void InputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                               int areaX, int areaY) {
    areaX_ = areaX;
    areaY_ = areaY;
    // At least 1, since FromWindow and ToWindow divide by these sizes.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// Scales points to pixels, flips y, then moves the origin to the game area's corner. With a
// 540x960 window, a 1080x1920 drawable and no offset, point (100, 200) becomes (200, 1520). Left
// of the area x is negative: with areaX_ at 656 and a scale of 1, x 600 gives -56.
Vector2 InputTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // SDL counts y down from the top; the engine counts it up from the bottom.
    return {x * sx - static_cast<float>(areaX_),
            static_cast<float>(drawableHeight_) - y * sy - static_cast<float>(areaY_)};
}

// The inverse of FromWindow, undoing its steps in reverse: the offset is added back before the
// flip and the scaling. Adding 0.5 before the cast rounds positions inside the window to the
// nearest point, so (200, 1520) in the example there returns to (100, 200).
void InputTranslator::ToWindow(Vector2 screen, int& x, int& y) const {
    const float sx = static_cast<float>(windowWidth_) / static_cast<float>(drawableWidth_);
    const float sy = static_cast<float>(windowHeight_) / static_cast<float>(drawableHeight_);
    const float px = screen.x + static_cast<float>(areaX_), py = screen.y + static_cast<float>(areaY_);
    x = static_cast<int>(px * sx + 0.5f);
    y = static_cast<int>((static_cast<float>(drawableHeight_) - py) * sy + 0.5f);
}

// Gives a finger already in the list its existing id. A new one gets the lowest id not in use, or
// -1 when `allocate` is false. With ids 0 and 2 held, the next finger gets 1; once finger 0 lifts,
// its id is the next one given out.
int InputTranslator::FingerIdOf(SDL_FingerID finger, bool allocate) {
    for (const FingerSlot& slot : fingers_) {
        if (slot.sdl == finger) return slot.id;
    }
    if (!allocate) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const FingerSlot& s) { return s.id == id; }))
        ++id;
    fingers_.push_back({finger, id});
    return id;
}

void InputTranslator::ReleaseFinger(SDL_FingerID finger) {
    std::erase_if(fingers_, [finger](const FingerSlot& s) { return s.sdl == finger; });
}

// True means the event was dealt with, which includes those dropped on purpose, such as mouse
// events made from touches and key repeats.
bool InputTranslator::Feed(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            InputFeed::PointerMoved(
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p =
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    // The press happens where the button went down, even without a motion first.
                    if (down)
                        InputFeed::PointerPressed(p);
                    else
                        InputFeed::PointerReleased(p);
                    return true;
                case SDL_BUTTON_RIGHT:
                    // The engine's numbers differ from SDL's, where middle is 2 and right is 3, so
                    // they are written out here.
                    InputFeed::MouseButton(1, down);
                    return true;
                case SDL_BUTTON_MIDDLE:
                    InputFeed::MouseButton(2, down);
                    return true;
                default:
                    return false;
            }
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports reversed amounts; negating them gives one direction whatever
            // the system's scroll setting.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            InputFeed::Scroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions of the window, so they scale straight to drawable
            // pixels without FromWindow. On a 1080x1920 drawable with no offset, (0.25, 0.75)
            // becomes (270, 480).
            const Vector2 p{
                event.tfinger.x * static_cast<float>(drawableWidth_) - static_cast<float>(areaX_),
                (1.f - event.tfinger.y) * static_cast<float>(drawableHeight_) - static_cast<float>(areaY_)};
            // Only a finger going down may claim an id; a motion or lift from an unknown finger
            // gets -1.
            const int id = FingerIdOf(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;  // a finger that went down before the window saw it
            if (event.type == SDL_FINGERDOWN)
                InputFeed::PointerPressed(p, id);
            else if (event.type == SDL_FINGERMOTION)
                InputFeed::PointerMoved(p, id);
            else {
                InputFeed::PointerReleased(p, id);
                // Frees the id for the next finger; without this the list would grow and ids would
                // climb with each tap.
                ReleaseFinger(event.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return true;
            const KeyCode key = KeyOf(event.key.keysym.sym);
            if (key == KeyCode::None) return false;
            if (event.type == SDL_KEYDOWN)
                InputFeed::KeyDown(key);
            else
                InputFeed::KeyUp(key);
            return true;
        }
        default:
            return false;
    }
}

// Letters, digits and function keys are mapped by their distance from the first of their run, so
// KeyCode must keep each run unbroken and in SDL's order: SDLK_c is 2 past SDLK_a and gives
// KeyCode::A + 2.
KeyCode InputTranslator::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    // The top row's digits only; the keypad's have keycodes of their own and end up as None.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            // Shares Return's code, so the game sees either Enter key as the same one.
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            // Feed answers false for a first press or release of such a key.
            return KeyCode::None;
    }
}

}  // namespace td::sdl
