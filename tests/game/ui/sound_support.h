#pragma once
// A headless world with a fresh in-memory store, a recording vibrator, the five game clips in
// the clip registry, and a builder for the sound manager with its two sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/services/device_recorders.h"
#include "game/flow/player_keys.h"
#include "game/ui/sound_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "tests/support/log_capture.h"

namespace td::test {

class SoundWorld : public ::testing::Test {
protected:
    explicit SoundWorld(bool registerClips = true) {
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        Services::Reset();
        vibrator = &Services::Install(std::make_unique<VibratorRecorder>());
        if (!registerClips) return;
        for (const char* name : {"levelComplete", "cashAppear", "cashCounter", "confetti", "click"}) {
            AudioClips::Register(name, AudioClip::Create(name, 0.25f));
        }
    }
    ~SoundWorld() override {
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }

    // A sound manager with its music and effects sources, awake; its Start runs on the next frame.
    SoundManager* MakeSoundManager(const std::string& name = "SoundManager") {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        auto* manager = go->AddComponent<SoundManager>();
        GameObject* music = GameObject::Create("Music", go->transform());
        GameObject* effects = GameObject::Create("Effects", go->transform());
        auto* musicSource = music->AddComponent<AudioSource>();
        auto* effectsSource = effects->AddComponent<AudioSource>();
        musicSource->playOnAwake = false;
        effectsSource->playOnAwake = false;
        manager->musicSource = musicSource;
        manager->soundSource = effectsSource;
        return manager;
    }

    AudioRecorder& recorder() { return *Audio::Recorder(); }
    const std::vector<std::int64_t>& vibrations() const { return vibrator->Durations(); }

    World world;
    VibratorRecorder* vibrator = nullptr;
};

}  // namespace td::test
