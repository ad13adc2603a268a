/*
 * Builds the boot scene in three steps: the components that hold the remote configuration and the
 * ads, then the publisher overlay, then the splash canvas with its backdrop and labels.
 */
#include "content/boot_scene.h"

#include "content/ui/liveops_screens.h"
#include "content/ui/ui_kit.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/s_ads.h"

namespace td::content {

void BuildBootScene(const ContentAssets& assets) {
    auto* remote =
        GameObject::Create("ExampleRemoteConfigABtests")->AddComponent<ExampleRemoteConfigABtests>();
    // AddComponent is given no arguments, so the defaults are handed over as a field once the
    // component exists.
    remote->registeredDefaults = assets.remoteDefaults;

    GameObject::Create("S_Ads")->AddComponent<S_Ads>();
    ui::BuildPublisherOverlay(assets);

    // The splash: shown for the fetch and the 2 s after it.
    using namespace ui;
    // Parent of the whole splash: the backdrop and the three labels below hang from its transform.
    GameObject* canvas = MakeCanvas("BootCanvas", nullptr, 0);
    MakeBackdrop("Backdrop", canvas->transform(), Palette::Night);
    MakeLabel("Title", canvas->transform(), "TAP DRIVE", TypeSize::Title * 1.4f, Palette::Gold, {0, 260},
              {1000, 200});
    MakeLabel("Tagline", canvas->transform(), "Hold to drive. Release to brake.", TypeSize::Body,
              Palette::White, {0, 100}, {1000, 80}, TextAlignment::Center, false);
    MakeLabel("Status", canvas->transform(), "Starting...", TypeSize::Small, Palette::CardEdge, {0, -760},
              {900, 60}, TextAlignment::Center, false);
}

}  // namespace td::content
