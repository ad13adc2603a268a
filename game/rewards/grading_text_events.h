#pragma once
// Counts chains of quick collections: each collection shows the running count "+n"; 0.5 s of
// scaled time after the last collection of a chain of three or more, a praise word follows
// ("Nice", "Great" or "Perfect") and OnCombo is raised.
//
// Scene contract: sits on the same object as GradingText (found there when `_gradingText` is
// not set). Scene content (an animation event or a control) calls CallFriendCollected().
#include <functional>

#include "game/rewards/grading_text.h"
#include "platform/engine.h"
#include "platform/events.h"

namespace td {

using GrandingEvents = Event<>;

class GradingTextEvents : public Behaviour {
public:
    Ref<GradingText> _gradingText;
    int _friendsCombo = 0;         // the current chain length
    SequenceHandle _coResetCombo;  // the running chain reset, empty when none

    // Raised after each combo praise.
    static inline GrandingEvents OnCombo;

    // The praise draw r in [0, 1]. Empty: the shared generator.
    std::function<float()> randomValue;

    static constexpr float kChainWindow = 0.5f;   // scaled seconds between collections of a chain
    static constexpr int kPraiseAbove = 2;        // a chain longer than this is praised
    static constexpr float kPraiseSettle = 0.1f;  // scaled seconds from the praise to OnCombo

    void Awake() override;
    // Development shortcuts with a keyboard: A, S, D show a random success line for 3, 2, 1 lives.
    void Update() override;

    // Counts one collection of the chain.
    void CallFriendCollected();
    // The praise word for a draw r: "Nice" below 0.33, "Great" below 0.66, else "Perfect".
    static const char* PraiseWord(float r);

    Sequence ResetCombo();
    Sequence ComboPraise();
};

}  // namespace td
