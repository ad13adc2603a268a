/*
 * Builds a course's obstacles from their data: visible meshes, solid or trigger colliders, and the
 * behaviours that move them or react to the car. BuildHazard places a root at the hazard's
 * position and yaw, then hands it to the builder for its type, which works in the root's local
 * space. Most moving hazards keep their moving half in a child named kMovingPartName, with a
 * kinematic body and colliders that travel with it. AddArrivalWake runs last because it looks for
 * that child and for the gate component, disables what it finds and adds a zone that holds them
 * for waking.
 */
#include "content/levels/hazard_builders.h"

#include <cmath>

#include "content/levels/car_models.h"
#include "content/levels/mesh_kit.h"
#include "game/driving/arrival_wake.h"
#include "game/driving/car_on_hit.h"
#include "game/driving/movement.h"
#include "game/driving/parking_gate.h"
#include "game/driving/ping_pong_movement.h"
#include "game/driving/rotate.h"
#include "platform/audio.h"
#include "platform/physics.h"

namespace td::content {

namespace {

// Carried by the spikes' moving part and by the fatal zone's root, in both cases on the object
// that has the trigger collider.
constexpr const char* kFatalTag = "Hit";

// Centre and size are in the object's local space. The box is solid unless `trigger` is passed,
// and an object may be given several, as the speed breaker is.
BoxCollider* AddBoxCollider(GameObject* go, Vector3 center, Vector3 size, bool trigger = false) {
    auto* c = go->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// A body moved by its transform that pushes the car and is never pushed.
void MakeKinematic(GameObject* go) {
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 500.f;
}

// Only yaw is applied, so in the builders x runs across the hazard, z along it and y = 0 is the
// level of its position.
GameObject* Root(const HazardData& h, int index, Transform* parent) {
    GameObject* root = GameObject::Create(HazardObjectName(index), parent);
    root->transform()->SetLocalPosition(h.position);
    root->transform()->SetLocalEulerAngles({0, h.yaw, 0});
    return root;
}

std::shared_ptr<Mesh> ConeMesh() {
    // A flat foot and three narrowing cylinders. They span 0.06 to 0.34, 0.33 to 0.57 and 0.56 to
    // 0.76 in height, overlapping by a centimetre so that no gap shows between them.
    return Mesh::Composite("cone", {Part(PrimitiveType::Cube, {0, 0.03f, 0}, {0.6f, 0.06f, 0.6f}),
                                    Part(PrimitiveType::Cylinder, {0, 0.2f, 0}, {0.42f, 0.28f, 0.42f}),
                                    Part(PrimitiveType::Cylinder, {0, 0.45f, 0}, {0.3f, 0.24f, 0.3f}),
                                    Part(PrimitiveType::Cylinder, {0, 0.66f, 0}, {0.17f, 0.2f, 0.17f})});
}

// A red and white striped bar `width` long across x.
void StripedBar(Transform* parent, const std::string& name, Vector3 center, float width, float thickness) {
    auto red = Paint(Hex("#D62828"), 0.4f);
    auto white = Paint(Hex("#F5F5F5"), 0.4f);
    // Stripes are at least 0.6 wide where the bar allows it and stretch to fill it exactly: a
    // width of 4 gives 6 stripes of about 0.67. The minimum of two leaves neither colour's mesh
    // empty.
    const int stripes = std::max(2, static_cast<int>(width / 0.6f));
    const float w = width / static_cast<float>(stripes);
    // Each mesh takes one paint, so the stripes are sorted by colour into two meshes, red for even
    // indices and white for odd.
    std::vector<Mesh::Part> parts[2];
    for (int i = 0; i < stripes; ++i)
        parts[i % 2].push_back(Part(PrimitiveType::Cube,
                                    center + Vector3{-width / 2.f + w * (static_cast<float>(i) + 0.5f), 0, 0},
                                    {w, thickness, thickness}));
    AddMesh(parent, name, Mesh::Composite("stripes", parts[0]), red);
    AddMesh(parent, name, Mesh::Composite("stripes", parts[1]), white);
}

void BuildParkedCar(const HazardData& h, GameObject* root) {
    static const char* const kStyles[] = {"sedan", "hatch", "suv", "van", "taxi", "pickup"};
    CarModelData look;
    look.name = "ParkedCar";
    // The style follows from the position, so a given spot shows the same car every run: x = 3, z
    // = 20 gives 41, and 41 % 6 = 5 picks the pickup. The absolute value is needed because
    // converting a negative float to an unsigned type is undefined.
    look.style = kStyles[static_cast<size_t>(std::fabs(h.position.x * 7.f + h.position.z)) % 6];
    look.body = h.color;
    look.cabin = h.color;
    // Set before both the model and the collider are made, since both use this height.
    if (look.style == "van" || look.style == "pickup") look.height = 1.8f;
    CarModel model = BuildCarModel(look, root->transform());
    root->tag = CarOnHit::kParkedCarTag;
    // The box is raised clear of the ground: with a height of 1.8 it spans 0.15 to 1.85.
    AddBoxCollider(root, {0, look.height / 2.f + 0.1f, 0}, {look.width, look.height - 0.1f, look.length});
    // Both sets of lights start hidden; CarOnHit is handed the brake lights, and the head lights
    // only if the data asks for them.
    model.brakeLights->SetActive(false);
    model.headLights->SetActive(false);
    auto* alarm = root->AddComponent<AudioSource>();
    // The source stays silent when the level starts; the alarm clip is given to CarOnHit instead.
    alarm->playOnAwake = false;
    auto* onHit = root->AddComponent<CarOnHit>();
    onHit->hitAlarm = CarAlarmClip();
    onHit->breakLights = model.brakeLights;
    if (h.headLights) onHit->headLights = model.headLights;
}

void BuildCarStopper(GameObject* root) {
    // The stopper block: concrete with a reflective band, its second material the one that blinks.
    GameObject* child = GameObject::Create(CarOnHit::kStopperName, root->transform());
    // Half the block's height of 0.4, so that it rests on the ground.
    child->transform()->SetLocalPosition({0, 0.2f, 0});
    child->AddComponent<MeshFilter>()->mesh =
        Mesh::Composite("stopper", {Part(PrimitiveType::Cube, {}, {1.8f, 0.4f, 0.5f})});
    child->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {Paint(Hex("#C9C9C9"), 0.1f), Paint(Hex("#F0C419"), 0.5f)});
    // The block's face is at z = 0.25 and the band spans 0.25 to 0.27, so it sits on the surface
    // instead of inside it.
    AddBox(child->transform(), "Band", {0, 0.05f, 0.26f}, {1.5f, 0.12f, 0.02f}, Paint(Hex("#F0C419"), 0.6f));
    AddBoxCollider(child, {}, {1.8f, 0.4f, 0.5f});
    // Placed on the child, beside the collider and the renderer with two materials, not on the
    // hazard's root.
    child->AddComponent<CarOnHit>();
}

void BuildBarrier(const HazardData& h, GameObject* root) {
    // Zero or less means the data gave no width. The other builders that use this field do the
    // same with their own defaults.
    const float width = h.width > 0.f ? h.width : 3.f;
    auto post = Paint(Hex("#3A3A3A"), 0.3f);
    for (float s : {-1.f, 1.f})
        AddBox(root->transform(), "Post", {s * (width / 2.f - 0.1f), 0.5f, 0}, {0.15f, 1.f, 0.3f}, post);
    StripedBar(root->transform(), "Board", {0, 0.8f, 0}, width, 0.3f);
    StripedBar(root->transform(), "Board", {0, 0.35f, 0}, width, 0.25f);
    // One box from the ground to 1.1 covers posts and both boards, so the gap between the boards
    // is solid too.
    AddBoxCollider(root, {0, 0.55f, 0}, {width, 1.1f, 0.4f});
}

void BuildCone(GameObject* root) {
    GameObject* cone = AddMesh(root->transform(), "Cone", ConeMesh(), Paint(Hex("#FF6B1A"), 0.3f));
    AddBox(cone->transform(), "Band", {0, 0.45f, 0}, {0.32f, 0.08f, 0.32f}, Paint(Hex("#F5F5F5"), 0.6f));
    // Slightly slimmer than the 0.6 foot and lower than the 0.76 tip, so a wheel or bumper may
    // graze the drawn cone without contact.
    AddBoxCollider(root, {0, 0.36f, 0}, {0.5f, 0.72f, 0.5f});
}

// The trigger volume the player waits in: in front of the gate (towards -z, where the car comes
// from) and across the road.
void AddWaitingVolume(GameObject* root, float width) {
    // The volume reaches from z = -7 to the gate's line at z = 0 and from the ground to 2 m up. It
    // sits on the root, next to the ParkingGate component, not on the part that moves.
    AddBoxCollider(root, {0, 1.f, -3.5f}, {width, 2.f, 7.f}, true);
}

void BuildGate(const HazardData& h, GameObject* root) {
    const float width = h.width > 0.f ? h.width : 8.f;
    auto housing = Paint(Hex("#F0C419"), 0.5f);
    // The post stands on the right of the road; the arm hangs from it across to the left.
    GameObject* post =
        AddBox(root->transform(), "GatePost", {width / 2.f + 0.4f, 0.6f, 0}, {0.6f, 1.2f, 0.6f}, housing);
    AddBoxCollider(post, {}, {0.6f, 1.2f, 0.6f});
    GameObject* pivot = GameObject::Create(kMovingPartName, root->transform());
    // The pivot is the arm's hinge, at the post. For a width of 8 it lies at x = 4.4 and the 8.4
    // long arm reaches left to x = -4, the road's edge. Moving the pivot without the arm's offset
    // would shift the closed position.
    pivot->transform()->SetLocalPosition({width / 2.f + 0.4f, 1.f, 0});
    StripedBar(pivot->transform(), "Arm", {-(width + 0.4f) / 2.f, 0, 0}, width + 0.4f, 0.18f);
    // Attached to the pivot so that the blocking box turns with the arm; it is thicker than the
    // drawn bar, 0.3 against 0.18.
    AddBoxCollider(pivot, {-(width + 0.4f) / 2.f, 0, 0}, {width + 0.4f, 0.3f, 0.3f});
    MakeKinematic(pivot);
    AddWaitingVolume(root, width);
    auto* gate = root->AddComponent<ParkingGate>();
    // The gate drives this transform. BuildSpikes uses the same component with spikeHurdles set,
    // so a change to ParkingGate affects both hazards.
    gate->anim = pivot->transform();
    gate->spikeHurdles = false;
    // The tutorial's gate waits for the tutorial to enable it.
    if (h.tutorial) gate->SetEnabled(false);
}

void BuildSpikes(const HazardData& h, GameObject* root) {
    const float width = h.width > 0.f ? h.width : 8.f;
    auto frame = Paint(Hex("#2E2E2E"), 0.6f);
    auto steel = Paint(Hex("#B8BEC5"), 0.9f);
    AddBox(root->transform(), "SpikeFrame", {0, 0.02f, 0}, {width, 0.04f, 1.2f}, frame);
    GameObject* moving = GameObject::Create(kMovingPartName, root->transform());
    std::vector<Mesh::Part> spikes;
    // One column of two spikes every half metre: a width of 8 gives 16 columns, from x = -3.75 to
    // 3.75.
    for (int i = 0; i < static_cast<int>(width / 0.5f); ++i)
        for (float z : {-0.3f, 0.3f})
            spikes.push_back(Part(PrimitiveType::Capsule,
                                  {-width / 2.f + 0.25f + 0.5f * static_cast<float>(i), 0.25f, z},
                                  {0.12f, 0.5f, 0.12f}));
    AddMesh(moving->transform(), "Spikes", Mesh::Composite("spikes", spikes), steel);
    // Tag and collider are on the moving part, not the root, so the deadly volume follows the
    // spikes. It is a trigger, which reports the car without stopping it; the waiting volume on
    // the root stays untagged.
    moving->tag = kFatalTag;
    AddBoxCollider(moving, {0, 0.3f, 0}, {width, 0.5f, 1.f}, true);
    MakeKinematic(moving);
    AddWaitingVolume(root, width);
    auto* strip = root->AddComponent<ParkingGate>();
    strip->anim = moving->transform();
    strip->spikeHurdles = true;
}

void BuildSwing(const HazardData& h, GameObject* root) {
    // For this hazard the width field is the length of the chain, not a span across the road.
    const float arm = h.width > 0.f ? h.width : 4.f;
    auto frame = Paint(Hex("#4A4F57"), 0.5f);
    auto ball = Paint(Hex("#C0392B"), 0.7f);
    // The crossbar is set by the chain so that the ball keeps its clearance: an arm of 4 gives a
    // top of 5.6, a ball centre at 1.6 and, with a radius of 0.8, a lowest point 0.8 above the
    // ground.
    const float top = arm + 1.6f;
    for (float s : {-1.f, 1.f})
        AddBox(root->transform(), "Upright", {s * 6.f, top / 2.f, 0}, {0.4f, top, 0.4f}, frame);
    AddBox(root->transform(), "Crossbar", {0, top, 0}, {12.4f, 0.4f, 0.4f}, frame);
    GameObject* moving = GameObject::Create(kMovingPartName, root->transform());
    // The origin is at the crossbar, so rotating this object swings the chain and ball about their
    // hanging point.
    moving->transform()->SetLocalPosition({0, top, 0});
    AddBox(moving->transform(), "Chain", {0, -arm / 2.f, 0}, {0.12f, arm, 0.12f}, frame);
    AddMesh(moving->transform(), "WreckingBall", Mesh::Primitive(PrimitiveType::Sphere, {1.6f, 1.6f, 1.6f}),
            ball, {0, -arm, 0});
    // Matches the ball's place and radius; the chain gets no collider here.
    auto* sphere = moving->AddComponent<SphereCollider>();
    sphere->center = {0, -arm, 0};
    sphere->radius = 0.8f;
    MakeKinematic(moving);
    auto* swing = moving->AddComponent<PingPongMovement>();
    swing->type = PingPongMovement::Type::rotation;
    // The cast goes by number, so the data's axis values and PingPongMovement::Axis must keep the
    // same order. BuildSlide depends on this as well.
    swing->axis = static_cast<PingPongMovement::Axis>(static_cast<int>(h.axis));
    swing->targetValue = h.amplitude;
    swing->speed = h.speed;
}

void BuildSlide(const HazardData& h, GameObject* root) {
    auto body = Paint(Hex("#2C3E50"), 0.4f);
    auto stripe = Paint(Hex("#F0C419"), 0.5f);
    GameObject* moving = GameObject::Create(kMovingPartName, root->transform());
    AddBox(moving->transform(), "Block", {0, h.size.y / 2.f, 0}, h.size, body);
    // A centimetre wider than the block on each side, so the two surfaces do not coincide and
    // flicker.
    AddBox(moving->transform(), "Stripe", {0, h.size.y * 0.7f, 0}, {h.size.x + 0.02f, 0.2f, h.size.z + 0.02f},
           stripe);
    AddBoxCollider(moving, {0, h.size.y / 2.f, 0}, h.size);
    MakeKinematic(moving);
    auto* slide = moving->AddComponent<PingPongMovement>();
    // The same component as the swing's, but here the amplitude and speed from the data drive a
    // position instead of a rotation.
    slide->type = PingPongMovement::Type::positon;
    slide->axis = static_cast<PingPongMovement::Axis>(static_cast<int>(h.axis));
    slide->targetValue = h.amplitude;
    slide->speed = h.speed;
}

void BuildMover(const HazardData& h, GameObject* root) {
    // A forklift crossing the yard at a steady pace.
    auto body = Paint(Hex("#E67E22"), 0.5f);
    auto mast = Paint(Hex("#2B2B2B"), 0.4f);
    GameObject* moving = GameObject::Create(kMovingPartName, root->transform());
    // The parts are fractions of the hazard's size: the body fills 10% to 60% of the height and
    // the cage 60% to 100%, so they meet at any size.
    AddBox(moving->transform(), "Body", {0, h.size.y * 0.35f, 0}, {h.size.x, h.size.y * 0.5f, h.size.z},
           body);
    AddBox(moving->transform(), "Cage", {0, h.size.y * 0.8f, -h.size.z * 0.1f},
           {h.size.x * 0.9f, h.size.y * 0.4f, h.size.z * 0.5f}, mast);
    AddBox(moving->transform(), "Mast", {0, h.size.y * 0.5f, h.size.z / 2.f + 0.1f},
           {h.size.x * 0.6f, h.size.y, 0.15f}, mast);
    // One box of the full size stands for the whole vehicle; the mast, set just beyond the front
    // face, lies outside it.
    AddBoxCollider(moving, {0, h.size.y / 2.f, 0}, h.size);
    MakeKinematic(moving);
    auto* movement = moving->AddComponent<Movement>();
    movement->movementVector = h.velocity;
    movement->travel = h.travel;
}

void BuildRotator(const HazardData& h, GameObject* root) {
    const float arm = h.width > 0.f ? h.width : 5.f;
    auto hub = Paint(Hex("#4A4F57"), 0.5f);
    AddCylinder(root->transform(), "Hub", {0, 0.6f, 0}, {0.8f, 1.2f, 0.8f}, hub);
    GameObject* moving = GameObject::Create(kMovingPartName, root->transform());
    moving->transform()->SetLocalPosition({0, 0.8f, 0});
    // The bar starts at the pivot and extends to one side only, so the arm length is the radius of
    // the circle it sweeps.
    StripedBar(moving->transform(), "Bar", {arm / 2.f, 0, 0}, arm, 0.35f);
    AddBoxCollider(moving, {arm / 2.f, 0, 0}, {arm, 0.4f, 0.4f});
    MakeKinematic(moving);
    // Runs on the component's own defaults; no speed or axis from the hazard data is passed on.
    moving->AddComponent<Rotate>();
}

// The new name replaces the one Root gave, so a speed breaker cannot be found through
// HazardObjectName.
void BuildSpeedBreaker(const HazardData& h, GameObject* root) {
    const float width = h.width > 0.f ? h.width : 8.f;
    // Named so the car control recognises it.
    root->name = "speed breaker";
    auto yellow = Paint(Hex("#F0C419"), 0.3f);
    auto black = Paint(Hex("#222222"), 0.3f);
    // As with the striped bar, whole blocks fill the width exactly: 7 gives 8 blocks of 0.875.
    const int blocks = std::max(2, static_cast<int>(width / 0.8f));
    const float w = width / static_cast<float>(blocks);
    // Each capsule's length is along y, so the 90 degree turn about z lays it across the road. Its
    // centre is at 0.04 with a thickness of 0.24, which leaves part of it below the surface.
    for (int i = 0; i < blocks; ++i)
        AddMesh(root->transform(), "Bump",
                Mesh::Composite("bump", {Part(PrimitiveType::Capsule, {}, {0.24f, w, 0.6f}, {0, 0, 90})}),
                i % 2 == 0 ? yellow : black, {-width / 2.f + w * (static_cast<float>(i) + 0.5f), 0.04f, 0});
    // The solid ridge is only 0.08 high, lower than the drawn bump, while the trigger added next
    // is 1 m deep and 1.6 high, so it is entered a little before the ridge is touched.
    AddBoxCollider(root, {0, 0.04f, 0}, {width, 0.08f, 0.6f});
    AddBoxCollider(root, {0, 0.8f, 0}, {width, 1.6f, 1.f}, true);
}

void BuildFatalZone(const HazardData& h, GameObject* root) {
    root->tag = kFatalTag;
    auto danger = Paint(Hex("#B3001B"), 0.2f, Hex("#300000"));
    auto stripe = Paint(Hex("#F5F5F5"), 0.2f);
    AddBox(root->transform(), "Danger", {0, 0.01f, 0}, {h.size.x, 0.02f, h.size.z}, danger);
    // The hatches lie on top of the slab, 1.2 m apart: a depth of 5 gives 4, at z = -1.9, -0.7,
    // 0.5 and 1.7. A zone shallower than 1.2 has none.
    for (int i = 0; i < static_cast<int>(h.size.z / 1.2f); ++i)
        AddBox(root->transform(), "Hatch", {0, 0.025f, -h.size.z / 2.f + 0.6f + 1.2f * static_cast<float>(i)},
               {h.size.x * 0.9f, 0.01f, 0.25f}, stripe);
    // The volume rises from the ground to the hazard's full height, well above the thin painted
    // slab, and does not block the car.
    AddBoxCollider(root, {0, h.size.y / 2.f, 0}, h.size, true);
}

}  // namespace

std::string HazardObjectName(int index) {
    return "Hazard" + std::to_string(index);
}

// A clip already registered under this name wins; otherwise the siren is synthesised once and
// registered, so later parked cars share it.
AudioClipRef CarAlarmClip() {
    static const char* const kName = "carAlarm";
    if (AudioClips::Has(kName)) return AudioClips::Find(kName);
    // A two-tone siren, 1.2 s.
    const int rate = 22050;
    std::vector<float> samples(static_cast<size_t>(rate * 1.2f));
    float phase = 0.f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The pitch changes every 0.15 s, giving four full high and low pairs in 1.2 s.
        const float freq = std::fmod(t, 0.3f) < 0.15f ? 880.f : 660.f;
        // Phase is accumulated sample by sample instead of computed from t, so the wave carries on
        // unbroken when the frequency changes; a jump there would be heard as a click.
        phase += 2.f * Mathf::PI * freq / static_cast<float>(rate);
        // The sign of the sine makes a square wave. Dividing by 1.3 instead of 1.2 fades the level
        // from 0.35 to about 0.03 at the end without crossing zero.
        samples[i] = 0.35f * (std::sin(phase) > 0.f ? 1.f : -1.f) * (1.f - t / 1.3f);
    }
    AudioClipRef clip = AudioClip::FromSamples(kName, std::move(samples), rate);
    AudioClips::Register(kName, clip);
    return clip;
}

