/*
 * Changes environment variables through `Set`, remembering each one's first seen value, and
 * restores them all on destruction, refreshing the C library's time zone after either step.
 */
#pragma once
// Sets or clears environment variables for one test and puts the old values back afterwards.
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace td::test {

class EnvOverride {
public:
    EnvOverride() = default;
    ~EnvOverride() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        tzset();
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

    // nullopt clears the variable.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Saves only on the first change: setting a variable to "A" and then "B" still restores
        // what it held before "A".
        if (!saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // An empty optional records that the variable was unset, which differs from set but
            // empty.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
        tzset();
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

}  // namespace td::test
