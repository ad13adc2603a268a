/*
 * Reads the player cars from JSON text into checked CarModelData records and makes their body
 * paints. LoadCarModels gets the text through ReadCarsAsset and passes it to ParseCarModels, which
 * parses the wheel sets and spoilers first, then each car, and copies both lists into it. Parsing
 * stops at the first bad value, and the whole list is dropped with a message naming the place. An
 * absent optional member is no error and keeps its default, so a default must be set before its
 * member is read.
 */
#include "content/levels/car_models.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/levels/car_styles.h"
#include "content/levels/mesh_kit.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

namespace {

// A missing key counts as success and leaves `out` as the caller set it, which is how the defaults
// in WheelSetLook and CarModelData survive. A value of another type or outside the range returns
// false with `out` untouched, and the caller writes the message.
bool ReadFloat(const Json& entry, const char* key, float& out, float lo, float hi) {
    const Json* v = entry.Find(key);
    if (!v) return true;
    if (!v->IsNumber() || v->AsNumber() < lo || v->AsNumber() > hi) return false;
    out = static_cast<float>(v->AsNumber());
    return true;
}

bool ReadColor(const Json& v, Color& out) {
    return v.IsString() && Color::TryParseHtml(v.AsString().c_str(), out);
}

// Optional colour members of an entry; false with `error` set on a bad one.
bool ReadColors(const Json& e, const std::string& entry,
                std::initializer_list<std::pair<const char*, Color*>> keys, std::string& error) {
    for (auto [key, target] : keys) {
        if (const Json* v = e.Find(key); v && !ReadColor(*v, *target)) {
            error = entry + ": " + key + ": expected a colour \"#RRGGBB\"";
            return false;
        }
    }
    return true;
}

std::string RangeError(const std::string& entry, const char* key, float lo, float hi) {
    std::ostringstream range;
    range << entry << ": " << key << ": expected a number from " << lo << " to " << hi;
    return range.str();
}

bool ParseWheelSets(const Json& doc, const std::string& label, std::vector<WheelSetLook>& out,
                    std::string& error) {
    // The list has to fill the slots exactly: with kCarWheelSlots at 5, a list of 4 or 6 is
    // refused, so each parsed car has one set per slot.
    const Json* sets = doc.Find("wheelSets");
    if (!sets || !sets->IsArray() || sets->Size() != static_cast<size_t>(kCarWheelSlots)) {
        error = label + ": wheelSets: expected a list of " + std::to_string(kCarWheelSlots) + " wheel sets";
        return false;
    }
    for (size_t i = 0; i < sets->Size(); ++i) {
        const Json& e = sets->At(i);
        const std::string entry = label + ": wheelSets[" + std::to_string(i) + "]";
        WheelSetLook look;
        if (!e.IsObject()) {
            error = entry + ": expected an object";
            return false;
        }
        look.name = e.GetString("name", "Wheels" + std::to_string(i));
        if (!ReadColors(e, entry, {{"tyre", &look.tyre}, {"rim", &look.rim}}, error)) return false;
        // Spokes take the rim's colour unless they name their own, so the rim must be read before
        // this copy and the spoke key after it. With just a red rim given, the spokes are red too.
        look.spoke = look.rim;
        if (!ReadColors(e, entry, {{"spoke", &look.spoke}}, error)) return false;
        const Json* spokes = e.Find("spokes");
        // 5 passes, 5.5 and 13 do not. Zero, also the result of leaving the key out, is a real
        // choice: WheelMesh then builds the closed disc.
        if (spokes && (!spokes->IsInteger() || spokes->AsInt() < 0 || spokes->AsInt() > 12)) {
            error = entry + ": spokes: expected a whole number from 0 to 12";
            return false;
        }
        look.spokes = spokes ? static_cast<int>(spokes->AsInt()) : 0;
        if (!ReadFloat(e, "rimSize", look.rimSize, 0.3f, 0.9f)) {
            error = RangeError(entry, "rimSize", 0.3f, 0.9f);
            return false;
        }
        out.push_back(look);
    }
    return true;
}

bool ParseSpoilers(const Json& doc, const std::string& label, std::vector<SpoilerLook>& out,
                   std::string& error) {
    const Json* list = doc.Find("spoilers");
    if (!list || !list->IsArray() || list->Size() != static_cast<size_t>(kCarSpoilerSlots)) {
        error = label + ": spoilers: expected a list of " + std::to_string(kCarSpoilerSlots) + " spoilers";
        return false;
    }
    for (size_t i = 0; i < list->Size(); ++i) {
        const Json& e = list->At(i);
        const std::string entry = label + ": spoilers[" + std::to_string(i) + "]";
        SpoilerLook look;
        if (!e.IsObject()) {
            error = entry + ": expected an object";
            return false;
        }
        look.name = e.GetString("name", "Spoiler" + std::to_string(i));
        look.kind = e.GetString("kind", "none");
        // The two sides of the != must agree: slot 0 has to be "none" and no other slot may be.
        // Slot 2 without a kind falls back to "none" and is refused, while slot 0 may leave it
        // out.
        if (!IsSpoilerKind(look.kind) || (i == 0) != (look.kind == "none")) {
            error = entry + ": kind '" + look.kind +
                    "': slot 0 is \"none\", the others one of lip, wing, high, gt";
            return false;
        }
        const std::string paint = e.GetString("paint", "body");
        look.bodyPaint = paint == "body";
        if (!look.bodyPaint && !Color::TryParseHtml(paint.c_str(), look.color)) {
            error = entry + ": paint: expected \"body\" or a colour \"#RRGGBB\"";
            return false;
        }
        out.push_back(look);
    }
    return true;
}

bool ParseCarColors(const Json& e, const std::string& entry, CarModelData& car, std::string& error) {
    const Json* colors = e.Find("colors");
    if (!colors || !colors->IsArray() || colors->Size() != static_cast<size_t>(kCarColorSlots)) {
        error =
            entry + ": colors: expected a list of " + std::to_string(kCarColorSlots) + " colours \"#RRGGBB\"";
        return false;
    }
    for (size_t i = 0; i < colors->Size(); ++i) {
        Color c;
        if (!ReadColor(colors->At(i), c)) {
            error = entry + ": colors[" + std::to_string(i) + "]: expected a colour \"#RRGGBB\"";
            return false;
        }
        car.colors.push_back(c);
    }
    car.body = car.colors[0];
    return true;
}

}  // namespace

