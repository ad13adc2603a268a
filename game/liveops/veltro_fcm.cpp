/*
 * Obtains a push token and publishes it through a single path. The token arrives either from the
 * service's listener, which only stores it, or from a polled request, which stores and publishes
 * it. Both entry points start a sequence that publishes a token already held or else awaits
 * RequestToken. `requesting_` and `published_` keep presses from starting a second request or
 * publishing the same token again.
 */
#include "game/liveops/veltro_fcm.h"

#include "game/liveops/vt_qa_tracker.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {

bool IsQaDevice() {
    const VT_QATracker* tracker = VT_QATracker::instance.get();
    return tracker && tracker->is_QA;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void VeltroFCM::Awake() {
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void VeltroFCM::Start() {
    // The listener holds a Ref, not a bare `this`, so a call arriving after the component is gone
    // does nothing.
    Ref<VeltroFCM> self(this);
    listener_ = Services::Push().AddTokenReceivedListener([self](const std::string& token) {
        if (VeltroFCM* push = self.get()) push->OnTokenReceived(token);
    });
}

void VeltroFCM::OnDestroy() {
    if (listener_ != 0) Services::Push().RemoveTokenReceivedListener(listener_);
    listener_ = 0;
}

void VeltroFCM::Update() {
    if (Input::GetMouseButtonDown(0)) InitializeFCM2();
}

void VeltroFCM::OnTokenReceived(const std::string& token) {
    Log::Info("Received Registration Token: (", token.size(), " characters, not logged)");
    // Stored only; it is published by the next InitializeFCM call or pointer press.
    fcm_token = token;
}

void VeltroFCM::InitializeFCM() {
    Log::Info("InitializeFCM");
    StartSequence(GetTokenAsync());
}

void VeltroFCM::InitializeFCM2() {
    Log::Info("InitializeFCM2");
    StartSequence(GetTokenAsync2());
}

Sequence VeltroFCM::GetTokenAsync() {
    Log::Info("VT_isQA : ", TrueFalse(IsQaDevice()));
    if (!fcm_token.empty()) {
        Publish();
        co_return;
    }
    co_await RequestToken();
}

Sequence VeltroFCM::GetTokenAsync2() {
    Log::Info("VT_isQA2 : ", TrueFalse(IsQaDevice()));
    if (!fcm_token.empty()) {
        // Known already: published again only when it changed since.
        if (fcm_token != published_) Publish();
        co_return;
    }
    if (requesting_) co_return;  // the answer to the request under way will publish it
    co_await RequestToken();
}

Sequence VeltroFCM::RequestToken() {
    Log::Info("Start GetTokenAsync");
    requesting_ = true;
    std::shared_ptr<const PushTokenRequest> request = Services::Push().RequestToken();
    Log::Info("Start task");
    // Clears `requesting_` on every way out of the sequence, the failure return included; the Ref
    // guards against a component destroyed during the wait.
    struct EndOfRequest {
        Ref<VeltroFCM> owner;
        ~EndOfRequest() {
            if (VeltroFCM* push = owner.get()) push->requesting_ = false;
        }
    } end{Ref<VeltroFCM>(this)};

    while (!request->IsDone()) co_await Wait::EndOfFrame();
    if (!request->Succeeded() || request->Token().empty()) {
        Log::Error("VeltroFCM: the token request failed (",
                   request->Error().empty() ? "no token" : request->Error(), "); nothing is published");
        co_return;
    }
    fcm_token = request->Token();
    Publish();
}

void VeltroFCM::Publish() {
    if (fcm_token.empty()) return;  // only a real token is published
    Services::Analytics().SetUserProperty(UserProperty, fcm_token);
    // Compared before `published_` is updated below; the other way round, the clipboard would
    // never be written.
    if (MayUseClipboard() && published_ != fcm_token) Services::Clipboard().SetText(fcm_token);
    published_ = fcm_token;
}

bool VeltroFCM::MayUseClipboard() const {
    return Application::isDevelopmentBuild() || IsQaDevice();
}

}  // namespace td
