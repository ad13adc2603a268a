// Meshes made of primitive parts, and their triangulation.
#include <algorithm>
#include <cmath>

#include "platform/rendering.h"

namespace td {
namespace {

const char* KindName(PrimitiveType kind) {
    switch (kind) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the named kinds; keeping it out of the switch spares a
    // default label.
    return "Mesh";
}

// Collects one part's vertices in part space, then places them.
class GeometryWriter {
public:
    // Holds a reference, so the geometry must outlive the writer.
    explicit GeometryWriter(MeshGeometry& out) : out_(out) {}

    // Appends to all three arrays together, which keeps them the same length, and returns the
    // index shared by them. Equal vertices are not merged.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        out_.positions.push_back(p);
        out_.normals.push_back(n);
        out_.uvs.push_back(uv);
        return static_cast<uint32_t>(out_.positions.size() - 1);
    }

    // Emits the triangle clockwise seen from the side its normals point to.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // Compares the face direction with the sum of the corner normals, so callers may pass
        // corners in either order. For UnitQuad's first triangle the cross product is (0, 0, -1),
        // which agrees with its normals, and the order stays. The vertices must already be written
        // with their final normals.
        const Vector3& pa = out_.positions[a];
        const Vector3 face = Vector3::Cross(out_.positions[b] - pa, out_.positions[c] - pa);
        const Vector3 normal = out_.normals[a] + out_.normals[b] + out_.normals[c];
        if (Vector3::Dot(face, normal) < 0.f) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    // Expects the corners in order around the outline; the split runs along the diagonal from a to
    // c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    MeshGeometry& out_;
};

// Writes 24 vertices, four for each face, because a corner needs a different normal on each of its
// three faces to keep the edges sharp.
void UnitCube(GeometryWriter& w) {
    struct Face {
        Vector3 n, u, v;
    };
    // Each face lists its outward normal and the two directions along which its texture
    // coordinates u and v grow.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        // The face centre lies half a unit out from the origin. For the first face the corners run
        // from (-0.5, -0.5, -0.5) at uv (0, 0) to (0.5, 0.5, -0.5) at uv (1, 1).
        const Vector3 c = f.n * 0.5f;
        const uint32_t a = w.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
        const uint32_t b = w.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
        const uint32_t cc = w.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
        const uint32_t d = w.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
        w.Quad(a, b, cc, d);
    }
}

// Lays a grid of rings from the top pole to the bottom one, with radius 0.5. With 8 segments there
// are 8 slices and 4 stacks, which makes 5 rings of 9 vertices and 48 triangles.
void UnitSphere(GeometryWriter& w, int segments) {
    // Fewer than 3 slices or 2 stacks would enclose no volume, so small, zero or negative segment
    // counts are raised.
    const int slices = std::max(3, segments);
    const int stacks = std::max(2, segments / 2);
    std::vector<uint32_t> ids;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks);  // from the top
        // The last column repeats the first one's position with u 1 instead of 0; without it the
        // last slice would run the whole texture backwards.
        for (int j = 0; j <= slices; ++j) {
            const float theta = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
            const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            ids.push_back(w.Vertex(n * 0.5f, n,
                                   {static_cast<float>(j) / static_cast<float>(slices),
                                    1.f - static_cast<float>(i) / static_cast<float>(stacks)}));
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = ids[static_cast<size_t>(i * row + j)],
                           b = ids[static_cast<size_t>(i * row + j + 1)];
            const uint32_t c = ids[static_cast<size_t>((i + 1) * row + j + 1)];
            const uint32_t d = ids[static_cast<size_t>((i + 1) * row + j)];
            // At a pole all vertices of the ring share one point, so one triangle of each cell
            // there has no area. The top stack drops the one with two corners on the pole, the
            // bottom stack the other.
            if (i != 0) w.Triangle(a, b, c);
            if (i != stacks - 1) w.Triangle(a, c, d);
        }
    }
}

