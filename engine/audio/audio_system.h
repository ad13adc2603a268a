#pragma once
// The world's audio: the clip registry, the listener's volume and pause, every voice (a clip
// playing on a source) with its clock, and the output that receives their changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/audio.h"

namespace td {

struct AudioVoice {
    uint64_t id = 0;
    Ref<AudioSource> source;
    AudioClipRef clip;
    float volumeScale = 1;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    int64_t startFrame = 0;  // a voice starts advancing on the frame after the one it started in
    double time = 0;
    float sentVolume = 0, sentPitch = 0;
};

class AudioSystem : public FrameSystem {
public:
    AudioSystem();
    int Order() const override { return 30; }
    void Animate() override;

    uint64_t Start(AudioSource& source, AudioClipRef clip, float volumeScale, bool oneShot, float startTime);
    AudioVoice* Find(uint64_t id);
    void Stop(uint64_t id);
    // Stops every voice of the source (one-shots too).
    void StopAll(const AudioSource& source);
    void SetPaused(uint64_t id, bool paused);
    void Seek(uint64_t id, float seconds);
    bool AnyOneShot(const AudioSource& source) const;
    int PlayingCount() const;

    void SetListenerVolume(float volume);
    void SetListenerPause(bool paused);
    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }

    std::map<std::string, AudioClipRef> clips;
    std::unique_ptr<AudioOutput> output;

private:
    float Heard(const AudioVoice& v) const;
    static float PitchOf(const AudioVoice& v);
    AudioEvent EventOf(AudioEventKind kind, const AudioVoice& v) const;
    void Send(AudioEventKind kind, AudioVoice& v);
    void Remove(uint64_t id);

    std::vector<AudioVoice> voices_;
    uint64_t nextVoice_ = 1;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace td
