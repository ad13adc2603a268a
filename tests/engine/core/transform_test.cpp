/*
 * Checks where objects end up in space: poses composed through parents, Euler angles turned into
 * quaternions and back, and UI rectangles resolved from anchors, pivot and size. The tests that
 * create game objects declare a World first, so that it exists before them and outlives their use;
 * the quaternion test needs none. Positions are compared component by component within a
 * tolerance, and rotations by the angle between them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace td {
namespace {

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes; eps
// absorbs the rounding of composed rotations.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, WorldPoseThroughParentsAndReparenting) {
    World world;
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({0, 0, 1});
    ExpectNear(child->position(), {12, 0, 0});  // forward of a 90-degree yaw is +x, scaled by 2
    ExpectNear(child->forward(), {1, 0, 0});
    // Undoes the parent's pose in reverse: (12,0,0) less (10,0,0) is (2,0,0), turned back (0,0,2),
    // and halved (0,0,1).
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});

    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({0, 5, 0});
    // Passing true keeps the world pose, so the local position is recomputed as (12,0,0) - (0,5,0)
    // = (12,-5,0).
    child->SetParent(other, true);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {12, -5, 0});  // local values kept from under `other`
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(other->childCount(), 0);

    parent->SetParent(child);  // under its own descendant: refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},    {0, 0, 60},
                             {10, 20, 30}, {350, 170, 5}, {80, 300, 200}};
    // The rotations are compared, not the angles, because different Euler triples can describe the
    // same rotation.
    for (Vector3 e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Rotation order: z, then x, then y, as the product of the three turns.
    for (Vector3 e : cases) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), composed), 0.01f)
            << e.x << "," << e.y << "," << e.z;
    }
    // The x turn comes first and takes forward to (0,-1,0); the y turn then changes nothing, as
    // the vector lies on its axis.
    const Vector3 v = Quaternion::Euler(90, 90, 0) * Vector3::forward();
    ExpectNear(v, {0, -1, 0});
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
}

struct RectCase {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in the parent's space, x/y of the lower-left corner
};

TEST(Transforms, RectTransformLayout) {
    World world;
    GameObject* canvas = GameObject::CreateUI("canvas");
    RectTransform* root = canvas->rectTransform();
    root->sizeDelta = {1080, 1920};
    root->pivot = {0, 0};  // parent space spans (0,0)..(1080,1920)
    // In the third case the anchors span 1080 by 0 at the top edge, so the size is 1080-40 by
    // 0+200. The pivot sits at (540, 1900), which puts the lower-left corner at (540-520,
    // 1900-200) = (20, 1700).
    const RectCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 200}, {20, 1700, 1040, 200}},
        {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {300, 100}, {770, 10, 300, 100}},
    };
    for (const RectCase& c : cases) {
        GameObject* go = GameObject::CreateUI("element", root);
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.expected.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.expected.y, 1e-3f);
        // Corner 2 is diagonally opposite corner 0, so their difference is the width and height.
        EXPECT_NEAR(corners[2].x - corners[0].x, c.expected.width, 1e-3f);
        EXPECT_NEAR(corners[2].y - corners[0].y, c.expected.height, 1e-3f);
        DestroyImmediate(go);
    }
    // Resizing the parent keeps anchored positions: a stretched child follows.
    GameObject* stretched = GameObject::CreateUI("stretched", root);
    stretched->rectTransform()->StretchToParent();
    root->sizeDelta = {540, 960};
    EXPECT_FLOAT_EQ(stretched->rectTransform()->rect().width, 540);
}

}  // namespace
}  // namespace td
