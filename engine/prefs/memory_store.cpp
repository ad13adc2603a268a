/*
 * Serves preferences from one sorted map, with at most one transaction open at a time. Reads and
 * writes go straight to that map even inside a transaction, so uncommitted changes are visible at
 * once. The optional copy in saved doubles as the "transaction open" flag: Begin and Flush refuse
 * while it exists, Commit and Rollback refuse without it.
 */
#include "engine/prefs/memory_store.h"

#include "platform/log.h"

namespace td {

bool MemoryStore::Get(std::string_view key, StoredValue& value) {
    const auto found = values.find(key);
    if (found == values.end()) return false;
    value = found->second;
    return true;
}

bool MemoryStore::Set(std::string_view key, const StoredValue& value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        // The view becomes an owned string only for a new key; the lookup above needs no copy.
        values.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    return true;
}

bool MemoryStore::Has(std::string_view key) {
    return values.find(key) != values.end();
}

bool MemoryStore::Delete(std::string_view key) {
    const auto found = values.find(key);
    if (found != values.end()) values.erase(found);
    return true;
}

bool MemoryStore::DeleteAll() {
    values.clear();
    return true;
}

bool MemoryStore::Flush() {
    if (saved) {
        Log::Error("MemoryStore: flush inside a transaction refused");
        return false;
    }
    ++flushes;
    return true;
}

bool MemoryStore::Begin() {
    if (saved) {
        Log::Error("MemoryStore: a transaction is already open");
        return false;
    }
    saved = values;
    return true;
}

bool MemoryStore::Commit() {
    if (!saved) return false;
    saved.reset();
    return true;
}

bool MemoryStore::Rollback() {
    if (!saved) return false;
    values = std::move(*saved);
    saved.reset();
    return true;
}

}  // namespace td
