/*
 * Fills the service registry with the desktop implementations, handing each one over as a
 * unique_ptr so that the registry owns it.
 */
#include "app/desktop/desktop_services.h"

#include <memory>

#include "app/desktop/desktop_ads.h"
#include "app/desktop/link_opener.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/browser_link_opener.h"
#endif
#include "app/desktop/logged_vibrator.h"
#include "backends/sdl/sdl_clipboard.h"
#include "platform/services.h"

namespace td::desktop {

void InstallDesktopServices() {
    Services::Install(std::make_unique<sdl::SdlClipboard>());
#ifdef __EMSCRIPTEN__
    // A browser build opens links through the page; the other branch starts a separate opener
    // program.
    Services::Install(std::make_unique<web::BrowserLinkOpener>());
#else
    Services::Install(std::make_unique<XdgLinkOpener>());
#endif
    Services::Install(std::make_unique<LoggedVibrator>());
    Services::Install(std::make_unique<DesktopAds>());
}

}  // namespace td::desktop
