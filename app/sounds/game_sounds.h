#pragma once
// The game's sounds, synthesised at start-up and registered in the clip registry under the names
// the game and its scenes look them up by:
//   "click"          a button press: a short bright tick
//   "cashCounter"    one tick of the payout count-up (the sound manager raises its pitch per tick)
//   "cashAppear"     the payout appearing: a two-note chime
//   "levelComplete"  the level won: a rising fanfare
//   "confetti"       a party popper: a pop and a sprinkle of sparkles
//   "coinPickup"     a coin collected on the road: a bright chime (pitch rises per pickup)
//   "carAlarm"       a struck parked car's alarm: a two-tone siren
//   "crash"          a hit: a dull thump with some crunch
//   "fail"           a level lost: a falling wah-wah
//   "brake"          the brakes biting: a hiss with a squeak
//   "turbo"          the level turbo: a rising roar under a rush of air
// and the loops (played looping, their pitch and volume set by who plays them):
//   "musicMenu", "musicDrive"  the menu's and the driving's music (app/sounds/music_loops.h)
//   "engine", "tyreSqueal"     the car (app/sounds/car_sounds.h)
// Every sound is levelled by loudness (its loudest 50 ms), so that what plays together is heard
// in balance; the players' volumes set the mix on top.
#include <string>
#include <vector>

namespace td::sounds {

// The one-shot effects; and the loops.
const std::vector<std::string>& GameSoundNames();
const std::vector<std::string>& LoopSoundNames();
// Makes every sound and registers it in the current World's clip registry (replacing any clip
// of the same name).
void RegisterGameSounds();

}  // namespace td::sounds
