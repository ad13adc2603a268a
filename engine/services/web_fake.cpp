/*
 * Answers web requests from scripted responses without any network. Get records the request, fixes
 * its answer at once through Pick and parks it in `inFlight`; Poll alone moves time forward,
 * decides which requests have ended and runs their callbacks. Cancel works on both `inFlight` and
 * `finishing`, so it also stops a callback that is due in the running poll. The owner must keep
 * calling Poll, or no request ever ends.
 */
#include "engine/services/web_fake.h"

#include <algorithm>
#include <utility>

namespace td {

ScriptedWebResponse WebFake::Pick(const std::string& url) {
    // The offline check comes first so that a request made offline does not use up a queued
    // one-shot response.
    if (!isOnline) {
        ScriptedWebResponse offline;
        offline.unreachable = true;
        return offline;
    }
    if (auto found = queued.find(url); found != queued.end() && !found->second.empty()) {
        ScriptedWebResponse response = std::move(found->second.front());
        found->second.pop_front();
        return response;
    }
    if (auto found = standing.find(url); found != standing.end()) return found->second;
    return fallback;
}

WebService::RequestId WebFake::Get(std::string_view url, std::chrono::milliseconds timeout, Callback onDone) {
    // Zero or a negative time-out means the default. The record below holds this effective value,
    // not the one passed in.
    if (timeout.count() <= 0) timeout = DefaultWebTimeout;
    const std::string address(url);
    records.push_back({address, timeout});
    const RequestId id = nextId++;
    InFlightRequest request{
        id, {}, Now(), static_cast<double>(timeout.count()) / 1000.0, 0, std::move(onDone), {}};
    if (!IsOpenableLink(address))
        request.invalidUrl = address;
    else
        request.script = Pick(address);
    // The answer is already chosen at this point, so a later SetResponse or SetOnline does not
    // change a request in flight. A refused address is parked too, and its callback runs from Poll
    // like any other.
    inFlight.push_back(std::move(request));
    return id;
}

void WebFake::Cancel(RequestId id) {
    std::erase_if(inFlight, [id](const InFlightRequest& request) { return request.id == id; });
    std::erase(finishing, id);
}

void WebFake::Poll() {
    if (!clock) ownSeconds += 1.0 / 60.0;
    const double now = Now();
    // Decide which requests end at this poll before calling anyone: a callback may start or
    // cancel requests, and those wait for a later poll.
    struct Finished {
        RequestId id;
        Callback onDone;
        WebResponse response;
    };
    std::vector<Finished> finished;
    std::vector<InFlightRequest> waiting;
    for (InFlightRequest& request : inFlight) {
        ++request.pollsSeen;
        const double elapsed = now - request.startSeconds;
        WebResponse response;
        bool done = false;
        if (!request.invalidUrl.empty()) {
            response.error = "unsupported address (only http and https): " + request.invalidUrl;
            done = true;
        } else {
            const ScriptedWebResponse& script = request.script;
            // A request sees its first poll as number 1, so delayPolls of 0 or less acts like 1.
            // Both delays must have passed.
            const bool arrived = !script.hang && request.pollsSeen >= std::max(1, script.delayPolls) &&
                                 elapsed >= script.delaySeconds;
            // An answer due exactly at the time-out still wins: with a delay and a time-out of 2
            // s, elapsed 2.0 delivers the response.
            if (arrived && !(elapsed > request.timeoutSeconds)) {
                done = true;
                if (script.unreachable) {
                    response.error = "could not connect";
                } else {
                    response.status = script.status;
                    response.body = script.body;
                    response.succeeded = script.status >= 200 && script.status < 300;
                    if (!response.succeeded) response.error = "HTTP status " + std::to_string(script.status);
                }
            } else if (elapsed >= request.timeoutSeconds) {
                done = true;
                response.timedOut = true;
                response.error = "timed out";
            }
        }
        if (done)
            finished.push_back({request.id, std::move(request.onDone), std::move(response)});
        else
            waiting.push_back(std::move(request));
    }
    // Installed before any callback runs, so a Get made inside a callback adds to the new list and
    // is not lost.
    inFlight = std::move(waiting);
    finishing.clear();
    for (const Finished& entry : finished) finishing.push_back(entry.id);
    for (Finished& entry : finished) {
        // A callback may have cancelled a request that ended at this same poll.
        if (std::find(finishing.begin(), finishing.end(), entry.id) == finishing.end()) continue;
        // The id leaves `finishing` before its callback runs, so a callback that cancels its own
        // request changes nothing.
        std::erase(finishing, entry.id);
        if (entry.onDone) entry.onDone(entry.response);
    }
}

}  // namespace td
