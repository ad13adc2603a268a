#pragma once
// Player preferences: everything the game remembers between runs, as a persistent map from a
// text key to one typed value (a 32-bit signed integer, a 32-bit float or a text).
//
// Rules:
// - Main thread only; nothing here is thread-safe.
// - A value keeps the type it was written with. Reading a key that is missing, or that holds
//   another type, gives the default the reader passes (quietly: that is normal use). Writing a
//   key with another type replaces the old value and its type.
// - Writes go through at once: once SetInt returns, the value survives the process being killed.
//   Save() additionally makes everything written so far survive a power loss.
// - Writes that belong together (a purchase: the cash and the ownership flag) go in one
//   PlayerPrefs::Transaction, so that either all of them are stored or none. Reads inside the
//   transaction see its writes.
// - Nothing throws. A store that fails logs the failure with its name and the game goes on; a
//   failed read gives the default.
// - When no store was installed, the first use installs an in-memory one (logged once at error
//   level): the game runs, but forgets everything when it quits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace td {

using StoredValue = std::variant<std::int32_t, float, std::string>;

// A backend of the preferences. Every method reports success; none throws. A backend keeps at
// most one transaction open (nesting is the facade's job): Begin while one is open fails, and
// Commit or Rollback without one returns false without logging.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // True and the value when the key holds one; false when it is missing or cannot be read
    // (a read failure is logged by the backend).
    virtual bool Get(std::string_view key, StoredValue& value) = 0;
    // Stores the value with its type, replacing whatever the key held.
    virtual bool Set(std::string_view key, const StoredValue& value) = 0;
    virtual bool Has(std::string_view key) = 0;
    // Removes the key; removing a missing key succeeds.
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Makes every committed write durable against a power loss. Fails inside a transaction.
    virtual bool Flush() = 0;

    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual bool Rollback() = 0;
};

// The facade the game uses, with the names game code knows. Integers are 32-bit (int is 32-bit
// on every platform the game builds for).
class PlayerPrefs {
public:
    class Transaction;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Flushes to durable storage. Inside a transaction the flush waits until the outermost
    // transaction ends.
    static void Save();
    // Called once, on the main thread, at the first write, commit or flush the store refuses in
    // this run (a full disk, an I/O error, a read-only folder), so the player can be told that
    // progress is not being saved. Setting a listener arms it again; null removes it.
    static void SetWriteFailureListener(std::function<void()> listener);

    // Replaces the store (the old one is destroyed). Passing nullptr removes it, so the next use
    // falls back to memory. Not to be called while a Transaction is alive: that transaction's
    // writes are dropped and it commits nothing (logged).
    static void Install(std::unique_ptr<KeyValueStore> store);
    // The installed store, installing the in-memory fallback if there is none.
    static KeyValueStore& Store();
};

static_assert(sizeof(int) == sizeof(std::int32_t), "preferences store 32-bit integers");

// A group of writes that are stored together or not at all, scoped:
//   PlayerPrefs::Transaction purchase;
//   PlayerPrefs::SetInt("currentCash", cash - price);
//   PlayerPrefs::SetInt("Car3", 1);
//   purchase.Commit();
// - Commit() stores the writes made since the transaction began; leaving the scope without
//   Commit() rolls them back.
// - A transaction begun while another is alive joins it: its Commit() leaves the decision to the
//   outer one, and leaving it without Commit() dooms the outer one too, whose Commit() then rolls
//   everything back and returns false. Transactions end in the reverse order of their creation.
// - A write that the store refuses dooms the transaction the same way, and so does a store that
//   could not begin one; writes made while the transaction is doomed are dropped.
class PlayerPrefs::Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // True when the writes are stored (for a joined transaction: when nothing has doomed the
    // outer one so far). False when already ended.
    bool Commit();

private:
    std::uint64_t generation = 0;
    int level = 0;
    bool open = false;
};

}  // namespace td
