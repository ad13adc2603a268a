/*
 * Turns a level's JSON text into a checked LevelData, or into one error message that names the
 * file and the entry at fault. One Reader is passed down through the section parsers and keeps the
 * first fault; later sections are skipped once it holds one, and a level with any fault is dropped
 * whole. The order of sections matters: the road is read first because it builds the course path
 * on which "along" places are resolved, and the hazards come before the driving line because its
 * hints refer to them by index. Loading from disk wraps this: it finds the file by level number,
 * compares the id inside with that number and logs what went wrong.
 */
#include "content/levels/level_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string_view>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

namespace {

// The position in this table is the number stored in levelType, so "night" in a file reads as 2.
// The text must match exactly: respelling an entry refuses the levels that use it, and reordering
// changes what the numeric form means.
const char* const kLevelTypeNames[kLevelTypeCount] = {"pillers", "water", "night", "port",
                                                      "rooftop", "train", "truck"};
// Looked up by position and cast straight to HazardType, so the order here has to follow the
// enum's.
const char* const kHazardTypeNames[kHazardTypeCount] = {
    "parkedCar", "carStopper", "barrier", "cone",    "gate",         "spikes",
    "swing",     "slide",      "mover",   "rotator", "speedBreaker", "fatalZone"};

// The bounds of the format (docs/levels.md): a file past them is refused, not built, so one bad
// file can cost neither memory nor time.
constexpr double kMaxCoordinate = 5000.0;   // |x|, |y|, |z| of any point or size
// ParsePlace has its own 2000 limit for "along", and the error texts spell the number out, so a
// new value has to be carried to those places too.
constexpr float kMaxCourseLength = 2000.f;  // the centre line's length through its points
constexpr size_t kMaxRoadPoints = 100;
constexpr size_t kMaxHazards = 200;
constexpr size_t kMaxCoins = 400;
// Limits only the "points" form of the line; a followed line is bounded by its range instead.
constexpr size_t kMaxLinePoints = 2000;
// Counts the [along, across] pairs in the file, not the points made from them. Those are limited
// by the range -50..2000 walked in steps of 2, at most 1026 points.
constexpr size_t kMaxFollowPlaces = 200;
constexpr size_t kMaxHints = 100;

// The keys each object may hold; any other is refused (a misspelt "hazards" would otherwise
// drop every hazard without a word).
constexpr std::string_view kPlaceKeys[] = {"along", "across", "rise", "position"};

// Walks one document, remembering the first fault with the path of the entry that holds it.
class Reader {
public:
    explicit Reader(std::string label) : label_(std::move(label)) {}

    // The error text doubles as the flag. Fail adds separators to whatever it is given, so a
    // recorded fault is never an empty string.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Later faults are dropped, since they are often only consequences of the first; callers may
    // therefore keep reading after a failure. An entry "hazards[3].size" gives
    // "levels/level07.json: hazards[3].size: sizes must be above 0", and an empty entry leaves the
    // middle part out.
    void Fail(const std::string& entry, const std::string& what) {
        if (failed()) return;
        error_ = label_ + ": " + (entry.empty() ? "" : entry + ": ") + what;
    }

    // A null result means the fault is already recorded, so callers just skip the section or
    // return.
    const Json* Require(const Json& object, const std::string& entry, const char* key) {
        const Json* v = object.Find(key);
        if (!v) Fail(entry, std::string("missing '") + key + "'");
        return v;
    }

    // Writes `out` only when all three numbers pass, so a refused vector leaves the caller's
    // default in place.
    bool Vec3(const Json& v, const std::string& entry, Vector3& out) {
        if (!v.IsArray() || v.Size() != 3 || !v.At(0).IsNumber() || !v.At(1).IsNumber() ||
            !v.At(2).IsNumber()) {
            Fail(entry, "expected 3 numbers [x, y, z]");
            return false;
        }
        for (size_t i = 0; i < 3; ++i) {
            const double c = v.At(i).AsNumber();
            // The finite test is needed beside the limit because a NaN compares false with
            // everything and would slip past it. Both are done on the double, before narrowing to
            // float.
            if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate) {
                Fail(entry, "coordinates must be within -5000..5000");
                return false;
            }
        }
        out = {static_cast<float>(v.At(0).AsNumber()), static_cast<float>(v.At(1).AsNumber()),
               static_cast<float>(v.At(2).AsNumber())};
        return true;
    }

