// The synthesised sounds: every clip the game names exists, is audible and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/sounds/game_sounds.h"
#include "app/sounds/sound_synth.h"
#include "engine/core/world.h"
#include "game/ui/sound_manager.h"
#include "platform/audio.h"

namespace td::test {
namespace {

TEST(GameSounds, EveryNamedClipIsRegisteredAudibleAndWithinFullScale) {
    World world;
    sounds::RegisterGameSounds();
    for (const std::string& name : sounds::GameSoundNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AudioClips::Has(name));
        const AudioClipRef clip = AudioClips::Find(name);
        EXPECT_GT(clip->length, 0.02f);
        EXPECT_LT(clip->length, 2.f) << "effects stay short";
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 1.f);
        // Levelled by loudness (the payout tick louder, as it plays at a sixth of full volume).
        const float loudness =
            sounds::ShortTermPeakDb(clip->samples.data(), clip->samples.size(), clip->frequency);
        EXPECT_GT(loudness, -20.f);
        EXPECT_LT(loudness, name == "cashCounter" ? -2.f : -12.f);
        // It starts and ends near silence, so it never clicks.
        EXPECT_LT(std::abs(clip->samples.back()), 0.05f);
    }
}

// The loops (music, engine, tyres) repeat without a seam: the step from the last sample back to
// the first is no bigger than the steps inside the loop.
TEST(GameSounds, TheLoopsRepeatWithoutASeam) {
    World world;
    sounds::RegisterGameSounds();
    for (const std::string& name : sounds::LoopSoundNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AudioClips::Has(name));
        const std::vector<float>& s = AudioClips::Find(name)->samples;
        ASSERT_GT(s.size(), 20000u);
        float largestStep = 0, peak = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            peak = std::max(peak, std::abs(s[i]));
        }
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.05f);
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(sounds::ShortTermPeakDb(s.data(), s.size(), sounds::kSampleRate), -20.f);
    }
}

TEST(GameSounds, TheSoundManagersClipsComeFromTheRegistry) {
    World world;
    sounds::RegisterGameSounds();
    using Id = SoundManager::NameOfSounds;
    for (Id id : {Id::click, Id::cashAppear, Id::cashCounter, Id::levelComplete, Id::confetti}) {
        const char* name = SoundManager::ClipName(id);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(AudioClips::Has(name)) << name;
    }
}

TEST(GameSounds, TheSameSamplesEveryRun) {
    World first;
    sounds::RegisterGameSounds();
    const std::vector<float> a = AudioClips::Find("confetti")->samples;
    sounds::RegisterGameSounds();
    EXPECT_EQ(AudioClips::Find("confetti")->samples, a);
}

}  // namespace
}  // namespace td::test
