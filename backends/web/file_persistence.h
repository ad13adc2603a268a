#pragma once
// The browser keeps the player's folder in IndexedDB (IDBFS, mounted by the page before the game
// starts). Files written there live in memory until copied back; PersistFiles asks the page to copy
// them (coalesced: one copy runs at a time, a request during it runs one more afterwards). The
// page also copies when it is hidden or closed.
namespace td::web {

void PersistFiles();

}  // namespace td::web
