#pragma once
// Audio: clips, sources that play them, the listener's global volume and pause, and the output
// seam a backend implements to make them heard.
//
//   source->clip = AudioClips::Find("coin");  source->pitch = 1.2f;  source->Play();
//   source->PlayOneShot(AudioClips::Find("click"), 0.5f);
//   AudioListener::SetVolume(0);  // sound off
//
// Rules:
// - Playback runs in real time: the time scale does not slow it. A voice ends by itself after
//   (clip length - start time) / pitch seconds unless it loops; the source's time() follows it.
//   A voice started during a frame starts counting on the next frame.
// - isPlaying() is true while the source's clip or any of its one-shots plays (not while paused).
// - Play() plays the clip from its start (or from the time set with SetTime while it was not
//   playing), restarting it if it plays; without a clip it does nothing. Stop() ends the clip
//   and the one-shots; Pause() holds the clip (one-shots go on) until UnPause(). A negative pitch
//   counts as 0.
// - A source that is disabled, or whose object is not active, does not play: Play() is refused
//   (logged), and disabling it stops what it plays. playOnAwake plays on every enable.
// - volume, pitch and mute apply to everything the source plays (a one-shot keeps its scale) from
//   the next audio step. The heard volume is source volume x one-shot scale x listener volume,
//   0 when muted.
// - Every change is sent to the world's AudioOutput: play, stop, end, pause and resume as they
//   happen; volume and pitch changes once per frame (in the animate step); SetTime at once (a
//   Change with the new time). The default output records the events (AudioRecorder); the
//   desktop app installs one that plays them.
// - Clips are shared, immutable assets; the clip registry and the output belong to the current
//   world (each test's world starts with no clips and a fresh recorder).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace td {

class AudioClip {
public:
    std::string name;
    float length = 0;  // seconds
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1; may be empty (a clip known by length only)

    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // From PCM samples: the length follows from their count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels = 1);
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    // Registers (or replaces) a clip under a name; the clip keeps its own name.
    static void Register(const std::string& name, AudioClipRef clip);
    // The clip, or null (logged) when none is registered under the name.
    static AudioClipRef Find(const std::string& name);
    static bool Has(const std::string& name);
};

enum class AudioEventKind { Play, Stop, End, Pause, Resume, Change };

// One change of a voice (a clip playing on a source) as the output receives it.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    uint64_t voice = 0;
    AudioClipRef clip;
    std::string source;  // the source's object name
    float volume = 1;    // heard volume, see the rules
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float time = 0;  // seconds into the clip when the event happened
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Submit(const AudioEvent& event) = 0;
};

// The headless output: remembers the events, the latest `capacity` of them (a long headless run
// drops the oldest half whenever it is full, counting them in `dropped`).
class AudioRecorder final : public AudioOutput {
public:
    void Submit(const AudioEvent& event) override;

    std::vector<AudioEvent> events;
    size_t capacity = 100000;
    size_t dropped = 0;
    // The Play events, optionally of one clip name only.
    std::vector<AudioEvent> Plays(const std::string& clipName = {}) const;
    int CountPlays(const std::string& clipName = {}) const {
        return static_cast<int>(Plays(clipName).size());
    }
    void Clear() {
        events.clear();
        dropped = 0;
    }
};

class Audio {
public:
    // Replaces the world's output; returns it.
    static AudioOutput& InstallOutput(std::unique_ptr<AudioOutput> output);
    static AudioOutput& Output();
    // The recorder when it is the installed output (the default), else null.
    static AudioRecorder* Recorder();
    // Voices now playing in the world.
    static int PlayingVoiceCount();
};

class AudioListener : public Behaviour {
public:
    // Global volume 0..1 over every source, and a global pause (voices hold their place).
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback speed; 0 holds the voice in place
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume x volumeScale; it does not change `clip`.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
    bool isPlaying() const;
    // Seconds into the clip; setting it moves the playing clip there (or where Play will start).
    float time() const;
    void SetTime(float seconds);

private:
    // Per-copy playback state: a copy plays nothing yet.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        uint64_t mainVoice = 0;
        float startTime = 0;
    } playback_;
};

}  // namespace td