// A flat disc cap of a cylinder at height y, facing up (+1) or down (-1).
void Cap(GeometryWriter& w, int slices, float rx, float rz, float y, float facing) {
    // The cap has its own rim vertices because its normals point along y, while those of the side
    // point outwards.
    const Vector3 n{0, facing, 0};
    const uint32_t centre = w.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t prev = 0;
    for (int j = 0; j <= slices; ++j) {
        const float theta = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
        const float c = std::cos(theta), s = std::sin(theta);
        // Texture coordinates form a circle of radius 0.5 around (0.5, 0.5), so an elliptic cap
        // still shows a full round cut of the texture.
        const uint32_t id = w.Vertex({c * rx, y, s * rz}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
        // A triangle needs two rim vertices, so the first pass only sets prev.
        if (j > 0) w.Triangle(centre, prev, id);
        prev = id;
    }
}

// A capsule (caps of radius min(rx, rz)) or a cylinder, in its real size.
void Round(GeometryWriter& w, int segments, Vector3 size, bool capsule) {
    const int slices = std::max(3, segments);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f;
    const float half = size.y * 0.5f;
    // For size (1, 2, 1) the radius is 0.5 and bodyHalf is 0.5, leaving a straight body of height
    // 1. Limiting the radius to half the height keeps bodyHalf from going negative.
    const float capR = capsule ? std::min(std::min(rx, rz), half) : 0.f;
    const float bodyHalf = half - capR;
    // With 16 segments each cap gets 4 rings, so a capsule with a straight body has 4 + 2 + 4 = 10
    // rings.
    const int capRings = capsule ? std::max(2, segments / 4) : 0;
    // Rings from the top to the bottom: (height, radius scale, normal y).
    struct Ring {
        float y, scale, ny;
    };
    std::vector<Ring> rings;
    // Starts at the top with angle 0 and stops short of 90 degrees, since the body ring pushed
    // next is the cap's widest one.
    for (int i = 0; i < capRings; ++i) {
        const float a = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
        rings.push_back({bodyHalf + capR * std::cos(a), std::sin(a), std::cos(a)});
    }
    rings.push_back({bodyHalf, 1.f, 0.f});
    // A cylinder keeps both rings at any height, because the band loop below needs a pair.
    if (bodyHalf > 1e-6f || !capsule) rings.push_back({-bodyHalf, 1.f, 0.f});  // no zero-height band
    // Runs the cap angles backwards, so the rings keep descending and the last one is the bottom.
    for (int i = capRings - 1; i >= 0; --i) {
        const float a = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
        rings.push_back({-bodyHalf - capR * std::cos(a), std::sin(a), -std::cos(a)});
    }
    std::vector<uint32_t> ids;
    // Used only for the texture coordinate, where a height of 0 would otherwise divide by zero;
    // the positions keep the real size.
    const float height = std::max(size.y, 1e-6f);
    for (const Ring& r : rings) {
        for (int j = 0; j <= slices; ++j) {
            const float theta = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
            const float c = std::cos(theta), s = std::sin(theta);
            // Capsule caps shrink towards the axis; the body keeps the elliptic section.
            const float px = capsule && r.scale < 1.f ? c * (rx - capR + capR * r.scale) : c * rx;
            const float pz = capsule && r.scale < 1.f ? s * (rz - capR + capR * r.scale) : s * rz;
            // The horizontal length of a unit normal whose y part is ny. The max stops a rounding
            // error from putting a negative number under the root.
            const float side = std::sqrt(std::max(0.f, 1.f - r.ny * r.ny));
            // Dividing by each radius tilts the normal towards the shorter axis, as on an ellipse.
            // With equal radii both factors are 1 and the normal is simply (c * side, ny, s *
            // side).
            const Vector3 n = Vector3{c * side / std::max(rx, 1e-6f) * std::max(rx, rz), r.ny,
                                      s * side / std::max(rz, 1e-6f) * std::max(rx, rz)}
                                  .normalized();
            ids.push_back(w.Vertex(
                {px, r.y, pz}, n, {static_cast<float>(j) / static_cast<float>(slices), 0.5f + r.y / height}));
        }
    }
    const int row = slices + 1;
    // Joins each ring to the next one down. A ring takes slices + 1 indices, so the vertex below
    // index k is k + row.
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < slices; ++j) {
            const size_t base = i * static_cast<size_t>(row);
            const uint32_t a = ids[base + static_cast<size_t>(j)], b = ids[base + static_cast<size_t>(j) + 1];
            const uint32_t c = ids[base + static_cast<size_t>(row + j) + 1];
            const uint32_t d = ids[base + static_cast<size_t>(row + j)];
            const bool topPole = capsule && i == 0;
            const bool bottomPole = capsule && i + 2 == rings.size();
            if (!topPole) w.Triangle(a, b, c);
            if (!bottomPole) w.Triangle(a, c, d);
        }
    }
    // A capsule's first and last rings sit on its poles, so the bands there are fans.
    if (!capsule) {
        // Closes both ends at the full radii.
        Cap(w, slices, rx, rz, half, 1.f);
        Cap(w, slices, rx, rz, -half, -1.f);
    }
}

// Lies in the xz plane facing up; BuildGeometry stretches it to the part's size.
void UnitPlane(GeometryWriter& w) {
    const Vector3 n{0, 1, 0};
    const uint32_t a = w.Vertex({-0.5f, 0, -0.5f}, n, {0, 0});
    const uint32_t b = w.Vertex({-0.5f, 0, 0.5f}, n, {0, 1});
    const uint32_t c = w.Vertex({0.5f, 0, 0.5f}, n, {1, 1});
    const uint32_t d = w.Vertex({0.5f, 0, -0.5f}, n, {1, 0});
    w.Quad(a, b, c, d);
}

// Stands in the xy plane facing -z, so it is seen by a viewer looking along +z.
void UnitQuad(GeometryWriter& w) {
    const Vector3 n{0, 0, -1};
    const uint32_t a = w.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t b = w.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    const uint32_t c = w.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t d = w.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    w.Quad(a, b, c, d);
}

