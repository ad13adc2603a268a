#pragma once
// Opening links on the desktop: an http or https address goes to the desktop's default handler
// through `xdg-open`, started directly with the address as its one argument (never through a
// shell, so no character of the address is ever interpreted). Anything else is refused and logged.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web.h"

namespace td::desktop {

class XdgLinkOpener final : public LinkService {
public:
    // `program` is the opener looked up on the PATH (tests point it at a recorder).
    explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgLinkOpener() override;
    XdgLinkOpener(const XdgLinkOpener&) = delete;
    XdgLinkOpener& operator=(const XdgLinkOpener&) = delete;

    bool OpenUrl(std::string_view url) override;

private:
    void ReapFinished();
    std::string program_;
    std::vector<pid_t> children_;  // openers started and not yet reaped
};

}  // namespace td::desktop
