/*
 * Turns the car catalogue document into car records, all or nothing. ReadCarCatalogue walks the
 * list and makes one EntryReader for each entry; ReadEntry pulls the values through it into a
 * CarRecord. The reader and the caller share one error string, which doubles as the failure flag:
 * once it holds text, later faults are dropped and the whole catalogue comes back empty. Checks
 * between cars run last, when the entry itself has read without a fault.
 */
#include "content/config/car_catalogue_config.h"

#include <cctype>
#include <limits>
#include <optional>

#include "content/config/config_reader.h"
#include "platform/log.h"

namespace td::content {

namespace {

constexpr int32_t kMaxPrice = 100000000;  // well inside a 32-bit balance
constexpr int32_t kMaxVideos = 100;

// Reads the values of one entry; the first fault is kept, with the entry's path.
class EntryReader {
public:
    // Keeps references to the entry and the error string, so both must outlive the reader; in
    // ReadCarCatalogue it lives for one turn of the loop.
    EntryReader(const Json& entry, std::string where, std::string& error)
        : entry_(entry), where_(std::move(where)), error_(error) {}

    // Looks at the shared string, not at a flag of its own, so the string must be empty when a
    // reader is made.
    bool failed() const { return !error_.empty(); }

    // Only the first call has an effect. Callers can therefore keep reading after a fault without
    // hiding its cause.
    void Fail(std::string_view key, const std::string& message) {
        if (error_.empty()) error_ = where_ + "." + std::string(key) + ": " + message;
    }

    // A required whole number in min..max.
    int32_t Int(std::string_view key, int32_t min, int32_t max) { return IntIn(entry_, key, key, min, max); }

    // Looks `key` up in `object` but reports under `path`, so a nested value is named in full: key
    // "price" in the shop object is reported as "shop.price".
    int32_t IntIn(const Json& object, std::string_view key, std::string_view path, int32_t min, int32_t max) {
        const Json* v = object.Find(key);
        if (!v) {
            Fail(path, "missing");
            return 0;
        }
        return Number(*v, path, min, max);
    }

    // A refused value yields 0 as a placeholder; the caller must look at failed() to tell it from
    // a real 0.
    int32_t Number(const Json& v, std::string_view path, int32_t min, int32_t max) {
        if (!v.IsNumber() || !v.IsInteger()) {
            Fail(path, Describe(v) + " is not a whole number");
            return 0;
        }
        // Compared as a double before any narrowing: converting a double that does not fit int32_t
        // is undefined, so the cast below runs only for values inside min..max.
        const double n = v.AsNumber();
        if (n < min)
            Fail(path, Describe(v) + " is below " + std::to_string(min));
        else if (n > max)
            Fail(path, Describe(v) + " is above " + std::to_string(max));
        return n < min || n > max ? 0 : static_cast<int32_t>(n);
    }

    // Unlike the other readers, a missing key is no fault here and gives `fallback`; a value of
    // the wrong kind still fails the entry.
    bool Bool(const Json& object, std::string_view key, std::string_view path, bool fallback) {
        const Json* v = object.Find(key);
        if (!v) return fallback;
        if (!v->IsBool()) Fail(path, Describe(*v) + " is not true or false");
        return v->AsBool(fallback);
    }

    std::string Text(const Json& object, std::string_view key, std::string_view path) {
        const Json* v = object.Find(key);
        // An empty text is refused just like a value of another kind, so the result is empty only
        // after a fault.
        if (!v || !v->IsString() || v->AsString().empty()) {
            Fail(path, v ? Describe(*v) + " is not a text" : "missing");
            return {};
        }
        return v->AsString();
    }

    // Null means the fault is already recorded, so callers simply skip the members. The pointer
    // leads into the entry and is valid only as long as the document is.
    const Json* Object(std::string_view key) {
        const Json* v = entry_.Find(key);
        if (!v || !v->IsObject()) {
            Fail(key, v ? Describe(*v) + " is not an object" : "missing");
            return nullptr;
        }
        return v;
    }

