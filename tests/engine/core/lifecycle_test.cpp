/*
 * Records hook calls as lines of the form id:hook and checks their order and number through
 * creation, scene loading, activation, destruction and lookups. A test makes recorders, changes
 * objects between frames, advances the world with RunFrames and reads the log. Clearing the log in
 * the middle of a test limits an exact comparison to what followed. Refs show whether an object is
 * still alive, since they read null once it is gone. The last test leaves behaviours aside and
 * counts the renders of a frame system created during a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace td {
namespace {

using test::HookLog;
using test::MakeRecorder;
using test::Recorder;

TEST(Lifecycle, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    MakeRecorder(log, "a");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    world.RunFrames(1);
    ASSERT_GE(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[2], "a:Start");
    EXPECT_EQ(log.lines[3], "a:Update");
    EXPECT_EQ(log.lines[4], "a:LateUpdate");
    EXPECT_EQ(log.Count("a:Start"), 1);
    world.RunFrames(3);
    EXPECT_EQ(log.Count("a:Start"), 1);
    // One frame and then three more give four updates, while Start stays at one.
    EXPECT_EQ(log.Count("a:Update"), 4);
}

TEST(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    SceneManager::Register(1, "level", [&] {
        MakeRecorder(log, "first");
        Recorder* second = MakeRecorder(log, "second");
        MakeRecorder(log, "child", second->transform());
    });
    SceneManager::LoadScene(1);
    EXPECT_TRUE(log.lines.empty()) << "a load waits for the end of the frame";
    // The scene is built after this frame's Start and Update steps, so the log holds wakes alone.
    // The objects start in the next frame. Awake and OnEnable come as a pair per object, in order
    // of creation, not as a round of Awakes followed by a round of OnEnables.
    world.RunFrames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake",
                                                   "second:OnEnable", "child:Awake", "child:OnEnable"}));
    world.RunFrames(1);
    // The child is created last, so its OnEnable is the final wake line. Each Start must fall
    // after it and before the first object's Update, which rules out an object updating while
    // another has yet to start.
    const int lastWake = log.IndexOf("child:OnEnable");
    for (const char* who : {"first", "second", "child"}) {
        EXPECT_GT(log.IndexOf(std::string(who) + ":Start"), lastWake);
        EXPECT_LT(log.IndexOf(std::string(who) + ":Start"), log.IndexOf("first:Update"));
    }
}

TEST(Lifecycle, InactiveObjectWakesWhenActivatedAndDisabledBehaviourSkipsOnEnable) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* go = nullptr;
    Recorder* disabled = nullptr;
    {
        BuildScope scope;
        go = GameObject::Create("go");
        go->SetActive(false);
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        r->id = "on";
        disabled = go->AddComponent<Recorder>();
        disabled->log = &log;
        disabled->id = "off";
        disabled->SetEnabled(false);
    }
    world.RunFrames(2);
    EXPECT_TRUE(log.lines.empty());
    go->SetActive(true);
    // The disabled behaviour still gets its Awake, because waking depends on the object being
    // active. OnEnable, Start and Update wait until the behaviour itself is enabled.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"on:Awake", "on:OnEnable", "off:Awake"}));
    world.RunFrames(1);
    EXPECT_EQ(log.Count("off:Start"), 0);
    EXPECT_EQ(log.Count("off:Update"), 0);
    // Enabling it late brings the missed OnEnable and Start, but no second Awake.
    disabled->SetEnabled(true);
    world.RunFrames(1);
    EXPECT_EQ(log.Count("off:OnEnable"), 1);
    EXPECT_EQ(log.Count("off:Start"), 1);
    EXPECT_EQ(log.Count("off:Awake"), 1);
}

TEST(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    Recorder* parent = MakeRecorder(log, "p");
    MakeRecorder(log, "c", parent->transform());
    world.RunFrames(1);
    log.lines.clear();
    parent->gameObject()->SetActive(false);
    // The log was cleared just before, so these two lines are the whole effect of the call: the
    // parent's hook first, then the child's.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(parent->isActiveAndEnabled());
    world.RunFrames(1);
    EXPECT_EQ(log.Count("c:Update"), 0);
    log.lines.clear();
    parent->gameObject()->SetActive(true);
    // The exact comparison is what proves the point of the test: an extra Awake line would make it
    // fail.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    Recorder* r = MakeRecorder(log, "a");
    Ref<Recorder> ref(r);
    // The object and its component get separate refs, since both have to read null after the
    // destroy.
    Ref<GameObject> goRef(r->gameObject());
    world.RunFrames(1);
    Destroy(r->gameObject());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(log.Count("a:OnDestroy"), 0);
    world.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref, nullptr);
    const int disable = log.IndexOf("a:OnDisable");
    const int destroy = log.IndexOf("a:OnDestroy");
    EXPECT_GE(disable, 0);
    // OnDisable comes before OnDestroy, so a behaviour can undo in OnDisable what it did in
    // OnEnable, even when it is destroyed while active.
    EXPECT_GT(destroy, disable);
    EXPECT_EQ(log.Count("a:Update"), 2) << "the frame of the Destroy call still updates it";
}

TEST(Lifecycle, DestroyWithDelayAndDestroyImmediate) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    Recorder* later = MakeRecorder(log, "later");
    Recorder* now = MakeRecorder(log, "now");
    Ref<Recorder> laterRef(later), nowRef(now);
    // At 60 frames a second, 0.5 s is 30 frames: the object is still there after 29 and gone after
    // one more.
    Destroy(later->gameObject(), 0.5f);
    // Takes effect inside the call: the ref reads null and OnDestroy is logged before a frame has
    // run.
    DestroyImmediate(now->gameObject());
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(log.Count("now:OnDestroy"), 1);
    world.RunFrames(29);
    EXPECT_TRUE(laterRef);
    world.RunFrames(1);
    EXPECT_FALSE(laterRef);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    Recorder* r = MakeRecorder(log, "a");
    GameObject* go = r->gameObject();
    Ref<GameObject> goRef(go);
    // Given a component, Destroy removes that component and leaves its object, so the raw go
    // pointer may still be used below.
    Destroy(r);
    world.RunFrames(1);
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.Count("a:OnDestroy"), 1);
}

TEST(Lifecycle, HookThatDestroysAnotherDuringUpdateIsSafe) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Update() override {
            // Destroys an object while the frame loop is going through its updates. The ref reads
            // null afterwards, so the next two frames skip the call and OnDestroy is logged once.
            if (victim) DestroyImmediate(victim.get());
        }
    };
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    Recorder* victim = MakeRecorder(log, "victim");
    killer->victim = victim->gameObject();
    world.RunFrames(3);
    EXPECT_FALSE(killer->victim);
    EXPECT_EQ(log.Count("victim:OnDestroy"), 1);
}

TEST(Lifecycle, LookupsByNameTagTypeAndHierarchy) {
    HookLog log;  // outlives the world, whose teardown still logs
    World world;
    Recorder* root = MakeRecorder(log, "Root");
    Recorder* child = MakeRecorder(log, "Child", root->transform());
    GameObject* hidden = GameObject::Create("Hidden", child->transform());
    auto* hiddenRec = hidden->AddComponent<Recorder>();
    hidden->tag = "Player";
    hidden->SetActive(false);
    // Child and the inactive Hidden share the tag, so the tag lookups below show that inactive
    // objects are left out: one match, not two.
    child->gameObject()->tag = "Player";

    EXPECT_EQ(GameObject::Find("Child"), child->gameObject());
    EXPECT_EQ(GameObject::Find("Root/Child"), child->gameObject());
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(root->transform()->Find("Child/Hidden"), hidden->transform())
        << "transform lookups see inactive";
    EXPECT_EQ(GameObject::FindWithTag("Player"), child->gameObject());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    // The search includes the object it starts from: Root and Child make 2, and passing true adds
    // Hidden for 3.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
    // The parent search also starts at the object itself, and needs true here because Hidden is
    // inactive.
    EXPECT_EQ(hiddenRec->GetComponentInParent<Recorder>(true), hiddenRec);
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), child);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

}  // namespace
}  // namespace td

namespace td {
namespace {

// A frame system created by another one in the middle of a frame runs once per frame from then
// on, and no system runs twice in a frame.
struct LateSystem : FrameSystem {
    int renders = 0;
    int Order() const override { return -10; }
    void Render() override { ++renders; }
};
struct EarlySystem : FrameSystem {
    int renders = 0;
    void Render() override {
        ++renders;
        // The first call creates the system while the render walk is under way. The calls of the
        // next two frames must find that one and add no other.
        World::Current().System<LateSystem>();
    }
};

TEST(FrameSystems, CreatedDuringAWalkJoinWithoutRunningTwice) {
    World world;
    auto& early = world.System<EarlySystem>();
    world.RunFrames(3);
    auto* late = world.FindSystem<LateSystem>();
    ASSERT_NE(late, nullptr);
    // Exactly 3 shows that adding a system in mid-walk did not make the walk run the current one
    // again, as a shifted index would.
    EXPECT_EQ(early.renders, 3);
    EXPECT_LE(late->renders, 3);
    // The new system may first run in frame 1, where it is created, or in frame 2, so 3 or 2
    // renders both pass. A fourth would mean two runs in one frame.
    EXPECT_GE(late->renders, 2);
}

}  // namespace
}  // namespace td
