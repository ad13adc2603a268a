#pragma once
// A fixture that runs the same preference tests on each store: the in-memory store and the
// SQLite store in a fresh folder. Reopen() closes and reopens the SQLite file, so a test can
// check what comes back from disk; on the memory store it changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "backends/sqlite/sqlite_store.h"
#include "engine/prefs/memory_store.h"
#include "platform/prefs.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td::test {

enum class StoreKind { Memory, Sqlite };

inline void PrintTo(StoreKind kind, std::ostream* out) {
    *out << (kind == StoreKind::Memory ? "Memory" : "Sqlite");
}

inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Memory ? "Memory" : "Sqlite";
}

class PrefsOnEachStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Memory) {
            PlayerPrefs::Install(std::make_unique<MemoryStore>());
        } else {
            OpenSqlite();
        }
    }
    void TearDown() override { PlayerPrefs::Install(nullptr); }

    void Reopen() {
        if (GetParam() != StoreKind::Sqlite) return;
        PlayerPrefs::Install(nullptr);  // closes the file
        OpenSqlite();
    }

    TempDir dir;

private:
    void OpenSqlite() {
        std::string error;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir.File("prefs.db"), &error);
        ASSERT_TRUE(store) << error;
        PlayerPrefs::Install(std::move(store));
    }
};

}  // namespace td::test