    // A list of slot prices: `min`..`max` entries, slot 0 free.
    std::vector<int32_t> Prices(std::string_view key, size_t min, size_t max) {
        const Json* v = entry_.Find(key);
        // The key itself is required even when `min` is 0: an empty "spoilers" list is accepted, a
        // missing one is not.
        if (!v || !v->IsArray() || v->Size() < min || v->Size() > max) {
            const std::string count =
                min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
            Fail(key, (v ? Describe(*v) + " is not" : std::string("missing: expected")) + " a list of " +
                          count + " prices");
            return {};
        }
        std::vector<int32_t> prices;
        // Stops at the first fault, including one recorded before this call, so the list may come
        // back short or empty; its length can be relied on only when failed() is false.
        for (size_t i = 0; i < v->Size() && !failed(); ++i) {
            // The index becomes part of the path, so a bad third colour price is reported under
            // "colors[2]".
            const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            prices.push_back(Number(v->At(i), path, 0, kMaxPrice));
            if (i == 0 && prices[0] != 0) Fail(path, "slot 0 is owned by every car and must cost 0");
        }
        return prices;
    }

    const Json& entry() const { return entry_; }

private:
    const Json& entry_;
    std::string where_;
    std::string& error_;
};

// The match is exact, capitals included: "Coins" is a price type, while ParseUnlockType below
// takes "coins".
std::optional<PriceType> ParsePriceType(const std::string& text) {
    if (text == "Coins") return PriceType::Coins;
    if (text == "Videos") return PriceType::Videos;
    if (text == "Vip") return PriceType::Vip;
    return std::nullopt;
}

// The file must spell these exactly as here, "achivement" included; another spelling refuses the
// catalogue.
std::optional<UnlockType> ParseUnlockType(const std::string& text) {
    if (text == "coins") return UnlockType::coins;
    if (text == "add") return UnlockType::add;
    if (text == "achivement") return UnlockType::achivement;
    return std::nullopt;
}

// Runs to the end even after a fault, so `car` may be half filled on return; the caller checks
// failed() before keeping it.
void ReadEntry(EntryReader& in, CarRecord& car) {
    const Json& e = in.entry();
    car.name = in.Text(e, "name", "name");
    // An unknown type is reported only if nothing failed before. That also guarantees Find gives a
    // value to describe, since Text would have recorded a missing key.
    if (const auto type = ParsePriceType(in.Text(e, "priceType", "priceType")))
        car.priceType = *type;
    else if (!in.failed())
        in.Fail("priceType", Describe(*e.Find("priceType")) + " is not Coins, Videos or Vip");
    car.coins_required = in.Int("coins_required", 0, kMaxPrice);
    car.NewCoins_required = in.Int("NewCoins_required", 0, kMaxPrice);
    car.videos_required = in.Int("videos_required", 0, kMaxVideos);
    car.Oldvideos_required = in.Int("Oldvideos_required", 0, kMaxVideos);

    if (const Json* shop = in.Object("shop")) {
        car.veheicleName = in.Text(*shop, "veheicleName", "shop.veheicleName");
        if (!in.failed() && !IsValidVehicleName(car.veheicleName))
            in.Fail("shop.veheicleName",
                    "\"" + car.veheicleName + "\" is not \"Vehicle\", a capital letter and letters only");
        const std::string lock = in.Text(*shop, "uLock", "shop.uLock");
        if (const auto type = ParseUnlockType(lock))
            car.uLock = *type;
        else if (!in.failed())
            in.Fail("shop.uLock", "\"" + lock + "\" is not coins, add or achivement");
        car.price = in.IntIn(*shop, "price", "shop.price", 0, kMaxPrice);
        car.unlockedFlag = in.Bool(*shop, "unlockedFlag", "shop.unlockedFlag", false);
    }
    if (const Json* rewards = in.Object("rewards")) {
        car.fillReward = in.Bool(*rewards, "fill", "rewards.fill", false);
        car.levelReward = in.Bool(*rewards, "levelUp", "rewards.levelUp", false);
    }
    // Equal bounds demand exactly one price for each colour and each wheel, which is what lets the
    // copies below fill their arrays without overrunning them.
    const auto colors = in.Prices("colors", CarRecord::kColors, CarRecord::kColors);
    const auto wheels = in.Prices("wheels", CarRecord::kWheels, CarRecord::kWheels);
    car.spoilerPrices = in.Prices("spoilers", 0, CarRecord::kMaxSpoilers);
    // After a fault the lists may be short, so nothing is copied.
    if (in.failed()) return;
    std::copy(colors.begin(), colors.end(), car.colorPrices.begin());
    std::copy(wheels.begin(), wheels.end(), car.wheelPrices.begin());
}

}  // namespace

bool IsValidVehicleName(const std::string& name) {
    constexpr std::string_view stem = "Vehicle";
    // The name must be longer than the seven-letter stem, which also makes the index 7 read below
    // valid: "Vehicle" fails here, "Vehicles" fails on its small letter, "VehicleA" passes and
    // "VehicleA1" fails on the digit.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return false;
    if (!std::isupper(static_cast<unsigned char>(name[stem.size()]))) return false;
    // The cast to unsigned char is required: the character functions are undefined for negative
    // values, which a plain char can hold for bytes above 127.
    for (char c : name)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

CarCatalogue ReadCarCatalogue(const Json* document, const std::string& file, std::string& error) {
    // Cleared first because the readers below take any text in it as a failure.
    error.clear();
    const Json* cars = document && document->IsObject() ? document->Find("cars") : nullptr;
    if (!cars || !cars->IsArray() || cars->Size() == 0) {
        error = file + ": cars: expected a list of cars";
        return {};
    }
    CarCatalogue catalogue;
    for (size_t i = 0; i < cars->Size(); ++i) {
        const Json& e = cars->At(i);
        const std::string where = file + ": cars[" + std::to_string(i) + "]";
        if (!e.IsObject()) {
            error = where + ": is not an object";
            return {};
        }
        EntryReader in(e, where, error);
        CarRecord car;
        car.id = in.Int("id", 0, std::numeric_limits<int32_t>::max());
        // Ids must count up from 0 without gaps, so an id is also the index into `cars`. Ids 0, 1,
        // 3 are refused at cars[2], where 3 stands in position 2.
        if (!in.failed() && car.id != static_cast<int32_t>(i))
            in.Fail("id", std::to_string(car.id) + " must equal the car's position " + std::to_string(i));
        ReadEntry(in, car);
        // Compares the new name with each car accepted so far, so every pair is checked once.
        for (const CarRecord& other : catalogue.cars) {
            if (in.failed()) break;
            const std::string& a = other.veheicleName;
            const std::string& b = car.veheicleName;
            // Tests both directions, since either name may be the shorter: "VehicleCar" and
            // "VehicleCarRed" clash in whichever order they come, and so do equal names.
            if (a.compare(0, b.size(), b) == 0 || b.compare(0, a.size(), a) == 0)
                in.Fail("shop.veheicleName", "\"" + b + "\" and car " + std::to_string(other.id) + "'s \"" +
                                                 a +
                                                 "\" would share stored keys (one begins with the other)");
        }
        if (in.failed()) return {};
        catalogue.cars.push_back(std::move(car));
    }
    return catalogue;
}

// The result is never null: a refused or missing file gives an empty catalogue, so callers test
// for cars and not for the pointer.
std::shared_ptr<const CarCatalogue> LoadCarCatalogue() {
    const std::shared_ptr<const Json> document = LoadConfigDocument(CarCataloguePath);
    std::string error;
    auto catalogue = std::make_shared<CarCatalogue>(
        ReadCarCatalogue(document.get(), std::string(CarCataloguePath) + ".json", error));
    if (!error.empty()) Log::Error(error, "; the garages are left out");
    return catalogue;
}

}  // namespace td::content
