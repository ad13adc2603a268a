/*
 * Runs GET requests through emscripten_fetch and holds each answer until the game polls for it.
 * Get stores a Request in requests_, which owns it, and gives the fetch a raw pointer to it as
 * userData. The browser's callbacks fill in the response through that pointer and mark it
 * answered; Poll then removes the answered requests and calls their callbacks. Whoever destroys a
 * Request early must first cut the fetch's pointer to it, which Drop does for Cancel and the
 * destructor.
 */
#include "backends/web/fetch_web_client.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace td::web {

struct FetchWebClient::Request {
    Callback onDone;
    // Null again once answered or dropped, so that a fetch is closed only once.
    emscripten_fetch_t* fetch = nullptr;  // while in flight
    double startMs = 0;
    double timeoutMs = 0;
    bool answered = false;
    WebResponse response;
};

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{10000};

void Answer(emscripten_fetch_t* fetch, bool transferred) {
    auto* request = static_cast<FetchWebClient::Request*>(fetch->userData);
    if (request == nullptr) return;  // cancelled
    WebResponse& r = request->response;
    r.status = fetch->status;
    // Copied here because closing the fetch below frees its data. The body is kept for failures
    // too, such as the page sent with a 404.
    if (fetch->data != nullptr && fetch->numBytes > 0)
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    r.succeeded = transferred && r.status >= 200 && r.status < 300;
    if (!r.succeeded) {
        // Status 0 means no HTTP answer came, and the clock tells the two causes apart: with a
        // limit of 10000 ms, a failure after 10050 ms is a timeout, one after 40 ms a missing
        // connection.
        r.timedOut = r.status == 0 && emscripten_get_now() - request->startMs >= request->timeoutMs;
        r.error = r.status != 0 ? "HTTP status " + std::to_string(r.status)
                  : r.timedOut  ? "timed out"
                                : "no connection";
    }
    request->answered = true;
    request->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Answer(fetch, true);
}
void OnError(emscripten_fetch_t* fetch) {
    Answer(fetch, false);
}

void Drop(FetchWebClient::Request& request) {
    if (request.fetch == nullptr) return;
    // This must come before the close, which can itself call OnError for a fetch still in
    // progress; Answer then sees null and leaves the request alone.
    request.fetch->userData = nullptr;  // whatever the browser reports after this is ignored
    emscripten_fetch_close(request.fetch);
    request.fetch = nullptr;
}

}  // namespace

// Defined here rather than in the header, where Request is incomplete and its unique_ptr could not
// be destroyed.
FetchWebClient::FetchWebClient() = default;

FetchWebClient::~FetchWebClient() {
    for (auto& [id, request] : requests_) Drop(*request);
}

WebService::RequestId FetchWebClient::Get(std::string_view url, std::chrono::milliseconds timeout,
                                          Callback onDone) {
    const RequestId id = next_++;
    auto request = std::make_unique<Request>();
    request->onDone = std::move(onDone);
    if (!IsOpenableLink(url)) {
        // A refused address is answered at once but still reported by Poll, so callers get every
        // outcome the same way.
        request->answered = true;
        request->response.error = "only http and https addresses are fetched";
        requests_.emplace(id, std::move(request));
        return id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // A zero or negative timeout means the default.
    attr.timeoutMSecs = static_cast<unsigned long>((timeout.count() > 0 ? timeout : kDefaultTimeout).count());
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = request.get();
    request->startMs = emscripten_get_now();
    request->timeoutMs = static_cast<double>(attr.timeoutMSecs);
    // Stays valid after the move below, since the map takes over the pointer and not the object.
    Request* raw = request.get();
    requests_.emplace(id, std::move(request));
    const std::string address(url);
    raw->fetch = emscripten_fetch(&attr, address.c_str());
    return id;
}

// The callback is dropped without being called. An id already delivered or never given out is
// ignored.
void FetchWebClient::Cancel(RequestId id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Drop(*it->second);
    requests_.erase(it);
}

// Answers found in one call are delivered in the order of their Get calls, because ids rise and
// the map is sorted by id.
void FetchWebClient::Poll() {
    std::vector<std::pair<Callback, WebResponse>> ready;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (!it->second->answered) {
            ++it;
            continue;
        }
        ready.emplace_back(std::move(it->second->onDone), std::move(it->second->response));
        it = requests_.erase(it);
    }
    // Callbacks may start or cancel requests: they run after the map is settled.
    for (auto& [onDone, response] : ready) {
        if (onDone) onDone(response);
    }
}

}  // namespace td::web
