/*
 * Assembles the long-lived objects of the game as two roots: one with the managers, the sound and
 * the canvas of screens, the other with the level manager. BuildHubScene calls the helpers in turn
 * and creates the game manager before the screens, because its pointer travels to the screen
 * builders in one HubScreenContext, together with the screen manager, the ads object, the canvas
 * and the assets. The work here is creating objects, adding components and wiring pointers between
 * them.
 */
#include "content/hub_scene.h"

#include "content/config/level_config.h"
#include "content/ui/ui_kit.h"
#include "game/flow/dont_reload.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/liveops/remote_config_controller.h"
#include "game/liveops/s_ads.h"
#include "game/rewards/economy_manager.h"
#include "game/ui/music_player.h"
#include "game/ui/save_failure_notice.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/audio.h"

namespace td::content {

namespace {

constexpr int kGameCanvasOrder = 10;  // over the level's own canvas
constexpr float kMusicVolume = 0.3f;  // a bed under the effects

// Music and effects get a source each, so the loop flag and the low volume of the music do not
// touch the effects. The music source is shared: SoundManager and MusicPlayer both hold it, so a
// change made through one is heard through the other.
void BuildSound(Transform* root) {
    auto* sound = root->gameObject()->AddComponent<SoundManager>();
    auto* music = GameObject::Create("Music", root)->AddComponent<AudioSource>();
    music->loop = true;
    music->volume = kMusicVolume;
    music->playOnAwake = false;
    auto* effects = GameObject::Create("Effects", root)->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    sound->musicSource = music;
    sound->soundSource = effects;
    auto* player = root->gameObject()->AddComponent<MusicPlayer>();
    player->source = music;
    player->volume = kMusicVolume;
    // The clips are optional: a missing one leaves its loop field at its default, and the other
    // loop is still set.
    if (AudioClips::Has("musicMenu")) player->menuLoop = AudioClips::Find("musicMenu");
    if (AudioClips::Has("musicDrive")) player->driveLoop = AudioClips::Find("musicDrive");
}

// The notice that progress is not being saved, at the top of the safe area over every screen.
void BuildSaveFailureNotice(Transform* canvas) {
    GameObject* area = ui::MakeSafeArea("SaveFailureArea", canvas);
    // The listener sits on the area and not on the panel it controls, so hiding the panel does not
    // disable the listener with it.
    auto* listener = area->AddComponent<SaveFailureNotice>();
    GameObject* panel =
        ui::MakePanel("SaveFailureNotice", area->transform(), ui::Palette::Pink, {0, 0}, {960, 200}, false);
    ui::Pin(panel, ui::Anchor::Top, {0, -320});
    ui::MakeLabel("Label", panel->transform(),
                  "PROGRESS IS NOT BEING SAVED\nCheck the free space on this device", 40, ui::Palette::White,
                  {0, 0}, {920, 180});
    listener->notice = panel;
}

UiManager* BuildScreens(const ContentAssets& assets, ui::WinScreenStyle style, Transform* root,
                        GameManager* gm) {
    GameObject* canvas = ui::MakeCanvas("GameCanvas", root, kGameCanvasOrder);
    auto* manager = canvas->AddComponent<UiManager>();
    manager->_extraSettings = assets.tuning;
    manager->storePageAddress = assets.settings.storePageAddress;
    manager->applicationIdentifier = assets.settings.applicationIdentifier;

    // Every field is filled before the first builder runs, since all the hub builders receive this
    // same context.
    ui::HubScreenContext hub;
    hub.ui = manager;
    hub.gm = gm;
    hub.ads = S_Ads::instance();
    hub.canvas = canvas->transform();
    hub.assets = &assets;
    hub.style = style;
    ui::BuildMenuScreens(hub);
    ui::BuildGradingTexts(hub);
    ui::BuildEndScreens(hub);
    ui::BuildCashCounter(hub);
    ui::BuildOfferPanels(hub);
    ui::BuildLoadingScreens(hub);
    // Added after the screens so that it is a later sibling on the canvas and draws above them.
    BuildSaveFailureNotice(canvas->transform());
    return manager;
}

// On its own root with no children: it is kept, detached, while the level scene plays.
void BuildLevelManager(const ContentAssets& assets) {
    GameObject* object = GameObject::Create("LevelManager");
    auto* levels = object->AddComponent<LevelManager>();
    ApplyLevelConfig(assets.levels, *levels);
    object->AddComponent<RemoteConfigController>()->_extraSettings = assets.tuning;
}

}  // namespace

void BuildHubScene(const ContentAssets& assets, ui::WinScreenStyle style) {
    GameObject* root = GameObject::Create("DontReload");
    root->AddComponent<DontReload>();
    auto* gm = root->AddComponent<GameManager>();
    root->AddComponent<EconomyManager>();
    BuildSound(root->transform());
    BuildScreens(assets, style, root->transform(), gm);
    BuildLevelManager(assets);
}

}  // namespace td::content
