#include "content/levels/finish_builder.h"

#include "content/levels/mesh_kit.h"
#include "platform/animation.h"
#include "platform/physics.h"

namespace td::content {

namespace {

constexpr float kWallThickness = 0.4f;

void AddWall(Transform* parent, const std::string& name, Vector3 centre, Vector3 size,
             const std::shared_ptr<Material>& paint) {
    AddBox(parent, name, centre, size, paint)->AddComponent<BoxCollider>()->size = size;
}

// A chequered band `width` across and `depth` deep, on the road at local z `z`.
void AddChequer(Transform* parent, float width, float depth, float z) {
    auto white = Paint(Hex("#FFFFFF"), 0.4f);
    auto black = Paint(Hex("#111111"), 0.4f);
    std::vector<Mesh::Part> squares[2];
    const int across = std::max(2, static_cast<int>(width / 0.5f));
    const int rows = std::max(1, static_cast<int>(depth / 0.5f));
    const float w = width / static_cast<float>(across);
    for (int i = 0; i < across; ++i)
        for (int row = 0; row < rows; ++row)
            squares[(i + row) % 2].push_back(Part(PrimitiveType::Cube,
                                                  {-width / 2.f + w * (static_cast<float>(i) + 0.5f), 0.012f,
                                                   z + 0.25f + 0.5f * static_cast<float>(row)},
                                                  {w, 0.02f, 0.5f}));
    AddMesh(parent, "ChequerWhite", Mesh::Composite("chequer", squares[0]), white);
    AddMesh(parent, "ChequerBlack", Mesh::Composite("chequer", squares[1]), black);
}

// An arch over the finish line: two posts beyond the road's edges, a chequered beam, pennants
// along it and a tall banner on each post.
void BuildArch(Transform* t, float roadWidth) {
    auto post = Paint(Hex("#2B2F36"), 0.5f);
    auto banner = Paint(Hex("#E63946"), 0.4f, Hex("#3A0A0E"));
    auto banner2 = Paint(Hex("#F1C40F"), 0.4f, Hex("#3A2E00"));
    const float half = roadWidth / 2.f + 0.9f;
    for (float s : {-1.f, 1.f}) {
        AddBox(t, "ArchPost", {s * half, 2.1f, 0}, {0.4f, 4.2f, 0.4f}, post);
        AddBox(t, "Banner", {s * (half + 0.05f), 2.3f, 0.35f}, {0.9f, 2.8f, 0.05f}, s < 0 ? banner : banner2);
    }
    AddBox(t, "ArchTop", {0, 4.2f, 0}, {2.f * half + 0.4f, 0.5f, 0.5f}, post);
    std::vector<Mesh::Part> flags[2];
    const int count = std::max(4, static_cast<int>(roadWidth / 0.9f));
    for (int i = 0; i < count; ++i) {
        const float x =
            -roadWidth / 2.f + roadWidth * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        flags[i % 2].push_back(Part(PrimitiveType::Cube, {x, 3.75f, 0.2f}, {0.4f, 0.4f, 0.03f}, {0, 0, 45}));
    }
    AddMesh(t, "Pennants", Mesh::Composite("pennants", flags[0]), banner);
    AddMesh(t, "Pennants", Mesh::Composite("pennants", flags[1]), banner2);
    // The beam's chequer, on both faces.
    std::vector<Mesh::Part> squares;
    for (int i = 0; i < static_cast<int>((2.f * half) / 0.5f); ++i)
        if (i % 2 == 0)
            for (float face : {-0.26f, 0.26f})
                squares.push_back(Part(PrimitiveType::Cube,
                                       {-half + 0.25f + 0.5f * static_cast<float>(i), 4.2f, face},
                                       {0.5f, 0.5f, 0.02f}));
    AddMesh(t, "BeamChequer", Mesh::Composite("beam chequer", squares), Paint(Hex("#F5F5F5"), 0.4f));
}

// A parking bay: painted lines, a wheel stop at the back, a "P" sign, walls at its sides and back,
// and walls across from its sides to the road's edges, so the bay's mouth is the only way in.
void BuildBay(Transform* t, Vector3 size, float roadWidth) {
    auto paint = Paint(Hex("#F5F5F5"), 0.4f, Hex("#303030"));
    auto wall = Paint(Hex("#B5B8BD"), 0.1f);
    auto stripe = Paint(Hex("#F0C419"), 0.4f);
    auto sign = Paint(Hex("#1F5FBF"), 0.5f, Hex("#0A1F40"));
    const float w = size.x, d = size.z;
    // Lines: both sides and the back, and the entry marked by a chequer.
    for (float s : {-1.f, 1.f})
        AddBox(t, "BayLine", {s * (w / 2.f - 0.1f), 0.011f, 0}, {0.15f, 0.02f, d}, paint);
    AddBox(t, "BayLine", {0, 0.011f, d / 2.f - 0.1f}, {w, 0.02f, 0.15f}, paint);
    AddChequer(t, w, 1.f, -d / 2.f);
    AddBox(t, "WheelStop", {0, 0.08f, d / 2.f - 0.6f}, {w * 0.6f, 0.16f, 0.25f}, stripe);
    // The walls.
    for (float s : {-1.f, 1.f}) {
        AddWall(t, "BayWall", {s * (w / 2.f + kWallThickness / 2.f), 0.5f, 0}, {kWallThickness, 1.f, d},
                wall);
        AddBox(t, "BayWallStripe", {s * (w / 2.f + kWallThickness / 2.f), 1.02f, 0},
               {kWallThickness + 0.02f, 0.06f, d}, stripe);
        const float shoulder = roadWidth / 2.f - w / 2.f - kWallThickness;
        if (shoulder > 0.05f)
            AddWall(t, "BayShoulder",
                    {s * (w / 2.f + kWallThickness + shoulder / 2.f), 0.5f, -d / 2.f + kWallThickness / 2.f},
                    {shoulder + 0.3f, 1.f, kWallThickness}, wall);
    }
    AddWall(t, "BayBack", {0, 0.5f, d / 2.f + kWallThickness / 2.f},
            {w + 2.f * kWallThickness, 1.f, kWallThickness}, wall);
    // The sign behind the bay: a post and a blue board with a white P.
    AddBox(t, "SignPost", {w / 2.f + 0.2f, 1.6f, d / 2.f + 0.6f}, {0.15f, 3.2f, 0.15f},
           Paint(Hex("#555555"), 0.4f));
    GameObject* board =
        AddBox(t, "SignBoard", {w / 2.f + 0.2f, 3.0f, d / 2.f + 0.5f}, {1.2f, 1.2f, 0.06f}, sign);
    AddMesh(board->transform(), "LetterP",
            Mesh::Composite("letter P",
                            {Part(PrimitiveType::Cube, {-0.22f, 0, -0.04f}, {0.14f, 0.8f, 0.02f}),
                             Part(PrimitiveType::Cube, {0.02f, 0.33f, -0.04f}, {0.4f, 0.13f, 0.02f}),
                             Part(PrimitiveType::Cube, {0.02f, 0.02f, -0.04f}, {0.4f, 0.13f, 0.02f}),
                             Part(PrimitiveType::Cube, {0.2f, 0.175f, -0.04f}, {0.13f, 0.3f, 0.02f})}),
            Paint(Hex("#FFFFFF"), 0.4f, Hex("#404040")));
}

}  // namespace

GameObject* BuildFinish(const LevelData& level, Transform* parent) {
    GameObject* finish = GameObject::Create(kFinishName, parent);
    finish->tag = "Finish";
    finish->transform()->SetLocalPosition(level.finishPosition);
    finish->transform()->SetLocalEulerAngles({0, level.finishYaw, 0});
    const float roadWidth = level.path.samples().empty()
                                ? level.finishSize.x
                                : level.path.At(level.path.Nearest(level.finishPosition)).width;
    const Vector3 size = level.finishSize;
    auto* trigger = finish->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    if (level.finishStyle == FinishStyle::Bay) {
        // Inside the bay: the car's nose reaches it a metre past the mouth.
        trigger->center = {0, size.y / 2.f, 0.5f};
        trigger->size = {size.x - 0.3f, size.y, size.z - 1.f};
        BuildBay(finish->transform(), size, roadWidth);
    } else {
        // Past the finish line, across the whole road.
        trigger->center = {0, size.y / 2.f, size.z / 2.f};
        trigger->size = {roadWidth, size.y, size.z};
        AddChequer(finish->transform(), roadWidth, 1.f, -0.5f);
        BuildArch(finish->transform(), roadWidth);
    }
    // The burst shown when the car arrives.
    GameObject* particle = GameObject::Create("levelCompleteParticle", finish->transform());
    particle->transform()->SetLocalPosition({0, 0.5f, 0});
    particle->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* ps = particle->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.5f;
    ps->startLifetime = 1.5f;
    ps->startSpeed = 9.f;
    ps->startSize = 0.25f;
    ps->startColor = Hex("#FFD54A");
    ps->gravityModifier = 1.f;
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, 80});
    ps->shapeAngle = 35.f;
    particle->SetActive(false);
    return finish;
}

}  // namespace td::content
