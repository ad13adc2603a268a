/*
 * Sends log text to a replaceable sink, or to stderr when none is set. The info switch is an
 * atomic read before the mutex is taken, so muted info calls never lock.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace td {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
std::atomic<bool> infoEnabled{true};

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info && !infoEnabled.load(std::memory_order_relaxed)) return;
    // Still held while the sink runs, so a sink must not call Log::Write or Log::SetSink itself.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, text);
        return;
    }
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info] " : "[error]",
                 static_cast<int>(text.size()), text.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetInfoEnabled(bool enabled) {
    infoEnabled.store(enabled, std::memory_order_relaxed);
}

bool Log::InfoEnabled() {
    return infoEnabled.load(std::memory_order_relaxed);
}

}  // namespace td
