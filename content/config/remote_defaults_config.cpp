/*
 * Builds the table of remote configuration defaults by laying a document over the built-in
 * RemoteDefaults entries. ReadRemoteDefaults first logs keys it will not use, then goes through
 * the built-in entries and takes the document's value where its kind fits. The built-in list
 * drives the result, so the table has exactly its keys, whatever the document holds.
 */
#include "content/config/remote_defaults_config.h"

#include <string_view>

#include "content/config/config_reader.h"
#include "game/liveops/remote_config_keys.h"

namespace td::content {

namespace {

Json TableValue(const RemoteDefault& entry) {
    switch (entry.type) {
        case RemoteValueType::Boolean:
            return Json(entry.boolValue);
        case RemoteValueType::Integer:
            return Json(entry.intValue);
        case RemoteValueType::Text:
            return Json(entry.textValue);
    }
    // Reached only if `type` holds none of the listed values.
    return Json();
}

bool SameKind(const RemoteDefault& entry, const Json& value) {
    switch (entry.type) {
        case RemoteValueType::Boolean:
            return value.IsBool();
        // An integer must also fit 32 bits: 3000000000 is whole but refused. Kinds are not
        // converted, so the text "true" does not serve as a Boolean.
        case RemoteValueType::Integer:
            return value.IsNumber() && value.IsInteger() && value.AsNumber() >= INT32_MIN &&
                   value.AsNumber() <= INT32_MAX;
        case RemoteValueType::Text:
            return value.IsString();
    }
    return false;
}

const char* KindName(RemoteValueType type) {
    switch (type) {
        case RemoteValueType::Boolean:
            return "true or false";
        case RemoteValueType::Integer:
            return "a whole number";
        case RemoteValueType::Text:
            return "a text";
    }
    return "?";
}

// Null when the key is not in the built-in list; otherwise a pointer to the list's own entry.
const RemoteDefault* Entry(std::string_view key) {
    for (const RemoteDefault& entry : RemoteDefaults) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

}  // namespace

Json BuiltInRemoteDefaults() {
    // With no document, each entry falls through to its built-in value and nothing is logged.
    return ReadRemoteDefaults(nullptr, {});
}

Json ReadRemoteDefaults(const Json* document, const std::string& file) {
    const ConfigReader in(file, document);
    // The reader copes with a null document by itself, but Members is called on the raw pointer
    // here and needs the test.
    if (document && document->IsObject()) {
        for (const auto& [key, value] : document->Members()) {
            // Tested before the lookup so that this key gets its own message; it never reaches the
            // table through the document.
            if (key == RemoteKeys::test_build) {
                in.Error(key, "is read without a registered default; ignored");
            } else if (!Entry(key)) {
                in.Error(key, "is not a remote key; ignored");
            }
        }
    }
    Json table = Json::MakeObject();
    for (const RemoteDefault& entry : RemoteDefaults) {
        const Json builtIn = TableValue(entry);
        const Json* given = in.Find(entry.key);
        if (given && !SameKind(entry, *given)) {
            in.Error(entry.key,
                     Describe(*given) + " is not " + KindName(entry.type) + "; using " + Describe(builtIn));
            // Dropping the pointer makes a bad value behave like a missing one in the line below.
            given = nullptr;
        }
        table.Set(std::string(entry.key), given ? *given : builtIn);
    }
    return table;
}

Json LoadRemoteDefaults() {
    const std::shared_ptr<const Json> document = LoadConfigDocument(RemoteDefaultsPath);
    return ReadRemoteDefaults(document.get(), std::string(RemoteDefaultsPath) + ".json");
}

}  // namespace td::content
