#pragma once
// The end-of-level verdict: a line picked at random from the pool for the lives the player kept.
// The screen manager calls SetTextBasedOnLives() when a level is won.
//
// Scene contract: sits on the end-of-level screen's grading object `ui_FinalGrading` with its
// own text element (found there when `_text` is not set); `_soLives` is the level's shared
// lives variable. The pools are set in the scene, `_grading1Lives` for 1 life left and so on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/so_var_int.h"
#include "platform/engine.h"

namespace td {

class Text;

class FinalGradingText : public Behaviour {
public:
    std::shared_ptr<SOVarInt> _soLives;
    std::vector<std::string> _grading1Lives;
    std::vector<std::string> _grading2Lives;
    std::vector<std::string> _grading3Lives;
    // Indexed by lives left (0..3); built when the component is created, row 0 empty.
    std::vector<std::vector<std::string>> _listTextArrays;
    Ref<Text> _text;

    // The random line pick: an index in [0, count). Empty: the shared generator.
    std::function<int(int count)> randomIndex;

    void Awake() override;
    // Sets the text to a random line of the pool for the lives left in `_soLives`.
    void SetTextBasedOnLives();
};

}  // namespace td
