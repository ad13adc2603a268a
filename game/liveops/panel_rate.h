#pragma once
// The alternative rate panel: a row of stars. Good ratings (3 stars or more) go to the store
// page; poorer ones get a thank-you. Once the player has answered, "RateKM" is 1 and the panel
// never shows again; closing it with "later" stores nothing, so it shows again the next time its
// object is enabled.
//
// Scene contract: the component sits on the holder the screen manager enables at its rate moment
// (it stays active; the panel itself is `Parent`). `MyStars` are the star buttons in order, the
// first child of each its lit image; `BtnSure` and `BtnLater` the confirm and later buttons;
// `Thanks` the thank-you message. Missing references are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace td {

class PanelRate : public Behaviour {
public:
    // The rating from which the store page opens.
    static constexpr int32_t GoodRating = 3;
    static constexpr float ThanksSeconds = 1.f;

    std::string UrlAndroid;  // the game's store page
    std::string UrlIos;      // not used on this platform
    Ref<GameObject> Parent;
    std::vector<Ref<Transform>> MyStars;
    Ref<GameObject> BtnSure;
    Ref<GameObject> BtnLater;
    Ref<GameObject> Thanks;

    int32_t NbrStars = 0;

    void OnEnable() override;

    void Open();
    void Close();
    // Lights stars 1 to nbr.
    void Rate(int nbr);
    // Rates and answers in one go.
    void Rate2(int nbr);
    void Sure();
    void OpenLink();

    Sequence Rate2Sequence(int nbr);

private:
    Sequence ThanksAndClose();
    static void Answered();
};

}  // namespace td
