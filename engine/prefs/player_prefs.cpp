#include <cassert>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/prefs/memory_store.h"
#include "platform/log.h"
#include "platform/prefs.h"

// The facade keeps one process-wide store (preferences outlive worlds and scenes) and the
// state of the transaction the game has open. Nested transactions share the store's one
// transaction; `doomed` records that something inside it already failed or was abandoned.

namespace td {
namespace {

struct PrefsState {
    std::unique_ptr<KeyValueStore> store;
    std::uint64_t generation = 1;  // bumped by Install so older transactions let go
    int depth = 0;                 // transactions alive
    bool begun = false;            // the store's transaction is open
    bool doomed = false;           // the open transaction can only roll back
    bool flushPending = false;     // Save() was called inside the transaction
    // Keys whose stored value was read as another type and reported; a write clears the key,
    // so a value is reported once however often it is read.
    std::set<std::string, std::less<>> wrongTypeReported;
    // Told once, at the first write, commit or flush the store refuses in this run.
    std::function<void()> onWriteFailure;
    bool writeFailureTold = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

KeyValueStore& Backend() {
    PrefsState& state = State();
    if (!state.store) {
        Log::Error("PlayerPrefs: no store installed; preferences are kept in memory for this run");
        state.store = std::make_unique<MemoryStore>();
    }
    return *state.store;
}

const char* TypeName(size_t variantIndex) {
    static const char* const names[] = {"an int", "a float", "a string"};
    return variantIndex < 3 ? names[variantIndex] : "a value of unknown type";
}

// A stored value of another type than the reader's reads as the reader's default; said once.
void ReportWrongType(std::string_view key, const StoredValue& held, size_t wanted) {
    if (!State().wrongTypeReported.emplace(key).second) return;
    Log::Error("PlayerPrefs: \"", key, "\" holds ", TypeName(held.index()), " where ", TypeName(wanted),
               " is read; it reads as the default, and the next write of the key replaces it");
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    StoredValue value;
    if (!Backend().Get(key, value)) return defaultValue;
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    ReportWrongType(key, value, StoredValue(T{}).index());
    return defaultValue;
}

void NoteWriteFailure() {
    PrefsState& state = State();
    if (state.writeFailureTold || !state.onWriteFailure) return;
    state.writeFailureTold = true;
    const std::function<void()> tell = state.onWriteFailure;  // the listener may replace itself
    tell();
}

// Runs one change: directly outside a transaction; inside one only while it can still commit,
// and a refused change dooms it.
template <class Change>
void Modify(std::string_view what, std::string_view key, Change change) {
    KeyValueStore& store = Backend();
    PrefsState& state = State();
    if (state.depth > 0 && state.doomed) return;
    if (change(store)) return;
    NoteWriteFailure();
    if (state.depth == 0) return;
    state.doomed = true;
    Log::Error("PlayerPrefs: ", what, " of \"", key, "\" failed; the open transaction will roll back");
}

void Write(std::string_view key, StoredValue value) {
    if (auto reported = State().wrongTypeReported.find(key); reported != State().wrongTypeReported.end()) {
        State().wrongTypeReported.erase(reported);
    }
    Modify("write", key, [&](KeyValueStore& store) { return store.Set(key, value); });
}

// Ends the outermost transaction; true when its writes were committed.
bool FinishOutermost(bool commit) {
    PrefsState& state = State();
    KeyValueStore& store = Backend();
    bool stored = false;
    if (state.begun) {
        if (commit) {
            stored = store.Commit();
            if (!stored) {
                Log::Error("PlayerPrefs: commit failed; the transaction's writes are rolled back");
                NoteWriteFailure();
                store.Rollback();
            }
        } else {
            store.Rollback();
        }
    }
    state.begun = false;
    state.doomed = false;
    if (state.flushPending) {
        state.flushPending = false;
        if (!store.Flush()) NoteWriteFailure();
    }
    return stored;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Read<std::int32_t>(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Write(key, std::int32_t{value});
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    StoredValue value;
    if (Backend().Get(key, value)) {
        if (std::string* text = std::get_if<std::string>(&value)) return std::move(*text);
        ReportWrongType(key, value, StoredValue(std::string()).index());
    }
    return std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Backend().Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Modify("delete", key, [&](KeyValueStore& store) { return store.Delete(key); });
}

void PlayerPrefs::DeleteAll() {
    Modify("delete", "every key", [](KeyValueStore& store) { return store.DeleteAll(); });
}

void PlayerPrefs::Save() {
    KeyValueStore& store = Backend();
    PrefsState& state = State();
    if (state.depth > 0) {
        state.flushPending = true;
        return;
    }
    if (!store.Flush()) NoteWriteFailure();
}

void PlayerPrefs::SetWriteFailureListener(std::function<void()> listener) {
    State().onWriteFailure = std::move(listener);
    State().writeFailureTold = false;
}

void PlayerPrefs::Install(std::unique_ptr<KeyValueStore> store) {
    PrefsState& state = State();
    if (state.depth > 0) {
        Log::Error("PlayerPrefs: store replaced inside a transaction; the transaction's writes are dropped");
        if (state.begun && state.store) state.store->Rollback();
    }
    state.depth = 0;
    state.begun = false;
    state.doomed = false;
    state.flushPending = false;
    ++state.generation;
    state.wrongTypeReported.clear();
    state.store = std::move(store);
}

KeyValueStore& PlayerPrefs::Store() {
    return Backend();
}

PlayerPrefs::Transaction::Transaction() {
    KeyValueStore& store = Backend();
    PrefsState& state = State();
    generation = state.generation;
    level = ++state.depth;
    open = true;
    if (level > 1) return;  // joins the one already open
    state.doomed = false;
    state.begun = store.Begin();
    if (!state.begun) {
        state.doomed = true;
        Log::Error("PlayerPrefs: could not begin a transaction; its writes are dropped");
        NoteWriteFailure();
    }
}

PlayerPrefs::Transaction::~Transaction() {
    if (!open) return;
    open = false;
    PrefsState& state = State();
    if (generation != state.generation) return;
    assert(level == state.depth && "transactions end in the reverse order of their creation");
    if (--state.depth > 0) {
        state.doomed = true;  // abandoning a joined transaction abandons the outer one
        return;
    }
    FinishOutermost(false);
}

bool PlayerPrefs::Transaction::Commit() {
    if (!open) return false;
    open = false;
    PrefsState& state = State();
    if (generation != state.generation) return false;
    assert(level == state.depth && "transactions end in the reverse order of their creation");
    if (--state.depth > 0) return !state.doomed;
    return FinishOutermost(!state.doomed);
}

}  // namespace td
