#include "app/desktop/desktop_services.h"

#include <memory>

#include "app/desktop/desktop_ads.h"
#include "app/desktop/link_opener.h"
#include "app/desktop/logged_vibrator.h"
#include "backends/sdl/sdl_clipboard.h"
#include "platform/services.h"

namespace td::desktop {

void InstallDesktopServices() {
    Services::Install(std::make_unique<sdl::SdlClipboard>());
    Services::Install(std::make_unique<XdgLinkOpener>());
    Services::Install(std::make_unique<LoggedVibrator>());
    Services::Install(std::make_unique<DesktopAds>());
}

}  // namespace td::desktop
