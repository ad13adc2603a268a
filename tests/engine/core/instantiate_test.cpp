/*
 * Copies object trees with Instantiate and checks what the copy takes over, what it gets of its
 * own and when it wakes. The first test gives a root component references of several shapes and
 * compares the copied fields with objects looked up inside the copy. The others copy an inactive
 * child through its component, and a prefab whose original stays asleep. A World is made before
 * any object, because the creation calls take no world argument.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace td {
namespace {

struct Wheel : Behaviour {
    float radius = 0.3f;
};

// References of every shape a component may hold.
struct Car : Behaviour {
    std::string model = "hatch";
    Ref<Wheel> front;                // inside the copied hierarchy
    Ref<GameObject> body;            // inside, an object
    Ref<GameObject> road;            // outside: stays pointing at the original target
    std::vector<Ref<Wheel>> wheels;  // inside a container
    struct Nested {
        Ref<Car> self;
    } nested;
    CallbackList<> onHorn;
    int horns = 0;
    // -1 means Awake has not run. Awake stores the wheel count, so 2 on a copy proves its
    // container was filled before it woke.
    int awakeSawWheels = -1;
    void Horn() { ++horns; }
    void Awake() override { awakeSawWheels = static_cast<int>(wheels.size()); }
};

TEST(Instantiate, RemapsReferencesIntoTheCopyAndKeepsOthers) {
    World world;
    GameObject* road = GameObject::Create("road");
    Car* car = nullptr;
    {
        BuildScope scope;
        GameObject* root = GameObject::Create("car");
        car = root->AddComponent<Car>();
        GameObject* body = GameObject::Create("body", root->transform());
        GameObject* wheelGo = GameObject::Create("wheel", body->transform());
        wheelGo->transform()->SetLocalPosition({1, 0, 2});
        Wheel* wheel = wheelGo->AddComponent<Wheel>();
        wheel->radius = 0.5f;
        car->front = wheel;
        car->body = body;
        car->road = road;
        // The same wheel twice: both entries have to map to one copied wheel, which the later
        // check of wheels[1] against front relies on.
        car->wheels = {wheel, wheel};
        car->nested.self = car;
        car->model = "coupe";
        car->onHorn.Bind(car, "Horn", &Car::Horn);
        // A lambda added without a name or target is a runtime listener. Bind's entry is the
        // persistent one, so the copy's counts come to 1 and 0.
        car->onHorn.AddListener([] {});
    }

    GameObject* copyRoot = Instantiate(car->gameObject());
    ASSERT_NE(copyRoot, nullptr);
    auto* copy = copyRoot->GetComponent<Car>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, car);
    EXPECT_EQ(copyRoot->name, "car(Clone)");
    EXPECT_EQ(copy->model, "coupe");
    Transform* copyWheel = copyRoot->transform()->Find("body/wheel");
    ASSERT_NE(copyWheel, nullptr);
    EXPECT_EQ(copyWheel->localPosition(), (Vector3{1, 0, 2}));
    // The expected wheel is found by path inside the copy, so a reference still pointing at the
    // original fails here.
    EXPECT_EQ(copy->front.get(), copyWheel->gameObject()->GetComponent<Wheel>());
    EXPECT_FLOAT_EQ(copy->front->radius, 0.5f);
    EXPECT_EQ(copy->body.get(), copyRoot->transform()->Find("body")->gameObject());
    EXPECT_EQ(copy->road.get(), road);
    ASSERT_EQ(copy->wheels.size(), 2u);
    EXPECT_EQ(copy->wheels[1].get(), copy->front.get());
    EXPECT_EQ(copy->nested.self.get(), copy);
    EXPECT_EQ(car->front->gameObject()->name, "wheel") << "the original is untouched";
    EXPECT_EQ(car->nested.self.get(), car);
    EXPECT_EQ(copy->awakeSawWheels, 2) << "copies wake only once complete";

    EXPECT_EQ(copy->onHorn.PersistentCount(), 1u);
    EXPECT_EQ(copy->onHorn.RuntimeCount(), 0u) << "runtime listeners are not copied";
    copy->onHorn.Invoke();
    EXPECT_EQ(copy->horns, 1);
    EXPECT_EQ(car->horns, 0) << "the bound entry targets the copy";
}

TEST(Instantiate, InactiveChildrenStayInactiveAndComponentFindReturnsItsCopy) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", root->transform());
    hidden->SetActive(false);
    auto* w = hidden->AddComponent<Wheel>();
    // Given a component, Instantiate copies its object and returns the matching component of the
    // copy. The copied object stays inactive, so its wheel has not woken.
    Wheel* copyWheel = Instantiate(w);
    ASSERT_NE(copyWheel, nullptr);
    EXPECT_NE(copyWheel, w);
    EXPECT_FALSE(copyWheel->gameObject()->activeSelf());
    EXPECT_FALSE(copyWheel->lifecycle.awoken);
}

TEST(Instantiate, PrefabOriginalsNeverWakeAndCopiesDo) {
    World world;
    int awakes = 0;
    struct Counting : Behaviour {
        int* count = nullptr;
        void Awake() override { ++*count; }
    };
    GameObject* prefab = world.BuildPrefab([&] {
        GameObject* go = GameObject::Create("coin");
        // Awake dereferences count unchecked, and count is set after AddComponent returns, so
        // waking inside AddComponent would write through null.
        go->AddComponent<Counting>()->count = &awakes;
        return go;
    });
    EXPECT_EQ(awakes, 0);
    EXPECT_EQ(GameObject::Find("coin"), nullptr) << "prefabs are outside every scene";
    Transform* parent = GameObject::Create("course")->transform();
    // No frame runs before the next check, so the copy must wake within this call.
    GameObject* a = Instantiate(prefab, Vector3{1, 2, 3}, Quaternion::identity(), parent);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(a->transform()->parent(), parent);
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_NE(GameObject::Find("coin(Clone)"), nullptr);
}

}  // namespace
}  // namespace td
