#pragma once
// The headless push messaging: a locally generated registration token (64 random hexadecimal
// digits) kept in the file "push_token" of the data folder, so every run of one installation
// sees the same token. Without a data folder the token lives for this instance only.
//
// The token is announced to the token-received listeners once, on the poll after the first
// listener was added (a later announcement comes with RotateToken or AnnounceToken). A token
// request completes after a set number of polls (one by default), with the token, or with a
// failure while failures are scripted.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/poll_queue.h"
#include "platform/push.h"

namespace td {

class PushTokenProvider final : public PushService {
public:
    static constexpr const char* TokenFileName = "push_token";

    explicit PushTokenProvider(std::string dataDir = {});

    const std::string& CurrentToken() const { return token; }
    // Makes a new token, stores it and announces it on the next poll.
    void RotateToken();
    // Announces the current token again on the next poll.
    void AnnounceToken();
    void SetRequestPolls(int polls) { requestPolls = polls < 1 ? 1 : polls; }
    // The next `count` token requests fail.
    void FailNextRequests(int count) { failuresLeft = count; }
    int RequestCount() const { return requests; }
    std::size_t ListenerCount() const { return listeners.size(); }

    ListenerId AddTokenReceivedListener(TokenListener listener) override;
    void RemoveTokenReceivedListener(ListenerId id) override;
    std::shared_ptr<const PushTokenRequest> RequestToken(RequestCallback onDone = {}) override;
    void Poll() override { deliveries.Poll(); }

private:
    void LoadOrCreateToken();
    void StoreToken() const;
    void Announce();

    std::string tokenPath;
    std::string token;
    bool firstAnnouncementQueued = false;
    int requestPolls = 1;
    int failuresLeft = 0;
    int requests = 0;
    ListenerId nextId = 1;
    std::vector<std::pair<ListenerId, TokenListener>> listeners;
    PollQueue deliveries;
};

}  // namespace td
