// The sound output on a real SDL audio device (SDL's silent "dummy" device, so it runs anywhere):
// what the game plays reaches the mixer, and a voice leaves it once played out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/sounds/game_sounds.h"
#include "backends/sdl/sdl_audio_output.h"
#include "engine/core/world.h"
#include "platform/audio.h"

namespace td::test {
namespace {

TEST(SoundOutput, AOneShotOfTheGameReachesTheDeviceAndPlaysOut) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    sounds::RegisterGameSounds();
    std::string error;
    auto opened = sdl::SdlAudioOutput::Open(error);
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_GT(opened->deviceRate(), 0);
    auto& output = static_cast<sdl::SdlAudioOutput&>(Audio::InstallOutput(std::move(opened)));

    auto* source = GameObject::Create("Effects")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->PlayOneShot(AudioClips::Find("click"));
    EXPECT_EQ(output.VoiceCount(), 1u);

    // The engine ends the voice on its clock; the device plays out the rest in real time.
    world.RunSeconds(0.2);
    for (int i = 0; i < 200 && output.VoiceCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(output.VoiceCount(), 0u);
    Audio::InstallOutput(nullptr);
}

}  // namespace
}  // namespace td::test
