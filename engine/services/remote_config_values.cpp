// The read rules of remote configuration values, shared by every implementation.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/remote_config.h"

namespace td {
namespace {

// Folds only ASCII letters, so the result does not depend on the locale: "TRUE" and "True" both
// match "true" in ToBool, and other bytes pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// strtoll and strtod skip leading white space; a configuration value with it is not a number.
bool StartsBlank(const std::string& text) {
    // Empty text is refused here because strtoll and strtod would read nothing and leave `end` at
    // the end of the text, which the callers would accept as 0. The cast matters: isspace is
    // undefined for a negative char.
    return text.empty() || std::isspace(static_cast<unsigned char>(text.front()));
}

std::optional<bool> ToBool(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) {
        // Only exactly 1 and 0 count as booleans; a 2 is no boolean, so Read logs it and moves on
        // to the next source.
        if (value.AsNumber() == 1) return true;
        if (value.AsNumber() == 0) return false;
        return std::nullopt;
    }
    if (value.IsString()) {
        const std::string text = Lower(value.AsString());
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> ToLong(const Json& value) {
    if (value.IsNumber()) {
        // The range is tested on the double before AsInt is called. The largest 64-bit integer has
        // no exact double, so the upper bound is an exclusive 2^63, while -2^63 is exact and
        // allowed.
        const double number = value.AsNumber();
        // Whole numbers inside the 64-bit range (2^63 itself is outside).
        if (!value.IsInteger() || number >= 9223372036854775808.0 || number < -9223372036854775808.0) {
            return std::nullopt;
        }
        return value.AsInt();
    }
    if (value.IsString()) {
        const std::string text = value.AsString();
        if (StartsBlank(text)) return std::nullopt;
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // errno reports a number outside the range. The `end` test demands that the whole text was
        // used: "12abc" stops after 2 characters and "1.5" after 1, so both are refused.
        if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
        return static_cast<std::int64_t>(parsed);
    }
    return std::nullopt;
}

std::optional<double> ToDouble(const Json& value) {
    if (value.IsNumber()) return value.AsNumber();
    if (value.IsString()) {
        const std::string text = value.AsString();
        if (StartsBlank(text)) return std::nullopt;
        errno = 0;
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        // strtod also accepts "inf" and "nan", which isfinite turns away. "1e3" reads as 1000
        // here, although ToLong refuses the same text.
        if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

// Numbers and booleans read as their text (the service may send any value as one); an object or
// an array is no text value.
std::optional<std::string> ToText(const Json& value) {
    if (value.IsString()) return value.AsString();
    if (value.IsNumber() || value.IsBool()) return value.Dump();
    return std::nullopt;
}

// Reads `key` from the active values, then the defaults, with one converter.
template <class T, class Convert>
T Read(const Json& active, const Json& defaults, std::string_view key, const char* typeName,
       Convert convert) {
    // A value that is present but does not convert is logged and skipped, not returned as zero: an
    // active "abc" read as a number with a default of 5 gives 5. An absent key is skipped
    // silently.
    for (const Json* source : {&active, &defaults}) {
        const Json* value = source->Find(key);
        if (!value) continue;
        if (std::optional<T> converted = convert(*value)) return *converted;
        Log::Error("RemoteConfig: ", source == &active ? "value" : "default", " of \"", key, "\" is ",
                   value->Dump(), ", not a ", typeName);
    }
    // With no usable value in either table the caller gets false, 0 or empty text, so a getter
    // cannot tell a missing key from a stored zero.
    return T{};
}

}  // namespace

void RemoteConfigValues::SetDefaults(const Json& table) {
    if (!table.IsObject()) {
        Log::Error("RemoteConfig: defaults must be a JSON object, got ", table.Dump());
        defaults = Json::MakeObject();
        return;
    }
    defaults = table;
}

// Fetched values are only parked here; the getters do not see them until Activate moves them over.
// A second fetch before that replaces the first.
void RemoteConfigValues::SetFetched(Json values) {
    if (!values.IsObject()) {
        Log::Error("RemoteConfig: fetched values must be a JSON object, got ", values.Dump());
        values = Json::MakeObject();
    }
    fetched = std::move(values);
    hasFetched = true;
}

bool RemoteConfigValues::Activate() {
    if (!hasFetched) return false;
    // The comparison must come before the move, which gives up the contents of `fetched`.
    // `fetched` is then set to an empty object again, so it is never left in a moved-from state.
    const bool changed = !(fetched == active);
    active = std::move(fetched);
    fetched = Json::MakeObject();
    hasFetched = false;
    return changed;
}

bool RemoteConfigValues::GetBool(std::string_view key) const {
    return Read<bool>(active, defaults, key, "boolean", ToBool);
}

std::int64_t RemoteConfigValues::GetLong(std::string_view key) const {
    return Read<std::int64_t>(active, defaults, key, "whole number", ToLong);
}

double RemoteConfigValues::GetDouble(std::string_view key) const {
    return Read<double>(active, defaults, key, "number", ToDouble);
}

std::string RemoteConfigValues::GetString(std::string_view key) const {
    return Read<std::string>(active, defaults, key, "text", ToText);
}

}  // namespace td
