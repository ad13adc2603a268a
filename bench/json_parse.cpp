// Parsing a flat remote document of n keys: the time per key stays flat as n grows (objects are
// read in linear time).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/json.h"

namespace {

std::string FlatDocument(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i) text += ',';
        text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseFlatObject(benchmark::State& state) {
    const std::string text = FlatDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = td::Json::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseFlatObject)->Arg(1000)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
