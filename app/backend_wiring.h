#pragma once
// The one place that chooses the backends the game runs on and installs them: the physics world
// (Bullet), the player's store (SQLite under the data directory), the services (the headless
// set, with the desktop's own on top for a player's game), the remote configuration (a real
// fetch through libcurl) and the renderer (OpenGL, drawing into the window a windowed run
// opened first). The engine knows none of them by name. The sound output comes with the window
// (DesktopApp::Open).
#include <filesystem>
#include <string>

namespace td::desktop {
class DesktopApp;
}
namespace td::gl {
class GlRenderer;
}

namespace td::app {

struct BackendChoice {
    std::filesystem::path dataDir;   // the store, the event logs and the push token live here
    bool desktopServices = false;    // clipboard, links, vibrator, ads and web requests of the desktop
    bool realRemoteConfig = false;   // fetch the remote switches (else the scriptable simulator)
    std::string remoteConfigSource;  // a URL or a file; empty: the fetch fails fast, as offline
    // The window the frames are drawn in; null: nothing draws.
    desktop::DesktopApp* window = nullptr;
};

// The physics backend alone: every World made after this gets a Bullet physics world on first
// use. Tests and benchmarks call it from their main.
void InstallPhysicsBackend();

// The render backend alone, into the current World: its frames drawn by the window's OpenGL
// renderer into the window's game area (the window takes it out again when it closes). For
// tests and tools that open a window without the rest.
void InstallWindowRenderer(desktop::DesktopApp& window);

// The same renderer drawing every frame into its own offscreen target of width x height pixels
// (a hidden context's: the garage pictures), read back with ReadPixels.
void InstallOffscreenRenderer(gl::GlRenderer& renderer, int width, int height);

// The data directory locked for this process, the first thing a run does (before it opens a
// window, so a second copy of the game is refused without one flashing up): false, with the
// reason in `error`, when another copy of the game holds it. A lock that cannot be made at all
// (a read-only folder) is logged and the run goes on (true).
bool LockDataDirectory(const std::filesystem::path& dataDir, std::string& error);

// Every backend of a run, in the order they depend on each other; call once the World exists
// (and the window, for a windowed run). The data directory is locked first (LockDataDirectory)
// unless this process holds it already: false, with the reason in `error`, when another copy of
// the game holds it (nothing is installed then).
bool InstallBackends(const BackendChoice& choice, std::string& error);

// The store is saved and closed, the services go and the data directory is let go; after the
// World, whose teardown may still write to them.
void UninstallBackends();

// A restart of the game in this process (the script's `restart`): the store is saved and closed
// and the services go, as at the end of a run, then both come back on the same data directory.
// The data directory stays locked throughout, so no other copy can take it in between.
void ReinstallBackends(const BackendChoice& choice);

}  // namespace td::app
