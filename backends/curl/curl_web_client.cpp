/*
 * Runs HTTP GET requests on one curl multi handle and reports each result through the callback
 * given with the request. Get records a Transfer under a new id and then either hands its easy
 * handle to curl or puts the id on the refused list. Poll lets curl work, turns finished transfers
 * into responses, and only then runs callbacks, so no callback runs inside Get. Until it is
 * reported or cancelled, a request stays in the transfers map, and both Cancel and Poll look it up
 * there by id.
 */
#include "backends/curl/curl_web_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace td {
namespace {

constexpr std::size_t MaxBodyBytes = 8u << 20;

// The global setup runs on the first call only, and its outcome, failure included, is kept for the
// life of the process.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// A variable that is set but empty counts as unset. When either one has content, Configure leaves
// CURLOPT_NOPROXY alone so that curl reads the environment itself.
bool EnvironmentNamesNoProxy() {
    const char* lower = std::getenv("no_proxy");
    const char* upper = std::getenv("NO_PROXY");
    return (lower && *lower) || (upper && *upper);
}

struct Transfer {
    WebService::RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    bool tooLarge = false;
    // Curl writes here while the transfer runs, so the buffer must outlive the easy handle. It
    // starts zeroed so that Finish can tell whether curl added any detail.
    char errorText[CURL_ERROR_SIZE] = {};
    WebService::Callback onDone;
    WebResponse response;  // filled when the transfer has ended
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so a body of exactly 8,388,608 bytes still passes and the first
    // chunk that would go beyond it is dropped whole.
    if (transfer->body.size() + bytes > MaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Must run before the easy handle is cleaned up, because the status is read from it. A completed
// transfer with status 404 keeps its body but has succeeded false and the error "HTTP status 404".
WebResponse Finish(Transfer& transfer, CURLcode result) {
    WebResponse response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    if (result == CURLE_OK) {
        response.body = std::move(transfer.body);
        response.succeeded = status >= 200 && status < 300;
        if (!response.succeeded) response.error = "HTTP status " + std::to_string(status);
        return response;
    }
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    // Tested before curl's own text, which would only mention a failed write and hide the real
    // reason.
    if (transfer.tooLarge) {
        response.error = "response larger than " + std::to_string(MaxBodyBytes >> 20) + " MiB";
    } else {
        response.error = curl_easy_strerror(result);
        if (transfer.errorText[0] != '\0') response.error += std::string(": ") + transfer.errorText;
    }
    return response;
}

}  // namespace

struct CurlWebClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    // Curl holds raw pointers into each Transfer (the write target and the error buffer), so the
    // object lives on the heap and keeps its address when its owner moves.
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    // Requests refused before they started; they report on the next poll.
    std::vector<RequestId> refused;

    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last, which is the order libcurl asks for.
    ~Impl() {
        for (auto& [id, transfer] : transfers) {
            if (transfer->easy) {
                if (multi) curl_multi_remove_handle(multi, transfer->easy);
                curl_easy_cleanup(transfer->easy);
            }
        }
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    // For requests that curl has not accepted: the easy handle is in no multi handle here, so
    // cleaning it up is enough. The map entry stays, because Poll needs it to deliver the error.
    void Refuse(Transfer& transfer, std::string error) {
        transfer.response = WebResponse{};
        transfer.response.error = std::move(error);
        if (transfer.easy) {
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        refused.push_back(transfer.id);
    }

    // The chain stops at the first option that curl rejects, and Get then refuses the request. The
    // same limit covers the connection phase and the transfer as a whole.
    bool Configure(Transfer& transfer, std::chrono::milliseconds timeout) {
        CURL* easy = transfer.easy;
        const long ms = static_cast<long>(timeout.count());
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "TapDrive/" TAPDRIVE_VERSION) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText) == CURLE_OK;
        if (ok && !EnvironmentNamesNoProxy()) {
            ok = curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK;
        }
        return ok;
    }
};

CurlWebClient::CurlWebClient() : impl(std::make_unique<Impl>()) {
    if (CurlReady()) impl->multi = curl_multi_init();
    if (!impl->multi) Log::Error("Web: libcurl could not start; every request will fail");
}

// Defined here because unique_ptr can only destroy Impl where that type is complete.
CurlWebClient::~CurlWebClient() = default;

WebService::RequestId CurlWebClient::Get(std::string_view url, std::chrono::milliseconds timeout,
                                         Callback onDone) {
    // Curl reads a total timeout of 0 as no limit, so zero and negative values are replaced before
    // they reach it.
    if (timeout.count() <= 0) timeout = DefaultWebTimeout;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = impl->nextId++;
    transfer->url = std::string(url);
    transfer->onDone = std::move(onDone);
    Transfer& t = *transfer;
    // Entered before any check, so a refused request also has an entry to report from. The
    // reference t stays valid because only the owning pointer moves.
    impl->transfers.emplace(t.id, std::move(transfer));

    if (!IsOpenableLink(t.url)) {
        impl->Refuse(t, "unsupported address (only http and https)");
        return t.id;
    }
    if (!impl->multi || !(t.easy = curl_easy_init())) {
        impl->Refuse(t, "libcurl is not available");
        return t.id;
    }
    if (!impl->Configure(t, timeout)) {
        impl->Refuse(t, "libcurl refused the request options");
        return t.id;
    }
    if (curl_multi_add_handle(impl->multi, t.easy) != CURLM_OK) {
        impl->Refuse(t, "libcurl could not start the request");
        return t.id;
    }
    return t.id;
}

// The callback of a cancelled request never runs. An id may remain in the refused list or in
// Poll's ended list, where the failed lookup skips it; an unknown id does nothing.
void CurlWebClient::Cancel(RequestId id) {
    auto found = impl->transfers.find(id);
    if (found == impl->transfers.end()) return;
    Transfer& transfer = *found->second;
    if (transfer.easy) {
        curl_multi_remove_handle(impl->multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
    }
    impl->transfers.erase(found);
}

void CurlWebClient::Poll() {
    // Everything that ends at this poll is decided before any callback runs; requests started
    // by a callback are left for the next poll.
    std::vector<RequestId> ended = std::move(impl->refused);
    impl->refused.clear();
    if (impl->multi && !impl->transfers.empty()) {
        int running = 0;
        curl_multi_perform(impl->multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // Copied out now, because the message is no longer valid once its handle is removed
            // from the multi handle.
            const CURLcode result = message->data.result;
            Transfer* transfer = nullptr;
            for (auto& [id, candidate] : impl->transfers) {
                if (candidate->easy == easy) transfer = candidate.get();
            }
            curl_multi_remove_handle(impl->multi, easy);
            if (!transfer) {
                curl_easy_cleanup(easy);
                continue;
            }
            transfer->response = Finish(*transfer, result);
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            ended.push_back(transfer->id);
        }
    }
    for (const RequestId id : ended) {
        // A callback may have cancelled a request that ended at this same poll.
        auto found = impl->transfers.find(id);
        if (found == impl->transfers.end()) continue;
        // Taken out of the map before the callback runs, so the callback can call Get or Cancel
        // without disturbing this entry, and InFlight no longer counts it.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        impl->transfers.erase(found);
        if (transfer->onDone) transfer->onDone(transfer->response);
    }
}

// Also counts refused and finished requests whose callbacks have not been reached yet.
std::size_t CurlWebClient::InFlight() const {
    return impl->transfers.size();
}

}  // namespace td
