#include "content/config/tuning_config.h"

#include "content/config/config_reader.h"

namespace td::content {

namespace {
// Multipliers outside this band would make the car undrivable (or stand still).
constexpr float kMinFactor = 0.1f;
constexpr float kMaxFactor = 10.f;
// Hard levels more often than every second level, or rarer than once in 1000, make no sense
// for a 22-level play order; both ends stay usable.
constexpr int32_t kMaxHardLevelsInterval = 1000;

// "hub" (the garage with its catalogues) or "vehicle_shop".
GarageStyle ReadGarageStyle(const ConfigReader& in, GarageStyle fallback) {
    const std::string text = in.Text(
        "GarageStyle", fallback == GarageStyle::Hub ? "hub" : "vehicle_shop",
        [](const std::string& s) { return s == "hub" || s == "vehicle_shop"; },
        "\"hub\" or \"vehicle_shop\"");
    return text == "vehicle_shop" ? GarageStyle::VehicleShop : GarageStyle::Hub;
}

}  // namespace

SOBrunexExtraSettings ReadTuning(const Json* document, const std::string& file) {
    const ConfigReader in(file, document);
    const SOBrunexExtraSettings fresh;  // the new-asset values are the safe defaults
    SOBrunexExtraSettings t;
    t.LevelCompleteGrading = in.Bool("LevelCompleteGrading", fresh.LevelCompleteGrading);
    t.SkipInterstitialBelowProgress =
        in.Bool("SkipInterstitialBelowProgress", fresh.SkipInterstitialBelowProgress);
    t.Enable_ShopEmphasis = in.Bool("Enable_ShopEmphasis", fresh.Enable_ShopEmphasis);
    t.Enable_HardLevels = in.Bool("Enable_HardLevels", fresh.Enable_HardLevels);
    t.Enable_TurboBooster = in.Bool("Enable_TurboBooster", fresh.Enable_TurboBooster);
    t.Enable_RVAcceleration = in.Bool("Enable_RVAcceleration", fresh.Enable_RVAcceleration);
    t.Enable_RVAcceleration_permanent =
        in.Bool("Enable_RVAcceleration_permanent", fresh.Enable_RVAcceleration_permanent);
    // Must be positive: the hard-level turn divides by it.
    t.HardLevelsInterval = in.Int("HardLevelsInterval", fresh.HardLevelsInterval, 1, kMaxHardLevelsInterval);
    t.SpeedMultiplier = in.Float("SpeedMultiplier", fresh.SpeedMultiplier, kMinFactor, kMaxFactor);
    t.AccelerationMultiplier =
        in.Float("AccelerationMultiplier", fresh.AccelerationMultiplier, kMinFactor, kMaxFactor);
    t.BreakForceMultiplier =
        in.Float("BreakForceMultiplier", fresh.BreakForceMultiplier, kMinFactor, kMaxFactor);
    t.LevelTurboMultiplier =
        in.Float("LevelTurboMultiplier", fresh.LevelTurboMultiplier, kMinFactor, kMaxFactor);
    t.garageStyle = ReadGarageStyle(in, fresh.garageStyle);
    in.ReportUnknownKeys({"GarageStyle", "LevelCompleteGrading", "SkipInterstitialBelowProgress",
                          "Enable_ShopEmphasis", "Enable_HardLevels", "Enable_TurboBooster",
                          "Enable_RVAcceleration", "Enable_RVAcceleration_permanent", "HardLevelsInterval",
                          "SpeedMultiplier", "AccelerationMultiplier", "BreakForceMultiplier",
                          "LevelTurboMultiplier"});
    return t;
}

std::shared_ptr<SOBrunexExtraSettings> LoadTuning() {
    const std::shared_ptr<const Json> document = LoadConfigDocument(TuningPath);
    return std::make_shared<SOBrunexExtraSettings>(
        ReadTuning(document.get(), std::string(TuningPath) + ".json"));
}

}  // namespace td::content