    // An optional member: left as it is when absent.
    void OptVec3(const Json& object, const std::string& entry, const char* key, Vector3& out) {
        // The result of Vec3 can be ignored here: a failure stays in the reader, and callers look
        // at failed().
        if (const Json* v = object.Find(key)) Vec3(*v, Join(entry, key), out);
    }
    // Both limits are inclusive. A missing key, a wrong type or a value out of range leaves `out`
    // at the default the caller put there.
    void OptNumber(const Json& object, const std::string& entry, const char* key, float& out, float lo,
                   float hi) {
        const Json* v = object.Find(key);
        if (!v) return;
        if (!v->IsNumber()) {
            Fail(Join(entry, key), "expected a number");
            return;
        }
        const double n = v->AsNumber();
        if (n < lo || n > hi) {
            // A stream prints the limits in short form, "-50..2000", where std::to_string would
            // write six decimals.
            std::ostringstream range;
            range << "out of range " << lo << ".." << hi;
            Fail(Join(entry, key), range.str());
            return;
        }
        out = static_cast<float>(n);
    }
    void OptBool(const Json& object, const std::string& entry, const char* key, bool& out) {
        const Json* v = object.Find(key);
        if (!v) return;
        if (!v->IsBool())
            Fail(Join(entry, key), "expected true or false");
        else
            out = v->AsBool();
    }
    void OptColor(const Json& object, const std::string& entry, const char* key, Color& out) {
        const Json* v = object.Find(key);
        if (!v) return;
        // Parsed into a local first, so a text that fails halfway cannot disturb the default in
        // `out`.
        Color c;
        if (!v->IsString() || !Color::TryParseHtml(v->AsString().c_str(), c))
            Fail(Join(entry, key), "expected a colour \"#RRGGBB\"");
        else
            out = c;
    }

    // Every member of `object` is one of `known` (and of `more`); the first other one fails.
    void KnownKeys(const Json& object, const std::string& entry,
                   std::initializer_list<std::string_view> known,
                   std::span<const std::string_view> more = {}) {
        // The keys come in two lists so that entries which can be placed on the course share
        // kPlaceKeys and add only their own. One unknown key is enough to refuse the file, so the
        // walk ends there.
        for (const auto& member : object.Members()) {
            const std::string_view key = member.first;
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            if (std::find(more.begin(), more.end(), key) != more.end()) continue;
            Fail(Join(entry, member.first.c_str()), "unknown key");
            return;
        }
    }
    // A list of at most `most` entries.
    bool ListUpTo(const Json& list, const std::string& entry, size_t most) {
        if (list.Size() <= most) return true;
        Fail(entry, "more than " + std::to_string(most) + " entries");
        return false;
    }

    // Builds the path shown in messages: "hazards[3]" and "yaw" give "hazards[3].yaw". Members of
    // the top object have an empty entry and appear as the bare key.
    static std::string Join(const std::string& entry, const char* key) {
        return entry.empty() ? std::string(key) : entry + "." + key;
    }
    static std::string Index(const char* list, size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }

private:
    std::string label_;
    std::string error_;
};

// Takes either a name from kLevelTypeNames or its index, so "water" and 1 mean the same. A text
// never falls through to the numeric form: "1" in quotes is an unknown environment.
bool ParseLevelType(Reader& r, const Json& v, int& out) {
    if (v.IsString()) {
        for (int t = 0; t < kLevelTypeCount; ++t) {
            if (v.AsString() == kLevelTypeNames[t]) {
                out = t;
                return true;
            }
        }
        r.Fail("levelType", "unknown environment '" + v.AsString() + "'");
        return false;
    }
    // The range is tested on the wide integer before the cast, so a huge number cannot wrap round
    // into a valid type.
    if (v.IsInteger() && v.AsInt() >= 0 && v.AsInt() < kLevelTypeCount) {
        out = static_cast<int>(v.AsInt());
        return true;
    }
    r.Fail("levelType", "expected an environment name or 0..6");
    return false;
}

