/*
 * Opens the default audio device and connects two threads: callers hand in events through Submit,
 * and SDL's audio thread pulls blocks through Callback, both reaching one mixer under one lock.
 * When the game sets the pace, Callback and GamePlayedTo also wait for each other on a condition
 * variable, comparing frames mixed with frames played. Closing has to break that wait before the
 * device can be shut.
 */
#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <chrono>

#include "platform/log.h"

namespace td::sdl {

namespace {
// A device paced by the game that mixes nothing for this long has stopped.
constexpr std::chrono::seconds kStalledDevice{30};
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error, Pace pace) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    // Built before the device because the callback needs its address; the rate is replaced below
    // by the one the device really got.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, 48000, pace));
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: short enough that a click follows the press
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request, so Callback can rely on stereo floats.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;  // the destructor closes nothing and quits the subsystem
    }
    // The device opens paused: set the real rate before the first callback, then start it.
    output->device_ = device;
    output->mixer_ = VoiceMixer(have.freq);
    // GamePlayedTo needs a block size before the first callback: with 0, a call for frame 100
    // would wait on a device that is itself waiting for frame 512.
    output->blockFrames_ = have.samples;
    if (const char* driver = SDL_GetCurrentAudioDriver()) output->deviceName = driver;
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(unsigned device, int rate, Pace pace)
    : device_(device), pace_(pace), mixer_(rate) {}

SdlAudioOutput::~SdlAudioOutput() {
    {
        // A device waiting for the game would hold up the close.
        const std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
    }
    // Sent after the lock is released, as a waiting callback must retake it to leave, and
    // SDL_CloseAudioDevice waits for that callback.
    turn_.notify_all();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last part of SDL to go
}

int SdlAudioOutput::deviceRate() const {
    return mixer_.deviceRate();
}

std::size_t SdlAudioOutput::VoiceCount() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return mixer_.VoiceCount();
}

void SdlAudioOutput::Submit(const AudioEvent& event) {
    const std::lock_guard<std::mutex> hold(lock_);
    mixer_.Apply(event);
}

uint64_t SdlAudioOutput::FramesMixed() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return framesMixed_;
}

bool SdlAudioOutput::GamePlayedTo(uint64_t frame) {
    std::unique_lock<std::mutex> hold(lock_);
    gamePlayedTo_ = frame;
    turn_.notify_all();
    // Waits until the next block would end past `frame`. With blocks of 512, frame 800 needs one
    // block (512 + 512 > 800) and frame 1600 needs three (1536 + 512 > 1600).
    const bool mixed = turn_.wait_for(hold, kStalledDevice, [&] {
        return closing_ || pace_ != Pace::Game || framesMixed_ + blockFrames_ > frame;
    });
    if (!mixed) {
        Log::Error("sound: the device mixed nothing for ", kStalledDevice.count(), " s; it stopped at frame ",
                   framesMixed_, " of ", frame);
    }
    return mixed;
}

std::vector<float> SdlAudioOutput::Recorded() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return recorded_;
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    std::unique_lock<std::mutex> hold(output->lock_);
    if (output->pace_ == Pace::Game) {
        // The wait gives up the lock, so Submit still gets through while the device is held back.
        output->turn_.wait(hold, [&] {
            return output->closing_ ||
                   output->gamePlayedTo_ >= output->framesMixed_ + static_cast<uint64_t>(frames);
        });
    }
    auto* mixed = reinterpret_cast<float*>(stream);
    output->mixer_.Mix(mixed, frames);
    if (output->pace_ == Pace::Game)
        output->recorded_.insert(output->recorded_.end(), mixed, mixed + 2 * frames);
    output->framesMixed_ += static_cast<uint64_t>(frames);
    output->blockFrames_ = static_cast<uint64_t>(frames);
    hold.unlock();
    if (output->pace_ == Pace::Game) output->turn_.notify_all();
}

}  // namespace td::sdl
