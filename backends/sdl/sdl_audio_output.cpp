#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "platform/log.h"

namespace td::sdl {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, 48000));
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: short enough that a click follows the press
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;  // the destructor closes nothing and quits the subsystem
    }
    // The device opens paused: set the real rate before the first callback, then start it.
    output->device_ = device;
    output->mixer_ = VoiceMixer(have.freq);
    if (const char* driver = SDL_GetCurrentAudioDriver()) output->deviceName = driver;
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(unsigned device, int rate) : device_(device), mixer_(rate) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last part of SDL to go
}

int SdlAudioOutput::deviceRate() const {
    return mixer_.deviceRate();
}

std::size_t SdlAudioOutput::VoiceCount() const {
    SDL_LockAudioDevice(device_);
    const std::size_t count = mixer_.VoiceCount();
    SDL_UnlockAudioDevice(device_);
    return count;
}

void SdlAudioOutput::Submit(const AudioEvent& event) {
    SDL_LockAudioDevice(device_);
    mixer_.Apply(event);
    SDL_UnlockAudioDevice(device_);
}

uint64_t SdlAudioOutput::FramesMixed() const {
    SDL_LockAudioDevice(device_);
    const uint64_t frames = framesMixed_;
    SDL_UnlockAudioDevice(device_);
    return frames;
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    output->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    output->framesMixed_ += static_cast<uint64_t>(frames);
}

}  // namespace td::sdl
