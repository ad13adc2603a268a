// The engine's per-frame costs: Update dispatch against a plain loop of virtual calls, resuming
// waiting sequences, and Instantiate of a hierarchy.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "platform/log.h"

namespace td {
namespace {

// Shared by the dispatch, plain loop, frame and sequence benchmarks, so their times per item can
// be compared.
constexpr int kBehaviours = 10000;

// Does almost nothing in Update, so the time measured is that of reaching it.
struct Spinner : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void MakeSpinners(std::vector<Behaviour*>& out) {
    for (int i = 0; i < kBehaviours; ++i) out.push_back(GameObject::Create("s")->AddComponent<Spinner>());
}

void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> spinners;
    MakeSpinners(spinners);
    // One frame before the timing starts keeps first-frame work out of the result.
    world.RunFrames(1);
    for (auto _ : state) world.DispatchUpdate();
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_UpdateDispatch);

// The baseline for BM_UpdateDispatch: the same objects and the same virtual call, without the
// engine's dispatch around it.
void BM_PlainVirtualLoop(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> spinners;
    MakeSpinners(spinners);
    world.RunFrames(1);
    for (auto _ : state) {
        for (Behaviour* b : spinners) b->Update();
        // Makes the compiler treat memory as read here, so the counter writes of successive rounds
        // cannot be merged.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop);

// A whole frame with 10,000 behaviours (fixed, update and late steps included).
void BM_FrameWithBehaviours(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> spinners;
    MakeSpinners(spinners);
    world.RunFrames(1);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_FrameWithBehaviours);

// One host carries all the sequences, and its counter adds up the resumes of every one of them.
struct Waiter : Behaviour {
    int resumes = 0;
    Sequence Loop() {
        // Never finishes, so the number of waiting sequences stays the same through the whole run.
        for (;;) {
            co_await Wait::NextFrame();
            ++resumes;
        }
    }
};

void BM_ResumeWaitingSequences(benchmark::State& state) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < kBehaviours; ++i) host->StartSequence(host->Loop());
    world.RunFrames(1);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    // The extra 1 stands for the untimed frame above, whose resumes are in the counter too. If 99
    // timed frames and that one each resume 10000 sequences, this gives 1000000 / 100 = 10000.
    state.counters["resumed_per_frame"] =
        static_cast<double>(host->resumes) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_ResumeWaitingSequences);

// Its references point to other objects of the same hierarchy, so the prefab being copied has
// links inside it as well as plain values.
struct Part : Behaviour {
    Ref<Part> parentPart;
    Ref<GameObject> root;
    float value = 1.f;
};

void BM_Instantiate100(benchmark::State& state) {
    World world;
    GameObject* prefab = world.BuildPrefab([] {
        GameObject* root = GameObject::Create("root");
        std::vector<Part*> parts{root->AddComponent<Part>()};
        for (int i = 1; i < 100; ++i) {
            // Gives each part up to three children: parts 1 to 3 hang on part 0, parts 4 to 6 on
            // part 1, and part 99 on part 32. The tree is five levels deep.
            Part* parent = parts[static_cast<size_t>(i - 1) / 3];
            GameObject* go = GameObject::Create("part", parent->transform());
            Part* p = go->AddComponent<Part>();
            p->parentPart = parent;
            p->root = root;
            parts.push_back(p);
        }
        return root;
    });
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is part of the measured time; it keeps copies from piling up in the
        // world between rounds.
        DestroyImmediate(copy);
    }
    // Counts objects rather than copies: each round makes 100.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Instantiate100);

}  // namespace
}  // namespace td