namespace {

// A hazard that waits for the player: what moves it is held until the player comes near.
void AddArrivalWake(const HazardData& h, GameObject* root) {
    std::vector<Ref<Behaviour>> sleepers;
    // The gate component is on the root, while the other movers are on the moving child, so both
    // places are searched.
    if (auto* gate = root->GetComponent<ParkingGate>()) sleepers.push_back(gate);
    if (Transform* moving = root->transform()->Find(kMovingPartName)) {
        for (Behaviour* b : moving->gameObject()->GetComponents<Behaviour>()) {
            // Only these three kinds are held; any other behaviour on the moving part keeps
            // running.
            if (dynamic_cast<PingPongMovement*>(b) || dynamic_cast<Movement*>(b) || dynamic_cast<Rotate*>(b))
                sleepers.push_back(b);
        }
    }
    // Hazards with nothing to hold, such as cones and parked cars, get no zone even if the data
    // sets a wake distance.
    if (sleepers.empty()) return;
    // Must come before the list is moved into the wake component below, which leaves it empty
    // here.
    for (const Ref<Behaviour>& b : sleepers) b->SetEnabled(false);
    GameObject* zone = GameObject::Create(kWakeZoneName, root->transform());
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    // The wake distance is the zone's radius, measured from the hazard's root and not from its
    // moving part.
    sphere->radius = h.wake;
    auto* wake = zone->AddComponent<ArrivalWake>();
    wake->sleepers = std::move(sleepers);
    wake->phase = h.phase;
}

}  // namespace

