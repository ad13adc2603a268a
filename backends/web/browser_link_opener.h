#pragma once
// Opening links in the browser: an http or https address opens in a new tab (window.open, with
// no reference back to the game's page). Anything else is refused and logged.
#include <string_view>

#include "platform/web.h"

namespace td::web {

class BrowserLinkOpener final : public LinkService {
public:
    bool OpenUrl(std::string_view url) override;
};

}  // namespace td::web
