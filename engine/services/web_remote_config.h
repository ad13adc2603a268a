#pragma once
// Remote configuration from a JSON document: fetched from an http or https address through the
// web service it is given (libcurl on the desktop, the browser's fetch in the page; polled, never
// blocking the frame), or read from a local file.
// The document is one JSON object of key to value:
//   { "use_new_winscreen": true, "index_background_loading": 2, "user_cohort": "B" }
//
// Sources: an address starting with http:// or https://; a path, or a file:// address, of a local
// file; or nothing, when no configuration server is set up: then every fetch fails on the next
// poll, exactly like a fetch made offline. Any other scheme is refused the same way.
// A fetch fails (logged with the reason, values untouched) when the transfer fails or times out,
// the status is not 2xx (429 counts as throttled for a minute), or the document is not a JSON
// object.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote_config.h"
#include "platform/web.h"

namespace td {

class WebRemoteConfig final : public RemoteConfigService {
public:
    WebRemoteConfig(std::string source, std::unique_ptr<WebService> web,
                    std::chrono::milliseconds timeout = DefaultWebTimeout);

    const std::string& Source() const { return source; }
    const RemoteConfigValues& Values() const { return values; }

    void SetDefaultsAsync(const Json& defaults, DoneCallback onDone) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback onDone) override;
    void ActivateAsync(ActivateCallback onDone) override;
    FetchInfo Info() const override;
    bool GetBool(std::string_view key) const override { return values.GetBool(key); }
    std::int64_t GetLong(std::string_view key) const override { return values.GetLong(key); }
    double GetDouble(std::string_view key) const override { return values.GetDouble(key); }
    std::string GetString(std::string_view key) const override { return values.GetString(key); }
    void Poll() override;

private:
    enum class SourceKind { None, Web, File, Unsupported };

    void Later(std::function<void()> delivery) { later.push_back(std::move(delivery)); }
    // Ends one fetch: a document text to read, or a failure.
    void Succeed(const std::string& text, const FetchCallback& onDone);
    void Fail(FetchFailureReason reason, const std::string& why, const FetchCallback& onDone);

    std::string source;
    SourceKind kind = SourceKind::None;
    std::string filePath;
    std::chrono::milliseconds timeout;
    std::unique_ptr<WebService> web;
    RemoteConfigValues values;
    FetchInfo info;
    int inFlight = 0;
    std::vector<std::function<void()>> later;
};

}  // namespace td
