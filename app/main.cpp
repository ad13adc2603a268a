// tapdrive: the game. Reads the options, installs the backends (app/backend_wiring.h), loads the
// boot scene and runs the frame loop, in a window or headless on the virtual clock.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/data_commands.h"
#include "app/automation/script_runner.h"
#include "app/backend_wiring.h"
#include "app/bot/autoplay.h"
#include "app/bot/difficulty_report.h"
#include "app/desktop/desktop_app.h"
#include "app/feel/car_feel.h"
#include "app/options.h"
#include "app/page/page_options.h"
#include "app/sounds/game_sounds.h"
#include "app/thumbnails/thumbnail_studio.h"
#include "backends/sdl/sdl_window.h"
#ifdef __EMSCRIPTEN__
#include "app/page/page_reports.h"
#include "backends/web/page_address.h"
#include "backends/web/page_reports.h"
#endif
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/data_directory.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace {

// Headless runs (tests, scripts, the bot) make the same random choices every run.
constexpr std::uint32_t kHeadlessSeed = 1;

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int signal) {
    stopRequested = 1;
    td::World::NoteStopSignal(signal);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = td::app::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "tapdrive: %s\n%s", error.c_str(), td::app::UsageText());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // In a web page: the options its address carries, and the remote switches fetched from the
    // document served beside it.
    td::app::ApplyPageOptions(td::web::PageQuery(), *parsed);
    if (!parsed->remoteConfig) parsed->remoteConfig = td::web::AddressBesidePage("remote_config.json");
