#include "content/content_assets.h"

#include "content/config/car_catalogue_config.h"
#include "content/config/remote_defaults_config.h"
#include "content/config/tuning_config.h"

namespace td::content {

namespace {
// The lives a level starts with; the gameplay controller writes the real value when it starts.
constexpr int32_t kStartingLives = 3;
}  // namespace

std::shared_ptr<ContentAssets> LoadContentAssets() {
    auto assets = std::make_shared<ContentAssets>();
    assets->tuning = LoadTuning();
    assets->cars = LoadCarCatalogue();
    assets->levels = LoadLevelConfig();
    assets->settings = LoadGameSettings();
    assets->remoteDefaults = LoadRemoteDefaults();
    assets->livesLeft = std::make_shared<SOVarInt>(SOVarInt{kStartingLives});
    assets->levelProgression = std::make_shared<SOVarFloat>();
    assets->cheapestCar = std::make_shared<SOVarInt>();
    assets->cheapestSteer = std::make_shared<SOVarInt>();
    return assets;
}

}  // namespace td::content
