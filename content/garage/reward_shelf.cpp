#include "content/garage/reward_shelf.h"

#include <algorithm>

#include "content/ui/hub_screens.h"
#include "content/ui/reward_cars.h"
#include "content/ui/ui_kit.h"
#include "game/garage/car.h"
#include "game/rewards/car_selection_reward.h"

namespace td::content {

namespace {

using namespace ui;

constexpr Vector2 kTileSize{160, 150};

// A shelf tile: the car's picture and name; a Car so that a tap picks it in the catalogue.
Car* BuildShelfTile(Transform* holder, const CarRecord& record) {
    Button* button =
        MakeButton("RewardTile" + std::to_string(record.id), holder, "", Palette::Card, {0, 0}, kTileSize);
    Transform* t = button->transform();
    GameObject* picture = GameObject::CreateUI("Picture", t);
    Place(picture, {0, 15}, {140, 110});
    auto* image = picture->AddComponent<Image>();
    image->sprite = LoadRewardCarPictures(record.id).full;
    image->preserveAspect = true;
    image->raycastTarget = false;
    MakeLabel("Name", t, record.name, 28, Palette::White, {0, -55}, {kTileSize.x, 36});
    auto* tile = button->gameObject()->AddComponent<Car>();
    tile->TakePrices(record);
    return tile;
}

}  // namespace

void BuildRewardShelf(GarageParts& parts) {
    const CarCatalogue* catalogue = parts.assets ? parts.assets->cars.get() : nullptr;
    if (!catalogue) return;
    std::vector<int32_t> ids = catalogue->FillRewardCars();
    for (int32_t id : catalogue->LevelRewardCars()) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }

    GameObject* shelf =
        MakePanel(kRewardShelfName, parts.screen, Palette::Night, {0, -620}, {1080, 700}, false);
    MakeLabel("Title", shelf->transform(), "YOUR PRIZE CARS", TypeSize::Body, Palette::Gold, {0, 300},
              {900, 70});
    auto* rewards = shelf->AddComponent<CarSelectionReward>();
    const char* rows[] = {"tab1", "tab2", "tab3"};
    Transform* tabs[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* row = GameObject::CreateUI(rows[i], shelf->transform());
        Place(row, {0, 170.f - 170.f * static_cast<float>(i)}, {1040, kTileSize.y});
        tabs[i] = row->transform();
    }
    rewards->tab1 = tabs[0];
    rewards->tab2 = tabs[1];
    rewards->tab3 = tabs[2];
    GameObject* holding = GameObject::CreateUI("parent", shelf->transform());
    Place(holding, {0, -300}, {1040, kTileSize.y});
    rewards->parent = holding->transform();
    for (int32_t id : ids) {
        if (const CarRecord* record = catalogue->Find(id))
            rewards->allCars.push_back(BuildShelfTile(holding->transform(), *record));
    }
    Button* close = MakeButton("btn_CloseRewardShelf", shelf->transform(), "CLOSE", Palette::Gray, {400, 300},
                               {200, 80}, TypeSize::Small);
    BindSetActive(close, shelf, false);

    // At the top right under the tab row, clear of the unlock buttons (side by side with NewShop on).
    Button* open = MakeButton(kRewardShelfButtonName, parts.safeArea, "PRIZES", Palette::Pink, {0, 0},
                              {200, 100}, TypeSize::Small);
    Pin(open, Anchor::TopRight, {-Edge::Margin, -(Edge::BarInset + Edge::BarHeight + 130)});
    // The shelf is a list of cars: from another tab it opens over the car tab, so a colour, wheel
    // set, spoiler or steering wheel previewed there comes off first and the title names the cars
    // (on the car tab the car on show stays, with its unlock buttons).
    if (SelectionUI* hub = parts.hub)
        open->onClick.AddPersistent<SelectionUI>(hub, "ShowTab", [](SelectionUI& h) {
            if (h.currentTab != SelectionUI::CarsTab) h.ShowTab(SelectionUI::CarsTab);
        });
    BindSetActive(open, shelf, true);
}

}  // namespace td::content