// A place on the course: world coordinates [x, y, z], or the keys "along" (metres along the
// road's centre line) and "across" (metres right of it) in `object` itself. A place along the
// course also gives the course's heading there, to which the entry's own "yaw" is added.
bool ParsePlace(Reader& r, const Json& object, const std::string& entry, const char* key,
                const CoursePath& path, Vector3& position, float* yaw) {
    // The presence of "along" picks the form, and "position" is then not read. Without it the
    // entry must give world coordinates under `key`, and "across" and "rise" have no effect.
    if (const Json* along = object.Find("along")) {
        float a = 0.f, across = 0.f, rise = 0.f;
        r.OptNumber(object, entry, "along", a, -50.f, 2000.f);
        r.OptNumber(object, entry, "across", across, -50.f, 50.f);
        r.OptNumber(object, entry, "rise", rise, -50.f, 50.f);
        // This also stops on a fault recorded earlier in the same entry, such as a yaw out of
        // range, so true means that everything read so far was good.
        if (!along->IsNumber() || r.failed()) return false;
        // The rise is added straight up in world space after the place on the course is found.
        position = path.Place(a, across) + Vector3{0, rise, 0};
        // Adds to the yaw instead of setting it, so callers must read the entry's own "yaw" before
        // this call; read afterwards, it would overwrite the heading. An own yaw of 10 where the
        // course heads 90 ends as 100. Entries in world coordinates keep their yaw as written.
        if (yaw) *yaw += path.YawAt(a);
        return true;
    }
    // Require has recorded the fault when the key is missing; the && only keeps the null from
    // being used.
    const Json* v = r.Require(object, entry, key);
    return v && r.Vec3(*v, Reader::Join(entry, key), position);
}

// Fills `out` step by step and may leave it half filled after a fault. That does no harm because
// ParseLevel then returns no level at all.
void ParseHazard(Reader& r, const Json& h, const std::string& entry, const CoursePath& path,
                 HazardData& out) {
    if (!h.IsObject()) {
        r.Fail(entry, "expected an object");
        return;
    }
    r.KnownKeys(h, entry,
                {"type", "yaw", "width", "size", "color", "headLights", "tutorial", "amplitude", "speed",
                 "velocity", "travel", "wake", "phase", "axis"},
                kPlaceKeys);
    const Json* type = r.Require(h, entry, "type");
    if (!type || r.failed()) return;
    bool known = false;
    for (int t = 0; t < kHazardTypeCount; ++t) {
        if (type->IsString() && type->AsString() == kHazardTypeNames[t]) {
            out.type = static_cast<HazardType>(t);
            known = true;
        }
    }
    // A type that is not a text is shown as raw JSON, so the message still tells what stood in the
    // file.
    if (!known) {
        r.Fail(entry, "unknown type '" + (type->IsString() ? type->AsString() : type->Dump()) + "'");
        return;
    }
    // Has to come before ParsePlace, which adds the course's heading to this value.
    r.OptNumber(h, entry, "yaw", out.yaw, -360.f, 360.f);
    if (!ParsePlace(r, h, entry, "position", path, out.position, &out.yaw)) return;
    r.OptNumber(h, entry, "width", out.width, 0.f, 60.f);
    // Across the road (a gate, a strip of spikes, a bump) placed along the course and given no
    // width of its own: as wide as the road there.
    const bool across = out.type == HazardType::Gate || out.type == HazardType::Spikes ||
                        out.type == HazardType::SpeedBreaker;
    // The width is taken from the course at the point nearest to the hazard, so a gate on a
    // stretch 12 wide becomes 12 wide even if it is shifted sideways. A written width of 0 counts
    // as none.
    if (across && out.width <= 0.f && h.Find("along")) out.width = path.At(path.Nearest(out.position)).width;
    r.OptVec3(h, entry, "size", out.size);
    r.OptColor(h, entry, "color", out.color);
    r.OptBool(h, entry, "headLights", out.headLights);
    r.OptBool(h, entry, "tutorial", out.tutorial);
    r.OptNumber(h, entry, "amplitude", out.amplitude, 0.f, 180.f);
    r.OptNumber(h, entry, "speed", out.speed, 0.f, 20.f);
    // Read as written, then turned by out.yaw, which by now holds the course's heading plus the
    // hazard's own yaw. This is why it comes after ParsePlace: [0, 0, 5] then means 5 along that
    // direction, whichever way the road runs.
    r.OptVec3(h, entry, "velocity", out.velocity);
    // Placed along the course, a mover's velocity is in its own frame (x across, z along).
    if (h.Find("along")) out.velocity = Quaternion::Euler(0, out.yaw, 0) * out.velocity;
    r.OptNumber(h, entry, "travel", out.travel, 0.f, 200.f);
    r.OptNumber(h, entry, "wake", out.wake, 0.f, 200.f);
    r.OptNumber(h, entry, "phase", out.phase, 0.f, 60.f);
    if (const Json* axis = h.Find("axis")) {
        const std::string a = axis->AsString();
        if (a == "x")
            out.axis = Axis::X;
        else if (a == "y")
            out.axis = Axis::Y;
        else if (a == "z")
            out.axis = Axis::Z;
        else
            r.Fail(Reader::Join(entry, "axis"), "expected \"x\", \"y\" or \"z\"");
    }
    // The rules below compare several members with each other, so they only make sense once each
    // value has been read without a fault.
    if (r.failed()) return;
    // What each kind cannot do without.
    const bool moving = out.type == HazardType::Swing || out.type == HazardType::Slide;
    // Limits of 0 pass OptNumber, as other kinds may leave these at 0; the need for a positive
    // value is tested here, where the kind is known.
    if (moving && (out.amplitude <= 0.f || out.speed <= 0.f))
        r.Fail(entry, "a swing or slide needs 'amplitude' and 'speed' above 0");
    if (out.type == HazardType::Mover && out.velocity == Vector3::zero())
        r.Fail(entry, "a mover needs a 'velocity'");
    if (out.travel > 0.f && out.type != HazardType::Mover)
        r.Fail(Reader::Join(entry, "travel"), "only a mover travels");
    if (out.tutorial && out.type != HazardType::Gate) r.Fail(entry, "only a gate can be the tutorial gate");
    // Applies to all kinds, also when the file gives no size, so the default size in HazardData
    // must stay above 0 on every axis.
    if (out.size.x <= 0.f || out.size.y <= 0.f || out.size.z <= 0.f)
        r.Fail(Reader::Join(entry, "size"), "sizes must be above 0");
}

