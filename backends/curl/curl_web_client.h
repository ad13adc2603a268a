#pragma once
// The web client on libcurl: GET requests run on one curl multi handle that Poll() drives
// without blocking (the transfers progress between frames inside curl's own sockets and
// resolver; nothing here starts a thread). Finished transfers report from Poll().
//
// Limits: http and https only (redirects too, at most five); a body larger than 8 MiB fails the
// request; proxies are taken from the environment as curl does, except that loopback addresses
// never go through a proxy unless no_proxy says otherwise. Destroying the client drops every
// unfinished request without calling back.
#include <cstddef>
#include <memory>

#include "platform/web.h"

namespace td {

class CurlWebClient final : public WebService {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    RequestId Get(std::string_view url, std::chrono::milliseconds timeout, Callback onDone) override;
    void Cancel(RequestId id) override;
    void Poll() override;

    std::size_t InFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace td
