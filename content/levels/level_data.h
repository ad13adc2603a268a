#pragma once
// A level template as its file describes it: the environment kind and bonus flag, the start
// mark, the end marker, the finish zone, the road, every hazard and coin, and the driving line
// the bot follows. Plain values, read by level_loader and turned into scene objects by
// course_builder. Positions are world units (y up, z forward); yaw in degrees about y.
#include <cstdint>
#include <string>
#include <vector>

#include "content/levels/course_path.h"
#include "platform/math.h"

namespace td::content {

// The environment kinds, numbered as their resources are ("AllEnvironments/3/Environment3").
inline constexpr int kLevelTypeCount = 7;
inline constexpr int kNightLevelType = 2;
// "pillers", "water", "night", "port", "rooftop", "train", "truck"; "" out of range.
const char* LevelTypeName(int type);

enum class HazardType {
    ParkedCar,     // a parked car: flashes and sounds its alarm when struck
    CarStopper,    // a low stopper block that blinks red when struck
    Barrier,       // a striped road barrier
    Cone,          // a traffic cone
    Gate,          // a parking gate arm on the open/close cycle
    Spikes,        // a spike strip on the same cycle, starting raised
    Swing,         // a pendulum or swinging arm (ping-pong rotation)
    Slide,         // a block sliding to and fro (ping-pong position)
    Mover,         // a block sliding at a constant velocity
    Rotator,       // a bar spinning about its vertical axis
    SpeedBreaker,  // a bump across the road
    FatalZone,     // touching it loses the level at once
};
inline constexpr int kHazardTypeCount = 12;
// The file's name of a type ("parkedCar", "carStopper", ...).
const char* HazardTypeName(HazardType type);

enum class Axis { X = 0, Y = 1, Z = 2 };

struct HazardData {
    HazardType type = HazardType::Cone;
    Vector3 position;
    float yaw = 0.f;
    // Sizes: barrier/gate/spikes/speed breaker width across the road; swing/rotator arm length.
    float width = 0.f;
    Vector3 size{1, 1, 1};               // slide, mover and fatal zone boxes
    Color color{0.8f, 0.1f, 0.1f, 1.f};  // parked car paint
    bool headLights = false;             // parked car: its headlights blink too
    bool tutorial = false;               // gate: the steering tutorial's gate of the first level
    // Swing and slide: axis, amplitude (degrees or units) and angular rate (radians per second).
    Axis axis = Axis::Y;
    float amplitude = 0.f;
    float speed = 0.f;
    Vector3 velocity;    // mover, units per second
    float travel = 0.f;  // mover: turns back after this many units (0: drives on for good)
    // The hazard sleeps (its movement, its gate or spike cycle held) until the player comes
    // within `wake` units of it; 0: it runs from the level's start. A swing or slide then counts
    // its rhythm from the wake plus `phase` seconds.
    float wake = 0.f;
    float phase = 0.f;
};

struct CoinData {
    Vector3 position;
    int value = 1;
};

// The bot waits before `beforePoint` of the driving line until hazard `hazard` lets it pass.
struct DrivingHint {
    int beforePoint = 0;
    int hazard = 0;
};

struct DrivingLine {
    std::vector<Vector3> points;  // from the start mark to past the finish
    std::vector<DrivingHint> hints;
};

// How the course ends at its sides: a wall that stops the car, or a drop (water, a roof's edge)
// that loses the level.
enum class EdgeKind { Wall, Drop };

// The road: corner points with their widths and bends, and its edges.
struct RoadData {
    std::vector<RoadPoint> points;
    EdgeKind edges = EdgeKind::Wall;
};

// How the finish reads: an arch with banners across the road, or a parking bay to drive into.
enum class FinishStyle { Arch, Bay };

struct LevelData {
    int id = 0;
    std::string name;  // the template's object name; a night template's holds "Night"
    int levelType = 0;
    bool isBonusLevel = false;
    Vector3 startPosition;
    float startYaw = 0.f;
    Vector3 endPosition;  // the end marker progress is measured to
    Vector3 finishPosition;
    float finishYaw = 0.f;
    Vector3 finishSize{8, 3, 4};
    FinishStyle finishStyle = FinishStyle::Arch;
    RoadData road;
    CoursePath path;  // the road's centre line, built from road.points
    std::vector<HazardData> hazards;
    std::vector<CoinData> coins;
    DrivingLine drivingLine;
};

}  // namespace td::content
