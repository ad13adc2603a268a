/*
 * Reads a stored number and lets it through only if it fits a list of the given length; otherwise
 * it logs the reason and returns the fallback, writing nothing back.
 */
#include "game/garage/stored_index.h"

#include <string>
#include <variant>

#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

int32_t ReadStoredIndex(const Keys::IntKey& key, int32_t count, int32_t fallback) {
    StoredValue stored;
    int32_t value = key.defaultValue;
    if (PlayerPrefs::Store().Get(key.name, stored)) {
        if (const int32_t* number = std::get_if<int32_t>(&stored)) {
            value = *number;
        } else {
            Log::Error("Garage: \"", key.name, "\" holds a ",
                       std::holds_alternative<float>(stored) ? "float" : "text", ", not an index; using ",
                       fallback);
            return fallback;
        }
    }
    // With a count of 6, values 0 to 5 pass and 6 gives the fallback. The fallback itself is not
    // checked against the count.
    if (value < 0 || value >= count) {
        Log::Error("Garage: \"", key.name, "\" is ", value, ", outside 0..", count - 1, "; using ", fallback);
        return fallback;
    }
    return value;
}

}  // namespace td
