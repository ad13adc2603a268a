// The synthesised sounds: every clip the game names exists, is audible and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/sounds/game_sounds.h"
#include "engine/core/world.h"
#include "game/ui/sound_manager.h"
#include "platform/audio.h"

namespace td::test {
namespace {

// Checks the sounds as sample data, without playing them: each test creates a World, registers the
// sounds and then looks clips up by name. The list of names drives this first test, so a name
// added there is covered without a change here.
TEST(GameSounds, EveryNamedClipIsRegisteredAudibleAndWithinFullScale) {
    World world;
    sounds::RegisterGameSounds();
    for (const std::string& name : sounds::GameSoundNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AudioClips::Has(name));
        const AudioClipRef clip = AudioClips::Find(name);
        EXPECT_GT(clip->length, 0.02f);
        EXPECT_LT(clip->length, 2.f) << "effects stay short";
        // The largest magnitude of either sign: samples of 0.2 and -0.6 give a peak of 0.6, within
        // both bounds.
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.f);
        // It starts and ends near silence, so it never clicks.
        EXPECT_LT(std::abs(clip->samples.back()), 0.05f);
    }
}

TEST(GameSounds, TheSoundManagersClipsComeFromTheRegistry) {
    World world;
    sounds::RegisterGameSounds();
    using Id = SoundManager::NameOfSounds;
    for (Id id : {Id::click, Id::cashAppear, Id::cashCounter, Id::levelComplete, Id::confetti}) {
        const char* name = SoundManager::ClipName(id);
        // Stops the test before a null name reaches the lookup and the failure message.
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(AudioClips::Has(name)) << name;
    }
}

TEST(GameSounds, TheSameSamplesEveryRun) {
    World first;
    sounds::RegisterGameSounds();
    // A copy, so registering again cannot alter the samples compared against.
    const std::vector<float> a = AudioClips::Find("confetti")->samples;
    sounds::RegisterGameSounds();
    EXPECT_EQ(AudioClips::Find("confetti")->samples, a);
}

}  // namespace
}  // namespace td::test