// A line that follows the course: "follow": [[along, across], ...] gives the offset from the
// centre line at those places (evenly between them); the line is the centre line so offset,
// a point every kFollowStep units from the first place to the last. A hint's "beforeAlong" names
// the point at that place.
constexpr float kFollowStep = 2.f;

// Needs level.path to be built already. Fills the line's points and `alongOfPoint` in step, one
// distance for each point, so that a hint's place can later be turned into a point index.
void ParseFollowedLine(Reader& r, const Json& follow, LevelData& level, std::vector<float>& alongOfPoint) {
    std::vector<std::pair<float, float>> keys;
    if (!follow.IsArray() || follow.Size() < 2) {
        r.Fail("drivingLine.follow", "needs at least 2 places [along, across]");
        return;
    }
    if (!r.ListUpTo(follow, "drivingLine.follow", kMaxFollowPlaces)) return;
    for (size_t i = 0; i < follow.Size(); ++i) {
        const Json& k = follow.At(i);
        if (!k.IsArray() || k.Size() != 2 || !k.At(0).IsNumber() || !k.At(1).IsNumber()) {
            r.Fail(Reader::Index("drivingLine.follow", i), "expected [along, across]");
            return;
        }
        const double along = k.At(0).AsNumber();
        const double across = k.At(1).AsNumber();
        // Written as "not inside" instead of "outside" so that a NaN, which fails every
        // comparison, is refused as well.
        if (!(along >= -50.0 && along <= kMaxCourseLength) || !(across >= -50.0 && across <= 50.0)) {
            r.Fail(Reader::Index("drivingLine.follow", i),
                   "along must be within -50..2000 and across within -50..50");
            return;
        }
        // Compared after narrowing to float, as the places are stored: two doubles that differ
        // slightly may become the same float, and equal neighbours would make the division below
        // divide by zero.
        if (!keys.empty() && static_cast<float>(along) <= keys.back().first) {
            r.Fail(Reader::Index("drivingLine.follow", i), "places must go forward along the course");
            return;
        }
        keys.emplace_back(static_cast<float>(along), static_cast<float>(across));
    }
    // Index of the stretch holding `s`. It only moves forward, as `s` does, and stops at the last
    // but one place so that keys[k + 1] exists.
    size_t k = 0;
    // The loop ends from inside, after adding the last point. Places at 0 and 5 give points at 0,
    // 2, 4 and 5: the step to 6 is cut back to 5, so the line ends exactly on its last place. With
    // offsets 0 and 2 there, the point at 4 lies 1.6 across.
    for (float s = keys.front().first;; s += kFollowStep) {
        s = std::min(s, keys.back().first);
        while (k + 2 < keys.size() && keys[k + 1].first <= s) ++k;
        const float f = Mathf::Clamp01((s - keys[k].first) / (keys[k + 1].first - keys[k].first));
        level.drivingLine.points.push_back(
            level.path.Place(s, Mathf::Lerp(keys[k].second, keys[k + 1].second, f)));
        alongOfPoint.push_back(s);
        if (s >= keys.back().first) break;
    }
}

