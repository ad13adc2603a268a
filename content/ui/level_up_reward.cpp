/*
 * Adds the next-car reward to the completed-level dialogue: labels around a progress bar and a
 * hidden overlay that reveals the won car. The bar comes from the caller, so RewardScreen works on
 * the same fill image that the screen manager holds. Everything built here is handed to
 * RewardScreen, which gets the visible parts, the timing and the list of cars. The bar must
 * already be in its final place when this runs.
 */
#include "content/ui/level_up_reward.h"

#include "content/ui/reward_cars.h"
#include "content/ui/reward_effects.h"
#include "content/ui/ui_kit.h"
#include "game/rewards/reward_screen.h"

namespace td::content::ui {

namespace {

constexpr float kShareEachLevel = 0.2f;  // a reward car every five won levels
constexpr float kFillDelay = 0.5f;       // the dialogue settles first
constexpr Vector2 kRevealSize{900, 1080};

}  // namespace

void BuildLevelUpReward(const HubScreenContext& hub, Transform* dialogue, Image* track, Image* fill) {
    GameObject* holder = MakeGroup("LevelUpReward", dialogue);
    auto* screen = holder->AddComponent<RewardScreen>();
    screen->fill_bg = track;
    screen->fill = fill;
    screen->perLevelReward = kShareEachLevel;
    screen->startingDelay = kFillDelay;

    // Read once, so the labels line up with the bar wherever the caller put it: from a bar at
    // (-30, 20) the caption lands at (-230, 70) and the badge at (170, 72).
    const Vector2 bar = track->rectTransform()->anchoredPosition;
    // Parented to the track after the fill, so the percentage is drawn over the coloured part.
    screen->percentText = MakeLabel("percentText", track->transform(), "0%", TypeSize::Small, Palette::White,
                                    {0, 0}, {300, 56});
    screen->levelUpText = MakeLabel("levelUpText", holder->transform(), "NEXT CAR", TypeSize::Small * 0.8f,
                                    Palette::White, {bar.x - 200, bar.y + 50}, {300, 44}, TextAlignment::Left)
                              ->gameObject();
    GameObject* badge = MakePanel("levelUpInnerPanel", holder->transform(), Palette::Pink,
                                  {bar.x + 200, bar.y + 52}, {220, 46}, false);
    badge->GetComponent<Image>()->raycastTarget = false;
    MakeLabel("Text", badge->transform(), "LEVEL UP!", TypeSize::Small * 0.8f, Palette::White, {0, 0},
              {220, 46});
    screen->levelUpInnerPanel = badge;

    // The reveal covers the dialogue until the player claims or declines the car.
    GameObject* reveal = MakeGroup("rewardPanel", holder->transform(), false);
    screen->rewardPanel = reveal;
    GameObject* card = MakePanel("rewardTxt", reveal->transform(), Palette::Card, {0, 0}, kRevealSize, false);
    MakeLabel("Caption", card->transform(), "YOU WON A CAR!", TypeSize::Heading, Palette::Gold, {0, 440},
              {860, 110});
    // Switched on explicitly, so that from here on its visibility simply follows the card's.
    MakeGlow("Glow", card->transform(), {0, 130}, 820)->SetActive(true);
    screen->rewardTxt = card;
    // The picture and both buttons are children of the reveal, not of the card, and each starts
    // switched off. RewardScreen can therefore bring in card, picture and buttons separately, and
    // as later siblings they are drawn over the card.
    GameObject* picture = GameObject::CreateUI("rewardImage", reveal->transform());
    Place(picture, {0, 130}, {480, 480});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    picture->SetActive(false);
    screen->rewardImage = image;
    Button* claim =
        MakeButton("getRewardBtn", reveal->transform(), "CLAIM", Palette::Green, {0, -260}, {720, 150});
    claim->onClick.Bind(screen, "OnWatchVideo", &RewardScreen::OnWatchVideo);
    claim->gameObject()->SetActive(false);
    Button* lose =
        MakeButton("loseItBtn", reveal->transform(), "NO THANKS", Palette::Gray, {0, -440}, {520, 120});
    lose->onClick.Bind(screen, "LoseReward", &RewardScreen::LoseReward);
    lose->gameObject()->SetActive(false);
    screen->getRewardBtn = claim->gameObject();
    screen->loseItBtn = lose->gameObject();

    const std::vector<int> cars = LevelUpRewardCars(*hub.assets);
    // Ids and pictures are filled from one list in one order, so the same index means the same car
    // in both. For cars {4, 7} the count is 2 and the first car 4.
    screen->rewardCars.assign(cars.begin(), cars.end());
    screen->maxRewardCars = static_cast<int32_t>(cars.size());
    // Calling front() on an empty vector is undefined, so without cars firstRewardCar keeps its
    // default and the count is 0.
    if (!cars.empty()) screen->firstRewardCar = cars.front();
    for (int id : cars) screen->rewardSprites.push_back(LoadRewardCarPictures(id).full);
}

}  // namespace td::content::ui
