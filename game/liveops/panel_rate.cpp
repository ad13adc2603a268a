/*
 * Runs a star rating panel whose answer is kept in the RateKM key. Rate stores the star count in
 * NbrStars, and Sure or Rate2Sequence compares it with GoodRating to choose the store page or a
 * thank-you. Both paths hide Parent and set the key, after which Open does nothing.
 */
#include "game/liveops/panel_rate.h"

#include "game/flow/player_keys.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/web.h"

namespace td {
namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

void PanelRate::OnEnable() {
    Open();
}

void PanelRate::Open() {
    if (Keys::RateKM.Get() == 0) SetActive(Parent, true);
}

void PanelRate::Close() {
    SetActive(Parent, false);
}

void PanelRate::Rate(int nbr) {
    NbrStars = nbr;
    // Every star is darkened first, so choosing 2 after 4 leaves stars 3 and 4 unlit.
    for (const Ref<Transform>& star : MyStars) {
        if (star && star->childCount() > 0) star->GetChild(0)->gameObject()->SetActive(false);
    }
    for (int i = 0; i < nbr && i < static_cast<int>(MyStars.size()); ++i) {
        const Ref<Transform>& star = MyStars[static_cast<size_t>(i)];
        if (star && star->childCount() > 0) star->GetChild(0)->gameObject()->SetActive(true);
    }
}

void PanelRate::Rate2(int nbr) {
    StartSequence(Rate2Sequence(nbr));
}

Sequence PanelRate::Rate2Sequence(int nbr) {
    Rate(nbr);
    co_await Wait::Seconds(ThanksSeconds);
    // Reads the field after the wait, so a Rate call made during that second decides the branch.
    if (NbrStars < GoodRating) {
        SetActive(Thanks, true);
        co_await Wait::Seconds(ThanksSeconds);
        Close();
        Answered();
    } else {
        OpenLink();
        Close();
        Answered();
    }
}

void PanelRate::Sure() {
    if (NbrStars < GoodRating) {
        StartSequence(ThanksAndClose());
    } else {
        OpenLink();
        Close();
    }
    // After a poor rating this runs while ThanksAndClose still waits, so the answer is stored
    // before the panel closes.
    Answered();
}

Sequence PanelRate::ThanksAndClose() {
    SetActive(Thanks, true);
    SetActive(BtnSure, false);
    SetActive(BtnLater, false);
    co_await Wait::Seconds(ThanksSeconds);
    Close();
    SetActive(BtnSure, true);
    SetActive(BtnLater, true);
    SetActive(Thanks, false);
}

void PanelRate::OpenLink() {
    if (!IsOpenableLink(UrlAndroid) || !Services::Links().OpenUrl(UrlAndroid)) {
        Log::Error("PanelRate: the store page \"", UrlAndroid, "\" could not be opened");
    }
}

void PanelRate::Answered() {
    Keys::RateKM.Set(1);
}

}  // namespace td
