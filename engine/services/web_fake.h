#pragma once
// The headless web: GET requests answered from a script of responses per address, with a delay
// in polls and/or seconds, a time-out and failures; every request is recorded.
//
// A request looks for, in order: a queued one-shot response for its address, the standing
// response for its address, the default response (200 with an empty body: the headless world is
// online). While offline, every request fails as unreachable instead. The response arrives once
// its delay in polls and in seconds has passed; if the request's time-out passes first, it ends
// as timed out. Time is read from the clock given at construction (seconds), or advances by 1/60 s
// per poll, the headless frame time.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/web.h"

namespace td {

struct ScriptedWebResponse {
    int status = 200;
    std::string body;
    int delayPolls = 1;  // at least 1
    double delaySeconds = 0;
    bool unreachable = false;  // the connection fails (no status)
    bool hang = false;         // no answer at all: only the time-out ends the request
};

struct WebRequestRecord {
    std::string url;
    std::chrono::milliseconds timeout;
};

class WebFake final : public WebService {
public:
    using Clock = std::function<double()>;

    explicit WebFake(Clock clock = {}) : clock(std::move(clock)) {}

    void SetResponse(std::string url, ScriptedWebResponse response) {
        standing[std::move(url)] = std::move(response);
    }
    void QueueResponse(std::string url, ScriptedWebResponse response) {
        queued[std::move(url)].push_back(std::move(response));
    }
    void SetDefaultResponse(ScriptedWebResponse response) { fallback = std::move(response); }
    void SetOnline(bool online) { isOnline = online; }

    const std::vector<WebRequestRecord>& Requests() const { return records; }
    std::size_t InFlight() const { return inFlight.size(); }

    RequestId Get(std::string_view url, std::chrono::milliseconds timeout, Callback onDone) override;
    void Cancel(RequestId id) override;
    void Poll() override;

private:
    struct InFlightRequest {
        RequestId id;
        ScriptedWebResponse script;
        double startSeconds;
        double timeoutSeconds;
        int pollsSeen;
        Callback onDone;
        std::string invalidUrl;  // set when the address was refused: fails on the next poll
    };
    double Now() const { return clock ? clock() : ownSeconds; }
    ScriptedWebResponse Pick(const std::string& url);

    Clock clock;
    double ownSeconds = 0;
    bool isOnline = true;
    std::map<std::string, ScriptedWebResponse> standing;
    std::map<std::string, std::deque<ScriptedWebResponse>> queued;
    ScriptedWebResponse fallback;
    std::vector<WebRequestRecord> records;
    std::vector<InFlightRequest> inFlight;
    std::vector<RequestId> finishing;  // ended at the running poll, callback not yet called
    RequestId nextId = 1;
};

}  // namespace td