#endif
    const td::app::Options& options = *parsed;
    if (options.help) {
        std::fputs(td::app::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tapdrive %s\n", TAPDRIVE_VERSION);
        return 0;
    }
    td::Log::SetInfoEnabled(!options.quiet);
    if (options.feel) {
        td::app::InstallPhysicsBackend();  // the probe drives the cars on the real physics
        if (!options.assetDir.empty())
            td::Resources::SetRoot((std::filesystem::path(options.assetDir) / "Resources").string());
        return td::feel::PrintCarFeel(stdout);
    }
    if (!options.renderThumbnails.empty()) {
        if (!options.assetDir.empty())
            td::Resources::SetRoot((std::filesystem::path(options.assetDir) / "Resources").string());
        return td::thumbnails::RenderThumbnails(options.renderThumbnails);
    }

    // The difficulty report plays every start in a world of its own, on an in-memory store.
    if (options.difficulty) {
        td::bot::DifficultyOptions report;
        report.starts = options.starts;
        if (!td::bot::ParseLevelList(options.difficulty->empty() ? "1-22" : *options.difficulty, 22,
                                     report.levels, error)) {
            std::fprintf(stderr, "tapdrive: --difficulty: %s\n", error.c_str());
            return 2;
        }
        if (!options.assetDir.empty())
            td::Resources::SetRoot((std::filesystem::path(options.assetDir) / "Resources").string());
        td::app::InstallPhysicsBackend();
        return td::bot::RunDifficultyReport(report, stdout);
    }

    // A script is checked whole before anything runs.
    std::optional<td::automation::Script> script;
    if (!options.script.empty()) {
        std::vector<std::string> errors;
        script = td::automation::LoadScript(options.script, errors);
        if (!script) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }

    // A script runs headless unless it takes screenshots; those need the window.
    bool scriptShoots = false;
    if (script) {
        for (const auto& c : script->commands)
            scriptShoots = scriptShoots || c.kind == td::automation::CommandKind::Screenshot;
    }
    const bool headless = options.headless || (script && !scriptShoots) || options.autoplay.has_value();
    if (!headless) {
        if (const std::string problem = td::sdl::SdlWindow::DisplayProblem(); !problem.empty()) {
            std::fprintf(stderr, "tapdrive: %s, so no window can open; run without one with --headless\n",
                         problem.c_str());
            return 2;
        }
    }
    // The player's game runs on the real clock; screenshots and scripts on the virtual one.
    const bool playerGame = !headless && !script && options.screenshot.empty();

    const std::filesystem::path dataDir =
        options.dataDir.empty() ? td::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    if (dataDir.empty() || !td::EnsureDirectory(dataDir, &error)) {
        std::fprintf(stderr, "tapdrive: no usable data directory (%s); use --data-dir\n", error.c_str());
        return 1;
    }

    // The data directory is this copy's before anything opens: a second copy of the game on it
    // is refused here, before its window would show.
    if (!td::app::LockDataDirectory(dataDir, error)) {
        std::fprintf(stderr, "tapdrive: %s; close it first, or give this one its own --data-dir\n",
                     error.c_str());
        return 1;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // Every random choice of the game comes from one source, seeded here once for the run.
    td::Random::Seed(options.seed.value_or(headless ? kHeadlessSeed : td::Random::FreshSeed()));

    int exitCode = 0;
    // A script's own data (its tuning and asset lines), in a copy that outlives the world.
    td::automation::ScenarioData scenarioData(options.script);
    {
        auto world = std::make_unique<td::World>(td::World::Options{headless});
        if (!options.assetDir.empty())
            td::Resources::SetRoot((std::filesystem::path(options.assetDir) / "Resources").string());
        if (script && !td::automation::PrepareScenarioData(*script, scenarioData, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        td::app::BackendChoice backends;
        backends.dataDir = dataDir;
        // Scripts keep the scriptable headless services even in a window.
        const bool windowedGame = !headless && !script;
        backends.desktopServices = windowedGame;
        // The remote switches: a real fetch when a document is given, and for the game in a
        // window; headless runs without one keep the scriptable simulator. The window without
        // --remote-config reads the desktop build's own switches, shipped beside the settings:
        // nothing in the desktop build needs a connection, so an offline player is not held at
        // the "NO INTERNET" panel (the switch's registered default, which a phone build keeps).
        backends.realRemoteConfig = options.remoteConfig.has_value() || windowedGame;
        backends.remoteConfigSource = options.remoteConfig.value_or(
            windowedGame ? td::Resources::root() + "/Config/desktop_remote.json" : "");
        // The window first: the renderer that draws into it is one of the backends.
        std::unique_ptr<td::desktop::DesktopApp> desktop;
        if (!headless) {
            td::desktop::DesktopOptions desktopOptions;
            desktopOptions.window.width = options.windowWidth;
            desktopOptions.window.height = options.windowHeight;
            desktopOptions.window.fullscreen = options.fullscreen;
            desktopOptions.sound = playerGame;
            desktop = td::desktop::DesktopApp::Open(*world, desktopOptions, error);
            if (!desktop)
                std::fprintf(stderr, "tapdrive: %s; run without a window with --headless\n", error.c_str());
#ifdef __EMSCRIPTEN__
            // The app outlives this frame: the browser runs its frames after main has gone.
            if (desktop) {
                td::web::ServePageReports([app = desktop.get()](std::string_view name) {
                    return td::app::PageReport(name, app->window());
                });
            }
#endif
        }
        backends.window = desktop.get();
        if (!td::app::InstallBackends(backends, error)) {
            std::fprintf(stderr, "tapdrive: %s\n", error.c_str());
            return 1;
        }
        // The game of this world: its sounds, its scenes, and the boot scene loading.
        auto startGame = [&options] {
            td::sounds::RegisterGameSounds();
            td::content::RegisterContent({options.garage, options.level});
            td::SceneManager::LoadScene(0);
        };
        startGame();
        td::Log::Info("tapdrive ", TAPDRIVE_VERSION, ": ", headless ? "headless" : "in a window",
                      ", data in ", dataDir.string());
        td::Log::Info("tapdrive: random seed ", td::Random::CurrentSeed(), " (--seed ",
                      td::Random::CurrentSeed(), " plays the same choices again)");

        const int64_t frames = options.frames.value_or(-1);
        if (!headless && !desktop) {
            exitCode = 2;
        } else if (options.autoplay) {
            exitCode = td::bot::RunAutoplay(*world, *options.autoplay, stdout);
        } else if (script) {
            td::automation::ScreenshotWriter shoot;
            if (desktop) {
                shoot = [&desktop](const std::string& file, std::string& why) {
                    return desktop->WriteScreenshot(file, why);
                };
            }
            // Headless, the game can quit and start again in this process on the same store
            // (the window draws the world it was opened on, so a windowed script cannot).
            td::automation::GameRestarter restart;
            if (!desktop) {
                restart = [&]() -> td::World& {
                    td::PlayerPrefs::Save();
                    world.reset();
                    td::app::ReinstallBackends(backends);
                    world = std::make_unique<td::World>(td::World::Options{headless});
                    startGame();
                    return *world;
                };
            }
            exitCode = td::automation::RunScript(*script, *world, shoot, restart);
        } else if (!options.screenshot.empty()) {
            exitCode = desktop->RunUntilGameTime(options.screenshotAt, error) &&
                               desktop->WriteScreenshot(options.screenshot, error)
                           ? 0
                           : 1;
            if (exitCode != 0) std::fprintf(stderr, "tapdrive: screenshot not taken: %s\n", error.c_str());
        } else if (desktop) {
            exitCode = desktop->RunRealTime(&stopRequested, frames);
        } else {
            for (int64_t i = 0; (frames < 0 || i < frames) && !world->quitRequested() && !stopRequested;
                 ++i) {
                world->RunFrames(1);
            }
            exitCode = world->exitCode();
        }
        td::Log::Info("tapdrive: stopped after ", td::Time::frameCount(), " frames");
        td::PlayerPrefs::Save();
        desktop.reset();  // the window goes before the world it draws
        world.reset();
    }
    td::app::UninstallBackends();  // after the world, whose teardown may still write
    return exitCode;
}
