#pragma once
// The screens of the hub's persistent canvas, built by group: the menu and loading screens, the
// end-of-level screen with its dialogues, and the offer and prompt panels. Each builder creates
// its objects under the canvas, binds its controls to their operations by method name (so a
// script can `call` them) and fills the screen manager's references.
#include <string>
#include <string_view>

#include "content/content_assets.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {
class GameManager;
class S_Ads;
class UiManager;
}  // namespace td

namespace td::content::ui {

// Hub 1 shows the classic win screen; hub 3 the alternative one (remote "use_new_winscreen").
enum class WinScreenStyle { Classic, Alternative };

struct HubScreenContext {
    UiManager* ui = nullptr;
    GameManager* gm = nullptr;
    S_Ads* ads = nullptr;
    Transform* canvas = nullptr;
    const ContentAssets* assets = nullptr;
    WinScreenStyle style = WinScreenStyle::Classic;
};

// Main menu (tap-to-play hint, settings button), upper bar (level number, cash counter), the
// in-level overlay and skip button, the settings panel, and the developer panel.
void BuildMenuScreens(const HubScreenContext& hub);
// The end-of-level screen: win-screen backgrounds, "CompleteDialogue", "FailDialogue",
// "HardLevelPanel", "AccelerationRVPanel" and the final grading verdict.
void BuildEndScreens(const HubScreenContext& hub);
// The cash counter at the top right, over the end-of-level screen (the payout counts up in it).
void BuildCashCounter(const HubScreenContext& hub);
// The grading texts (chain counts, praise) popping up over the game.
void BuildGradingTexts(const HubScreenContext& hub);
// The car reward panel and the two rate prompts.
void BuildOfferPanels(const HubScreenContext& hub);
// The two loading overlays with the loading bar and the remotely chosen artwork; last, so they
// cover everything.
void BuildLoadingScreens(const HubScreenContext& hub);

// A click requests the rewarded video `rewardName` from the ad facade (bound as
// "ShowRewardedVideo").
void BindRewardedVideo(Button* button, S_Ads* ads, std::string_view rewardName);
// A click switches `target` on or off (bound as "SetActive").
void BindSetActive(Button* button, GameObject* target, bool value);

}  // namespace td::content::ui
