#pragma once
// A memory store that can be told to refuse a key's writes, to refuse to begin a transaction, or
// to fail its flushes: the store faults a game step must survive (a full disk, an I/O error).
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/memory_store.h"
#include "platform/prefs.h"

namespace td::test {

class RefusingStore final : public KeyValueStore {
public:
    std::set<std::string, std::less<>> refusedKeys;
    bool refuseBegin = false;
    bool refuseFlush = false;
    int flushes = 0;
    MemoryStore inner;

    bool Get(std::string_view key, StoredValue& value) override { return inner.Get(key, value); }
    bool Set(std::string_view key, const StoredValue& value) override {
        return !refusedKeys.contains(key) && inner.Set(key, value);
    }
    bool Has(std::string_view key) override { return inner.Has(key); }
    bool Delete(std::string_view key) override { return !refusedKeys.contains(key) && inner.Delete(key); }
    bool DeleteAll() override { return inner.DeleteAll(); }
    bool Flush() override {
        ++flushes;
        return !refuseFlush && inner.Flush();
    }
    bool Begin() override { return !refuseBegin && inner.Begin(); }
    bool Commit() override { return inner.Commit(); }
    bool Rollback() override { return inner.Rollback(); }
};

}  // namespace td::test
