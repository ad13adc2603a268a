#pragma once
// The web service in the browser: GET requests through the browser's own fetching
// (emscripten_fetch), with the rules of platform/web.h. The browser calls back on the main
// thread between frames; the answers wait for Poll, so a callback never runs inside Get.
#include <map>
#include <memory>

#include "platform/web.h"

namespace td::web {

class FetchWebClient final : public WebService {
public:
    FetchWebClient();
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    RequestId Get(std::string_view url, std::chrono::milliseconds timeout, Callback onDone) override;
    void Cancel(RequestId id) override;
    void Poll() override;

    struct Request;  // one request in flight or answered, owned here

private:
    std::map<RequestId, std::unique_ptr<Request>> requests_;
    RequestId next_ = 1;
};

}  // namespace td::web
