#include "content/levels/level_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

namespace {

const char* const kLevelTypeNames[kLevelTypeCount] = {"pillers", "water", "night", "port",
                                                      "rooftop", "train", "truck"};
const char* const kHazardTypeNames[kHazardTypeCount] = {
    "parkedCar", "carStopper", "barrier", "cone", "gate", "spikes",
    "swing", "slide", "mover", "rotator", "speedBreaker", "fatalZone"};

// Walks one document, remembering the first fault with the path of the entry that holds it.
class Reader {
public:
    explicit Reader(std::string label) : label_(std::move(label)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void Fail(const std::string& entry, const std::string& what) {
        if (failed()) return;
        error_ = label_ + ": " + (entry.empty() ? "" : entry + ": ") + what;
    }

    const Json* Require(const Json& object, const std::string& entry, const char* key) {
        const Json* v = object.Find(key);
        if (!v) Fail(entry, std::string("missing '") + key + "'");
        return v;
    }

    bool Vec3(const Json& v, const std::string& entry, Vector3& out) {
        if (!v.IsArray() || v.Size() != 3 || !v.At(0).IsNumber() || !v.At(1).IsNumber() || !v.At(2).IsNumber()) {
            Fail(entry, "expected 3 numbers [x, y, z]");
            return false;
        }
        out = {static_cast<float>(v.At(0).AsNumber()), static_cast<float>(v.At(1).AsNumber()),
               static_cast<float>(v.At(2).AsNumber())};
        return true;
    }

    // An optional member: left as it is when absent.
    void OptVec3(const Json& object, const std::string& entry, const char* key, Vector3& out) {
        if (const Json* v = object.Find(key)) Vec3(*v, Join(entry, key), out);
    }
    void OptNumber(const Json& object, const std::string& entry, const char* key, float& out,
                   float lo, float hi) {
        const Json* v = object.Find(key);
        if (!v) return;
        if (!v->IsNumber()) {
            Fail(Join(entry, key), "expected a number");
            return;
        }
        const double n = v->AsNumber();
        if (n < lo || n > hi) {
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
        if (!v->IsBool()) Fail(Join(entry, key), "expected true or false");
        else out = v->AsBool();
    }
    void OptColor(const Json& object, const std::string& entry, const char* key, Color& out) {
        const Json* v = object.Find(key);
        if (!v) return;
        Color c;
        if (!v->IsString() || !Color::TryParseHtml(v->AsString().c_str(), c)) Fail(Join(entry, key), "expected a colour \"#RRGGBB\"");
        else out = c;
    }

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
    if (v.IsInteger() && v.AsInt() >= 0 && v.AsInt() < kLevelTypeCount) {
        out = static_cast<int>(v.AsInt());
        return true;
    }
    r.Fail("levelType", "expected an environment name or 0..6");
    return false;
}

void ParseHazard(Reader& r, const Json& h, const std::string& entry, HazardData& out) {
    if (!h.IsObject()) {
        r.Fail(entry, "expected an object");
        return;
    }
    const Json* type = r.Require(h, entry, "type");
    if (!type) return;
    bool known = false;
    for (int t = 0; t < kHazardTypeCount; ++t) {
        if (type->IsString() && type->AsString() == kHazardTypeNames[t]) {
            out.type = static_cast<HazardType>(t);
            known = true;
        }
    }
    if (!known) {
        r.Fail(entry, "unknown type '" + (type->IsString() ? type->AsString() : type->Dump()) + "'");
        return;
    }
    const Json* position = r.Require(h, entry, "position");
    if (!position || !r.Vec3(*position, Reader::Join(entry, "position"), out.position)) return;
    r.OptNumber(h, entry, "yaw", out.yaw, -360.f, 360.f);
    r.OptNumber(h, entry, "width", out.width, 0.f, 60.f);
    r.OptVec3(h, entry, "size", out.size);
    r.OptColor(h, entry, "color", out.color);
    r.OptBool(h, entry, "headLights", out.headLights);
    r.OptBool(h, entry, "tutorial", out.tutorial);
    r.OptNumber(h, entry, "amplitude", out.amplitude, 0.f, 180.f);
    r.OptNumber(h, entry, "speed", out.speed, 0.f, 20.f);
    r.OptVec3(h, entry, "velocity", out.velocity);
    if (const Json* axis = h.Find("axis")) {
        const std::string a = axis->AsString();
        if (a == "x") out.axis = Axis::X;
        else if (a == "y") out.axis = Axis::Y;
        else if (a == "z") out.axis = Axis::Z;
        else r.Fail(Reader::Join(entry, "axis"), "expected \"x\", \"y\" or \"z\"");
    }
    if (r.failed()) return;
    // What each kind cannot do without.
    const bool moving = out.type == HazardType::Swing || out.type == HazardType::Slide;
    if (moving && (out.amplitude <= 0.f || out.speed <= 0.f)) r.Fail(entry, "a swing or slide needs 'amplitude' and 'speed' above 0");
    if (out.type == HazardType::Mover && out.velocity == Vector3::zero()) r.Fail(entry, "a mover needs a 'velocity'");
    if (out.tutorial && out.type != HazardType::Gate) r.Fail(entry, "only a gate can be the tutorial gate");
    if (out.size.x <= 0.f || out.size.y <= 0.f || out.size.z <= 0.f) r.Fail(Reader::Join(entry, "size"), "sizes must be above 0");
}

void ParseDrivingLine(Reader& r, const Json& line, LevelData& level) {
    if (!line.IsObject()) {
        r.Fail("drivingLine", "expected an object");
        return;
    }
    const Json* points = r.Require(line, "drivingLine", "points");
    if (!points) return;
    if (!points->IsArray() || points->Size() < 2) {
        r.Fail("drivingLine.points", "needs at least 2 points");
        return;
    }
    for (size_t i = 0; i < points->Size() && !r.failed(); ++i) {
        Vector3 p;
        if (r.Vec3(points->At(i), Reader::Index("drivingLine.points", i), p)) level.drivingLine.points.push_back(p);
    }
    const Json* hints = line.Find("hints");
    if (!hints) return;
    if (!hints->IsArray()) {
        r.Fail("drivingLine.hints", "expected a list");
        return;
    }
    for (size_t i = 0; i < hints->Size() && !r.failed(); ++i) {
        const std::string entry = Reader::Index("drivingLine.hints", i);
        const Json& h = hints->At(i);
        const Json* before = r.Require(h, entry, "beforePoint");
        const Json* hazard = before ? r.Require(h, entry, "hazard") : nullptr;
        if (!before || !hazard) return;
        if (!before->IsInteger() || before->AsInt() < 1 ||
            before->AsInt() >= static_cast<int64_t>(level.drivingLine.points.size())) {
            r.Fail(entry + ".beforePoint", "not a point of the line after the first");
            return;
        }
        if (!hazard->IsInteger() || hazard->AsInt() < 0 || hazard->AsInt() >= static_cast<int64_t>(level.hazards.size())) {
            r.Fail(entry + ".hazard", "names no hazard of this level");
            return;
        }
        level.drivingLine.hints.push_back({static_cast<int>(before->AsInt()), static_cast<int>(hazard->AsInt())});
    }
}

std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

const char* LevelTypeName(int type) { return type >= 0 && type < kLevelTypeCount ? kLevelTypeNames[type] : ""; }

const char* HazardTypeName(HazardType type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < kHazardTypeCount ? kHazardTypeNames[t] : "";
}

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

    if (const Json* id = r.Require(d, "", "id")) {
        if (!id->IsInteger() || id->AsInt() < 1 || id->AsInt() > 999) r.Fail("id", "expected a whole number from 1");
        else level.id = static_cast<int>(id->AsInt());
    }
    if (const Json* name = d.Find("name")) {
        if (!name->IsString() || name->AsString().empty()) r.Fail("name", "expected a text");
        else level.name = name->AsString();
    }
    if (const Json* type = r.Require(d, "", "levelType")) ParseLevelType(r, *type, level.levelType);
    r.OptBool(d, "", "isBonusLevel", level.isBonusLevel);
    if (level.name.empty()) level.name = (level.levelType == kNightLevelType ? "NightLevel" : "Level") + std::to_string(level.id);
    // The night template is used in place of a copy, and is recognised by its name.
    if ((level.levelType == kNightLevelType) != (level.name.find("Night") != std::string::npos))
        r.Fail("name", "a night level's name holds \"Night\", and only a night level's does");

    if (const Json* start = r.Require(d, "", "start")) {
        if (const Json* p = r.Require(*start, "start", "position")) r.Vec3(*p, "start.position", level.startPosition);
        r.OptNumber(*start, "start", "yaw", level.startYaw, -360.f, 360.f);
    }
    if (const Json* end = r.Require(d, "", "end")) r.Vec3(*end, "end", level.endPosition);
    if (const Json* finish = r.Require(d, "", "finish")) {
        if (const Json* p = r.Require(*finish, "finish", "position")) r.Vec3(*p, "finish.position", level.finishPosition);
        r.OptVec3(*finish, "finish", "size", level.finishSize);
    }
    if (const Json* road = r.Require(d, "", "road")) {
        if (!road->IsArray() || road->Size() == 0) r.Fail("road", "needs at least one strip");
        for (size_t i = 0; i < road->Size() && !r.failed(); ++i) {
            const std::string entry = Reader::Index("road", i);
            RoadData strip;
            const Json& s = road->At(i);
            const Json* from = r.Require(s, entry, "from");
            const Json* to = from ? r.Require(s, entry, "to") : nullptr;
            if (!from || !to) break;
            r.Vec3(*from, entry + ".from", strip.from);
            r.Vec3(*to, entry + ".to", strip.to);
            r.OptNumber(s, entry, "width", strip.width, 2.f, 100.f);
            level.road.push_back(strip);
        }
    }
    if (const Json* hazards = d.Find("hazards")) {
        if (!hazards->IsArray()) r.Fail("hazards", "expected a list");
        for (size_t i = 0; i < hazards->Size() && !r.failed(); ++i) {
            HazardData h;
            ParseHazard(r, hazards->At(i), Reader::Index("hazards", i), h);
            level.hazards.push_back(h);
        }
    }
    if (const Json* coins = d.Find("coins")) {
        if (!coins->IsArray()) r.Fail("coins", "expected a list");
        for (size_t i = 0; i < coins->Size() && !r.failed(); ++i) {
            const std::string entry = Reader::Index("coins", i);
            CoinData coin;
            const Json& c = coins->At(i);
            if (c.IsArray()) {
                r.Vec3(c, entry, coin.position);
            } else if (const Json* p = r.Require(c, entry, "position")) {
                r.Vec3(*p, entry + ".position", coin.position);
                if (const Json* v = c.Find("value")) {
                    if (!v->IsInteger() || v->AsInt() < 1) r.Fail(entry + ".value", "expected a whole number from 1");
                    else coin.value = static_cast<int>(v->AsInt());
                }
            }
            level.coins.push_back(coin);
        }
    }
    if (!r.failed() && level.isBonusLevel && level.coins.empty()) r.Fail("coins", "a bonus level needs coins");
    if (!r.failed() && !level.isBonusLevel && !level.coins.empty()) r.Fail("coins", "coins belong to bonus levels only");
    if (const Json* line = r.Require(d, "", "drivingLine"); line && !r.failed()) ParseDrivingLine(r, *line, level);
    int tutorials = 0;
    for (const HazardData& h : level.hazards) tutorials += h.tutorial ? 1 : 0;
    if (!r.failed() && tutorials > 1) r.Fail("hazards", "only one tutorial gate per level");

    if (r.failed()) {
        result.error = r.error();
        return result;
    }
    result.level = std::move(level);
    return result;
}

std::string LevelDirectory() {
    return (std::filesystem::path(Resources::root()).parent_path() / "levels").string();
}

std::string LevelFileLabel(int id) {
    std::string number = std::to_string(id);
    if (number.size() < 2) number = "0" + number;
    return "levels/level" + number + ".json";
}

LevelLoadResult LoadLevelFile(int id) {
    const std::string label = LevelFileLabel(id);
    const std::filesystem::path path = std::filesystem::path(LevelDirectory()).parent_path() / label;
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    LevelLoadResult result;
    if (!ok) {
        result.error = label + ": cannot read " + path.string();
    } else {
        result = ParseLevel(text, label);
        if (result.level && result.level->id != id) {
            result.error = label + ": id: " + std::to_string(result.level->id) + " does not match the file";
            result.level.reset();
        }
    }
    if (!result.level) Log::Error("Levels: ", result.error, "; the level is left empty");
    return result;
}

std::vector<std::optional<LevelData>> LoadAllLevels(int count) {
    std::vector<std::optional<LevelData>> levels;
    for (int id = 1; id <= count; ++id) levels.push_back(LoadLevelFile(id).level);
    return levels;
}

}  // namespace td::content
