#include "content/levels/road_builder.h"

#include <cmath>

#include "content/levels/mesh_kit.h"
#include "platform/physics.h"

namespace td::content {

namespace {

constexpr float kRoadThickness = 1.f;
constexpr float kWallThickness = 0.5f;
constexpr float kWallHeight = 1.0f;
constexpr float kKerbWidth = 0.3f;
constexpr float kDashLength = 2.f, kDashPeriod = 4.f;
constexpr float kStripeLength = 1.5f;  // warning stripes along a drop's edge

// Depth of the deck's side below the road where the edge is a drop.
float DropDepth(int levelType) {
    return levelType == 4 ? 14.f : 3.f;
}

// A straight piece between two points on the ground plane: centre, yaw and length.
struct Span {
    Vector3 centre;
    float yaw = 0.f;
    float length = 0.f;
};

Span SpanOf(Vector3 a, Vector3 b, float extend) {
    Vector3 d = b - a;
    d.y = 0;
    return {(a + b) * 0.5f, YawOf(d), d.magnitude() + 2.f * extend};
}

// A line offset `across` from the centre line (right positive), following every sample.
std::vector<Vector3> Offset(const CoursePath& path, float across, float widthFactor) {
    std::vector<Vector3> line;
    for (const CourseSample& s : path.samples())
        line.push_back(s.position + s.right * (across + widthFactor * s.width / 2.f));
    return line;
}

void AddSolid(Transform* parent, const std::string& name, const Span& span, Vector3 centre, Vector3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(span.centre);
    go->transform()->SetLocalEulerAngles({0, span.yaw, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->center = centre;
    box->size = size;
}

// Thin boxes along a line, in one mesh (or in two, alternating every `stripe` units).
void AddLineMarks(std::vector<Mesh::Part> (&parts)[2], const std::vector<Vector3>& line, float width,
                  float height, float y, float stripe) {
    float run = 0.f;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vector3 a = line[i - 1], b = line[i];
        Vector3 d = b - a;
        d.y = 0;
        const float len = d.magnitude();
        if (len < 1e-3f) continue;
        // Split into stripes where the line alternates; else one piece.
        const int pieces = stripe > 0.f ? std::max(1, static_cast<int>(std::ceil(len / stripe))) : 1;
        for (int k = 0; k < pieces; ++k) {
            const Vector3 pa = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(pieces));
            const Vector3 pb = Vector3::Lerp(a, b, static_cast<float>(k + 1) / static_cast<float>(pieces));
            const Span span = SpanOf(pa, pb, width / 2.f);
            const int which =
                stripe > 0.f ? static_cast<int>(std::floor(
                                   (run + len * (static_cast<float>(k) + 0.5f) / static_cast<float>(pieces)) /
                                   stripe)) %
                                   2
                             : 0;
            parts[which].push_back(Part(PrimitiveType::Cube, span.centre + Vector3{0, y, 0},
                                        {width, height, span.length}, {0, span.yaw, 0}));
        }
        run += len;
    }
}

}  // namespace

Bounds CourseBounds(const LevelData& level) {
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const CourseSample& s : level.path.samples()) {
        const float reach = s.width / 2.f + kWallThickness;
        for (float side : {-1.f, 1.f}) {
            const Vector3 p = s.position + s.right * (side * reach);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    return Bounds::FromMinMax(lo, hi);
}

// The asphalt's grain, made once per run: fine speckles of lighter and darker stone over a soft
// mottle, around the material's own colour (0.86 to 1.04 of it).
static std::shared_ptr<Texture2D> AsphaltGrain() {
    static const std::shared_ptr<Texture2D> grain = [] {
        constexpr int kSize = 128;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        t->name = "AsphaltGrain";
        uint32_t seed = 20240611u;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A mottle that tiles (whole periods across the texture), and a speckle per texel.
                const float mottle = 0.5f + 0.25f * std::sin(6.2831853f * (3.f * x + 2.f * y) / kSize) *
                                                std::sin(6.2831853f * (2.f * x - 5.f * y) / kSize);
                const float speckle = next();
                const float shade = 0.86f + 0.1f * mottle +
                                    (speckle > 0.93f   ? 0.08f
                                     : speckle < 0.08f ? -0.05f
                                                       : 0.03f * speckle);
                t->SetPixel(x, y, Color{shade, shade, shade, 1.f});
            }
        }
        return t;
    }();
    return grain;
}

