#pragma once
// The desktop sound output: an AudioOutput (platform/audio.h) that plays the engine's voices on
// the default SDL audio device through a VoiceMixer (stereo float, the device's own rate).
//
// Open() initialises SDL's audio and starts the device; without a device it returns null with the
// reason, and the caller keeps the recording output (the game goes on silent). Submit runs on the
// main thread and takes the device lock for the moment it changes the mixer; mixing runs on SDL's
// audio thread.
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/voice_mixer.h"
#include "platform/audio.h"

namespace td::sdl {

class SdlAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Submit(const AudioEvent& event) override;

    int deviceRate() const;
    // Voices in the mixer now (taken under the device lock).
    std::size_t VoiceCount() const;
    // Stereo frames handed to the device so far: where in its output the next sound begins.
    uint64_t FramesMixed() const;
    std::string deviceName;

private:
    SdlAudioOutput(unsigned device, int rate);
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_;
    VoiceMixer mixer_;
    uint64_t framesMixed_ = 0;  // on the audio thread, under the device lock
};

}  // namespace td::sdl
