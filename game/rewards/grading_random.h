#pragma once
// The shared random draws of the grading texts (the praise word, the line picked from a pool).
// Components take an optional function field that replaces these, so a scene or a test can fix
// the draws.
namespace td {

// A float in [0, 1].
float GradingRandomValue();
// An integer in [0, count); 0 when count is 1 or less.
int GradingRandomIndex(int count);

}  // namespace td
