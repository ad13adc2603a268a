/*
 * Funnels each kind of grading request into DisplayMessage, which packs the message and its style
 * into one GradingTextInfo for the controller. The success and fail calls only fix the style; the
 * random call first picks a line from the table that Awake builds, so it has no rows to pick from
 * before Awake has run. A missing controller or an empty row is logged and ends the call.
 */
#include "game/rewards/grading_text.h"

#include "game/rewards/grading_random.h"
#include "platform/log.h"

namespace td {

// The rows are copies, so lines changed in the three pools afterwards do not reach the table.
void GradingText::Awake() {
    if (!_gradingControl) _gradingControl = GetComponent<GradingTextController>();
    // Row = lives left; nobody wins with 0 lives, so row 0 stays empty.
    _listSuccessTextArrays = {{}, _textSuccess3, _textSuccess2, _textSuccess};
}

void GradingText::DisplayMessage(std::string pMessage, GradingTextColor pColor,
                                 GradingTextAnimation pAnimation, GradingTextFont pFont) {
    GradingTextController* control = _gradingControl.get();
    if (!control) {
        Log::Error("GradingText: no GradingTextController; \"", pMessage, "\" not shown");
        return;
    }
    control->DisplayText({std::move(pMessage), pColor, pAnimation, pFont});
}

void GradingText::DisplaySuccessMessage(std::string pMessage) {
    DisplayMessage(std::move(pMessage), GradingTextColor::Vertical_Golden,
                   GradingTextAnimation::BouncyPopUp_Up, GradingTextFont::Default);
}

void GradingText::DisplayFailMessage(std::string pMessage) {
    DisplayMessage(std::move(pMessage), GradingTextColor::Vertical_Red, GradingTextAnimation::PopUp_Center,
                   GradingTextFont::Default);
}

void GradingText::DisplayRandomSuccessMessage(int pRemainingLives) {
    const int rows = static_cast<int>(_listSuccessTextArrays.size());
    if (pRemainingLives < 0 || pRemainingLives >= rows || _listSuccessTextArrays[pRemainingLives].empty()) {
        // Fallback: no pool for these lives (only 1 to 3 have lines), so nothing is shown.
        Log::Error("GradingText: no success lines for ", pRemainingLives, " lives left; nothing shown");
        return;
    }
    const std::vector<std::string>& pool = _listSuccessTextArrays[pRemainingLives];
    const int count = static_cast<int>(pool.size());
    // With 3 lines the draw must be 0, 1 or 2. A replacement function may return something else,
    // say 3, which the check below turns into 0.
    int index = randomIndex ? randomIndex(count) : GradingRandomIndex(count);
    if (index < 0 || index >= count) {
        Log::Error("GradingText: random index ", index, " outside the pool of ", count, "; first line used");
        index = 0;
    }
    DisplaySuccessMessage(pool[index]);
}

}  // namespace td
