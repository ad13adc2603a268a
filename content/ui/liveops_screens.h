#pragma once
// The live-operations screens: the publisher overlay of the boot scene (forced update, forced
// connectivity, the QA tracker, the push token and the stand-alone update panel, all kept across
// loads) and the daily reward of the level scene with its notice.
#include "content/content_assets.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td::content::ui {

// The overlay canvas draws over every screen of the game, under the ad overlay (32767).
inline constexpr int PublisherOverlayOrder = 30000;

void BuildPublisherOverlay(const ContentAssets& assets);
void BuildDailyReward();

// The store page of the game: the settings' prefix with the application identifier.
std::string StorePageLink(const GameSettings& settings);

// The clips "Bubble_Open" (the card pops in) and "Bubble_Close" (it shrinks away and the panel
// hides) of a blocking panel whose card is the child `cardPath`.
void AddBubbleClips(GameObject* panel, const std::string& cardPath);

// Draws `image` as the whole of `shape` (a star, a disc) instead of a rounded face.
inline void ShapeAs(Image* image, SpriteHandle shape) {
    image->sprite = std::move(shape);
    image->type = ImageType::Simple;
}

}  // namespace td::content::ui