std::vector<CarModelData> ParseCarModels(const std::string& text, const std::string& label,
                                         std::string& error) {
    std::string parseError;
    std::optional<Json> doc = Json::Parse(text, &parseError);
    if (!doc) {
        error = label + ": not valid JSON: " + parseError;
        return {};
    }
    std::vector<WheelSetLook> wheelSets;
    std::vector<SpoilerLook> spoilers;
    // Wheel sets and spoilers belong to the document, not to one car, so they are checked once,
    // and a bad one refuses the file even if the cars are good.
    if (!ParseWheelSets(*doc, label, wheelSets, error) || !ParseSpoilers(*doc, label, spoilers, error))
        return {};
    const Json* cars = doc->Find("cars");
    // An empty car list is refused too, so an empty result stands for failure and LoadCarModels
    // needs to test nothing else.
    if (!cars || !cars->IsArray() || cars->Size() == 0) {
        error = label + ": cars: expected a list of cars";
        return {};
    }
    std::vector<CarModelData> out;
    for (size_t i = 0; i < cars->Size(); ++i) {
        const Json& e = cars->At(i);
        const std::string entry = label + ": cars[" + std::to_string(i) + "]";
        CarModelData car;
        // An id has to match its entry's position, so it can serve as an index into the list: the
        // third car needs id 2. A missing id reads as -1, which equals no position.
        if (!e.IsObject() || e.GetInt("id", -1) != static_cast<int64_t>(i)) {
            error = entry + ": id must equal the car's position " + std::to_string(i);
            return {};
        }
        car.id = static_cast<int>(i);
        car.name = e.GetString("name", "Car" + std::to_string(i));
        car.style = e.GetString("style", "hatch");
        if (!FindCarStyle(car.style)) {
            error = entry + ": unknown style '" + car.style + "'";
            return {};
        }
        if (!ParseCarColors(e, entry, car, error)) return {};
        // ParseCarColors has just set body from colour slot 0, and the cabin follows it unless the
        // entry gives its own colour. Above that call, this line would copy the struct's default
        // body colour instead.
        car.cabin = car.body;
        if (!ReadColors(e, entry, {{"cabin", &car.cabin}, {"trim", &car.trim}}, error)) return {};
        // Each row ties a JSON key to a field of this pass's `car` and the range it must lie in,
        // so a new number needs a row here and a default in CarModelData. The rows point into
        // `car`, so the table has to stay inside the loop.
        const struct {
            const char* key;
            float* target;
            float lo, hi;
        } numbers[] = {{"length", &car.length, 2.5f, 8.f},
                       {"width", &car.width, 1.2f, 3.f},
                       {"height", &car.height, 0.9f, 3.f},
                       {"wheelRadius", &car.wheelRadius, 0.2f, 0.7f},
                       {"gloss", &car.gloss, 0.f, 1.f},
                       {"mass", &car.mass, 300.f, 5000.f},
                       {"maxEngineTorque", &car.maxEngineTorque, 10.f, 3000.f},
                       {"brakeTorque", &car.brakeTorque, 10.f, 20000.f},
                       {"handbrakeTorque", &car.handbrakeTorque, 0.f, 20000.f},
                       {"topSpeed", &car.topSpeed, 5.f, 300.f},
                       {"cameraDistance", &car.cameraDistance, 2.f, 30.f},
                       {"cameraHeight", &car.cameraHeight, 0.5f, 20.f},
                       {"hitIntensity", &car.hitIntensity, 0.f, 5.f}};
        for (const auto& n : numbers) {
            if (!ReadFloat(e, n.key, *n.target, n.lo, n.hi)) {
                error = RangeError(entry, n.key, n.lo, n.hi);
                return {};
            }
        }
        car.wheelSets = wheelSets;
        car.spoilers = spoilers;
        out.push_back(car);
    }
    return out;
}

std::optional<std::string> ReadCarsAsset(const std::string& file) {
    const std::filesystem::path path = std::filesystem::path(Resources::root()).parent_path() / "cars" / file;
    // Binary mode keeps the bytes as stored, without newline translation. An empty file still
    // opens and gives empty text, not nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cars: cars/", file, ": cannot read ", path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<CarModelData> LoadCarModels() {
    const std::optional<std::string> text = ReadCarsAsset("player_cars.json");
    if (!text) return {};
    std::string error;
    auto cars = ParseCarModels(*text, "cars/player_cars.json", error);
    if (cars.empty()) Log::Error("Cars: ", error);
    return cars;
}

std::shared_ptr<Material> CarColorMaterial(const CarModelData& car, int slot) {
    // A slot outside the list, negative ones included, falls back to car.body, which also serves
    // cars without colours. The name still shows the slot asked for: slot 7 of car 2 is "Car2
    // Color7".
    const Color color = slot >= 0 && slot < static_cast<int>(car.colors.size())
                            ? car.colors[static_cast<size_t>(slot)]
                            : car.body;
    auto m = Paint(color, car.gloss);
    m->name = "Car" + std::to_string(car.id) + " Color" + std::to_string(slot);
    return m;
}

}  // namespace td::content
