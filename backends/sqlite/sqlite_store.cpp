#include "backends/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "backends/sqlite/move_aside.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/file_persistence.h"
#endif
#include "platform/log.h"

namespace td {
namespace {

// The value types as the `type` column stores them. Never renumber: files keep them.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;

// `value` is declared BLOB so that SQLite never converts what it is given (no affinity). A
// float is stored as REAL (a double holds every float exactly); NaN, which SQLite stores as
// NULL, reads back as NaN.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) "
    "WITHOUT ROWID";

constexpr const char* kQueries[] = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    ("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

enum class Verdict { Usable, Unusable, Failed };

// Damage means the file is not (or no longer) a database: move it aside. Anything else (a lock,
// an I/O error, no permission) is a reason to fail without touching the file.
Verdict Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Unusable : Verdict::Failed;
}

struct Finalizer {
    sqlite3_stmt* statement = nullptr;
    ~Finalizer() { sqlite3_finalize(statement); }
};

// Leaves a cached statement ready for its next use, whatever happened.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

using Rows = std::vector<std::vector<std::string>>;

// Runs a one-off statement and collects its rows as texts; the SQLite result code.
int Collect(sqlite3* db, const char* sql, Rows& rows) {
    Finalizer finalizer;
    int rc = sqlite3_prepare_v2(db, sql, -1, &finalizer.statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(finalizer.statement)) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(finalizer.statement); ++column) {
            const unsigned char* text = sqlite3_column_text(finalizer.statement, column);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Verdict Failure(sqlite3* db, int rc, std::string& reason) {
    reason = sqlite3_errmsg(db);
    return Classify(rc);
}

// A file that does not start like a SQLite database is never handed to SQLite: SQLite would
// take a leftover WAL next to it for its own and change it.
bool LooksLikeSqlite(const std::filesystem::path& file, std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return true;  // missing or not a file: SQLite reports it
    if (std::filesystem::file_size(file, ec) == 0 || ec) return true;  // empty: a new database
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[kMagic.size()] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true;  // unreadable: SQLite reports why
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    if (std::string_view(header, got) == kMagic) return true;
    reason = "file is not a database";
    return false;
}

Verdict OpenConnection(const std::filesystem::path& file, const SqliteStoreOptions& options, sqlite3*& db,
                       std::string& reason) {
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        db = nullptr;
        return Verdict::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    // Until the file is known to be a store, closing must not write a WAL back into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Verdict::Usable;
}

// Checks the file read-only first, so that nothing is written into a file that is moved aside,
// then switches to WAL and creates the table in a new file.
Verdict CheckAndSetUp(sqlite3* db, std::string& reason) {
    Rows rows;
    int rc = Collect(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return Failure(db, rc, reason);
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        reason =
            "damaged: " + (rows.empty() || rows[0].empty() ? std::string("no check result") : rows[0][0]);
        return Verdict::Unusable;
    }

    rows.clear();
    rc = Collect(db, "SELECT name, pk FROM pragma_table_info('prefs')", rows);
    if (rc != SQLITE_OK) return Failure(db, rc, reason);
    const bool create = rows.empty();
    if (create) {
        Rows tables;
        rc = Collect(db, "SELECT count(*) FROM sqlite_schema", tables);
        if (rc != SQLITE_OK) return Failure(db, rc, reason);
        if (tables.empty() || tables[0].empty() || tables[0][0] != "0") {
            reason = "a database of something else (no prefs table)";
            return Verdict::Unusable;
        }
    } else {
        const Rows expected = {{"key", "1"}, {"type", "0"}, {"value", "0"}};
        if (rows != expected) {
            reason = "its prefs table has other columns";
            return Verdict::Unusable;
        }
    }

    Rows mode;
    rc = Collect(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Failure(db, rc, reason);
    if (mode.empty() || mode[0].empty() || mode[0][0] != "wal") {
        Log::Error("SqliteStore: the WAL journal is not available here; using the ",
                   mode.empty() || mode[0].empty() ? std::string("default") : mode[0][0], " journal");
    }
    rows.clear();
    rc = Collect(db, "PRAGMA synchronous=NORMAL", rows);
    if (rc != SQLITE_OK) return Failure(db, rc, reason);
    if (create) {
        rc = Collect(db, kCreateTable, rows);
        if (rc != SQLITE_OK) return Failure(db, rc, reason);
    }
    return Verdict::Usable;
}

// A key or text as SQLite text; a default-constructed view has no data pointer, which SQLite
// would take for NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

bool SyncDirectory(const std::filesystem::path& directory, std::string& reason) {
    const std::filesystem::path target = directory.empty() ? std::filesystem::path(".") : directory;
    const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool synced = fsync(fd) == 0;
    if (!synced) reason = std::strerror(errno);
    close(fd);
    return synced;
}

// The value of a row, if it is one this store could have written.
bool ReadValue(sqlite3_stmt* statement, StoredValue& value) {
    const sqlite3_int64 type = sqlite3_column_int64(statement, 0);
    const int storage = sqlite3_column_type(statement, 1);
    switch (type) {
        case kTypeInt: {
            if (storage != SQLITE_INTEGER) return false;
            const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                return false;
            value = static_cast<std::int32_t>(number);
            return true;
        }
        case kTypeFloat: {
            if (storage == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (storage != SQLITE_FLOAT) return false;
            const double number = sqlite3_column_double(statement, 1);
            if (std::isfinite(number) && std::fabs(number) > static_cast<double>(FLT_MAX)) return false;
            value = static_cast<float>(number);
            return true;
        }
        case kTypeText: {
            if (storage != SQLITE_TEXT) return false;
            const unsigned char* text = sqlite3_column_text(statement, 1);
            const int size = sqlite3_column_bytes(statement, 1);
            value =
                std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(size));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string* error,
                                               const SqliteStoreOptions& options) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return std::unique_ptr<SqliteStore>();
    };
    std::filesystem::path moved;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        sqlite3* db = nullptr;
        Verdict verdict = LooksLikeSqlite(file, reason) ? Verdict::Usable : Verdict::Unusable;
        if (verdict == Verdict::Usable) verdict = OpenConnection(file, options, db, reason);
        if (verdict == Verdict::Usable) verdict = CheckAndSetUp(db, reason);
        std::unique_ptr<SqliteStore> store;
        if (db) store.reset(new SqliteStore(db, file));  // owns the connection from here
        if (verdict == Verdict::Usable) {
            const int rc = store->Prepare(reason);
            // A statement that does not fit the schema (a view named prefs, say) means a foreign file.
            if (rc != SQLITE_OK) verdict = (rc & 0xff) == SQLITE_ERROR ? Verdict::Unusable : Classify(rc);
        }
        if (verdict == Verdict::Usable) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            store->movedAside = moved;
            return store;
        }
        store.reset();  // the file must be closed before it moves
        if (verdict == Verdict::Failed || attempt > 0) {
            return fail("SqliteStore: cannot open " + file.string() + ": " + reason);
        }
        std::string moveError;
        moved = MoveAside(file, std::chrono::system_clock::now(), &moveError);
        if (moved.empty()) {
            return fail("SqliteStore: " + file.string() + " is not a usable store (" + reason +
                        ") and cannot be moved aside: " + moveError);
        }
        Log::Error("SqliteStore: ", file.string(), " is not a usable store (", reason, "); moved it to ",
                   moved.string(), " and starting with an empty store");
    }
    return fail("SqliteStore: cannot open " + file.string());
}

SqliteStore::SqliteStore(sqlite3* connection, std::filesystem::path path)
    : db(connection), file(std::move(path)) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt*& statement : statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    // Closing rolls back an open transaction; the last connection to close checkpoints the WAL.
    sqlite3_close_v2(db);
}

int SqliteStore::Prepare(std::string& reason) {
    static_assert(std::size(kQueries) == kQueryCount);
    for (int query = 0; query < kQueryCount; ++query) {
        const int rc = sqlite3_prepare_v3(db, kQueries[query], -1, SQLITE_PREPARE_PERSISTENT,
                                          &statements[query], nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            return rc;
        }
    }
    return SQLITE_OK;
}

bool SqliteStore::Run(Query query, const char* what) {
    sqlite3_stmt* statement = statements[query];
    const ResetOnExit reset{statement};
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    Log::Error("SqliteStore: ", what, " failed: ", sqlite3_errmsg(db));
    return false;
}

bool SqliteStore::Get(std::string_view key, StoredValue& value) {
    sqlite3_stmt* statement = statements[kGet];
    const ResetOnExit reset{statement};
    if (BindText(statement, 1, key) != SQLITE_OK) {
        Log::Error("SqliteStore: reading \"", key, "\" failed: ", sqlite3_errmsg(db));
        return false;
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::Error("SqliteStore: reading \"", key, "\" failed: ", sqlite3_errmsg(db));
        return false;
    }
    if (ReadValue(statement, value)) return true;
    Log::Error("SqliteStore: \"", key, "\" holds a value this store cannot read; taken as missing");
    return false;
}

bool SqliteStore::Set(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* statement = statements[kSet];
    const ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
            rc = sqlite3_bind_int(statement, 2, kTypeInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int(statement, 2, kTypeFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        } else {
            rc = sqlite3_bind_int(statement, 2, kTypeText);
            if (rc == SQLITE_OK) rc = BindText(statement, 3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("SqliteStore: writing \"", key, "\" failed: ", sqlite3_errmsg(db));
    return false;
}

bool SqliteStore::Has(std::string_view key) {
    sqlite3_stmt* statement = statements[kHas];
    const ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Log::Error("SqliteStore: looking up \"", key, "\" failed: ", sqlite3_errmsg(db));
    return false;
}

bool SqliteStore::Delete(std::string_view key) {
    sqlite3_stmt* statement = statements[kDelete];
    const ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("SqliteStore: deleting \"", key, "\" failed: ", sqlite3_errmsg(db));
    return false;
}

bool SqliteStore::DeleteAll() {
    return Run(kDeleteAll, "deleting every key");
}

bool SqliteStore::Flush() {
    if (!sqlite3_get_autocommit(db)) {
        Log::Error("SqliteStore: flush inside a transaction refused");
        return false;
    }
    int walFrames = 0;
    int checkpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, &walFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        Log::Error("SqliteStore: flush failed: ", sqlite3_errmsg(db));
        return false;
    }
    // -1 / -1: not in WAL mode, where every commit already syncs the database file.
    if (walFrames != checkpointed) {
        Log::Error("SqliteStore: flush incomplete: ", checkpointed, " of ", walFrames, " pages written back");
        return false;
    }
    std::string reason;
    if (!SyncDirectory(file.parent_path(), reason)) {
        Log::Error("SqliteStore: flush could not sync the folder of ", file.string(), ": ", reason);
        return false;
    }
#ifdef __EMSCRIPTEN__
    web::PersistFiles();  // the browser's folder reaches IndexedDB only when copied there
#endif
    return true;
}

bool SqliteStore::Begin() {
    if (!sqlite3_get_autocommit(db)) {
        Log::Error("SqliteStore: a transaction is already open");
        return false;
    }
    return Run(kBegin, "beginning a transaction");
}

bool SqliteStore::Commit() {
    if (sqlite3_get_autocommit(db)) return false;
#ifdef __EMSCRIPTEN__
    if (!Run(kCommit, "committing")) return false;
    web::PersistFiles();  // a purchase or payout is kept even if the tab closes next
    return true;
#else
    return Run(kCommit, "committing");
#endif
}

bool SqliteStore::Rollback() {
    if (sqlite3_get_autocommit(db)) return false;
    return Run(kRollback, "rolling back");
}

}  // namespace td
