/*
 * Each widget polls the game state every frame instead of being told of changes. The banner and
 * the progress bar ask their own LevelStateWatch, which has to be polled while the state is Ready
 * to recognise the run that follows; the hint reads Ready directly.
 */
#include "game/ui/level_widgets.h"

#include <cmath>
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "platform/tween.h"

namespace td {

bool LevelStateWatch::Runs() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    if (gm->gameState == GameManager::GameStates::Ready) readySeen_ = true;
    return readySeen_ && gm->gameState == GameManager::GameStates::Running;
}

void LevelBanner::Update() {
    GameObject* b = banner.get();
    if (!b || shown_ || !level_.Runs()) return;
    shown_ = true;
    // The stored number counts from zero: 0 shows as LEVEL 1.
    if (Text* t = title.get()) t->text = "LEVEL " + std::to_string(Keys::MainLevelNo.Get() + 1);
    const GamePlay* play = GamePlay::instance.get();
    if (Text* s = subtitle.get())
        s->text = play && play->isBonusLevel ? "BONUS LEVEL: GRAB THE COINS!" : "REACH THE FINISH!";
    b->SetActive(true);
    Transform* t = b->transform();
    Tween::Kill(t);
    t->SetLocalScale(Vector3::one() * 0.3f);
    Tween::Scale(t, 1.f, 0.35f).SetEase(EaseType::OutBack);
    // Both tweens are set up now, so the delay includes the growth: with 1.6 s, the banner stands
    // about 1.25 s after growing and is gone at 1.85 s.
    Tween::Scale(t, 0.f, 0.25f).SetDelay(showSeconds).SetEase(EaseType::InBack).OnComplete([this] {
        if (GameObject* go = banner.get()) go->SetActive(false);
    });
}

void LevelProgressBar::Update() {
    GameObject* b = bar.get();
    if (!b) return;
    const bool runs = level_.Runs();
    if (b->activeSelf() != runs) b->SetActive(runs);
    const GamePlay* play = GamePlay::instance.get();
    if (Image* f = fill.get(); f && play) {
        const float p = Mathf::Clamp01(play->_progressionNormalized);
        if (f->fillAmount != p) f->fillAmount = p;
    }
}

void HandHint::Update() {
    GameObject* h = hand.get();
    if (!h) return;
    const GameManager* gm = GameManager::instance.get();
    const bool waiting = gm && gm->gameState == GameManager::GameStates::Ready;
    if (h->activeSelf() != waiting) h->SetActive(waiting);
    if (!waiting || period <= 0) return;
    // The phase wraps below 1; at 0.25, 0.4 s into a 1.6 s period, the sine is 1 and the hand is
    // at x = 140.
    phase_ = std::fmod(phase_ + Time::unscaledDeltaTime() / period, 1.f);
    RectTransform* rect = h->rectTransform();
    const Vector2 at{reach * std::sin(2.f * Mathf::PI * phase_), rect->anchoredPosition.y};
    rect->anchoredPosition = at;
}

}  // namespace td
