#pragma once
// The one place the desktop's own services go into the registry: the system clipboard, the link
// opener (xdg-open, http and https only), the logged vibrator and the ad overlay. The rest
// (remote configuration, analytics, attribution, push token, web) are installed by the app's
// start-up as for every run.
namespace td::desktop {

void InstallDesktopServices();

}  // namespace td::desktop
