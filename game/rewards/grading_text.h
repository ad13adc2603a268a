#pragma once
// Turns grading requests into controller calls: a message with explicit style, a success or
// fail message with fixed styles, or a random success line picked by the lives left.
//
// Scene contract: sits on the same object as its GradingTextController (found there when
// `_gradingControl` is not set). The three line pools are set in the scene; `_textSuccess` is
// for 3 lives left, `_textSuccess2` for 2, `_textSuccess3` for 1.
#include <functional>
#include <string>
#include <vector>

#include "game/rewards/grading_text_controller.h"
#include "platform/engine.h"

namespace td {

class GradingText : public Behaviour {
public:
    using GradingTextColor = GradingTextController::GradingTextColor;
    using GradingTextAnimation = GradingTextController::GradingTextAnimation;
    using GradingTextFont = GradingTextController::GradingTextFont;

    std::vector<std::string> _textSuccess;   // 3 lives left
    std::vector<std::string> _textSuccess2;  // 2 lives left
    std::vector<std::string> _textSuccess3;  // 1 life left
    // Indexed by lives left (0..3); built when the component is created, row 0 empty.
    std::vector<std::vector<std::string>> _listSuccessTextArrays;
    Ref<GradingTextController> _gradingControl;

    // The random line pick: an index in [0, count). Empty: the shared generator.
    std::function<int(int count)> randomIndex;

    void Awake() override;

    void DisplayMessage(std::string pMessage, GradingTextColor pColor, GradingTextAnimation pAnimation,
                        GradingTextFont pFont);
    void DisplaySuccessMessage(std::string pMessage);
    void DisplayFailMessage(std::string pMessage);
    // A random line of the pool for `pRemainingLives` (1..3), shown like a success message.
    void DisplayRandomSuccessMessage(int pRemainingLives);
};

}  // namespace td
