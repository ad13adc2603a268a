#pragma once
// Push messaging: the device's registration token. The service announces a token to its
// token-received listeners when it has one (and again whenever it changes), and answers token
// requests asynchronously.
//
// Rules:
// - Call from the main thread. Listeners and request completions run from Poll()
//   (see services.h), never from inside AddTokenReceivedListener or RequestToken.
// - A request is polled through the returned handle (IsDone / Succeeded / Token) or answered
//   through the optional callback; both see the same outcome at the same Poll. A failed request
//   has an empty token and an error text.
// - Listeners present at the time of an announcement receive it; one added later waits for the
//   next announcement.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace td {

class PushTokenRequest {
public:
    bool IsDone() const { return done; }
    bool Succeeded() const { return done && succeeded; }
    const std::string& Token() const { return token; }
    const std::string& Error() const { return error; }

    // Set by the service when it completes the request (inside its Poll).
    void Complete(bool ok, std::string value, std::string errorText) {
        done = true;
        succeeded = ok;
        token = std::move(value);
        error = std::move(errorText);
    }

private:
    bool done = false;
    bool succeeded = false;
    std::string token;
    std::string error;
};

class PushService {
public:
    using ListenerId = std::uint64_t;
    using TokenListener = std::function<void(const std::string& token)>;
    using RequestCallback = std::function<void(const PushTokenRequest& request)>;

    virtual ~PushService() = default;

    // Returns an id for RemoveTokenReceivedListener; ids are never 0.
    virtual ListenerId AddTokenReceivedListener(TokenListener listener) = 0;
    virtual void RemoveTokenReceivedListener(ListenerId id) = 0;

    virtual std::shared_ptr<const PushTokenRequest> RequestToken(RequestCallback onDone = {}) = 0;

    virtual void Poll() {}
};

}  // namespace td
