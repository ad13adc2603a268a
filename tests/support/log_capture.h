#pragma once
// Keeps every log line while it lives (the log's sink goes back to stderr afterwards).
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace td::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of that level holding `part`.
    int Count(LogLevel level, std::string_view part = {}) const {
        int n = 0;
        for (const Line& line : lines)
            n += line.level == level && line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Lines of any level holding `part`.
    int Count(std::string_view part) const {
        int n = 0;
        for (const Line& line : lines) n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    bool ContainsError(std::string_view part) const { return Count(LogLevel::Error, part) > 0; }
    // The texts of the error lines, in order.
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            if (line.level == LogLevel::Error) texts.push_back(line.text);
        return texts;
    }
    // The text that follows `prefix` on the first line holding it; empty when no line does.
    std::string After(std::string_view prefix) const {
        for (const Line& line : lines) {
            const std::size_t at = line.text.find(prefix);
            if (at != std::string::npos) return line.text.substr(at + prefix.size());
        }
        return {};
    }

    std::vector<Line> lines;
};

}  // namespace td::test
