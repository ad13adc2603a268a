// Meshes: bounds and triangulated geometry of every primitive and of composites.
#include <gtest/gtest.h>

#include "platform/rendering.h"

namespace td {
namespace {

struct PrimitiveCase {
    // Becomes the last part of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    PrimitiveType kind;
    Vector3 size;
};

class PrimitiveGeometry : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveGeometry, FacesWindClockwiseOutwardAndStayInsideTheBounds) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.kind, c.size);
    const Bounds b = mesh->bounds();
    // Bounds have no negative size: the mirrored cube with x = -1 has bounds 1 wide.
    EXPECT_EQ(b.size(), (Vector3{std::fabs(c.size.x), std::fabs(c.size.y), std::fabs(c.size.z)}));

    const MeshGeometry g = mesh->BuildGeometry(16);
    ASSERT_FALSE(g.indices.empty());
    // Three indices make one triangle, and one index picks position, normal and uv alike, so the
    // three arrays must have equal lengths.
    ASSERT_EQ(g.indices.size() % 3, 0u);
    ASSERT_EQ(g.normals.size(), g.positions.size());
    ASSERT_EQ(g.uvs.size(), g.positions.size());
    // Widened by a small margin on each side, so a vertex that lies on the surface is not rejected
    // for rounding.
    Bounds grown{b.center, b.extents + Vector3{1e-4f, 1e-4f, 1e-4f}};
    // Starts inside out, with the low corner high and the high corner low, so the first vertex
    // sets both.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& p : g.positions) {
        EXPECT_TRUE(grown.Contains(p));
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // The vertices fill the bounds (a sphere's poles and equator touch every face of its box).
    EXPECT_NEAR(hi.x - lo.x, std::fabs(c.size.x), 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, std::fabs(c.size.y), 1e-3f);
    for (size_t i = 0; i < g.indices.size(); i += 3) {
        ASSERT_LT(g.indices[i + 2], g.positions.size());
        const Vector3 a = g.positions[g.indices[i]], bb = g.positions[g.indices[i + 1]],
                      cc = g.positions[g.indices[i + 2]];
        // The cross product points to the side from which the corners run clockwise. For (0,0,0),
        // (0,1,0), (1,0,0) it is (0,0,-1), towards a viewer who looks along +z with x to the
        // right.
        const Vector3 face = Vector3::Cross(bb - a, cc - a);
        // The sum is not normalised, since only the sign of the dot product below matters. Taking
        // all three corners gives a fair direction on curved faces, where the normals differ.
        const Vector3 n = g.normals[g.indices[i]] + g.normals[g.indices[i + 1]] + g.normals[g.indices[i + 2]];
        // A zero cross product means the corners lie on one line or coincide, as can happen where
        // a surface closes at a pole.
        EXPECT_GT(face.magnitude(), 0.f) << "degenerate triangle " << i / 3;
        // Catches mirroring: a negative size on one axis reverses the winding, so the geometry has
        // to turn the index order back to keep the faces outward.
        EXPECT_GT(Vector3::Dot(face, n), 0.f) << "triangle " << i / 3 << " winds the wrong way";
    }
}

// The sizes include the awkward ones: a negative axis, a capsule lower than it is wide, and the
// plane and quad with one axis at zero.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveGeometry,
                         ::testing::Values(PrimitiveCase{"Cube", PrimitiveType::Cube, {1, 2, 3}},
                                           PrimitiveCase{"MirroredCube", PrimitiveType::Cube, {-1, 1, 1}},
                                           PrimitiveCase{"Sphere", PrimitiveType::Sphere, {2, 2, 2}},
                                           PrimitiveCase{"Capsule", PrimitiveType::Capsule, {1, 3, 1}},
                                           PrimitiveCase{"FlatCapsule", PrimitiveType::Capsule, {2, 1, 1}},
                                           PrimitiveCase{"Cylinder", PrimitiveType::Cylinder, {0.5f, 2, 1}},
                                           PrimitiveCase{"Plane", PrimitiveType::Plane, {10, 0, 4}},
                                           PrimitiveCase{"Quad", PrimitiveType::Quad, {2, 1, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Mesh, UsualSizesAndCompositeBounds) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cylinder)->bounds().size(), (Vector3{1, 2, 1}));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->bounds().size(), (Vector3{10, 0, 10}));

    // The body spans y from 0 to 1 and the cabin from 1 to 1.5, which gives the top of the car. On
    // x the body reaches only 1, so the wheel decides the widest point.
    Mesh::Part body{PrimitiveType::Cube, {0, 0.5f, 0}, {2, 1, 4}, {}};
    Mesh::Part cabin{PrimitiveType::Cube, {0, 1.25f, -0.5f}, {1.6f, 0.5f, 2}, {}};
    Mesh::Part wheel{
        PrimitiveType::Cylinder, {1.1f, 0.3f, 1.4f}, {0.6f, 0.3f, 0.6f}, Quaternion::Euler(0, 0, 90)};
    auto car = Mesh::Composite("car", {body, cabin, wheel});
    const Bounds b = car->bounds();
    EXPECT_NEAR(b.min().y, 0.f, 1e-5f);
    EXPECT_NEAR(b.max().y, 1.5f, 1e-5f);
    // The wheel's centre is at 1.1 and half of 0.3 is 0.15, so it ends at 1.25. Without the turn
    // its half width would be 0.3 and the result 1.4.
    EXPECT_NEAR(b.max().x, 1.25f, 1e-5f);  // the turned wheel's 0.3 height lies along x now
    const MeshGeometry g = car->BuildGeometry(12);
    // The parts are appended without merging vertices: two cubes and one cylinder. Both sides pass
    // 12 to BuildGeometry so that the counts can be compared.
    EXPECT_EQ(g.positions.size(),
              Mesh::Primitive(PrimitiveType::Cube)->BuildGeometry(12).positions.size() * 2 +
                  Mesh::Primitive(PrimitiveType::Cylinder)->BuildGeometry(12).positions.size());
}

}  // namespace
}  // namespace td
