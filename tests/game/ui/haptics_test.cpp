// Vibration: three strengths with fixed durations, gated by the sound manager's setting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/zk_haptic_feed_back.h"
#include "tests/game/ui/sound_support.h"

namespace td::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to SoundWorld; it gives the plain tests a suite name of their own, apart from the
// parameterised one below.
class HapticsTest : public SoundWorld {};

struct Strength {
    HapticTypes type;
    std::int64_t milliseconds;
};

class HapticStrengthTest : public SoundWorld, public ::testing::WithParamInterface<Strength> {};

TEST_P(HapticStrengthTest, EachStrengthVibratesForItsDuration) {
    MakeSoundManager();
    world.RunFrames(1);
    ZK_HapticFeedBack::Generate(GetParam().type);
    EXPECT_THAT(vibrations(), ElementsAre(GetParam().milliseconds));
}

INSTANTIATE_TEST_SUITE_P(Strengths, HapticStrengthTest,
                         ::testing::Values(Strength{HapticTypes::LightImpact, 10},
                                           Strength{HapticTypes::MediumImpact, 20},
                                           Strength{HapticTypes::HeavyImpact, 40}));

TEST_F(HapticsTest, VibrationOffVibratesNothing) {
    // Here 1 means vibration off. It is stored before the manager is made because the manager
    // works from its own copy and does not watch the store.
    PlayerPrefs::SetInt("canHaptic", 1);
    MakeSoundManager();
    world.RunFrames(1);
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    ZK_HapticFeedBack::Generate(HapticTypes::HeavyImpact);
    EXPECT_TRUE(vibrations().empty());
}

// With no manager to ask, a request goes through rather than being dropped. The durations also
// keep the order of the requests: 20 for medium, then 10 for light.
TEST_F(HapticsTest, WithoutASoundManagerEveryRequestVibrates) {
    PlayerPrefs::SetInt("canHaptic", 1);  // cannot be read without the manager
    ZK_HapticFeedBack::Generate(HapticTypes::MediumImpact);
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    EXPECT_THAT(vibrations(), ElementsAre(20, 10));
}

// Of the two light requests only the first leaves a 10: it runs on the manager's old copy, while
// CheckHaptic has re-read the store before the second.
TEST_F(HapticsTest, TheSettingIsTheManagersCopyNotTheStore) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    PlayerPrefs::SetInt("canHaptic", 1);
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);  // not re-read yet: vibrates
    manager->CheckHaptic();
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    EXPECT_THAT(vibrations(), ElementsAre(10));
}

TEST_F(HapticsTest, AnUnknownStrengthDoesNotVibrate) {
    // The capture has to exist before the request, or the error would be logged unseen.
    LogCapture errors;
    // 3 matches none of the three strengths, so the request ends in a logged error, not in some
    // default duration.
    ZK_HapticFeedBack::Generate(static_cast<HapticTypes>(3));
    EXPECT_TRUE(vibrations().empty());
    EXPECT_TRUE(errors.ContainsError("ZK_HapticFeedBack"));
}

TEST_F(HapticsTest, ADeviceWithoutAVibratorDoesNothing) {
    // Installing replaces the fixture's vibrator, so the check must read this recorder; the false
    // makes it report that the device has no vibrator.
    VibratorRecorder& absent = Services::Install(std::make_unique<VibratorRecorder>(false));
    ZK_HapticFeedBack::Generate(HapticTypes::HeavyImpact);
    EXPECT_TRUE(absent.Durations().empty());
}

// The vibrator is looked up at each request, not kept from the first one: the 10 went to the old
// recorder, and the new one holds only the 40.
TEST_F(HapticsTest, AReplacedVibratorReceivesTheNextRequest) {
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    VibratorRecorder& second = Services::Install(std::make_unique<VibratorRecorder>());
    ZK_HapticFeedBack::Generate(HapticTypes::HeavyImpact);
    EXPECT_THAT(second.Durations(), ElementsAre(40));
}

}  // namespace
}  // namespace td::test
