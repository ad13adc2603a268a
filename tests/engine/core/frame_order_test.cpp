// One whole frame, recorded call by call: every step of World::Tick leaves a line, and the lines
// must come in the order written above World::Tick. Each pair of neighbouring steps is a pair the
// frame loop could swap unnoticed by the narrower tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/services.h"
#include "tests/support/recorder.h"

namespace td {
namespace {

using test::HookLog;

// A frame system that writes each of its hooks; the physics and the tween systems sit in the
// same slots (FixedStep and Animate).
class RecordingSystem final : public FrameSystem {
public:
    HookLog* log = nullptr;
    void FixedStep(float) override { Add("physics step"); }
    void Input() override { Add("input"); }
    void Animate() override { Add("tweens"); }
    void Render() override { Add("render"); }
    void EndOfFrame() override { Add("end-of-frame systems"); }

private:
    void Add(const char* what) {
        if (log) log->lines.emplace_back(what);
    }
};

// A web service whose poll stands for every service callback of the frame.
class RecordingWeb final : public WebService {
public:
    HookLog* log = nullptr;
    RequestId Get(std::string_view, std::chrono::milliseconds, Callback) override { return 1; }
    void Cancel(RequestId) override {}
    void Poll() override {
        if (log) log->lines.emplace_back("services");
    }
};

class Steps : public Behaviour {
public:
    HookLog* log = nullptr;
    bool armed = false;

    void Start() override { Add("Start"); }
    void FixedUpdate() override {
        if (armed) Add("FixedUpdate");
    }
    void Update() override {
        if (!armed) return;
        Add("Update");
        StartSequence(FixedWait());
        StartSequence(NextFrameWait());
        StartSequence(EndOfFrameWait());
        Invoke("call", 0.f, [this] { Add("delayed call"); });
        auto* doomed = GameObject::Create("doomed")->AddComponent<OnDestroyLine>();
        doomed->log = log;
        Destroy(doomed->gameObject());
        armed = false;
    }
    void LateUpdate() override {
        if (log && !log->lines.empty()) Add("LateUpdate");
    }

    // Notes its own destruction: the deferred-destroy step.
    class OnDestroyLine : public Behaviour {
    public:
        HookLog* log = nullptr;
        void OnDestroy() override {
            if (log) log->lines.emplace_back("deferred destroy");
        }
    };

private:
    void Add(const char* what) {
        if (log) log->lines.emplace_back(what);
    }
    Sequence FixedWait() {
        co_await Wait::FixedStep();
        Add("fixed-step wait");
    }
    Sequence NextFrameWait() {
        co_await Wait::NextFrame();
        Add("sequences");
    }
    Sequence EndOfFrameWait() {
        co_await Wait::EndOfFrame();
        Add("end-of-frame wait");
    }
};

TEST(FrameOrder, AWholeFrameRunsItsStepsInTheDocumentedOrder) {
    HookLog log;
    World world;
    world.System<RecordingSystem>().log = &log;
    Services::Install(std::make_unique<RecordingWeb>()).log = &log;

    Steps* steps = nullptr;
    {
        BuildScope scope;
        steps = GameObject::Create("steps")->AddComponent<Steps>();
        steps->log = &log;
    }
    world.RunFrames(1);  // the Start, then a frame of every step with nothing pending
    log.lines.clear();

    // Frame A arms the waits, the delayed call and a destroy from Update; frame B resumes them.
    steps->armed = true;
    world.RunFrames(2);

    const std::vector<std::string> expected = {
        // frame A
        "FixedUpdate", "physics step", "input", "services", "Update", "tweens", "LateUpdate", "render",
        "end-of-frame wait", "end-of-frame systems", "deferred destroy",
        // frame B (Update disarmed FixedUpdate and Update, so they leave no line)
        "physics step", "fixed-step wait", "input", "services", "sequences", "delayed call", "tweens",
        "LateUpdate", "render", "end-of-frame systems"};
    // At 60 frames a second and 50 fixed steps, frames 2 and 3 each hold exactly one fixed step.
    EXPECT_EQ(log.lines, expected);
    Services::Reset();
}

}  // namespace
}  // namespace td
