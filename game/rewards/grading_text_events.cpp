/*
 * Keeps a chain of collections alive with a timer that restarts on each one. CallFriendCollected
 * shows the new count and replaces the running ResetCombo; when a ResetCombo is left to finish, it
 * starts ComboPraise for a long enough chain and sets the count back to 0. ComboPraise shows the
 * word, waits briefly and raises OnCombo.
 */
#include "game/rewards/grading_text_events.h"

#include <string>

#include "game/rewards/grading_random.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td {

void GradingTextEvents::Awake() {
    if (!_gradingText) _gradingText = GetComponent<GradingText>();
}

void GradingTextEvents::Update() {
    GradingText* grading = _gradingText.get();
    if (!grading) return;
    // Only the first key of the frame counts, in the order A, S, D.
    if (Input::GetKeyDown(KeyCode::A)) {
        grading->DisplayRandomSuccessMessage(3);
    } else if (Input::GetKeyDown(KeyCode::S)) {
        grading->DisplayRandomSuccessMessage(2);
    } else if (Input::GetKeyDown(KeyCode::D)) {
        grading->DisplayRandomSuccessMessage(1);
    }
}

// The limits belong to the higher word: exactly 0.33 gives "Great" and exactly 0.66 gives
// "Perfect".
const char* GradingTextEvents::PraiseWord(float r) {
    if (r < 0.33f) return "Nice";
    if (r < 0.66f) return "Great";
    return "Perfect";
}

void GradingTextEvents::CallFriendCollected() {
    ++_friendsCombo;
    if (GradingText* grading = _gradingText.get()) {
        grading->DisplayMessage("+" + std::to_string(_friendsCombo), GradingText::GradingTextColor::White,
                                GradingText::GradingTextAnimation::SlideUp_Fast,
                                GradingText::GradingTextFont::Outlined);
    } else {
        Log::Error("GradingTextEvents: no GradingText; chain count not shown");
    }
    // The old timer has to stop first, or it would run out in the middle of the longer chain and
    // reset the count.
    if (_coResetCombo) StopSequence(_coResetCombo);
    _coResetCombo = StartSequence(ResetCombo());
}

Sequence GradingTextEvents::ResetCombo() {
    co_await Wait::Seconds(kChainWindow);
    // Collections at 0, 0.4 and 0.8 s make a count of 3, praised at about 1.3 s; a chain of 2 ends
    // silently. The praise is a sequence of its own, so a collection made while it settles cannot
    // stop it before OnCombo.
    if (_friendsCombo > kPraiseAbove) StartSequence(ComboPraise());
    _friendsCombo = 0;
    // An empty handle tells the next collection that there is no timer to stop.
    _coResetCombo = {};
}

Sequence GradingTextEvents::ComboPraise() {
    const float r = randomValue ? randomValue() : GradingRandomValue();
    if (GradingText* grading = _gradingText.get()) {
        grading->DisplayMessage(PraiseWord(r), GradingText::GradingTextColor::Vertical_Golden_Dark,
                                GradingText::GradingTextAnimation::PopUp_Top_Fast_Big,
                                GradingText::GradingTextFont::Default);
    } else {
        Log::Error("GradingTextEvents: no GradingText; praise not shown");
    }
    co_await Wait::Seconds(kPraiseSettle);
    if (OnCombo.Count() > 0) OnCombo.Invoke();
}

}  // namespace td