// Must run after the road and the hazards are read: places need the path, and hints are checked
// against the number of hazards. "follow" takes precedence over "points" when both are given.
void ParseDrivingLine(Reader& r, const Json& line, LevelData& level) {
    if (!line.IsObject()) {
        r.Fail("drivingLine", "expected an object");
        return;
    }
    r.KnownKeys(line, "drivingLine", {"follow", "points", "hints"});
    if (r.failed()) return;
    // Stays empty for a line given by "points"; the hint code below uses that to tell which form
    // it has.
    std::vector<float> alongOfPoint;  // for a followed line
    if (const Json* follow = line.Find("follow")) {
        ParseFollowedLine(r, *follow, level, alongOfPoint);
    } else if (const Json* points = r.Require(line, "drivingLine", "points")) {
        if (!points->IsArray() || points->Size() < 2) {
            r.Fail("drivingLine.points", "needs at least 2 points");
            return;
        }
        if (!r.ListUpTo(*points, "drivingLine.points", kMaxLinePoints)) return;
        for (size_t i = 0; i < points->Size() && !r.failed(); ++i) {
            const Json& point = points->At(i);
            const std::string entry = Reader::Index("drivingLine.points", i);
            Vector3 p;
            if (point.IsObject()) r.KnownKeys(point, entry, {}, kPlaceKeys);
            // An unknown key in the point already counts as failure, so its place is then not
            // read. No yaw is passed because a point of the line has no heading of its own.
            const bool ok = !r.failed() && (point.IsObject() ? ParsePlace(r, point, entry, "position",
                                                                          level.path, p, nullptr)
                                                             : r.Vec3(point, entry, p));
            if (ok) level.drivingLine.points.push_back(p);
        }
    }
    if (r.failed()) return;
    const Json* hints = line.Find("hints");
    if (!hints) return;
    if (!hints->IsArray()) {
        r.Fail("drivingLine.hints", "expected a list");
        return;
    }
    if (!r.ListUpTo(*hints, "drivingLine.hints", kMaxHints)) return;
    for (size_t i = 0; i < hints->Size() && !r.failed(); ++i) {
        const std::string entry = Reader::Index("drivingLine.hints", i);
        const Json& h = hints->At(i);
        if (!h.IsObject()) {
            r.Fail(entry, "expected an object");
            return;
        }
        r.KnownKeys(h, entry, {"beforeAlong", "beforePoint", "hazard"});
        if (r.failed()) return;
        // A hint names its point by "beforeAlong" only on a followed line. On a line given by
        // points that key is passed over, and a hint without "beforePoint" is refused.
        int beforePoint = -1;
        if (const Json* at = h.Find("beforeAlong"); at && !alongOfPoint.empty()) {
            if (!at->IsNumber()) {
                r.Fail(entry + ".beforeAlong", "expected a number");
                return;
            }
            // The point of the line nearest to that place.
            const auto it = std::lower_bound(alongOfPoint.begin(), alongOfPoint.end(),
                                             static_cast<float>(at->AsNumber()) - kFollowStep / 2.f);
            // The search relies on the distances rising. With points at 0, 2, 4 and so on, a place
            // of 2.5 looks for the first distance from 1.5 up and finds the point at 2, index 1. A
            // place well past the end gives the number of points, which the check below refuses.
            beforePoint = static_cast<int>(it - alongOfPoint.begin());
        } else if (const Json* before = r.Require(h, entry, "beforePoint")) {
            // Anything but a whole number becomes -1 and is caught by the same range check.
            beforePoint = before->IsInteger() ? static_cast<int>(before->AsInt()) : -1;
        } else {
            return;
        }
        // Index 0 is refused because nothing of the line comes before its first point.
        if (beforePoint < 1 || beforePoint >= static_cast<int>(level.drivingLine.points.size())) {
            r.Fail(entry + (alongOfPoint.empty() ? ".beforePoint" : ".beforeAlong"),
                   "not a point of the line after the first");
            return;
        }
        const Json* hazard = r.Require(h, entry, "hazard");
        if (!hazard) return;
        // The index counts from 0 in the file's own order of hazards, so inserting or moving a
        // hazard there shifts what the hints point at.
        if (!hazard->IsInteger() || hazard->AsInt() < 0 ||
            hazard->AsInt() >= static_cast<int64_t>(level.hazards.size())) {
            r.Fail(entry + ".hazard", "names no hazard of this level");
            return;
        }
        level.drivingLine.hints.push_back({beforePoint, static_cast<int>(hazard->AsInt())});
    }
}

