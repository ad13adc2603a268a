/*
 * Gives storage tests a private folder, exact byte access to files in it and a record of what was
 * logged meanwhile. The folder and the log sink are tied to the lifetime of their objects, so a
 * test declares them first and lets scope exit clean up. Only one log capture may be live at a
 * time, since the sink is a single shared slot that the destructor clears.
 */
#pragma once
// Helpers for the storage tests: a unique temporary folder, a log capture and whole-file reads.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace td::test {

class TempDir {
public:
    TempDir() {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = base / ("td_storage_" + std::to_string(device()) + "_" + std::to_string(attempt));
            if (std::filesystem::create_directory(path)) return;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path File(const std::string& name) const { return path / name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so sorting makes the result comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path;
};

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture() {
        // The sink points at this object, which is why copying is disabled.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level, std::string_view part = {}) const {
        int n = 0;
        for (const Line& line : lines) {
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    std::vector<Line> lines;
};

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, just
// like an empty file.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Writes by length, so zero bytes inside the data are kept.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace td::test
