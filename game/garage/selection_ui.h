#pragma once
// The garage hub of the level scene: opens and closes the garage over the level's menu, owns the
// controls the catalogue panels share (the two unlock buttons, the unlock label, the no-cash and
// no-video notices), keeps the car the next level starts with ("CarToShowInStart"), re-applies
// every catalogue's item in use when the garage closes, and looks after the steering-wheel
// picture and gear on the menu (the turbo's picture while the level turbo runs).
//
// Reach it through SelectionUI::ins (null when the level holds the vehicle shop instead).
//
// Scene contract: the garage's screens sit under a canvas that is the first child of the hub's
// object (the garage counts as shown while it is enabled). `car` is the car panel; `steer`,
// `color`, `wheel` and `spoiler` are the customisation panels (any may be missing: its step is
// skipped). The garage's own controls call OpenGarage(tab), ShowTab(tab) and BackToGame().
#include <cstdint>

#include "game/driving/camera_settings.h"
#include "game/driving/on_boarding_controller.h"
#include "game/garage/garage_panel.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class CarSelection;

class SelectionUI : public Behaviour {
public:
    static inline Ref<SelectionUI> ins;

    static constexpr float kStartUpWait = 0.01f;      // game seconds
    static constexpr float kPanelsSetUpWait = 0.3f;   // game seconds
    static constexpr float kPanelRefreshWait = 0.4f;  // game seconds
    // UpdatePostion: 300 puts the two unlock buttons side by side, 0 stacks them in the centre.
    static constexpr float kButtonsApart = 300.f;

    // The garage's tabs; each has its camera view (CameraSettings.OnChangeTab).
    enum Tab : int32_t { CarsTab = 0, ColorsTab = 1, WheelsTab = 2, SpoilersTab = 3, SteersTab = 4 };

    Ref<Button> unlockBtn_coins;
    Ref<Button> unlockBtn_video;
    Ref<Text> unlockBtn_Txt;
    Ref<Text> titleTxt;
    Ref<GameObject> healthUI;
    Ref<GameObject> coinsUI;
    Ref<GameObject> steerImage;
    Ref<GameObject> steerFad;
    Ref<GameObject> gear;
    Ref<GameObject> noAdsTxt;
    Ref<GameObject> noCoinsTxt;
    Ref<OnBoardingController> onboarding;
    Ref<Image> _imgSteer;
    SpriteHandle _spriteCurrentSteer;
    Ref<CarSelection> car;
    Ref<GaragePanel> steer;
    Ref<GaragePanel> color;
    Ref<GaragePanel> wheel;
    Ref<GaragePanel> spoiler;
    SpriteHandle _spriteTurboSteer;
    bool isInIap = false;
    Ref<CameraSettings> iapCam;
    SequenceHandle temp;

    // The garage's own layout: one panel object per tab (index = Tab), the tab buttons' titles,
    // and the holder of the camera views, moved to the car in use when the garage opens.
    std::vector<Ref<GameObject>> tabPanels;
    std::vector<std::string> tabTitles;
    Ref<GameObject> cameraViews;
    // The level HUD's canvas (hidden while the garage is shown) and the unlock confetti.
    Ref<Canvas> hudCanvas;
    // The balance shown in the garage's top bar (the level's cash counter is under the garage).
    Ref<Text> cashTxt;
    Ref<ParticleSystem> unlockConfetti;
    int32_t currentTab = CarsTab;
    // The level's skip button was shown when the garage opened (it is hidden under the garage).
    bool skipWasShown = false;
    float cashRefreshIn = 0.f;
    static constexpr float kCashRefreshPeriod = 0.25f;  // game seconds

    // "CarToShowInStart": the car the level scene starts with.
    int32_t current_Car() const;
    void SetCurrent_Car(int32_t value) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // While the garage is shown: the balance, a few times a second (rewards may pay meanwhile).
    void Update() override;

    void UpdatePostion(float x);
    void PlaySound_Click();
    void HideUI(bool status);
    void BackToGame();
    void Update_AllPanelData();
    void SetDefaultValues();
    void ActiveUI(bool status);
    void SteeringUI(bool status);
    void SteeringTween(bool status);
    void UpdateTitle_Txt(std::string title);
    void HideBuyBtns();
    void ActiveCarLights();
    void ActiveUI_delay();
    void UnlockAll_Test();
    void SetTurboSteer();

    // The garage's entry and tab controls: the garage canvas shown over the level, the HUD hidden
    // (HideUI(false)), the garage view of the car, then ShowTab(tab).
    void OpenGarage(int tab);
    // One tab's panel shown (the others hidden), its title, and its camera view; the tab left
    // puts its item in use back first, taking off a locked item previewed there.
    void ShowTab(int tab);
    // The garage's own close control, after HideUI(true) and BackToGame(): the garage canvas
    // hidden, the HUD back, the follow camera on the car in use.
    void CloseGarage();
    // The garage's canvas is enabled.
    bool IsShown() const;
    // The confetti of an unlock, over the garage.
    void PlayUnlockConfetti();
    // The top bar's balance: on opening and after every purchase.
    void UpdateCashText();

    Sequence StartUp();
    Sequence PanelRefresh();

private:
    // The car panel's UpdateCar_OnClick(current_InUse): the car in use shown and selected again,
    // whatever was previewed.
    void SelectCarInUse();
    // The customisation panel of a tab (null for the car tab or a missing panel).
    GaragePanel* PanelOfTab(int tab) const;
    // The tab's item in use selected again (the car in use on the car tab).
    void TakeOffPreview(int tab);
    void SetPanelsActive(bool status);
    void SetMenuActive(bool status);
    void PlayClickSound();
};

}  // namespace td
