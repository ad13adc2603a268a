#pragma once
// How each car style shapes the body, shared by the car data reader and the model builder.
#include <string>

namespace td::content {

// The cabin's length as a share of the car, its centre along the car (share of the length,
// + forward), how much of the height the lower body takes, the cabin's width as a share of the
// car's and how round its edges are (share of the cabin's height).
struct CarStyle {
    const char* name;
    float cabinLength, cabinCenter, bodyShare, cabinWidth, roofRound;
};

inline constexpr CarStyle kCarStyles[] = {
    {"hatch", 0.55f, -0.08f, 0.52f, 0.86f, 0.35f}, {"sedan", 0.45f, -0.05f, 0.55f, 0.86f, 0.3f},
    {"taxi", 0.45f, -0.05f, 0.55f, 0.86f, 0.3f},   {"sports", 0.38f, -0.1f, 0.6f, 0.8f, 0.45f},
    {"suv", 0.62f, -0.1f, 0.55f, 0.9f, 0.2f},      {"pickup", 0.3f, 0.05f, 0.55f, 0.9f, 0.2f},
    {"van", 0.82f, -0.06f, 0.45f, 0.94f, 0.18f},   {"muscle", 0.38f, -0.1f, 0.58f, 0.84f, 0.25f},
    {"police", 0.45f, -0.05f, 0.55f, 0.86f, 0.3f}, {"wagon", 0.62f, -0.12f, 0.55f, 0.86f, 0.25f},
    {"micro", 0.7f, -0.04f, 0.45f, 0.9f, 0.5f},    {"supercar", 0.34f, 0.02f, 0.62f, 0.72f, 0.5f},
};

inline const CarStyle* FindCarStyle(const std::string& name) {
    for (const CarStyle& s : kCarStyles)
        if (name == s.name) return &s;
    return nullptr;
}

inline bool IsSpoilerKind(const std::string& kind) {
    return kind == "none" || kind == "lip" || kind == "wing" || kind == "high" || kind == "gt";
}

}  // namespace td::content
