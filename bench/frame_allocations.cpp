// Heap allocations in a steady-state level frame: the real game from its boot scene to the first
// level, the car driven by the bot's finger, and every frame while the level is running counted
// by this program's own operator new. Reported per frame: the median, the most and the frames
// that allocated at all (the target is none), and the median frame's wall time (frame_ms).
// `BM_LevelFrameAllocations/1` draws every frame with the window's OpenGL renderer (needs a
// display: run it through tests/gl_run.sh; skipped without).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <execinfo.h>
#include <unistd.h>

#include "app/backend_wiring.h"
#include "app/bot/level_driver.h"
#include "app/desktop/desktop_app.h"
#include "backends/sdl/sdl_window.h"
#include "content/levels/level_course.h"
#include "content/levels/level_hud.h"
#include "content/levels/level_loader.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {
std::atomic<int64_t> allocations{0};

// With TAPDRIVE_ALLOCATION_STACKS=N in the environment, the first N allocations made in counted
// frames print their call stacks to stderr (addresses as binary(+offset): `addr2line -Cfpe
// build/bench/bench_frame_allocations OFFSET` names them). Printing allocates nothing.
constexpr int kStackDepth = 40;
std::atomic<bool> inCountedFrame{false};
std::atomic<int> stacksLeft{0};
thread_local bool printingStack = false;

void PrintStack() {
    if (!inCountedFrame.load(std::memory_order_relaxed) || printingStack ||
        stacksLeft.fetch_sub(1, std::memory_order_relaxed) <= 0)
        return;
    printingStack = true;
    void* frames[kStackDepth];
    const int depth = backtrace(frames, kStackDepth);
    static const char kHeader[] = "--- an allocation in a counted frame:\n";
    if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) < 0) return;
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    printingStack = false;
}

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    PrintStack();
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace td {
namespace {

constexpr int kWarmUpFrames = 120;  // the car gets going; pools and lists reach their size
constexpr int kCountedFrames = 600;

desktop::DesktopOptions Unpaced() {
    desktop::DesktopOptions options;
    options.window.vsync = false;
    options.sound = false;
    return options;
}

// One counted frame, in a function of its own so a heap profiler's stacks show which frames are
// the steady ones.
[[gnu::noinline]] int64_t CountedFrame(World& world) {
    const int64_t before = allocations.load(std::memory_order_relaxed);
    inCountedFrame.store(true, std::memory_order_relaxed);
    world.RunFrames(1);
    inCountedFrame.store(false, std::memory_order_relaxed);
    return allocations.load(std::memory_order_relaxed) - before;
}

void ArmStacks() {
    const char* wanted = std::getenv("TAPDRIVE_ALLOCATION_STACKS");
    if (!wanted || !*wanted) return;
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder: not inside a counted frame
    stacksLeft.store(std::atoi(wanted), std::memory_order_relaxed);
}

bool LevelRunning() {
    GameManager* gm = GameManager::instance;
    return gm && gm->gameState == GameStates::Running;
}

bool LevelReady() {
    GamePlay* play = GamePlay::instance;
    GameManager* gm = GameManager::instance;
    return SceneManager::GetActiveScene().buildIndex == 2 && play && play->activeLevel && play->activeCar &&
           gm && gm->gameState == GameStates::Ready && UiAutomation::Find(content::kSteeringControlName);
}

void BM_LevelFrameAllocations(benchmark::State& state) {
    Log::SetInfoEnabled(false);
    ArmStacks();
    const bool windowed = state.range(0) != 0;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("tapdrive_bench_allocations_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::vector<int64_t> perFrame;
    std::vector<double> frameMs;  // wall time of each counted frame
    std::string error;
    {
        World world(World::Options{!windowed});
        std::unique_ptr<desktop::DesktopApp> window;
        if (windowed) {
            if (!sdl::SdlWindow::DisplayProblem().empty() ||
                !(window = desktop::DesktopApp::Open(world, Unpaced(), error))) {
                state.SkipWithError(("no window: " + error).c_str());
                return;
            }
        }
        app::BackendChoice choice;
        choice.dataDir = dataDir;
        choice.window = window.get();
        if (!app::InstallBackends(choice, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        content::RegisterContent();
        SceneManager::LoadScene(0);
        for (int i = 0; i < 60 * 60 && !LevelReady(); ++i) world.RunFrames(1);
        GamePlay* play = GamePlay::instance;
        if (!LevelReady()) {
            state.SkipWithError("no level became ready");
        } else {
            const int id = LevelManager::instance ? LevelManager::instance->currentLevelId : 1;
            content::LevelLoadResult loaded = content::LoadLevelFile(id);
            bot::LevelDriver driver(loaded.level ? *loaded.level : content::FallbackLevel(id),
                                    play->activeLevel, play->activeCar,
                                    UiAutomation::Find(content::kSteeringControlName));
            for (int i = 0; i < kWarmUpFrames; ++i) {
                driver.Step();
                world.RunFrames(1);
            }
            perFrame.reserve(kCountedFrames);
            frameMs.reserve(kCountedFrames);
            for (auto _ : state) {
                for (int i = 0; i < kCountedFrames && LevelRunning(); ++i) {
                    driver.Step();  // the finger: not the game's frame
                    const auto start = std::chrono::steady_clock::now();
                    perFrame.push_back(CountedFrame(world));
                    frameMs.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count());
                }
            }
            driver.Lift();
        }
        window.reset();
    }
    app::UninstallBackends();
    std::filesystem::remove_all(dataDir);
    if (perFrame.empty()) {
        if (!state.error_occurred()) state.SkipWithError("the level was not running");
        return;
    }
    std::vector<int64_t> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(perFrame.size());
    state.counters["median"] = static_cast<double>(sorted[sorted.size() / 2]);
    state.counters["most"] = static_cast<double>(sorted.back());
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frame_ms"] = frameMs[frameMs.size() / 2];  // the median frame's wall time
    state.counters["allocating_frames"] =
        static_cast<double>(std::count_if(perFrame.begin(), perFrame.end(), [](int64_t n) { return n > 0; }));
}
BENCHMARK(BM_LevelFrameAllocations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace td
