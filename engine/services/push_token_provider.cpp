/*
 * Loads a token from disk or makes one, then hands it out through announcements to listeners and
 * answers to single requests. Both are queued in deliveries and run from Poll, so no callback runs
 * inside the call that asked. The token is read when a delivery runs, not when it is queued, so a
 * rotation in between reaches the announcements and successful requests still waiting.
 */
#include "engine/services/push_token_provider.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/log.h"

namespace td {
namespace {

std::string MakeToken() {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uniform_int_distribution<int> pick(0, 15);
    std::string out(64, '0');
    for (char& c : out) c = digits[pick(engine)];
    return out;
}

// Matches what MakeToken produces: a stored token with capital A to F counts as invalid and is
// replaced.
bool IsValidToken(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

PushTokenProvider::PushTokenProvider(std::string dataDir) {
    if (!dataDir.empty()) tokenPath = (std::filesystem::path(dataDir) / TokenFileName).string();
    LoadOrCreateToken();
}

void PushTokenProvider::LoadOrCreateToken() {
    if (!tokenPath.empty()) {
        std::ifstream in(tokenPath);
        std::string stored;
        if (in && std::getline(in, stored) && IsValidToken(stored)) {
            token = stored;
            return;
        }
        // A missing or empty file leaves the stream failed and is replaced silently; a line that
        // was read but rejected is logged.
        if (in) Log::Error("Push: stored token in ", tokenPath, " is unreadable; making a new one");
    }
    token = MakeToken();
    StoreToken();
}

void PushTokenProvider::StoreToken() const {
    if (tokenPath.empty()) return;
    std::error_code ec;
    // The error is not checked here: without the folder the temporary file cannot open, and the
    // flush check below reports that.
    std::filesystem::create_directories(std::filesystem::path(tokenPath).parent_path(), ec);
    // Write beside the file and rename, so a crash never leaves half a token.
    const std::string temp = tokenPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << token << '\n';
        if (!out.flush()) {
            Log::Error("Push: cannot store the token in ", tokenPath, "; it lasts for this run only");
            return;
        }
    }
    std::filesystem::rename(temp, tokenPath, ec);
    if (ec) Log::Error("Push: cannot store the token in ", tokenPath, " (", ec.message(), ")");
}

void PushTokenProvider::RotateToken() {
    token = MakeToken();
    StoreToken();
    AnnounceToken();
}

void PushTokenProvider::AnnounceToken() {
    deliveries.Add(1, [this] { Announce(); });
}

void PushTokenProvider::Announce() {
    // A listener may rotate the token; the copy gives the rest of this round the same value, and
    // the new token gets a delivery of its own.
    const std::string announced = token;
    const auto snapshot = listeners;
    for (const auto& [id, listener] : snapshot) {
        const auto key = id;
        const bool stillThere = std::any_of(listeners.begin(), listeners.end(),
                                            [&](const auto& entry) { return entry.first == key; });
        if (stillThere && listener) listener(announced);
    }
}

PushService::ListenerId PushTokenProvider::AddTokenReceivedListener(TokenListener listener) {
    const ListenerId id = nextId++;
    listeners.emplace_back(id, std::move(listener));
    // The flag is never reset, so removing all listeners and adding others does not queue this
    // announcement again.
    if (!firstAnnouncementQueued) {
        firstAnnouncementQueued = true;
        AnnounceToken();
    }
    return id;
}

void PushTokenProvider::RemoveTokenReceivedListener(ListenerId id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

std::shared_ptr<const PushTokenRequest> PushTokenProvider::RequestToken(RequestCallback onDone) {
    ++requests;
    auto request = std::make_shared<PushTokenRequest>();
    const bool fail = failuresLeft > 0;
    if (fail) --failuresLeft;
    // Failure is decided at request time, the token at completion. The delivery shares ownership
    // of request, so the caller may drop the returned pointer.
    deliveries.Add(requestPolls, [this, request, fail, callback = std::move(onDone)] {
        if (fail)
            request->Complete(false, {}, "token request failed (scripted)");
        else
            request->Complete(true, token, {});
        if (callback) callback(*request);
    });
    return request;
}

}  // namespace td
