#pragma once
// The headless remote configuration: a simulated server whose values a test, a script or a
// fixture document sets in advance, and scripted fetch outcomes.
//
// Fetch outcomes (queued in advance; when the queue is empty the default, Success, applies):
//   Success    task Completed; Info Success; the server's values at that moment are staged
//   Failure    task Faulted;   Info Failure, reason Error
//   Throttled  task Faulted;   Info Failure, reason Throttled, throttled until now + throttle time
//   Cancelled  task Cancelled; Info Failure, reason None
//   Pending    never completes until ReleasePendingFetch; Info reads Pending meanwhile
// A fetch answers after a set number of polls (one by default). Activation and the defaults'
// registration complete on the next poll.
#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/poll_queue.h"
#include "platform/remote_config.h"

namespace td {

enum class FetchScript { Success, Failure, Throttled, Cancelled, Pending };

class RemoteConfigSimulator final : public RemoteConfigService {
public:
    // The simulated server's values.
    void SetServerValue(std::string key, Json value);
    void RemoveServerValue(std::string_view key);
    void ClearServerValues();
    // Replaces the server's values with a JSON object document; false (logged, values unchanged)
    // when the text is not a JSON object.
    bool LoadServerDocument(std::string_view text);
    bool LoadServerDocumentFile(const std::string& path);
    const Json& ServerValues() const { return server; }

    void QueueFetchOutcome(FetchScript outcome) { outcomes.push_back(outcome); }
    void SetDefaultFetchOutcome(FetchScript outcome) { defaultOutcome = outcome; }
    void SetThrottleDuration(std::chrono::seconds duration) { throttle = duration; }
    void SetResponsePolls(int polls) { responsePolls = polls < 1 ? 1 : polls; }

    // Fetches scripted Pending and not yet released.
    std::size_t PendingFetches() const { return held.size(); }
    // Ends the oldest held fetch as `resolution`; Pending ends its task (Completed) while Info
    // keeps reading Pending. Delivered on the next poll. False when nothing is held.
    bool ReleasePendingFetch(FetchScript resolution = FetchScript::Pending);

    int FetchCount() const { return static_cast<int>(fetchExpirations.size()); }
    const std::vector<std::chrono::seconds>& FetchExpirations() const { return fetchExpirations; }
    int ActivationCount() const { return activations; }
    const RemoteConfigValues& Values() const { return values; }

    void SetDefaultsAsync(const Json& defaults, DoneCallback onDone) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback onDone) override;
    void ActivateAsync(ActivateCallback onDone) override;
    FetchInfo Info() const override;
    bool GetBool(std::string_view key) const override { return values.GetBool(key); }
    std::int64_t GetLong(std::string_view key) const override { return values.GetLong(key); }
    double GetDouble(std::string_view key) const override { return values.GetDouble(key); }
    std::string GetString(std::string_view key) const override { return values.GetString(key); }
    void Poll() override { deliveries.Poll(); }

private:
    void Complete(FetchScript outcome, const FetchCallback& onDone);

    Json server = Json::MakeObject();
    RemoteConfigValues values;
    FetchInfo info;
    int inFlight = 0;
    std::deque<FetchScript> outcomes;
    FetchScript defaultOutcome = FetchScript::Success;
    std::chrono::seconds throttle{3600};
    int responsePolls = 1;
    std::deque<FetchCallback> held;
    std::vector<std::chrono::seconds> fetchExpirations;
    int activations = 0;
    PollQueue deliveries;
};

}  // namespace td