GameObject* BuildHazard(const HazardData& h, int index, Transform* parent) {
    GameObject* root = Root(h, index, parent);
    // Each type has one builder and there is no default branch, so a value without a case would
    // return a bare root with nothing on it.
    switch (h.type) {
        case HazardType::ParkedCar:
            BuildParkedCar(h, root);
            break;
        case HazardType::CarStopper:
            BuildCarStopper(root);
            break;
        case HazardType::Barrier:
            BuildBarrier(h, root);
            break;
        case HazardType::Cone:
            BuildCone(root);
            break;
        case HazardType::Gate:
            BuildGate(h, root);
            break;
        case HazardType::Spikes:
            BuildSpikes(h, root);
            break;
        case HazardType::Swing:
            BuildSwing(h, root);
            break;
        case HazardType::Slide:
            BuildSlide(h, root);
            break;
        case HazardType::Mover:
            BuildMover(h, root);
            break;
        case HazardType::Rotator:
            BuildRotator(h, root);
            break;
        case HazardType::SpeedBreaker:
            BuildSpeedBreaker(h, root);
            break;
        case HazardType::FatalZone:
            BuildFatalZone(h, root);
            break;
    }
    // Comes after the switch, since it searches for what the builder has added. With a wake of
    // zero or less the hazard is active from the start; a tutorial one gets no zone, so the gate
    // BuildGate disabled is left to the tutorial.
    if (h.wake > 0.f && !h.tutorial) AddArrivalWake(h, root);
    return root;
}

}  // namespace td::content
