#include "game/rewards/final_grading_text.h"

#include "game/rewards/grading_random.h"
#include "platform/log.h"
#include "platform/ui_text.h"

namespace td {

void FinalGradingText::Awake() {
    if (!_text) _text = GetComponent<Text>();
    // Row = lives left; a won level keeps at least one, so row 0 stays empty.
    _listTextArrays = {{}, _grading1Lives, _grading2Lives, _grading3Lives};
}

void FinalGradingText::SetTextBasedOnLives() {
    if (!_soLives) {
        Log::Error("FinalGradingText: no lives variable; verdict left as it is");
        return;
    }
    const int lives = _soLives->Value;
    const int rows = static_cast<int>(_listTextArrays.size());
    if (lives < 0 || lives >= rows || _listTextArrays[lives].empty()) {
        // Fallback: only 1 to 3 lives have lines; the text keeps what it shows.
        Log::Error("FinalGradingText: no verdict lines for ", lives, " lives left; verdict left as it is");
        return;
    }
    Text* text = _text.get();
    if (!text) {
        Log::Error("FinalGradingText: no text element; verdict not shown");
        return;
    }
    const std::vector<std::string>& pool = _listTextArrays[lives];
    const int count = static_cast<int>(pool.size());
    int index = randomIndex ? randomIndex(count) : GradingRandomIndex(count);
    if (index < 0 || index >= count) {
        Log::Error("FinalGradingText: random index ", index, " outside the pool of ", count,
                   "; first line used");
        index = 0;
    }
    text->text = pool[index];
}

}  // namespace td
