#pragma once
// The shadow-distance presets: a settings asset (shared by std::shared_ptr) whose entries the
// game manager applies with SetMiniGameShadow(index).
#include <string>
#include <vector>

namespace td {

struct GraphicsData {
    std::string name = "If needed";
    float ShadowDistance = 0.f;
};

struct MiniGamesDataScript {
    std::vector<GraphicsData> _GraphicsData;
};

}  // namespace td
