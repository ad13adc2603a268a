#pragma once
// The desktop sound output: an AudioOutput (platform/audio.h) that plays the engine's voices on
// the default SDL audio device through a VoiceMixer (stereo float, the device's own rate).
//
// Open() initialises SDL's audio and starts the device; without a device it returns null with the
// reason, and the caller keeps the recording output (the game goes on silent). Submit runs on the
// main thread and takes the mixer's lock for the moment it changes the mixer; mixing runs on
// SDL's audio thread under the same lock.
//
// Paced by the game (Pace::Game, for recordings that must come out the same at any machine load):
// the device mixes a block only once the game has played past its end, told by GamePlayedTo, and
// GamePlayedTo returns only once every block ending by then is mixed. The two threads take turns,
// so a frame's events land in the block that holds the frame's start, whatever delays either
// thread. The output keeps what it hands the device then (Recorded): SDL writes silence of its own
// while the device opens, so the device's output starts at no set frame. Closing the output lets
// the device run on its own again.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/sdl/voice_mixer.h"
#include "platform/audio.h"

namespace td::sdl {

class SdlAudioOutput final : public AudioOutput {
public:
    enum class Pace { RealTime, Game };

    static std::unique_ptr<SdlAudioOutput> Open(std::string& error, Pace pace = Pace::RealTime);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Submit(const AudioEvent& event) override;

    int deviceRate() const;
    // Voices in the mixer now.
    std::size_t VoiceCount() const;
    // Stereo frames handed to the device so far: where in its output the next sound begins.
    uint64_t FramesMixed() const;
    // Pace::Game only: the game has played `frame` device frames since the device opened. Returns
    // once every block that ends by then is mixed; false (logged) if the device stopped mixing.
    bool GamePlayedTo(uint64_t frame);
    // Pace::Game only: every frame handed to the device so far (interleaved stereo).
    std::vector<float> Recorded() const;
    std::string deviceName;

private:
    SdlAudioOutput(unsigned device, int rate, Pace pace);
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_;
    const Pace pace_;
    mutable std::mutex lock_;       // the mixer and everything below
    std::condition_variable turn_;  // Pace::Game: the game and the device take turns
    VoiceMixer mixer_;
    uint64_t framesMixed_ = 0;
    uint64_t gamePlayedTo_ = 0;
    uint64_t blockFrames_ = 0;  // the frames of one callback
    std::vector<float> recorded_;
    bool closing_ = false;
};

}  // namespace td::sdl
