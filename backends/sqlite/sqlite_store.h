#pragma once
// The preferences store on SQLite: one database file (the app uses <data dir>/prefs.db) with
// one table, prefs(key, type, value), where `type` keeps the value's type (0 int, 1 float,
// 2 text) so an int, a float and a text come back as what they were written as.
//
// Durability:
// - WAL journal with synchronous=NORMAL. Every write outside a transaction is a transaction of
//   its own: when Set returns, the write is in the WAL and survives the process being killed.
//   Without an fsync per write it may still be lost to a power cut or an OS crash.
// - Flush() runs a FULL checkpoint: SQLite fsyncs the WAL, copies every committed page into the
//   database file and fsyncs that; then the folder is fsynced so a freshly created file's name is
//   durable too. After it, everything committed survives a power loss. This keeps single writes
//   cheap (no fsync each) and puts the fsync cost on the explicit flush, which the game asks for
//   rarely. Flush fails while another connection still reads an older snapshot (the checkpoint
//   cannot finish within the busy time-out), or inside a transaction.
//
// Sharing: another process (a second copy of the game) may have the same file open. A write or
// a Begin that finds the file locked waits up to the busy time-out (two seconds by default) and
// then fails with an error logged; reads never wait for a writer under WAL. Transactions take the
// write lock when they begin (BEGIN IMMEDIATE), so a transaction never fails half-way for a lock.
//
// A file that is not a usable store (not a SQLite database, damaged or truncated, or a database
// whose tables are not this store's) is moved aside with MoveAside (move_aside.h), an error names
// both paths, and the store starts empty under the original name. A file that is merely locked
// or unreadable is never moved: Open fails instead. The check writes nothing into the file: a
// file without SQLite's header is judged before SQLite opens it (SQLite would otherwise adopt a
// WAL lying next to it), and a database is checked with the write-back of its WAL on close off.
//
// Keys and values are always bound as parameters. Main thread only.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace td {

struct SqliteStoreOptions {
    std::chrono::milliseconds busyTimeout{2000};
};

class SqliteStore final : public KeyValueStore {
public:
    // Opens (or creates) the store at `file`; its folder must exist. Null with the reason in
    // *error (when not null) if the file cannot be opened or a replacement cannot be created.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* error,
                                             const SqliteStoreOptions& options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Get(std::string_view key, StoredValue& value) override;
    bool Set(std::string_view key, const StoredValue& value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;

    bool Begin() override;
    bool Commit() override;
    bool Rollback() override;

    const std::filesystem::path& File() const { return file; }
    // The file that was moved aside when this store was opened; empty when none was.
    const std::filesystem::path& MovedAside() const { return movedAside; }

private:
    enum Query { kGet, kSet, kHas, kDelete, kDeleteAll, kBegin, kCommit, kRollback, kQueryCount };

    SqliteStore(sqlite3* db, std::filesystem::path file);
    // Prepares the cached statements; the SQLite result code.
    int Prepare(std::string& reason);
    // Steps a cached statement that returns no rows; logs a failure with `what`.
    bool Run(Query query, const char* what);

    sqlite3* db = nullptr;
    sqlite3_stmt* statements[kQueryCount] = {};
    std::filesystem::path file;
    std::filesystem::path movedAside;
};

}  // namespace td
