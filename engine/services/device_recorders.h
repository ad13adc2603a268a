#pragma once
// Headless device services that remember what they were given: the clipboard (in memory), the
// link opener (records what it opened and what it refused), the vibrator (records every
// duration) and the advertising identifier (a setting given at construction).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/android.h"
#include "platform/web.h"

namespace td {

class MemoryClipboard final : public ClipboardService {
public:
    void SetText(std::string_view text) override;
    std::string GetText() const override { return text; }
    // Every text put on the clipboard, in order.
    const std::vector<std::string>& History() const { return history; }

private:
    std::string text;
    std::vector<std::string> history;
};

class LinkRecorder final : public LinkService {
public:
    bool OpenUrl(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened; }
    const std::vector<std::string>& Refused() const { return refused; }

private:
    std::vector<std::string> opened;
    std::vector<std::string> refused;
};

class VibratorRecorder final : public VibratorService {
public:
    explicit VibratorRecorder(bool hasVibrator = true) : present(hasVibrator) {}
    bool HasVibrator() const override { return present; }
    void Vibrate(std::int64_t milliseconds) override;
    // Durations of the vibrations that happened, in order.
    const std::vector<std::int64_t>& Durations() const { return durations; }

private:
    bool present;
    std::vector<std::int64_t> durations;
};

class SettingAdvertisingId final : public AdvertisingIdService {
public:
    explicit SettingAdvertisingId(std::string id = {}) : id(std::move(id)) {}
    std::string GetAdvertisingId() const override { return id; }

private:
    std::string id;
};

}  // namespace td