// The road: {"width": w, "radius": r, "edges": "wall" | "drop", "points": [...]}, each point
// [x, y, z] or {"at": [x, y, z], "width": w, "radius": r} overriding the road's own.
void ParseRoad(Reader& r, const Json& road, LevelData& level) {
    // Reads the corner points and, when all are good, builds level.path from them. The environment
    // must be known by now, because it decides the default edges.
    if (!road.IsObject()) {
        r.Fail("road", "expected an object with 'points'");
        return;
    }
    r.KnownKeys(road, "road", {"width", "radius", "edges", "points"});
    // Used for the points that give none of their own. The radius check below covers each point,
    // even on a straight, and needs half the width plus 1: the default radius of 12 suits roads up
    // to 22 wide, and a wider one must state a larger radius.
    float width = 10.f, radius = 12.f;
    r.OptNumber(road, "road", "width", width, 3.f, 40.f);
    r.OptNumber(road, "road", "radius", radius, 2.f, 500.f);
    // Water and roofs end at a drop; the other places are walled.
    level.road.edges = level.levelType == 1 || level.levelType == 4 ? EdgeKind::Drop : EdgeKind::Wall;
    // An explicit choice replaces the environment's default, so a water level can still be walled.
    if (const Json* edges = road.Find("edges")) {
        if (edges->IsString() && edges->AsString() == "wall")
            level.road.edges = EdgeKind::Wall;
        else if (edges->IsString() && edges->AsString() == "drop")
            level.road.edges = EdgeKind::Drop;
        else
            r.Fail("road.edges", "expected \"wall\" or \"drop\"");
    }
    const Json* points = r.Require(road, "road", "points");
    if (!points) return;
    if (!points->IsArray() || points->Size() < 2) {
        r.Fail("road.points", "needs at least 2 points");
        return;
    }
    if (!r.ListUpTo(*points, "road.points", kMaxRoadPoints)) return;
    float length = 0.f;
    for (size_t i = 0; i < points->Size() && !r.failed(); ++i) {
        const std::string entry = Reader::Index("road.points", i);
        const Json& p = points->At(i);
        RoadPoint point;
        // Starting from the road's own values means that an override changes only the member it
        // names.
        point.width = width;
        point.radius = radius;
        if (p.IsObject()) {
            r.KnownKeys(p, entry, {"at", "width", "radius"});
            if (const Json* at = r.Require(p, entry, "at")) r.Vec3(*at, entry + ".at", point.at);
            r.OptNumber(p, entry, "width", point.width, 3.f, 40.f);
            r.OptNumber(p, entry, "radius", point.radius, 2.f, 500.f);
        } else {
            r.Vec3(p, entry, point.at);
        }
        // A bend tighter than half the road would fold its inner edge over itself.
        if (!r.failed() && point.radius < point.width / 2.f + 1.f)
            r.Fail(entry + ".radius", "a bend's radius must be at least half the road's width plus 1");
        // Only neighbouring corners are compared, so the course may come back close to an earlier
        // part of itself.
        if (!r.failed() && !level.road.points.empty() &&
            Vector3::Distance(point.at, level.road.points.back().at) < 1.f)
            r.Fail(entry, "a corner point within 1 unit of the one before");
        if (!r.failed() && !level.road.points.empty()) {
            // Straight distances between corners, without regard to the rounding of bends: [0, 0,
            // 0], [300, 0, 0], [300, 0, 400] counts as 700.
            length += Vector3::Distance(point.at, level.road.points.back().at);
            if (length > kMaxCourseLength)
                r.Fail(entry, "the course is longer than 2000 units through its points");
        }
        level.road.points.push_back(point);
    }
    // Built only from points that all passed. The later sections are skipped after a fault, so
    // they never look up places on a path left unbuilt by one.
    if (!r.failed()) level.path = CoursePath::Build(level.road.points);
}

// `ok` tells whether the file could be opened. An empty file is opened all right and gives an
// empty text, which is then left to the JSON parser to judge.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Gives an empty text for a number outside the table, never null, so the result can be printed or
// compared directly.
const char* LevelTypeName(int type) {
    return type >= 0 && type < kLevelTypeCount ? kLevelTypeNames[type] : "";
}

// Like LevelTypeName, an enum value without a name gives an empty text.
const char* HazardTypeName(HazardType type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < kHazardTypeCount ? kHazardTypeNames[t] : "";
}

