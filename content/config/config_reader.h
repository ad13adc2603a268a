#pragma once
// Reading the game's configuration documents (assets/Resources/Config/*.json).
//
// Rules every loader follows:
// - A document that is missing or is not a JSON object is logged and read as empty: every value
//   is then its safe default.
// - A value of the wrong kind or out of range is logged as an error naming the file and the key
//   ("Config/tuning.json: HardLevelsInterval: 0 is below 1; using 5") and the safe default is
//   used. A key left out is not an error: its default applies quietly.
// - A key the loader does not know is logged (a typo would otherwise go unnoticed) and ignored.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace td::content {

// The document at a resource path ("Config/tuning"); null, logged, when it is missing.
std::shared_ptr<const Json> LoadConfigDocument(const std::string& resourcePath);

class ConfigReader {
public:
    // `file` names the document in log lines; `document` may be null (read as empty).
    ConfigReader(std::string file, const Json* document);

    const std::string& file() const { return file_; }
    // The member, or null when the document has none (or is not an object).
    const Json* Find(std::string_view key) const;

    bool Bool(std::string_view key, bool fallback) const;
    int32_t Int(std::string_view key, int32_t fallback, int32_t min, int32_t max) const;
    float Float(std::string_view key, float fallback, float min, float max) const;
    // A text; `valid` (when given) tells whether the text is acceptable.
    std::string Text(std::string_view key, const std::string& fallback,
                     bool (*valid)(const std::string&) = nullptr, std::string_view expected = {}) const;

    // Logs every member whose key is not in `known`.
    void ReportUnknownKeys(std::initializer_list<std::string_view> known) const;
    // "FILE: KEY: message" at error level.
    void Error(std::string_view key, const std::string& message) const;

private:
    std::string file_;
    const Json* document_;
};

// The text of a JSON value for log lines (compact).
std::string Describe(const Json& value);

}  // namespace td::content
