#pragma once
// The desktop's stand-in for a video ad: a full-screen overlay on its own canvas, kept across
// scene loads and sorted above every other canvas, with a title, a picture area, a countdown and
// a close control ("AdCloseButton").
//
// Rules:
// - The countdown runs in real time (an ad plays on whatever the game's time scale is).
// - A rewarded video is earned only when the countdown has reached zero; closing it before that
//   is a skip. An interstitial can be closed at any time and counts as shown.
// - The overlay reports once, with whether its countdown completed, when it is closed, or when
//   it goes away by other means (then as not completed), and destroys itself after closing.
// - Its backdrop catches the pointer, so nothing of the game underneath can be pressed.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td::desktop {

class AdOverlay : public Behaviour {
public:
    enum class Kind { RewardedVideo, Interstitial };
    static constexpr int kSortingOrder = 32767;  // the highest a canvas order goes

    Kind kind = Kind::RewardedVideo;
    float remaining = 0;  // seconds of countdown left
    float duration = 0;   // seconds the countdown started from
    bool closed = false;
    Ref<Text> countdownText;
    Ref<Text> closeLabel;
    Ref<Image> progress;  // fills as the "video" plays
    std::function<void(bool completed)> onClosed;

    // Builds the overlay in the current World and starts its countdown.
    static AdOverlay* Open(Kind kind, const std::string& placement, float seconds,
                           std::function<void(bool completed)> onClosed);

    bool completed() const { return remaining <= 0; }
    void Update() override;
    void OnDestroy() override;
    // The close control.
    void Close();

private:
    void Report(bool done);
    void ShowCountdown();
};

}  // namespace td::desktop
