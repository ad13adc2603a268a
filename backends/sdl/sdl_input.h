#pragma once
// Inside the SDL backend: SDL events to the engine's InputFeed (rules in sdl_window.h).
#include <SDL.h>

#include <vector>

#include "platform/input.h"

namespace td::sdl {

class InputTranslator {
public:
    // The window's size in points, the drawable's in pixels and where the game area starts in it
    // (pixels from the bottom-left corner), for coordinate conversion.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, int areaX = 0,
                  int areaY = 0);
    // Feeds one event; returns false for events it does not handle.
    bool Feed(const SDL_Event& event);

    Vector2 FromWindow(float x, float y) const;
    void ToWindow(Vector2 screen, int& x, int& y) const;
    static KeyCode KeyOf(SDL_Keycode key);

private:
    int FingerIdOf(SDL_FingerID finger, bool allocate);
    void ReleaseFinger(SDL_FingerID finger);

    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    int areaX_ = 0, areaY_ = 0;
    struct FingerSlot {
        SDL_FingerID sdl;
        int id;
    };
    std::vector<FingerSlot> fingers_;
};

}  // namespace td::sdl
