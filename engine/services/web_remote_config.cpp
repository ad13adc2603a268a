/*
 * Turns one configuration source into values that the getters can read. The constructor sorts the
 * source into a kind, and FetchAsync uses that kind to start a web request or queue a delivery.
 * Each fetch ends in Succeed or Fail, apart from one answered by the cache. A successful document
 * waits in `values` until ActivateAsync makes it active. Callbacks are queued in `later` or come
 * from the web service, so Poll must be called regularly for anything to finish.
 */
#include "engine/services/web_remote_config.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/log.h"

namespace td {
namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case or its capital
// letters never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

constexpr std::chrono::seconds ThrottleTime{60};

}  // namespace

// The web service must not be null, even for a file source or none, because Poll calls it whatever
// the kind.
WebRemoteConfig::WebRemoteConfig(std::string sourceText, std::unique_ptr<WebService> webService,
                                 std::chrono::milliseconds fetchTimeout)
    : source(std::move(sourceText)), timeout(fetchTimeout), web(std::move(webService)) {
    if (source.empty()) {
        kind = SourceKind::None;
    } else if (StartsWithNoCase(source, "http://") || StartsWithNoCase(source, "https://")) {
        kind = SourceKind::Web;
    } else if (StartsWithNoCase(source, "file://")) {
        kind = SourceKind::File;
        filePath = source.substr(7);
    } else if (source.find("://") != std::string::npos) {
        kind = SourceKind::Unsupported;
    } else {
        kind = SourceKind::File;
        filePath = source;
    }
}

// The defaults are in force as soon as this returns; only the callback waits for the next poll.
void WebRemoteConfig::SetDefaultsAsync(const Json& defaults, DoneCallback onDone) {
    values.SetDefaults(defaults);
    Later([callback = std::move(onDone)] {
        if (callback) callback();
    });
}

void WebRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback onDone) {
    // Counted up before the source is looked at, so Info reports Pending at once. Every path must
    // count down exactly once: the cached one does it itself, the others through Succeed or Fail.
    ++inFlight;
    // The cache needs a positive expiration and a last fetch that succeeded. With 3600 s, a fetch
    // 10 minutes after a success completes without a transfer; an expiration of 0 always fetches,
    // and so does any call after a failure.
    const bool cached = cacheExpiration.count() > 0 && info.lastFetchStatus == FetchStatus::Success &&
                        std::chrono::system_clock::now() - info.fetchTime < cacheExpiration;
    if (cached) {
        Later([this, callback = std::move(onDone)] {
            --inFlight;
            if (callback) callback(TaskOutcome::Completed);
        });
        return;
    }
    switch (kind) {
        case SourceKind::None:
            Later([this, callback = std::move(onDone)] {
                Fail(FetchFailureReason::Error, "no configuration address is set up (offline)", callback);
            });
            return;
        case SourceKind::Unsupported:
            Later([this, callback = std::move(onDone)] {
                Fail(FetchFailureReason::Error, "unsupported address " + AddressForLog(source), callback);
            });
            return;
        case SourceKind::File:
            Later([this, callback = std::move(onDone)] {
                // The file is opened when the delivery runs, not when the fetch is asked for, so
                // it is the content at that poll that counts.
                std::ifstream in(filePath, std::ios::binary);
                if (!in) {
                    Fail(FetchFailureReason::Error, "cannot read " + filePath, callback);
                    return;
                }
                std::ostringstream text;
                text << in.rdbuf();
                Succeed(text.str(), callback);
            });
            return;
        case SourceKind::Web:
            web->Get(source, timeout, [this, callback = std::move(onDone)](const WebResponse& response) {
                if (response.succeeded) {
                    Succeed(response.body, callback);
                } else if (response.status == 429) {
                    Fail(FetchFailureReason::Throttled, "the server throttles fetches (HTTP 429)", callback);
                } else {
                    Fail(FetchFailureReason::Error, response.error, callback);
                }
            });
            return;
    }
}

void WebRemoteConfig::Succeed(const std::string& text, const FetchCallback& onDone) {
    // A document of exactly the maximum size is still accepted. The early exits leave `inFlight`
    // alone, because Fail counts it down.
    if (text.size() > MaxRemoteDocumentBytes) {
        Fail(FetchFailureReason::Error,
             "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(MaxRemoteDocumentBytes) + " a remote document may have",
             onDone);
        return;
    }
    std::string error;
    std::optional<Json> document = Json::Parse(text, &error);
    if (!document || !document->IsObject()) {
        const std::string why =
            document ? std::string("the document is not a JSON object") : "malformed document: " + error;
        Fail(FetchFailureReason::Error, why, onDone);
        return;
    }
    // The count, the values and the status are settled before the callback, so a callback that
    // calls Info or starts another fetch sees the finished state.
    --inFlight;
    values.SetFetched(std::move(*document));
    info.lastFetchStatus = FetchStatus::Success;
    info.lastFetchFailureReason = FetchFailureReason::None;
    info.fetchTime = std::chrono::system_clock::now();
    if (onDone) onDone(TaskOutcome::Completed);
}

// fetchTime is not touched, and values fetched earlier but not yet activated stay ready for
// activation.
void WebRemoteConfig::Fail(FetchFailureReason reason, const std::string& why, const FetchCallback& onDone) {
    --inFlight;
    Log::Error("RemoteConfig: fetch from ", source.empty() ? std::string("(none)") : AddressForLog(source),
               " failed: ", why, "; the values stay as they are");
    info.lastFetchStatus = FetchStatus::Failure;
    info.lastFetchFailureReason = reason;
    if (reason == FetchFailureReason::Throttled)
        info.throttledEndTime = std::chrono::system_clock::now() + ThrottleTime;
    if (onDone) onDone(TaskOutcome::Faulted);
}

// Activation is queued too. Poll runs queued deliveries before it polls the web service, so an
// ActivateAsync called right after a web FetchAsync runs too early for that document; call it from
// the fetch callback.
void WebRemoteConfig::ActivateAsync(ActivateCallback onDone) {
    Later([this, callback = std::move(onDone)] {
        const bool changed = values.Activate();
        if (callback) callback(changed);
    });
}

// Works on a copy, so the stored status of the last finished fetch survives for the cache test in
// FetchAsync.
FetchInfo WebRemoteConfig::Info() const {
    FetchInfo current = info;
    if (inFlight > 0) current.lastFetchStatus = FetchStatus::Pending;
    return current;
}

void WebRemoteConfig::Poll() {
    // Deliveries queued before this poll run now; ones queued by a callback wait for the next.
    std::vector<std::function<void()>> due = std::move(later);
    later.clear();
    for (auto& delivery : due) delivery();
    web->Poll();
}

}  // namespace td
