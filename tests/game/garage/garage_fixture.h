#pragma once
// The garage tests' fixture: the real level scene after a boot, opened through the menu's CARS
// button and driven by taps on the garage's own controls, as a player's finger would.
#include <string>

#include "app/sounds/game_sounds.h"
#include "content/garage/garage_builder.h"
#include "engine/services/headless_services.h"
#include "game/garage/car_selection.h"
#include "game/garage/selection_ui.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {

class GarageTest : public LevelTest {
protected:
    void SetUp() override;
    // Boots to level 1 with `cash` in the store and opens the garage on its car tab.
    void OpenGarage(int32_t cash = 0);
    // The menu's CARS button; with a car or a steering wheel within reach the shop nudge's
    // emphasised button stands in for it.
    void TapGarageButton();
    void Tap(const std::string& name);
    void TapTile(int id) { Tap(content::CarTileName(id)); }
    void Close();
    SelectionUI* Hub() const { return SelectionUI::ins; }
    CarSelection* Cars() const { return CarSelection::ins; }
    Car* Tile(int id) const { return Cars() ? Cars()->TileAt(id) : nullptr; }
    GameObject* Model(int id) const { return GamePlay::instance ? GamePlay::instance->CarAt(id) : nullptr; }
    static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool Active(GameObject* go) { return go && go->activeInHierarchy(); }
    static bool Active(Button* b) { return b && b->gameObject()->activeInHierarchy(); }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "(no text)"; }
    static std::string CaptionOf(Button* b);
    int32_t Stored(const Keys::IntKey& key) const { return key.Get(); }
    AdSimulator* Ads() const { return FindHeadlessServices().ads; }
};

}  // namespace td::test
