/*
 * Opens the game's window for the desktop tests, reads its pixels back and feeds it mouse input.
 * SetUp installs services, store, sounds and content before it asks for scene 0; a test then opens
 * `app` itself, runs frames and samples the copy that LastFrame returns. PushMouse only queues an
 * event, so a frame has to run before it takes effect. Windows close in TearDown, ahead of the
 * store and services.
 */
#include "tests/app/desktop/desktop_game_support.h"

namespace td::test {

std::unique_ptr<desktop::DesktopApp> OpenDrawingWindow(World& world, std::string& error) {
    desktop::DesktopOptions options;
    options.sound = false;
    auto app = desktop::DesktopApp::Open(world, options, error);
    if (app) app::InstallWindowRenderer(*app);
    return app;
}

Color Frame::At(Vector2 p) const {
    // Rows are stored from the top while p.y counts from the bottom: at height 960, y = 30 reads
    // row 929. The point must lie inside the frame.
    const int x = static_cast<int>(p.x), row = height - 1 - static_cast<int>(p.y);
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

Color Frame::Around(Vector2 p, int r) const {
    float sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const Vector2 q{p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)};
            if (!Contains(q)) continue;
            const Color c = At(q);
            sr += c.r;
            sg += c.g;
            sb += c.b;
            ++n;
        }
    }
    // With r = 3 up to 49 pixels count, 16 of them at a corner; none gives clear.
    return n ? Color(sr / n, sg / n, sb / n, 1) : Color::clear();
}

void DesktopGameTest::SetUp() {
    Services::Reset();
    Services::InstallHeadlessDefaults();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    sounds::RegisterGameSounds();
    content::RegisterContent();
    SceneManager::LoadScene(0);
}

void DesktopGameTest::TearDown() {
    app.reset();
    window.reset();
}

DesktopGameTest::~DesktopGameTest() {
    PlayerPrefs::Install(nullptr);
    Services::Reset();
}

Frame DesktopGameTest::LastFrame() const {
    Frame f;
    f.rgba = app->LastFrame(f.width, f.height);
    return f;
}

void DesktopGameTest::PushMouse(const sdl::SdlWindow& w, Vector2 screen, bool down) {
    int x = 0, y = 0;
    w.ScreenToWindow(screen.x, screen.y, x, y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = w.windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace td::test
