/*
 * Plays a remote configuration server from memory. An uncached fetch takes its outcome from the
 * script, waits in deliveries or in held, and ends in Complete, which on success hands server to
 * values; ActivateAsync activates them in a delivery of its own. inFlight rises in FetchAsync and
 * falls once when the fetch ends, and Info reads Pending while it is above zero.
 */
#include "engine/services/remote_config_simulator.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/log.h"

namespace td {

void RemoteConfigSimulator::SetServerValue(std::string key, Json value) {
    server.Set(std::move(key), std::move(value));
}

void RemoteConfigSimulator::RemoveServerValue(std::string_view key) {
    server.Erase(key);
}

void RemoteConfigSimulator::ClearServerValues() {
    server = Json::MakeObject();
}

bool RemoteConfigSimulator::LoadServerDocument(std::string_view text) {
    if (text.size() > MaxRemoteDocumentBytes) {
        Log::Error("RemoteConfig: server document is ", text.size(), " bytes, more than the ",
                   MaxRemoteDocumentBytes, " a remote document may have");
        return false;
    }
    std::string error;
    std::optional<Json> document = Json::Parse(text, &error);
    if (!document) {
        Log::Error("RemoteConfig: server document is not valid JSON (", error, ")");
        return false;
    }
    if (!document->IsObject()) {
        Log::Error("RemoteConfig: server document must be a JSON object");
        return false;
    }
    // Assigned only after the checks have passed, so a refused document leaves the old values in
    // place.
    server = std::move(*document);
    return true;
}

bool RemoteConfigSimulator::LoadServerDocumentFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("RemoteConfig: cannot read server document ", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadServerDocument(text.str());
}

void RemoteConfigSimulator::SetDefaultsAsync(const Json& defaults, DoneCallback onDone) {
    values.SetDefaults(defaults);
    deliveries.Add(1, [callback = std::move(onDone)] {
        if (callback) callback();
    });
}

void RemoteConfigSimulator::FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback onDone) {
    fetchExpirations.push_back(cacheExpiration);
    ++inFlight;
    // With an expiration of 60 seconds and a success 20 seconds ago, 20 < 60 and the fetch counts
    // as cached: no scripted outcome is used up and server is not staged again. An expiration of
    // zero always goes to the script.
    const bool cached = cacheExpiration.count() > 0 && info.lastFetchStatus == FetchStatus::Success &&
                        std::chrono::system_clock::now() - info.fetchTime < cacheExpiration;
    if (cached) {
        deliveries.Add(responsePolls, [this, callback = std::move(onDone)] {
            --inFlight;
            if (callback) callback(TaskOutcome::Completed);
        });
        return;
    }
    FetchScript outcome = defaultOutcome;
    if (!outcomes.empty()) {
        outcome = outcomes.front();
        outcomes.pop_front();
    }
    // A held fetch has no queue entry, so polls do not move it; inFlight stays raised until a
    // release leads to Complete.
    if (outcome == FetchScript::Pending) {
        held.push_back(std::move(onDone));
        return;
    }
    deliveries.Add(responsePolls,
                   [this, outcome, callback = std::move(onDone)] { Complete(outcome, callback); });
}

bool RemoteConfigSimulator::ReleasePendingFetch(FetchScript resolution) {
    if (held.empty()) return false;
    FetchCallback callback = std::move(held.front());
    held.pop_front();
    // Goes straight to Complete, so Pending as the resolution ends the fetch instead of holding it
    // again.
    deliveries.Add(1, [this, resolution, callback = std::move(callback)] { Complete(resolution, callback); });
    return true;
}

void RemoteConfigSimulator::Complete(FetchScript outcome, const FetchCallback& onDone) {
    --inFlight;
    const auto now = std::chrono::system_clock::now();
    TaskOutcome task = TaskOutcome::Completed;
    switch (outcome) {
        case FetchScript::Success:
            // Reads server at delivery, so values changed after the FetchAsync call are included.
            values.SetFetched(server);
            info.lastFetchStatus = FetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::None;
            // Moves on success only. The cache test also needs a Success status, so after a
            // failure the next fetch uses the script even inside the expiration.
            info.fetchTime = now;
            break;
        case FetchScript::Failure:
            task = TaskOutcome::Faulted;
            info.lastFetchStatus = FetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            break;
        case FetchScript::Throttled:
            task = TaskOutcome::Faulted;
            info.lastFetchStatus = FetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            info.throttledEndTime = now + throttle;
            break;
        case FetchScript::Cancelled:
            task = TaskOutcome::Cancelled;
            info.lastFetchStatus = FetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::None;
            break;
        case FetchScript::Pending:
            // The task ends but the service still reports the fetch as under way.
            info.lastFetchStatus = FetchStatus::Pending;
            info.lastFetchFailureReason = FetchFailureReason::None;
            break;
    }
    // Runs last, so a callback that asks for Info sees this outcome, unless another fetch is still
    // in flight.
    if (onDone) onDone(task);
}

void RemoteConfigSimulator::ActivateAsync(ActivateCallback onDone) {
    // Called right after a fetch that answers in one poll, this runs second in that poll, once the
    // values are staged; with responsePolls at 3 it runs two polls before the fetch ends.
    deliveries.Add(1, [this, callback = std::move(onDone)] {
        ++activations;
        const bool changed = values.Activate();
        if (callback) callback(changed);
    });
}

FetchInfo RemoteConfigSimulator::Info() const {
    FetchInfo current = info;
    // Changes the copy only, so the stored status shows again once inFlight is back at zero.
    if (inFlight > 0) current.lastFetchStatus = FetchStatus::Pending;
    return current;
}

}  // namespace td
