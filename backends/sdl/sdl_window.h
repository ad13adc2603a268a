#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, and its events turned
// into the engine's input (platform/input.h) and screen size.
//
// Rules:
// - One window at a time, made and used on the main thread with a World current (the window
//   sets that world's Screen size when it opens and whenever it is resized).
// - The game is a portrait phone game: it draws in the game area of the window (gameArea()), the
//   whole window up to the 3:4 shape of a tablet; a wider window shows a 9:16 column (3:4 while
//   the window is still portrait) in its middle, with bars on the sides. The Screen is the game
//   area.
// - Positions fed to InputFeed are game-area pixels with the origin at its bottom-left corner,
//   y up, whatever the window's own point scale: the same pixels the renderer draws. A press on
//   a side bar lands outside the screen.
// - The mouse's left button is finger 0. Touch screens: the first finger down is finger 0 and
//   the mouse events SDL makes up from touches are ignored, so a tap is one press. Other
//   fingers get the lowest free id from 1.
// - Key repeats are dropped (a held key is one press). Losing the focus lifts every finger,
//   button and key, so nothing stays held while the player is in another window.
// - PumpEvents drains SDL's queue; it says whether the window was asked to close.
#include <memory>
#include <string>

namespace td::sdl {

// Where the game draws in a drawable, pixels from its bottom-left corner.
struct GameArea {
    int x = 0, y = 0, width = 0, height = 0;
};
// The game area of a drawable of width x height (the rule above).
GameArea GameAreaOf(int width, int height);

struct WindowOptions {
    std::string title = "TapDrive";
    int width = 540;  // portrait, a phone's shape
    int height = 960;
    bool fullscreen = false;  // the desktop's size, borderless
    bool resizable = true;
    bool vsync = true;
};

class SdlWindow {
public:
    // Null with `error` when there is no display, SDL's video fails or no 3.3 core context can
    // be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    // Why no window can open here ("$DISPLAY and $WAYLAND_DISPLAY are empty"), or empty.
    static std::string DisplayProblem();

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Feeds the queued events to the engine; true when the window was asked to close.
    bool PumpEvents();
    // The size the renderer draws in, pixels.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Where the game draws in it (the Screen's size).
    GameArea gameArea() const { return area_; }
    // Window points to game-area pixels (bottom-left origin) and back, for tools and tests.
    void WindowToScreen(float x, float y, float& screenX, float& screenY) const;
    void ScreenToWindow(float screenX, float screenY, int& x, int& y) const;
    unsigned windowId() const;
    void SetTitle(const std::string& title);
    // Shows the drawn frame.
    void Swap();
    // The swap waits for the display's vertical blank.
    bool vsync() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    void RefreshSize();
    std::unique_ptr<Impl> impl_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    GameArea area_;
};

}  // namespace td::sdl
