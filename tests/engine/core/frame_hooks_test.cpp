// The frame loop calls Update, FixedUpdate and LateUpdate only on behaviours whose class has the
// hook, found when the component is added. These pin that no hook is lost on the way, whatever
// way a class declares it, and that each hook keeps the order in which behaviours joined.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace td {
namespace {

using test::HookLog;

class Logging : public Behaviour {
public:
    HookLog* log = nullptr;
    std::string id;

protected:
    void Add(const char* hook) {
        if (log) log->Add(id, hook);
    }
};

// Hooks from a class between it and Behaviour.
class WithFixedAndLate : public Logging {
public:
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
};
class InheritsHooks : public WithFixedAndLate {};

// Hooks declared private.
class PrivateHooks : public Logging {
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
};

class OnlyLate : public Logging {
public:
    void LateUpdate() override { Add("LateUpdate"); }
};

template <class T>
T* Make(HookLog& log, const std::string& id) {
    BuildScope scope;
    auto* b = GameObject::Create(id)->AddComponent<T>();
    b->log = &log;
    b->id = id;
    return b;
}

// The lines of one hook, in order.
std::vector<std::string> Lines(const HookLog& log, const std::string& hook) {
    const std::string tail = ":" + hook;
    std::vector<std::string> out;
    for (const std::string& l : log.lines) {
        if (l.size() > tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
            out.push_back(l);
    }
    return out;
}

TEST(FrameHooks, EveryDeclaredHookIsCalledInJoinOrder) {
    HookLog log;
    World world;
    Time::SetFixedDeltaTime(0.02f);
    GameObject* inherits = Make<InheritsHooks>(log, "inherits")->gameObject();
    Make<PrivateHooks>(log, "private");
    Make<OnlyLate>(log, "late");
    // A copy keeps the hooks of its class.
    GameObject* copy = Instantiate(inherits);
    copy->GetComponent<InheritsHooks>()->id = "copy";

    world.RunFrames(1);  // Starts; 1/60 s is not yet a fixed step
    log.lines.clear();
    world.RunFrames(1);  // one fixed step
    EXPECT_EQ(Lines(log, "FixedUpdate"),
              (std::vector<std::string>{"inherits:FixedUpdate", "private:FixedUpdate", "copy:FixedUpdate"}));
    EXPECT_EQ(Lines(log, "Update"), (std::vector<std::string>{"private:Update"}));
    EXPECT_EQ(Lines(log, "LateUpdate"),
              (std::vector<std::string>{"inherits:LateUpdate", "late:LateUpdate", "copy:LateUpdate"}));

    // Re-enabled, a behaviour joins each of its hooks' lists at the end.
    inherits->SetActive(false);
    inherits->SetActive(true);
    log.lines.clear();
    world.RunFrames(1);  // one fixed step
    EXPECT_EQ(Lines(log, "FixedUpdate"),
              (std::vector<std::string>{"private:FixedUpdate", "copy:FixedUpdate", "inherits:FixedUpdate"}));
    EXPECT_EQ(Lines(log, "LateUpdate"),
              (std::vector<std::string>{"late:LateUpdate", "copy:LateUpdate", "inherits:LateUpdate"}));
}

}  // namespace
}  // namespace td