// The result holds either a level or an error. Does no logging and touches no files, so a text
// from any source can be checked with it; `label` only serves to start the messages.
LevelLoadResult ParseLevel(std::string_view text, const std::string& label) {
    LevelLoadResult result;
    std::string parseError;
    std::optional<Json> doc = Json::Parse(text, &parseError);
    if (!doc) {
        result.error = label + ": not valid JSON: " + parseError;
        return result;
    }
    Reader r(label);
    if (!doc->IsObject()) {
        r.Fail("", "expected an object at the top");
        result.error = r.error();
        return result;
    }
    LevelData level;
    const Json& d = *doc;
    r.KnownKeys(d, "",
                {"id", "name", "levelType", "isBonusLevel", "road", "start", "end", "finish", "hazards",
                 "coins", "drivingLine"});

    // Required even though the file name carries the number too; LoadLevelFile compares the two.
    if (const Json* id = r.Require(d, "", "id")) {
        if (!id->IsInteger() || id->AsInt() < 1 || id->AsInt() > 999)
            r.Fail("id", "expected a whole number from 1");
        else
            level.id = static_cast<int>(id->AsInt());
    }
    if (const Json* name = d.Find("name")) {
        if (!name->IsString() || name->AsString().empty())
            r.Fail("name", "expected a text");
        else
            level.name = name->AsString();
    }
    if (const Json* type = r.Require(d, "", "levelType")) ParseLevelType(r, *type, level.levelType);
    r.OptBool(d, "", "isBonusLevel", level.isBonusLevel);
    // Comes after levelType because the default name depends on it: id 7 becomes "NightLevel7" for
    // a night level and "Level7" otherwise, which also satisfies the naming rule below.
    if (level.name.empty())
        level.name = (level.levelType == kNightLevelType ? "NightLevel" : "Level") + std::to_string(level.id);
    // The night template is used in place of a copy, and is recognised by its name.
    if ((level.levelType == kNightLevelType) != (level.name.find("Night") != std::string::npos))
        r.Fail("name", "a night level's name holds \"Night\", and only a night level's does");

    // Here and in the sections below, Require comes first so that a missing key is noted, while
    // the section itself is read only if nothing has failed so far.
    if (const Json* road = r.Require(d, "", "road"); road && !r.failed()) ParseRoad(r, *road, level);
    if (const Json* start = r.Require(d, "", "start"); start && !r.failed()) {
        if (start->IsObject()) r.KnownKeys(*start, "start", {"yaw"}, kPlaceKeys);
        // Read before ParsePlace, which adds the course's heading: a start placed by "along" with
        // no yaw of its own faces down the road if the default is 0.
        r.OptNumber(*start, "start", "yaw", level.startYaw, -360.f, 360.f);
        ParsePlace(r, *start, "start", "position", level.path, level.startPosition, &level.startYaw);
    }
    if (const Json* end = r.Require(d, "", "end"); end && !r.failed()) {
        // The end may be a bare [x, y, z] or an object with a place. It has no yaw, so the
        // course's heading is not asked for.
        if (end->IsArray()) {
            r.Vec3(*end, "end", level.endPosition);
        } else {
            r.KnownKeys(*end, "end", {}, kPlaceKeys);
            if (!r.failed()) ParsePlace(r, *end, "end", "position", level.path, level.endPosition, nullptr);
        }
    }
    if (const Json* finish = r.Require(d, "", "finish"); finish && !r.failed()) {
        r.KnownKeys(*finish, "finish", {"yaw", "size", "style"}, kPlaceKeys);
        r.OptNumber(*finish, "finish", "yaw", level.finishYaw, -360.f, 360.f);
        ParsePlace(r, *finish, "finish", "position", level.path, level.finishPosition, &level.finishYaw);
        r.OptVec3(*finish, "finish", "size", level.finishSize);
        if (const Json* style = finish->Find("style")) {
            if (style->IsString() && style->AsString() == "arch")
                level.finishStyle = FinishStyle::Arch;
            else if (style->IsString() && style->AsString() == "bay")
                level.finishStyle = FinishStyle::Bay;
            else
                r.Fail("finish.style", "expected \"arch\" or \"bay\"");
        }
    }
    if (const Json* hazards = d.Find("hazards")) {
        if (!hazards->IsArray())
            r.Fail("hazards", "expected a list");
        else
            r.ListUpTo(*hazards, "hazards", kMaxHazards);
        // The failed() test also keeps the loop from starting when the list was refused just
        // above, so an overlong list is never built.
        for (size_t i = 0; i < hazards->Size() && !r.failed(); ++i) {
            HazardData h;
            ParseHazard(r, hazards->At(i), Reader::Index("hazards", i), level.path, h);
            level.hazards.push_back(h);
        }
    }
    if (const Json* coins = d.Find("coins")) {
        if (!coins->IsArray())
            r.Fail("coins", "expected a list");
        else
            r.ListUpTo(*coins, "coins", kMaxCoins);
        for (size_t i = 0; i < coins->Size() && !r.failed(); ++i) {
            const std::string entry = Reader::Index("coins", i);
            CoinData coin;
            const Json& c = coins->At(i);
            // A bare [x, y, z] keeps CoinData's default value; only the object form can set one.
            // In the object form the keys are checked before the place is read. An object that
            // failed there has its message already, so the last branch reports only entries that
            // are neither form.
            if (c.IsArray()) {
                r.Vec3(c, entry, coin.position);
            } else if (c.IsObject() && (r.KnownKeys(c, entry, {"value"}, kPlaceKeys), !r.failed()) &&
                       ParsePlace(r, c, entry, "position", level.path, coin.position, nullptr)) {
                if (const Json* v = c.Find("value")) {
                    if (!v->IsInteger() || v->AsInt() < 1)
                        r.Fail(entry + ".value", "expected a whole number from 1");
                    else
                        coin.value = static_cast<int>(v->AsInt());
                }
            } else if (!c.IsObject()) {
                r.Fail(entry, "expected [x, y, z] or an object");
            }
            level.coins.push_back(coin);
        }
    }
    // Together with the next check, this makes "has coins" and "is a bonus level" mean the same
    // thing in a loaded level.
    if (!r.failed() && level.isBonusLevel && level.coins.empty())
        r.Fail("coins", "a bonus level needs coins");
    if (!r.failed() && !level.isBonusLevel && !level.coins.empty())
        r.Fail("coins", "coins belong to bonus levels only");
    // Read last of the sections, since its hints need the complete list of hazards to check their
    // indexes.
    if (const Json* line = r.Require(d, "", "drivingLine"); line && !r.failed())
        ParseDrivingLine(r, *line, level);
    int tutorials = 0;
    for (const HazardData& h : level.hazards) tutorials += h.tutorial ? 1 : 0;
    if (!r.failed() && tutorials > 1) r.Fail("hazards", "only one tutorial gate per level");

    // The single place where a fault in any section becomes the result. The partly filled level is
    // left behind, so callers never see one.
    if (r.failed()) {
        result.error = r.error();
        return result;
    }
    result.level = std::move(level);
    return result;
}

