#include "app/backend_wiring.h"

#include <memory>

#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_services.h"
#include "backends/bullet/bullet_physics_world.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/fetch_web_client.h"
#else
#include "backends/curl/curl_web_client.h"
#endif
#include "backends/gl/gl_render_backend.h"
#include "backends/sqlite/sqlite_store.h"
#include "engine/prefs/data_directory.h"
#include "engine/render/render_system.h"
#include "engine/services/web_remote_config.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace td::app {
namespace {

// Real requests: the browser's own fetching in the page, libcurl on the desktop.
std::unique_ptr<WebService> RealWebClient() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<web::FetchWebClient>();
#else
    return std::make_unique<CurlWebClient>();
#endif
}

std::unique_ptr<DataDirectoryLock>& HeldLock() {
    static std::unique_ptr<DataDirectoryLock> lock;
    return lock;
}
// LockDataDirectory ran (the lock may still be missing: a read-only folder goes on without).
bool& LockTried() {
    static bool tried = false;
    return tried;
}

// The store under the data directory; an in-memory one (logged) if it cannot be opened.
void InstallStore(const std::filesystem::path& dataDir) {
    std::string error;
    auto store = SqliteStore::Open(dataDir / "prefs.db", &error);
    if (!store) {
        Log::Error("tapdrive: cannot open the store in ", dataDir.string(), ": ", error,
                   "; progress will not be kept");
        return;
    }
    PlayerPrefs::Install(std::move(store));
}

// The store and the services, on a data directory this process holds.
void InstallStoreAndServices(const BackendChoice& choice) {
    InstallStore(choice.dataDir);
    HeadlessServiceOptions serviceOptions;
    serviceOptions.dataDir = choice.dataDir.string();
    Services::InstallHeadlessDefaults(serviceOptions);
    if (choice.desktopServices) {
        desktop::InstallDesktopServices();
        // Real web requests: the connectivity probe of a player's game reaches the internet.
        Services::Install(RealWebClient());
    }
    if (choice.realRemoteConfig)
        Services::Install(std::make_unique<WebRemoteConfig>(choice.remoteConfigSource, RealWebClient()));
}

void CloseStoreAndServices() {
    PlayerPrefs::Save();
    PlayerPrefs::Install(nullptr);
    Services::Reset();
}

}  // namespace

void InstallPhysicsBackend() {
    PhysicsWorld::InstallFactory([] { return std::make_unique<BulletPhysicsWorld>(); });
}

void InstallWindowRenderer(desktop::DesktopApp& window) {
    RenderSystem::Current().SetBackend(
        std::make_unique<gl::GlRenderBackend>(window.renderer(), [&window] { return window.frameTarget(); }));
}

void InstallOffscreenRenderer(gl::GlRenderer& renderer, int width, int height) {
    gl::FrameTarget target;
    target.width = width;
    target.height = height;
    RenderSystem::Current().SetBackend(
        std::make_unique<gl::GlRenderBackend>(renderer, [target] { return target; }));
}

bool LockDataDirectory(const std::filesystem::path& dataDir, std::string& error) {
    bool heldElsewhere = false;
    HeldLock() = DataDirectoryLock::Acquire(dataDir, &error, &heldElsewhere);
    LockTried() = true;
    if (!HeldLock()) {
        if (heldElsewhere) return false;
        Log::Error("tapdrive: ", error, "; going on without the lock");  // a read-only folder, say
        error.clear();
    }
    return true;
}

bool InstallBackends(const BackendChoice& choice, std::string& error) {
    if (!LockTried() && !LockDataDirectory(choice.dataDir, error)) return false;
    InstallPhysicsBackend();
    InstallStoreAndServices(choice);
    if (choice.window) InstallWindowRenderer(*choice.window);
    return true;
}

void UninstallBackends() {
    CloseStoreAndServices();
    HeldLock().reset();
    LockTried() = false;
}

void ReinstallBackends(const BackendChoice& choice) {
    CloseStoreAndServices();
    InstallStoreAndServices(choice);
}

}  // namespace td::app