// These are full sizes, not factors: the unit plane grows to 10 by 10, and a capsule or cylinder
// is 2 high. A 0 marks the axis in which a shape is flat.
Vector3 DefaultSize(PrimitiveType kind) {
    switch (kind) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {1, 2, 1};
        case PrimitiveType::Plane:
            return {10, 0, 10};
        case PrimitiveType::Quad:
            return {1, 1, 0};
        default:
            return {1, 1, 1};
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType kind) {
    return Primitive(kind, DefaultSize(kind));
}

// Only a description of the shape is stored; no vertices exist until BuildGeometry runs.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType kind, Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = KindName(kind);
    Part part;
    part.kind = kind;
    part.size = size;
    mesh->parts.push_back(part);
    return mesh;
}

// An empty part list is accepted and yields default bounds and empty geometry.
std::shared_ptr<Mesh> Mesh::Composite(std::string name, std::vector<Part> parts) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->parts = std::move(parts);
    return mesh;
}

// Unites the boxes of the parts. A rotated part contributes the box around its rotated box, so a
// turned sphere counts as larger than it is.
Bounds Mesh::bounds() const {
    if (parts.empty()) return {};
    Bounds total;
    bool first = true;
    for (const Part& p : parts) {
        // A negative size mirrors a part but must not produce negative extents, hence the absolute
        // values.
        const Bounds local{
            {0, 0, 0}, {std::fabs(p.size.x) * 0.5f, std::fabs(p.size.y) * 0.5f, std::fabs(p.size.z) * 0.5f}};
        // The size is already in the extents, so the matrix gets scale one; passing it again would
        // count it twice.
        const Bounds placed = local.Transformed(Matrix4x4::TRS(p.center, p.rotation, Vector3::one()));
        // Copies the first box outright, because Encapsulate would keep the default box in the
        // union.
        if (first) {
            total = placed;
            first = false;
        } else {
            total.Encapsulate(placed);
        }
    }
    return total;
}

// Builds each part on its own in part space, then scales, rotates and moves it into the shared
// arrays. The segment count matters only to spheres, capsules and cylinders, which raise values
// that are too low.
MeshGeometry Mesh::BuildGeometry(int segments) const {
    MeshGeometry out;
    for (const Part& p : parts) {
        // A fresh buffer per part lets its indices start at 0.
        MeshGeometry local;
        GeometryWriter w(local);
        // Round shapes are built in their real size; the others as unit shapes, then scaled.
        bool scaled = true;
        switch (p.kind) {
            case PrimitiveType::Cube:
                UnitCube(w);
                break;
            case PrimitiveType::Sphere:
                UnitSphere(w, segments);
                break;
            case PrimitiveType::Capsule:
                Round(w, segments, p.size, true);
                scaled = false;
                break;
            case PrimitiveType::Cylinder:
                Round(w, segments, p.size, false);
                scaled = false;
                break;
            case PrimitiveType::Plane:
                UnitPlane(w);
                break;
            case PrimitiveType::Quad:
                UnitQuad(w);
                break;
        }
        const Vector3 s = scaled ? p.size : Vector3::one();
        // Normals follow the inverse scale; a flat axis keeps its normals as they are.
        const Vector3 ns{std::fabs(s.x) < 1e-6f ? 1.f : 1.f / s.x, std::fabs(s.y) < 1e-6f ? 1.f : 1.f / s.y,
                         std::fabs(s.z) < 1e-6f ? 1.f : 1.f / s.z};
        // Taken before this part's vertices are appended, as it shifts the part's indices past the
        // earlier ones: after one cube the next part starts at 24.
        const uint32_t base = static_cast<uint32_t>(out.positions.size());
        for (size_t i = 0; i < local.positions.size(); ++i) {
            // Scale comes before rotation, so size applies along the part's own axes, and the
            // centre is added last.
            out.positions.push_back(p.center + p.rotation * Vector3::Scale(local.positions[i], s));
            out.normals.push_back((p.rotation * Vector3::Scale(local.normals[i], ns)).normalized());
            out.uvs.push_back(local.uvs[i]);
        }
        // A mirroring scale turns the winding over.
        const bool mirrored = s.x * s.y * s.z < 0.f;
        for (size_t i = 0; i + 2 < local.indices.size(); i += 3) {
            const uint32_t a = base + local.indices[i];
            const uint32_t b = base + local.indices[i + 1];
            const uint32_t c = base + local.indices[i + 2];
            if (mirrored) {
                // Swapping the last two corners restores the clockwise order: size (-1, 1, 1) has
                // the product -1 and takes this path.
                out.indices.insert(out.indices.end(), {a, c, b});
            } else {
                out.indices.insert(out.indices.end(), {a, b, c});
            }
        }
    }
    return out;
}

}  // namespace td
