#pragma once
// The in-memory preferences store: for tests, and the fallback when no store is installed.
// Transactions keep a copy of the map taken at Begin and put it back on Rollback. It remembers
// how often it was flushed, so tests can check when a flush happened.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace td {

class MemoryStore final : public KeyValueStore {
public:
    bool Get(std::string_view key, StoredValue& value) override;
    bool Set(std::string_view key, const StoredValue& value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;

    bool Begin() override;
    bool Commit() override;
    bool Rollback() override;

    bool InTransaction() const { return saved.has_value(); }
    int Flushes() const { return flushes; }
    std::size_t Size() const { return values.size(); }

private:
    using Map = std::map<std::string, StoredValue, std::less<>>;
    Map values;
    std::optional<Map> saved;  // the map as it was when the open transaction began
    int flushes = 0;
};

}  // namespace td