// The folder "levels" beside the resources root: a root of "game/resources" gives "game/levels".
// This counts on a root without a trailing slash, since parent_path would then remove only the
// slash.
std::string LevelDirectory() {
    return (std::filesystem::path(Resources::root()).parent_path() / "levels").string();
}

// Pads to two digits only: 7 gives "levels/level07.json", 12 gives "levels/level12.json" and 120
// gives "levels/level120.json". Serves both as the path of the file and as the name in messages.
std::string LevelFileLabel(int id) {
    std::string number = std::to_string(id);
    if (number.size() < 2) number = "0" + number;
    return "levels/level" + number + ".json";
}

LevelLoadResult LoadLevelFile(int id) {
    const std::string label = LevelFileLabel(id);
    // The label already starts with "levels/", so it is joined to the parent of the level
    // directory; joined to the directory itself, it would name "levels/levels".
    const std::filesystem::path path = std::filesystem::path(LevelDirectory()).parent_path() / label;
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    LevelLoadResult result;
    if (!ok) {
        result.error = label + ": cannot read " + path.string();
    } else {
        result = ParseLevel(text, label);
        // Catches a file that was copied or renamed without changing its id. The parsed level is
        // cleared as well, to keep the rule that an error comes without a level.
        if (result.level && result.level->id != id) {
            result.error = label + ": id: " + std::to_string(result.level->id) + " does not match the file";
            result.level.reset();
        }
    }
    // Covers all three cases: an unreadable file, a text that failed to parse and an id that does
    // not match.
    if (!result.level) Log::Error("Levels: ", result.error, "; the level is left empty");
    return result;
}

// Level `id` sits at index id - 1. A level that fails to load keeps its slot as an empty optional,
// so the ones after it do not shift and one bad file does not stop the rest.
std::vector<std::optional<LevelData>> LoadAllLevels(int count) {
    std::vector<std::optional<LevelData>> levels;
    for (int id = 1; id <= count; ++id) levels.push_back(LoadLevelFile(id).level);
    return levels;
}

}  // namespace td::content
