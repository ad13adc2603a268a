// The hub's two loading overlays: `loading` for the first level load of the run (with the
// loading bar), `loading2` for every later one. Each holds a row of alternative artwork that the
// remote switches "use_new_loading" / "index_background_loading" choose from.
#include "content/levels/hud_sprites.h"
#include "content/ui/hub_screens.h"
#include "content/ui/ui_kit.h"
#include "game/flow/loading_back_ground.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_rotate.h"

namespace td::content::ui {

namespace {

// The alternative artwork: one full-screen variant per index, all off until chosen.
GameObject* BuildArtworkRow(const std::string& name, Transform* overlay) {
    GameObject* row = MakeGroup(name, overlay, false);
    const Color variants[] = {Palette::CardEdge, Palette::Pink, Palette::Green};
    int index = 0;
    for (const Color& c : variants) {
        GameObject* art = MakeBackdrop("Artwork" + std::to_string(index++), row->transform(), c, false);
        art->GetComponent<Image>()->raycastTarget = false;
    }
    return row;
}

GameObject* BuildOverlay(const std::string& name, Transform* canvas, const std::string& artworkRow) {
    GameObject* overlay = MakeBackdrop(name, canvas, Palette::Night, false);
    BuildArtworkRow(artworkRow, overlay->transform());
    MakeLabel("Title", overlay->transform(), "TAP DRIVE", TypeSize::Title * 1.4f, Palette::Gold, {0, 260},
              {1000, 200});
    MakeLabel("Status", overlay->transform(), "LOADING...", TypeSize::Body, Palette::White, {0, -620},
              {900, 80});
    // A turning wheel over the status line: a tyre with one gold spoke.
    GameObject* spinner = MakePanel("Spinner", overlay->transform(), Palette::Gold, {0, -470}, {150, 150});
    spinner->GetComponent<Image>()->sprite = RingSprite();
    spinner->GetComponent<Image>()->type = ImageType::Simple;
    MakePanel("Spoke", spinner->transform(), Palette::Gold, {0, 32}, {24, 70});
    spinner->AddComponent<UIRotate>()->RotateMultiplier = -180.f;
    return overlay;
}

}  // namespace

void BuildLoadingScreens(const HubScreenContext& hub) {
    GameObject* first = BuildOverlay("loading", hub.canvas, "NewLoading1");
    GameObject* track = MakePanel("LoadingTrack", first->transform(), Palette::Card, {0, -720}, {760, 60});
    GameObject* bar = MakePanel("loadingBar", track->transform(), Palette::Gold, {0, 0}, {760, 60});
    auto* fill = bar->GetComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    GameObject* later = BuildOverlay("loading2", hub.canvas, "NewLoading2");

    hub.ui->loading = first;
    hub.ui->loading2 = later;
    hub.ui->loadingBar = fill;

    // On the canvas object, which is active from the start: it picks the artwork when created.
    auto* artwork = hub.canvas->gameObject()->AddComponent<LoadingBackGround>();
    artwork->NewLoading1 = first->transform()->Find("NewLoading1")->gameObject();
    artwork->NewLoading2 = later->transform()->Find("NewLoading2")->gameObject();
}

}  // namespace td::content::ui