void BuildRoad(const LevelData& level, Transform* parent) {
    const CoursePath& path = level.path;
    const auto& samples = path.samples();
    GameObject* road = GameObject::Create(kRoadName, parent);
    Transform* rt = road->transform();
    const bool night = level.levelType == kNightLevelType;
    const bool drop = level.road.edges == EdgeKind::Drop;
    auto asphalt = Paint(Hex(night ? "#2A2D33" : "#3C4048"), night ? 0.45f : 0.2f);
    auto white = Paint(Hex("#F2F2F2"), 0.3f, night ? Hex("#404040") : Color::black());
    auto kerb = Paint(Hex("#F0C419"), 0.3f);
    auto stripeDark = Paint(Hex("#1E1E1E"), 0.3f);
    auto concrete = Paint(Hex(level.levelType == 4 ? "#8A8F98" : "#A7A9AC"), 0.1f);
    auto wallTop = Paint(Hex("#D62828"), 0.4f);

    // The asphalt and the solid pieces under it: one piece between each two samples, long enough
    // at its ends to close the wedge a bend leaves on its outer side.
    std::vector<Mesh::Part> surface, deck;
    for (size_t i = 1; i < samples.size(); ++i) {
        const CourseSample& a = samples[i - 1];
        const CourseSample& b = samples[i];
        const float width = (a.width + b.width) / 2.f;
        const float turn =
            std::fabs(Vector3::SignedAngle(a.tangent, b.tangent, Vector3::up())) * Mathf::Deg2Rad;
        const Span span =
            SpanOf(a.position, b.position, width / 2.f * std::tan(std::max(turn, 0.14f) / 2.f) + 0.05f);
        surface.push_back(Part(PrimitiveType::Cube, span.centre + Vector3{0, -kRoadThickness / 2.f, 0},
                               {width, kRoadThickness, span.length}, {0, span.yaw, 0}));
        AddSolid(rt, kRoadPieceName + std::to_string(i - 1), span, {0, -kRoadThickness / 2.f, 0},
                 {width, kRoadThickness, span.length});
        if (drop) {
            const float depth = DropDepth(level.levelType);
            deck.push_back(Part(PrimitiveType::Cube,
                                span.centre + Vector3{0, -kRoadThickness - depth / 2.f, 0},
                                {width - 0.2f, depth, span.length}, {0, span.yaw, 0}));
        }
    }
    asphalt->SetMainTexture(AsphaltGrain());
    asphalt->SetMainTextureScale({6, 6});
    AddMesh(rt, "Asphalt", Mesh::Composite("asphalt", surface), asphalt);
    if (!deck.empty()) AddMesh(rt, "Deck", Mesh::Composite("deck", deck), concrete);

    // Markings, once for the whole course: a kerb line along each edge (warning stripes where
    // the edge is a drop) and the dashed centre line.
    std::vector<Mesh::Part> kerbs[2];
    for (float side : {-1.f, 1.f})
        AddLineMarks(kerbs, Offset(path, -side * kKerbWidth / 2.f, side), kKerbWidth, 0.01f, 0.005f,
                     drop ? kStripeLength : 0.f);
    AddMesh(rt, "Kerbs", Mesh::Composite("kerbs", kerbs[0]), kerb);
    if (!kerbs[1].empty()) AddMesh(rt, "KerbStripes", Mesh::Composite("kerb stripes", kerbs[1]), stripeDark);
    // The centre line stops at a parking bay's mouth.
    float dashesEnd = path.length() - 1.f;
    if (level.finishStyle == FinishStyle::Bay)
        dashesEnd = std::min(dashesEnd, path.Nearest(level.finishPosition) - level.finishSize.z / 2.f - 0.5f);
    std::vector<Mesh::Part> dashes;
    for (float s = kDashPeriod / 2.f; s + kDashLength / 2.f < dashesEnd; s += kDashPeriod) {
        const CourseSample c = path.At(s);
        dashes.push_back(Part(PrimitiveType::Cube, c.position + Vector3{0, 0.005f, 0},
                              {0.18f, 0.01f, kDashLength}, {0, YawOf(c.tangent), 0}));
    }
    if (!dashes.empty()) AddMesh(rt, "CentreLine", Mesh::Composite("centre line", dashes), white);

    if (drop) return;
    // Walls along both edges and across both ends: the course's bounds.
    std::vector<Mesh::Part> walls, tops;
    int piece = 0;
    for (float side : {-1.f, 1.f}) {
        const std::vector<Vector3> line = Offset(path, side * kWallThickness / 2.f, side);
        for (size_t i = 1; i < line.size(); ++i) {
            const Span span = SpanOf(line[i - 1], line[i], kWallThickness / 2.f);
            if (span.length < 1e-3f) continue;
            walls.push_back(Part(PrimitiveType::Cube, span.centre + Vector3{0, kWallHeight / 2.f, 0},
                                 {kWallThickness, kWallHeight, span.length}, {0, span.yaw, 0}));
            tops.push_back(Part(PrimitiveType::Cube, span.centre + Vector3{0, kWallHeight + 0.04f, 0},
                                {kWallThickness + 0.02f, 0.08f, span.length}, {0, span.yaw, 0}));
            AddSolid(rt, kEdgeWallName + std::to_string(piece++), span, {0, kWallHeight / 2.f, 0},
                     {kWallThickness, kWallHeight, span.length});
        }
    }
    for (float end : {-kWallThickness / 2.f, path.length() + kWallThickness / 2.f}) {
        const CourseSample c = path.At(end);
        const Span span{c.position, YawOf(c.tangent), kWallThickness};
        const Vector3 size{c.width + 2.f * kWallThickness, kWallHeight, kWallThickness};
        walls.push_back(Part(PrimitiveType::Cube, span.centre + Vector3{0, kWallHeight / 2.f, 0}, size,
                             {0, span.yaw, 0}));
        AddSolid(rt, kEdgeWallName + std::to_string(piece++), span, {0, kWallHeight / 2.f, 0}, size);
    }
    AddMesh(rt, "Walls", Mesh::Composite("walls", walls), concrete);
    AddMesh(rt, "WallTops", Mesh::Composite("wall tops", tops), wallTop);
}

}  // namespace td::content
