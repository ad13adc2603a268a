// Preference writes on the SQLite store, in a fresh temporary folder per benchmark.
// - SingleWrites: each SetInt is its own committed transaction (it survives a killed process).
// - BatchedWrites: 1000 SetInts per transaction.
// - WriteAndSave: one SetInt followed by the power-loss flush (a full checkpoint and fsyncs).
// - DurablePurchase: what the game does for a write that matters (a purchase, a payout, the
//   daily reward): the cash and the ownership in one transaction, then the power-loss flush.
// The folder is on the temp directory's file system; the figures depend on it (fsync cost).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "backends/sqlite/sqlite_store.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::random_device device;
        path = std::filesystem::temp_directory_path() / ("td_bench_store_" + std::to_string(device()));
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::filesystem::path path;
};

// Keys shaped like the game's composed keys, so the table holds a realistic number of rows.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int car = 0; car < 8; ++car) {
        for (int id = 0; id < 8; ++id) keys.push_back(std::to_string(car) + "Color" + std::to_string(id));
    }
    return keys;
}

bool InstallStore(benchmark::State& state, const BenchFolder& folder) {
    std::string error;
    auto store = td::SqliteStore::Open(folder.path / "prefs.db", &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return false;
    }
    td::PlayerPrefs::Install(std::move(store));
    return true;
}

void SingleWrites(benchmark::State& state) {
    td::Log::SetInfoEnabled(false);
    const BenchFolder folder;
    if (!InstallStore(state, folder)) return;
    const std::vector<std::string> keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        td::PlayerPrefs::SetInt(keys[i % keys.size()], static_cast<int>(i));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    td::PlayerPrefs::Install(nullptr);
}
BENCHMARK(SingleWrites)->UseRealTime();

void BatchedWrites(benchmark::State& state) {
    td::Log::SetInfoEnabled(false);
    const BenchFolder folder;
    if (!InstallStore(state, folder)) return;
    const std::vector<std::string> keys = Keys();
    constexpr int kBatch = 1000;
    int value = 0;
    for (auto _ : state) {
        td::PlayerPrefs::Transaction batch;
        for (int i = 0; i < kBatch; ++i) td::PlayerPrefs::SetInt(keys[i % keys.size()], ++value);
        if (!batch.Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
    td::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BatchedWrites)->UseRealTime();

void WriteAndSave(benchmark::State& state) {
    td::Log::SetInfoEnabled(false);
    const BenchFolder folder;
    if (!InstallStore(state, folder)) return;
    int value = 0;
    for (auto _ : state) {
        td::PlayerPrefs::SetString("date_last_vip_reward", std::to_string(++value));
        td::PlayerPrefs::Save();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    td::PlayerPrefs::Install(nullptr);
}
BENCHMARK(WriteAndSave)->UseRealTime();

void DurablePurchase(benchmark::State& state) {
    td::Log::SetInfoEnabled(false);
    const BenchFolder folder;
    if (!InstallStore(state, folder)) return;
    int value = 0;
    for (auto _ : state) {
        td::PlayerPrefs::Transaction purchase;
        td::PlayerPrefs::SetInt("currentCash", ++value);
        td::PlayerPrefs::SetInt("Car3", 1);
        if (!purchase.Commit()) state.SkipWithError("commit failed");
        td::PlayerPrefs::Save();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    td::PlayerPrefs::Install(nullptr);
}
BENCHMARK(DurablePurchase)->UseRealTime();

}  // namespace
