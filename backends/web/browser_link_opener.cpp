#include "backends/web/browser_link_opener.h"

#include <emscripten.h>

#include <string>

#include "platform/log.h"

// The EM_ASM blocks below are JavaScript, which the C++ formatter would break ("!==" into "!= =").
// clang-format off

namespace td::web {

bool BrowserLinkOpener::OpenUrl(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Error("Links: refused to open \"", url, "\": only http and https addresses leave the game");
        return false;
    }
    const std::string address(url);
    // The address goes over as a string argument, never as code.
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') !== null ? 1 : 0; },
                                  address.c_str());
    Log::Info("Links: opening ", address, opened ? "" : " (the browser blocked the new tab)");
    return true;
}

}  // namespace td::web
// clang-format on
