#pragma once
// A store that kills its process as a key is written, as a phone kills the game in the middle of
// a purchase, and a look at what the store file holds once that process is gone. Used in a child
// process of tests/support/kill_child.h.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "backends/sqlite/sqlite_store.h"
#include "platform/prefs.h"

namespace td::test {

// Passes everything to `inner`, and raises SIGKILL at the first write of `killAt` (none while
// it is empty). A test arms it right before the step it kills, so that the writes made while
// the game starts (a panel storing the item in use as it opens) go through.
class KillingStore final : public KeyValueStore {
public:
    explicit KillingStore(std::unique_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}

    std::string killAt;

    bool Get(std::string_view key, StoredValue& value) override { return inner_->Get(key, value); }
    bool Set(std::string_view key, const StoredValue& value) override {
        if (!killAt.empty() && key == killAt) raise(SIGKILL);
        return inner_->Set(key, value);
    }
    bool Has(std::string_view key) override { return inner_->Has(key); }
    bool Delete(std::string_view key) override { return inner_->Delete(key); }
    bool DeleteAll() override { return inner_->DeleteAll(); }
    bool Flush() override { return inner_->Flush(); }
    bool Begin() override { return inner_->Begin(); }
    bool Commit() override { return inner_->Commit(); }
    bool Rollback() override { return inner_->Rollback(); }

private:
    std::unique_ptr<KeyValueStore> inner_;
};

// Opens the SQLite store at `file` with a KillingStore over it and installs it; null when the
// file cannot be opened.
inline KillingStore* InstallKillingStore(const std::filesystem::path& file) {
    std::string error;
    auto sqlite = SqliteStore::Open(file, &error);
    if (!sqlite) return nullptr;
    auto killing = std::make_unique<KillingStore>(std::move(sqlite));
    KillingStore* store = killing.get();
    PlayerPrefs::Install(std::move(killing));
    return store;
}

// What the store file holds under `key`, opened afresh (as the next launch opens it); nullopt
// when the key is missing. A file that does not open fails the test.
inline std::optional<StoredValue> Reopened(const std::filesystem::path& file, std::string_view key) {
    std::string error;
    auto store = SqliteStore::Open(file, &error);
    if (!store) {
        ADD_FAILURE() << file << ": " << error;
        return std::nullopt;
    }
    StoredValue value;
    if (!store->Get(key, value)) return std::nullopt;
    return value;
}

}  // namespace td::test
