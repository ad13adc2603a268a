#pragma once
// The browser keeps the player's folder in IndexedDB (app/web/player_folder.js, loaded by the
// page before the game starts). Files written there live in memory until written back;
// PersistFiles asks the page to write back the changed ones now, in one transaction committed
// before it returns to the game. The page also writes back when it is hidden or closed.
namespace td::web {

void PersistFiles();

}  // namespace td::web
