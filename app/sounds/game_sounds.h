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
#include <string>
#include <vector>

namespace td::sounds {

const std::vector<std::string>& GameSoundNames();
// Makes every sound and registers it in the current World's clip registry (replacing any clip
// of the same name).
void RegisterGameSounds();

}  // namespace td::sounds
