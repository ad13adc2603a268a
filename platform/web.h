#pragma once
// Web: plain GET requests with a time-out, the system clipboard and opening a link outside the
// game (a browser or the store).
//
// Rules:
// - Call from the main thread. Get never blocks: the request runs in the background and its
//   callback runs from Poll() (see services.h) on a later frame, never from inside Get. Every
//   request that is not cancelled gets exactly one callback, success or not.
// - A response succeeded when the transfer finished and the status is 2xx. Anything else (no
//   connection, a refused address, the time-out, an error status) is a failure with a reason;
//   the body of an error status is still given.
// - Only http and https addresses are fetched or opened. OpenUrl refuses anything else, logs the
//   refusal at error level and returns false.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace td {

struct WebResponse {
    bool succeeded = false;
    int status = 0;         // HTTP status, 0 when no response arrived
    bool timedOut = false;  // the time-out ended the request
    std::string body;
    std::string error;  // why it failed; empty on success
};

class WebService {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const WebResponse& response)>;

    virtual ~WebService() = default;

    // Starts a GET; returns an id for Cancel (never 0). A time-out of zero or less is taken as
    // the default of ten seconds.
    virtual RequestId Get(std::string_view url, std::chrono::milliseconds timeout, Callback onDone) = 0;
    // Drops a request that has not reported yet; its callback is never called.
    virtual void Cancel(RequestId id) = 0;

    virtual void Poll() {}
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual std::string GetText() const = 0;
};

class LinkService {
public:
    virtual ~LinkService() = default;
    // Opens an http or https address outside the game; false when refused or it failed.
    virtual bool OpenUrl(std::string_view url) = 0;
};

// True for an address that may leave the game: "http://" or "https://" (any letter case) with a
// host, and no white space or control characters anywhere.
bool IsOpenableLink(std::string_view url);

// An address as it may be written to a log: the scheme, host, port and path, without a user name,
// password, query or fragment ("https://user:pw@host/p?token=1" logs as "https://host/p").
std::string AddressForLog(std::string_view url);

constexpr std::chrono::milliseconds DefaultWebTimeout{10000};

}  // namespace td
