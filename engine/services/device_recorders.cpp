/*
 * Turns device calls into in-memory records: a link lands in the opened or the refused list by the
 * verdict of IsOpenableLink, and nothing is really opened.
 */
#include "engine/services/device_recorders.h"

#include "platform/log.h"

namespace td {
namespace {

// Shows a refused address safely in one log line (control characters escaped).
std::string Printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Without the cast a signed char above 0x7f would be negative and count as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // A newline, 0x0a, has high half 0 and low half a, so it prints as \x0a.
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void MemoryClipboard::SetText(std::string_view value) {
    text = std::string(value);
    history.push_back(text);
}

bool LinkRecorder::OpenUrl(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Error("Links: refused to open \"", Printable(url),
                   "\": only http and https links leave the game");
        refused.emplace_back(url);
        return false;
    }
    Log::Info("Links: open ", url);
    opened.emplace_back(url);
    return true;
}

void VibratorRecorder::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        Log::Error("Vibrator: refused a vibration of ", milliseconds, " ms");
        return;
    }
    // Comes after the duration check, so a bad duration is logged even without a vibrator.
    if (!present) return;
    durations.push_back(milliseconds);
}

}  // namespace td
