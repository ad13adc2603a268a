// JSON reading and writing on nlohmann-json. The library stays inside this file: parsing feeds
// its event interface straight into td::Json (no intermediate tree, an explicit nesting limit)
// and writing converts to an ordered nlohmann value so members keep their order.
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <limits>

namespace td {
namespace {

// Up to this size a double holds every whole number exactly. ToLibrary writes whole numbers within
// it as integers.
constexpr double MaxExactInteger = 9007199254740992.0;  // 2^53

// At returns a reference even when there is nothing to refer to, so it needs a null that outlives
// the call; the two functions below serve Items and Members in the same way.
const Json& NullValue() {
    static const Json value;
    return value;
}

const Json::Array& EmptyArray() {
    static const Json::Array items;
    return items;
}

const Json::Object& EmptyObject() {
    static const Json::Object members;
    return members;
}

// Byte offset of the bracket that opens level MaxDepth + 1, or npos.
std::size_t FindTooDeep(std::string_view text) {
    // Counts brackets outside strings. It runs only after Builder has refused the nesting, to find
    // the position for the message, and must keep the same limit as Builder::Open.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > Json::MaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The byte position is added only when the library's text does not already name a line.
std::string CleanMessage(std::string_view what, std::size_t position) {
    // Library messages start with "[json.exception.kind.id] "; keep what follows.
    const std::size_t close = what.find("] ");
    std::string message(close == std::string_view::npos ? what : what.substr(close + 2));
    if (message.find("line ") == std::string::npos) {
        message = "at byte " + std::to_string(position) + ": " + message;
    }
    return message;
}

// Receives the parser's events in document order; returning false stops the parse. Plain values go
// through Add, while containers go through Open and Close, which push and pop the `open` stack.
// Place puts each finished value into its parent, and the last one becomes `root`.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Add(Json()); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Json::MakeObject(), true); }
    // Held until the value arrives: Add uses it at once, while Open stores it with the container
    // until Close.
    bool key(string_t& value) override {
        pendingKey = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::MakeArray(), false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = CleanMessage(ex.what(), position);
        return false;
    }

    Json root;
    std::string error;

private:
    // Containers being read, innermost last, each with the key it will have in its parent. An
    // object's members gather in `members`, with an index by key, so a document of n keys reads
    // in linear time (a later duplicate still replaces the earlier value in its place).
    struct OpenContainer {
        std::string key;
        Json value;
        bool isObject = false;
        Json::Object members;
        std::unordered_map<std::string, std::size_t> index;
    };

    // Places a finished value where the parser is: the root, an array's next element or the
    // member of the current object named by the last key.
    void Place(std::string key, Json value) {
        if (open.empty()) {
            root = std::move(value);
            return;
        }
        OpenContainer& parent = open.back();
        if (!parent.isObject) {
            parent.value.Push(std::move(value));
            return;
        }
        // try_emplace copies the key, so it can still be moved into `members`. In
        // {"a":1,"b":2,"a":3} the second "a" finds index 0, and the result is a = 3, then b = 2.
        const auto [at, added] = parent.index.try_emplace(key, parent.members.size());
        if (added)
            parent.members.emplace_back(std::move(key), std::move(value));
        else
            parent.members[at->second].second = std::move(value);
    }
    bool Add(Json value) {
        Place(std::move(pendingKey), std::move(value));
        // A moved-from string has no promised content, so it is cleared before the next value.
        pendingKey.clear();
        return true;
    }
    bool Open(Json container, bool isObject) {
        // Checked before pushing: MaxDepth containers may be open at once, and the next one is
        // refused. This also bounds how deep ToLibrary recurses on a parsed document.
        if (open.size() >= static_cast<std::size_t>(Json::MaxDepth)) {
            // Parse recognises this failure by the word "nesting" at the start of the message;
            // with other wording the byte position would be lost.
            return Fail("nesting deeper than " + std::to_string(Json::MaxDepth) + " levels");
        }
        open.push_back({std::move(pendingKey), std::move(container), isObject, {}, {}});
        pendingKey.clear();
        return true;
    }
    bool Close() {
        // Taken off the stack first, so that Place sees the parent as the innermost container.
        OpenContainer done = std::move(open.back());
        open.pop_back();
        // An object's members become its value only now; an array's items were pushed into `value`
        // as they came.
        if (done.isObject) done.value = Json::MakeObject(std::move(done.members));
        Place(std::move(done.key), std::move(done.value));
        return true;
    }
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    std::vector<OpenContainer> open;
    std::string pendingKey;
};

// Copies the whole tree, recursing once per level of nesting.
nlohmann::ordered_json ToLibrary(const Json& value) {
    switch (value.GetType()) {
        case Json::Type::Null:
            return nullptr;
        case Json::Type::Bool:
            return value.AsBool();
        case Json::Type::Number: {
            const double number = value.AsNumber();
            // JSON has no notation for NaN or infinity, so they are written as null.
            if (!std::isfinite(number)) return nullptr;
            // Makes 3.0 come out as 3. Larger whole numbers and fractions stay floating point.
            if (std::trunc(number) == number && std::fabs(number) <= MaxExactInteger) {
                return static_cast<std::int64_t>(number);
            }
            return number;
        }
        case Json::Type::String:
            return value.AsString();
        case Json::Type::Array: {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const Json& item : value.Items()) out.push_back(ToLibrary(item));
            return out;
        }
        case Json::Type::Object: {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            for (const auto& [key, member] : value.Members()) out[key] = ToLibrary(member);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

Json Json::MakeArray(std::initializer_list<Json> items) {
    Json out;
    out.data = Array(items);
    return out;
}

// Keys end up unique: a repeated key takes the later value but keeps the earlier place. The index
// spares a scan of the members for each key.
Json Json::MakeObject(Object members) {
    Json out;
    Object& kept = out.data.emplace<Object>();
    kept.reserve(members.size());
    // Keys are viewed in `kept`, which never reallocates (reserved above).
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(members.size());
    for (Member& member : members) {
        if (const auto found = index.find(member.first); found != index.end()) {
            kept[found->second].second = std::move(member.second);
            continue;
        }
        kept.push_back(std::move(member));
        // The view is taken from the stored key, since `member` has just been moved from.
        index.emplace(kept.back().first, kept.size() - 1);
    }
    return out;
}

// Adds through Set, which scans the members each time, so it suits short lists. Duplicates follow
// the same rule as above.
Json Json::MakeObject(std::initializer_list<Member> members) {
    Json out;
    out.data = Object();
    for (const Member& member : members) out.Set(member.first, member.second);
    return out;
}

// Gives the document, or nullopt with the reason in `error` when the caller passed one.
std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
    Builder builder;
    bool ok = false;
    // An exception from the library or from building the values becomes an ordinary failure.
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& ex) {
        builder.error = CleanMessage(ex.what(), 0);
        ok = false;
    }
    if (ok) return std::move(builder.root);
    if (error) {
        std::string message = builder.error.empty() ? std::string("malformed document") : builder.error;
        // The event that opens a container carries no position, so the text is scanned again to
        // find it.
        if (message.rfind("nesting", 0) == 0) {
            const std::size_t at = FindTooDeep(text);
            if (at != std::string_view::npos) message = "at byte " + std::to_string(at) + ": " + message;
        }
        *error = std::move(message);
    }
    return std::nullopt;
}

// A negative indent writes everything on one line. Invalid UTF-8 in a string is written as the
// replacement character instead of throwing.
std::string Json::Dump(int indent) const {
    return ToLibrary(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                                 nlohmann::ordered_json::error_handler_t::replace);
}

// NaN never equals itself, so it gives false; an infinity gives true.
bool Json::IsInteger() const {
    return IsNumber() && std::trunc(std::get<double>(data)) == std::get<double>(data);
}

bool Json::AsBool(bool def) const {
    return IsBool() ? std::get<bool>(data) : def;
}

double Json::AsNumber(double def) const {
    return IsNumber() ? std::get<double>(data) : def;
}

// Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2. NaN gives `def`, and values
// beyond the range give the nearest limit, because converting them directly would be undefined.
std::int64_t Json::AsInt(std::int64_t def) const {
    if (!IsNumber()) return def;
    const double number = std::get<double>(data);
    if (std::isnan(number)) return def;
    // 2^63 is exactly representable; anything at or above it clamps.
    if (number >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

std::string Json::AsString(std::string_view def) const {
    return IsString() ? std::get<std::string>(data) : std::string(def);
}

// Scans the members in order. The pointer leads into this object and must not be kept across a
// change to its members.
const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const Member& member : std::get<Object>(data)) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

// The default serves both a missing key and a value of another type; the three getters below do
// the same.
bool Json::GetBool(std::string_view key, bool def) const {
    const Json* found = Find(key);
    return found ? found->AsBool(def) : def;
}

double Json::GetNumber(std::string_view key, double def) const {
    const Json* found = Find(key);
    return found ? found->AsNumber(def) : def;
}

std::int64_t Json::GetInt(std::string_view key, std::int64_t def) const {
    const Json* found = Find(key);
    return found ? found->AsInt(def) : def;
}

std::string Json::GetString(std::string_view key, std::string_view def) const {
    const Json* found = Find(key);
    return found ? found->AsString(def) : std::string(def);
}

// Null, booleans, numbers and strings count as empty.
std::size_t Json::Size() const {
    if (IsArray()) return std::get<Array>(data).size();
    if (IsObject()) return std::get<Object>(data).size();
    return 0;
}

// For an object the index counts members in their stored order. An index past the end, or a value
// that is no container, gives the shared null.
const Json& Json::At(std::size_t index) const {
    if (IsArray()) {
        const Array& items = std::get<Array>(data);
        return index < items.size() ? items[index] : NullValue();
    }
    if (IsObject()) {
        const Object& members = std::get<Object>(data);
        return index < members.size() ? members[index].second : NullValue();
    }
    return NullValue();
}

const Json::Array& Json::Items() const {
    return IsArray() ? std::get<Array>(data) : EmptyArray();
}

const Json::Object& Json::Members() const {
    return IsObject() ? std::get<Object>(data) : EmptyObject();
}

// A value that is not an object is replaced by an empty one first, losing what it held. An
// existing key keeps its place and takes the new value. Returning *this lets calls be chained.
Json& Json::Set(std::string key, Json value) {
    if (!IsObject()) data = Object();
    Object& members = std::get<Object>(data);
    for (Member& member : members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return *this;
}

// As with Set, anything but an array is first replaced by an empty array.
Json& Json::Push(Json value) {
    if (!IsArray()) data = Array();
    std::get<Array>(data).push_back(std::move(value));
    return *this;
}

// The remaining members keep their order. Stopping at the first match is enough, since Set and
// MakeObject keep keys unique.
bool Json::Erase(std::string_view key) {
    if (!IsObject()) return false;
    Object& members = std::get<Object>(data);
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first == key) {
            members.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace td
