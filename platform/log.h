#pragma once
// Logging: the platform log, at information or error level, to stderr.
// Callers name their component at the start of the text ("GameManager: ...").
// The variadic forms stream their arguments one after another: Log::Error("Store: bad key ", key).
// Safe to call from any thread; lines are written whole.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace td {

enum class LogLevel { Info, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Info(const Args&... args) {
        if (InfoEnabled()) Write(LogLevel::Info, Concat(args...));  // a muted line builds nothing
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Concat(args...));
    }

    // Tests and tools can capture lines; the sink replaces stderr until reset with nullptr.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    // Info lines can be muted (benchmarks, --quiet); errors are always written.
    static void SetInfoEnabled(bool enabled);
    static bool InfoEnabled();

    template <class... Args>
    static std::string Concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace td
