#pragma once
// Registers every scene builder and prefab of the game with the engine.
namespace td::content {
void RegisterContent();
}
