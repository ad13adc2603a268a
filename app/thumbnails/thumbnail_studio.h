#pragma once
// `tapdrive --render-thumbnails DIR`: the garage's pictures, rendered by the game's own OpenGL
// renderer from the real car and steering-wheel models, written into DIR (the resource folder,
// assets/Resources, to refresh the shipped ones):
//   CarData/Car<id>/Body/<slot>.json     the car's body colours as materials (slots 0 to 4)
//   CarData/Car<id>/Color/<slot>.png     the car in each colour
//   CarData/Car<id>/Wheel/<slot>.png     each wheel set on the car, close up
//   CarData/Car<id>/Spoiler/<slot>.png   the car's tail with each spoiler
//   SteerData/Steer<id>.png, SteerData/Turbo.png   the steering-wheel pictures
//   RewardCars/Car<id>/Full|Classic|Locked.png     the reward cars (content/ui/reward_cars.h),
//                                                  600 pixels
// Pictures are square, `size` pixels unless said, with a transparent background. Needs a display (under
// none, run it through tests/gl_run.sh).
#include <string>

namespace td::thumbnails {

// Returns the process exit code: 0 when every file was written, else 1 with the reason logged.
int RenderThumbnails(const std::string& outputDir, int size = 128);

}  // namespace td::thumbnails
