/*
 * Loads JSON configuration documents and reads single values from them, falling back to a given
 * default. LoadConfigDocument gives a JSON object or null; ConfigReader wraps that pointer, and
 * its typed getters share one path: find the key, check the kind, check the range, then convert. A
 * missing key returns the default silently, while a bad value goes through Error first. No fault
 * stops the reading, so a caller gets a usable value for each key it asks for.
 */
#include "content/config/config_reader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

std::shared_ptr<const Json> LoadConfigDocument(const std::string& resourcePath) {
    std::shared_ptr<const Json> document = Resources::Load<Json>(resourcePath);
    if (!document) {
        Log::Error(resourcePath, ".json: cannot be read; every value takes its default");
        return nullptr;
    }
    // A file that parses but holds, say, a list at its top is treated like a missing one, so
    // callers handle a single null case.
    if (!document->IsObject()) {
        Log::Error(resourcePath, ".json: is not a JSON object; every value takes its default");
        return nullptr;
    }
    return document;
}

std::string Describe(const Json& value) {
    return value.Dump();
}

// A document that is not an object is stored as null, which leaves Find with one check. The
// pointer is not owned: the document must outlive the reader and the values Find returns.
ConfigReader::ConfigReader(std::string file, const Json* document)
    : file_(std::move(file)), document_(document && document->IsObject() ? document : nullptr) {}

const Json* ConfigReader::Find(std::string_view key) const {
    return document_ ? document_->Find(key) : nullptr;
}

void ConfigReader::Error(std::string_view key, const std::string& message) const {
    Log::Error(file_, ": ", key, ": ", message);
}

bool ConfigReader::Bool(std::string_view key, bool fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    if (!value->IsBool()) {
        Error(key, Describe(*value) + " is not true or false; using " + (fallback ? "true" : "false"));
        return fallback;
    }
    return value->AsBool();
}

// Both bounds are allowed values. The fallback is returned as given, without a range check, so the
// caller must pass a sensible one.
int32_t ConfigReader::Int(std::string_view key, int32_t fallback, int32_t min, int32_t max) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    const std::string use = "; using " + std::to_string(fallback);
    if (!value->IsNumber() || !value->IsInteger()) {
        Error(key, Describe(*value) + " is not a whole number" + use);
        return fallback;
    }
    // The range is tested on the double, before the cast, because 3000000000 is a whole number
    // that int32_t cannot hold.
    const double number = value->AsNumber();
    if (number < min || number > max) {
        Error(key,
              Describe(*value) + " is outside " + std::to_string(min) + ".." + std::to_string(max) + use);
        return fallback;
    }
    return static_cast<int32_t>(number);
}

float ConfigReader::Float(std::string_view key, float fallback, float min, float max) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    const std::string use = "; using " + Describe(Json(fallback));
    // The finite test has to come before the range test: comparisons with NaN are false, so NaN
    // would pass as inside the range.
    if (!value->IsNumber() || !std::isfinite(value->AsNumber())) {
        Error(key, Describe(*value) + " is not a number" + use);
        return fallback;
    }
    const double number = value->AsNumber();
    if (number < min || number > max) {
        Error(key,
              Describe(*value) + " is outside " + Describe(Json(min)) + ".." + Describe(Json(max)) + use);
        return fallback;
    }
    return static_cast<float>(number);
}

// `expected` completes the log line after "is not", so it should read as a noun phrase. Without
// `valid`, any text is accepted, the empty one included.
std::string ConfigReader::Text(std::string_view key, const std::string& fallback,
                               bool (*valid)(const std::string&), std::string_view expected) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    const std::string use = "; using \"" + fallback + "\"";
    if (!value->IsString()) {
        Error(key, Describe(*value) + " is not a text" + use);
        return fallback;
    }
    std::string text = value->AsString();
    if (valid && !valid(text)) {
        Error(key, Describe(*value) + " is not " + std::string(expected) + use);
        return fallback;
    }
    return text;
}

// `known` must list every key the loader reads; a key left out would be logged as ignored although
// its value is used.
void ConfigReader::ReportUnknownKeys(std::initializer_list<std::string_view> known) const {
    if (!document_) return;
    for (const auto& [key, value] : document_->Members()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            Error(key, "is not a setting of this file; ignored");
        }
    }
}

}  // namespace td::content
