/*
 * Checks who is called when an Event or a CallbackList is invoked while subscribers come, go or
 * are destroyed. Invoke walks the entries that were present when it began, so changes made by a
 * handler count from the next call. Small behaviours keep counters that show which handlers ran.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace td {
namespace {

struct Listener : Behaviour {
    // The two handlers that edit the list work through these pointers, so a test sets both before
    // it invokes.
    Event<>* event = nullptr;
    Listener* other = nullptr;
    int calls = 0;
    void Hit() { ++calls; }
    void HitAndRemoveOther() {
        ++calls;
        event->Unsubscribe(other, &Listener::Hit);
    }
    void HitAndAddOther() {
        ++calls;
        event->Subscribe(other, &Listener::Hit);
    }
};

TEST(Events, InvokeWalksASnapshotOfTheSubscribers) {
    World world;
    Event<> event;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->event = &event;
    a->other = b;
    event.Subscribe(a, &Listener::HitAndRemoveOther);
    event.Subscribe(b, &Listener::Hit);
    event.Invoke();
    EXPECT_EQ(b->calls, 1) << "removed during the call, still called this time";
    event.Invoke();
    EXPECT_EQ(b->calls, 1);

    Event<> second;
    a->event = &second;
    second.Subscribe(a, &Listener::HitAndAddOther);
    second.Invoke();
    EXPECT_EQ(b->calls, 1) << "added during the call, called from the next one";
    // The handler adds b a second time during this call, but the snapshot holds b once, so its
    // count rises by one.
    second.Invoke();
    EXPECT_EQ(b->calls, 2);
}

TEST(Events, UnsubscribeRemovesOneEntryAndDestroyedSubscribersAreSkipped) {
    World world;
    Event<int> event;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    int sum = 0;
    struct Adder : Behaviour {
        int* sum = nullptr;
        void Add(int v) { *sum += v; }
    };
    auto* adder = GameObject::Create("adder")->AddComponent<Adder>();
    adder->sum = &sum;
    event.Subscribe(adder, &Adder::Add);
    // The same handler may be entered twice and then runs twice: 2 + 2 = 4. One Unsubscribe leaves
    // one entry, which adds the 1.
    event.Subscribe(adder, &Adder::Add);
    event.Invoke(2);
    EXPECT_EQ(sum, 4);
    event.Unsubscribe(adder, &Adder::Add);
    event.Invoke(1);
    EXPECT_EQ(sum, 5);
    event.Unsubscribe(a);  // never subscribed: nothing happens
    EXPECT_EQ(event.Count(), 1u);
    // Destroyed without unsubscribing; its entry must be skipped, or the 100 would show up in the
    // sum.
    DestroyImmediate(adder->gameObject());
    event.Invoke(100);
    EXPECT_EQ(sum, 5);
}

TEST(Events, CallbackListFindsBoundEntriesByNameAndClearsOnlyRuntimeListeners) {
    World world;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    CallbackList<> click;
    click.Bind(a, "Hit", &Listener::Hit);
    int runtime = 0;
    click.AddListener([&] { ++runtime; });
    click.Invoke();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(runtime, 1);
    // Runs the named entry alone; the runtime listener is not called, so its count stays at 1.
    EXPECT_TRUE(click.InvokePersistent("Hit"));
    EXPECT_FALSE(click.InvokePersistent("Missing"));
    EXPECT_EQ(a->calls, 2);
    click.RemoveAllListeners();
    click.Invoke();
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(a->calls, 3);
    EXPECT_EQ(click.PersistentMethodNames(), std::vector<std::string>{"Hit"});
}

}  // namespace
}  // namespace td
