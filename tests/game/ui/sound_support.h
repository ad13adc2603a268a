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
    explicit SoundWorld(bool registerClips = true);
    ~SoundWorld() override;

    // A sound manager with its music and effects sources, awake; its Start runs on the next frame.
    SoundManager* MakeSoundManager(const std::string& name = "SoundManager");

    AudioRecorder& recorder() { return *Audio::Recorder(); }
    const std::vector<std::int64_t>& vibrations() const { return vibrator->Durations(); }

    World world;
    VibratorRecorder* vibrator = nullptr;
};

}  // namespace td::test
