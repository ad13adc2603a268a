#pragma once
// Remote configuration: feature switches that a server can change without a new build. The game
// registers a table of defaults, fetches the server's values, activates them, and reads keys as
// booleans, integers, doubles or texts.
//
// Rules:
// - Call from the main thread. Each ...Async call completes from Poll() (see services.h), on a
//   later frame, never from inside the call. Completions come in the order they were asked for.
// - Registered defaults are readable at once. Fetched values become readable only when
//   activated; activation replaces the whole active set, so a key the last document lacks reads
//   its default again.
// - Info() describes the most recent fetch: Pending while one is in flight, then Success or
//   Failure with a reason. A throttled fetch says until when.
// - A failed fetch never changes what reads return.
// - Reads never fail; RemoteConfigValues states the conversion rules.
// - A fetched document larger than MaxRemoteDocumentBytes is refused as a failed fetch (it is
//   parsed on the frame loop; a switch table is a few kilobytes).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace td {

constexpr std::size_t MaxRemoteDocumentBytes = 256 * 1024;

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };
// How an asynchronous operation ended.
enum class TaskOutcome { Completed, Faulted, Cancelled };

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the last successful fetch finished; the epoch before the first.
    std::chrono::system_clock::time_point fetchTime{};
};

// The value table every implementation shares: defaults, fetched values waiting for activation
// and the active values, with one set of read rules.
//
// A read takes the active value of the key, else its default. A value that cannot be read as the
// asked type is logged ("RemoteConfig: ...") and the default is tried instead; when that cannot
// be read either, or the key has neither, the read gives the neutral value (false, 0, 0.0, "").
// Conversions, in the way a configuration server sends everything as text:
// - bool: a JSON boolean; the texts "true"/"false", "1"/"0" (any letter case); the numbers 1 / 0.
// - long: a whole number within the 64-bit range; a text holding a decimal integer.
// - double: a number; a text holding a decimal number.
// - string: a text as it is; a boolean or number as its JSON text ("true", "3", "2.5"); an array or
//   object as its compact JSON text (so a list can be sent as a real JSON list). Null is not text.
class RemoteConfigValues {
public:
    // Replaces the defaults; anything but a JSON object is logged and taken as no defaults.
    void SetDefaults(const Json& defaults);
    // Stages a fetched document (a JSON object) for the next Activate.
    void SetFetched(Json values);
    bool HasFetched() const { return hasFetched; }
    // Makes the staged document the active set. True when something was staged and it differs
    // from the active set; false when nothing was staged (the active set stays).
    bool Activate();

    bool GetBool(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    const Json& Defaults() const { return defaults; }
    const Json& Active() const { return active; }

private:
    Json defaults = Json::MakeObject();
    Json fetched = Json::MakeObject();
    Json active = Json::MakeObject();
    bool hasFetched = false;
};

class RemoteConfigService {
public:
    using DoneCallback = std::function<void()>;
    using FetchCallback = std::function<void(TaskOutcome outcome)>;
    using ActivateCallback = std::function<void(bool changed)>;

    virtual ~RemoteConfigService() = default;

    // Registers the defaults (a JSON object of key to boolean, number or text).
    virtual void SetDefaultsAsync(const Json& defaults, DoneCallback onDone) = 0;
    // Fetches the server's values. With a cache expiration of zero every call goes to the
    // server; otherwise a successful fetch younger than the expiration is reused.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback onDone) = 0;
    virtual void ActivateAsync(ActivateCallback onDone) = 0;
    virtual FetchInfo Info() const = 0;

    virtual bool GetBool(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    virtual double GetDouble(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;

    virtual void Poll() {}
};

}  // namespace td
