#pragma once
// The fuzz targets: each takes one input of any bytes and must neither crash, hang, leak, nor
// break its own promise (a parsed document dumps and parses back to itself). Two drivers run
// them: fuzz/mutation_runner.cpp (deterministic, a fixed budget, in CTest) and libFuzzer
// (fuzz/libfuzzer_main.cpp, a Clang build with -DTAPDRIVE_LIBFUZZER=ON, for long runs).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace td::fuzz {

using Target = void (*)(std::string_view input);

// The JSON parser: parse, and a document that parses dumps and parses back to an equal one.
void Json(std::string_view input);
// The level loader: one level document.
void Level(std::string_view input);
// The config loaders: the document read as the tuning, the settings, the level sequence, the
// remote defaults and the car catalogue.
void Config(std::string_view input);
// A fetched remote document: staged, activated and every key read as each type.
void Remote(std::string_view input);
// The script checker: one script file.
void Script(std::string_view input);

// The target of a name ("json", "level", "config", "remote", "script"), or null.
Target Find(std::string_view name);

// Logs off (bad input is what the targets get; their errors are expected).
void Quiet();

}  // namespace td::fuzz
