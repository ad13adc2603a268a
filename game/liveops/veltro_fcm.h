#pragma once
// The push-messaging token: obtained from the push service, published as the analytics user
// property "installation_id" and, on QA devices and development builds only, copied to the
// clipboard so testers can paste it into the publisher's tools. The token itself is never
// written to the log.
//
// The first request starts when the QA check has finished (InitializeFCM). A token the service
// announces replaces the one held. A press of the primary pointer (InitializeFCM2) asks for a
// token only while none is known and no request is under way, and publishes a known token only
// when it changed since it was last published: a tap never overwrites the clipboard with the same
// text again, and only a real token is ever published (a failed request publishes nothing).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace td {

class PushTokenRequest;

class VeltroFCM : public Behaviour {
public:
    static constexpr const char* UserProperty = "installation_id";

    static inline Ref<VeltroFCM> Instance;

    std::string fcm_token;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnTokenReceived(const std::string& token);
    void InitializeFCM();
    void InitializeFCM2();

    Sequence GetTokenAsync();
    Sequence GetTokenAsync2();

    // The token last published (user property, and clipboard where allowed).
    const std::string& PublishedToken() const { return published_; }
    bool RequestUnderWay() const { return requesting_; }

private:
    void Publish();
    bool MayUseClipboard() const;
    // Requests a token and waits for the answer; a real token is stored and published.
    Sequence RequestToken();

    std::uint64_t listener_ = 0;
    bool requesting_ = false;
    std::string published_;
};

}  // namespace td
