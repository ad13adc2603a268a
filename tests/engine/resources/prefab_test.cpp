// Prefabs: builders registered by path, fed their data file, built once as originals that never
// wake; their copies do.
#include "tests/engine/resources/resource_fixture.h"

namespace td {
namespace {

using test::ResourceTest;

// The counters tell how often each object was woken and started, which lets a test compare an
// original with its copy.
struct Crate : Behaviour {
    Vector3 size;
    int wobble = 0;
    int awakes = 0, starts = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
};

class PrefabTest : public ResourceTest {
protected:
    void RegisterCrate() {
        // The builder captures this fixture, so it may run only while the fixture is alive.
        Resources::RegisterPrefab("Prefabs/Crate", [this](const Json& data) {
            ++builds;
            lastData = data;
            GameObject* root = GameObject::Create("Crate");
            auto* crate = root->AddComponent<Crate>();
            // The data must hold a "size" array of three numbers, because the result of Find is
            // dereferenced directly.
            const Json& s = *data.Find("size");
            crate->size = {static_cast<float>(s.At(0).AsNumber()), static_cast<float>(s.At(1).AsNumber()),
                           static_cast<float>(s.At(2).AsNumber())};
            crate->wobble = static_cast<int>(data.GetInt("wobble"));
            // The lid is a child with its own renderer, so the tests can also see whether children
            // are copied and drawn.
            auto* lid = GameObject::Create("Lid", root->transform());
            lid->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
            lid->AddComponent<MeshRenderer>();
            return root;
        });
    }
    int builds = 0;
    Json lastData;
};

TEST_F(PrefabTest, BuiltOnceFromItsDataAndNeverWakes) {
    RegisterCrate();
    EXPECT_TRUE(Resources::IsPrefabRegistered("Prefabs/Crate"));
    GameObject* prefab = Resources::Load<GameObject>("Prefabs/Crate");
    ASSERT_NE(prefab, nullptr);
    // The second load has to give back the same pointer without running the builder, hence one
    // build for two loads.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Crate"), prefab);
    EXPECT_EQ(builds, 1);
    // The builder makes no use of the color itself; finding it here shows that the whole data
    // document was passed on.
    EXPECT_EQ(lastData.GetString("color"), "#FF8000");
    EXPECT_TRUE(world.IsPrefab(prefab));
    auto* crate = prefab->GetComponent<Crate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->size, (Vector3{2, 1, 3}));
    EXPECT_EQ(crate->wobble, 4);

    // Three frames leave ample time for a pending Awake or Start to show up in the counters.
    world.RunFrames(3);
    EXPECT_EQ(crate->awakes, 0);
    EXPECT_EQ(crate->starts, 0);
    EXPECT_EQ(FindObjectOfType<Crate>(true), nullptr);  // outside every scene
}

TEST_F(PrefabTest, CopiesWakeAndKeepTheValues) {
    RegisterCrate();
    GameObject* prefab = Resources::Load<GameObject>("Prefabs/Crate");
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = Instantiate(prefab, Vector3{0, 0, 5}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* crate = copy->GetComponent<Crate>();
    // Awake has run by the time Instantiate returns, while Start waits for the next frame, so
    // starts is checked only after RunFrames(1).
    EXPECT_EQ(crate->awakes, 1);
    EXPECT_EQ(crate->size, (Vector3{2, 1, 3}));
    EXPECT_FALSE(world.IsPrefab(copy));
    EXPECT_TRUE(copy->activeInHierarchy());
    world.RunFrames(1);
    EXPECT_EQ(crate->starts, 1);
    // The copy has counters of its own, so waking it leaves those of the original at zero.
    EXPECT_EQ(prefab->GetComponent<Crate>()->awakes, 0);
    EXPECT_EQ(FindObjectsOfType<Crate>().size(), 1u);

    // The copy is drawn; the original is not.
    EXPECT_EQ(FindObjectsOfType<MeshRenderer>().size(), 1u);
    // This makes a second copy, so it has to come after the counts above, which expect a single
    // one.
    EXPECT_EQ(Instantiate(prefab)->name, "Crate(Clone)");
}

TEST_F(PrefabTest, WithoutDataFileTheBuilderGetsNull) {
    // Starting from false also catches a builder that was not called at all.
    bool sawNull = false;
    Resources::RegisterPrefab("Prefabs/Plain", [&](const Json& data) {
        sawNull = data.IsNull();
        return GameObject::Create("Plain");
    });
    ASSERT_NE(Resources::Load<GameObject>("Prefabs/Plain"), nullptr);
    EXPECT_TRUE(sawNull);
    EXPECT_TRUE(log.Errors().empty());
}

// The log is not cleared between the cases, so each check names both the path and the message to
// count its own error alone.
TEST_F(PrefabTest, FailuresAreLoggedAndReturnNull) {
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Unknown"), nullptr);
    EXPECT_EQ(Errors({"no prefab registered", "Prefabs/Unknown"}), 1);

    // The data file is looked up under the prefab's path with .json added, so this registration
    // leads to a file that exists but cannot be parsed. The error names that file.
    Resources::RegisterPrefab("Data/broken", [](const Json&) { return GameObject::Create("never"); });
    EXPECT_EQ(Resources::Load<GameObject>("Data/broken"), nullptr);
    EXPECT_EQ(Errors({"Data/broken.json", "not valid JSON"}), 1);

    Resources::RegisterPrefab("Prefabs/Empty", [](const Json&) -> GameObject* { return nullptr; });
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Empty"), nullptr);
    EXPECT_EQ(Errors({"Prefabs/Empty", "made nothing"}), 1);

    // The builder asks for its own path while it is still running. The inner load logs one error
    // and returns null instead of recursing without end, and the outer load still delivers the
    // finished root.
    Resources::RegisterPrefab("Prefabs/Loop", [](const Json&) {
        GameObject* root = GameObject::Create("Loop");
        EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Loop"), nullptr);
        return root;
    });
    EXPECT_NE(Resources::Load<GameObject>("Prefabs/Loop"), nullptr);
    EXPECT_EQ(Errors({"Prefabs/Loop", "loads itself"}), 1);

    // A path with '..' is turned away at registration, before any load is tried.
    Resources::RegisterPrefab("../Outside", [](const Json&) { return GameObject::Create("x"); });
    EXPECT_FALSE(Resources::IsPrefabRegistered("../Outside"));
}

TEST_F(PrefabTest, DestroyedOriginalIsBuiltAgain) {
    RegisterCrate();
    GameObject* first = Resources::Load<GameObject>("Prefabs/Crate");
    ASSERT_NE(first, nullptr);
    // After this the remembered pointer is dead. The next load has to notice that and run the
    // builder again, which takes builds from 1 to 2, instead of handing out the destroyed object.
    DestroyImmediate(first);
    GameObject* second = Resources::Load<GameObject>("Prefabs/Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(world.IsPrefab(second));
}

}  // namespace
}  // namespace td
