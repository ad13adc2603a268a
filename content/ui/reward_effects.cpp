/*
 * Builds three decorations from UI images, a label and TweenAnimation components. One helper makes
 * a picture that ignores the pointer, another attaches a tween with its kind, target and duration,
 * and the public builders then set looping, easing and delay on the tween they get back. The code
 * here starts no motion itself: the glow and the confetti are returned inactive, and the coin is
 * returned visible with its tween component disabled. The caller sets things moving by activating
 * the object or enabling that component.
 */
#include "content/ui/reward_effects.h"

#include "content/levels/hud_sprites.h"
#include "content/ui/ui_kit.h"
#include "platform/tween.h"

namespace td::content::ui {

namespace {

Image* MakePicture(const std::string& name, Transform* parent, SpriteHandle sprite, Color color,
                   Vector2 offset, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, offset, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

TweenAnimation* AddTween(GameObject* go, TweenAnimation::Kind kind, Vector4 to, float duration) {
    auto* tween = go->AddComponent<TweenAnimation>();
    tween->kind = kind;
    tween->to = to;
    tween->duration = duration;
    return tween;
}

}  // namespace

GameObject* MakeGlow(const std::string& name, Transform* parent, Vector2 offset, float size) {
    Image* glow =
        MakePicture(name, parent, GlowSprite(), Color::FromBytes(255, 226, 90), offset, {size, size});
    GameObject* go = glow->gameObject();
    // A relative full turn at constant speed ends on the angle it started from, so the endless
    // loop shows no jump. The scale punch below can share the object because it drives a different
    // property.
    TweenAnimation* turn = AddTween(go, TweenAnimation::Kind::LocalRotate, {0, 0, -360, 0}, 8.f);
    turn->relative = true;
    turn->ease = EaseType::Linear;
    turn->loops = -1;
    TweenAnimation* breathe = AddTween(go, TweenAnimation::Kind::PunchScale, {0.08f, 0.08f, 0, 0}, 1.6f);
    breathe->vibrato = 2;
    breathe->loops = -1;
    go->SetActive(false);
    return go;
}

GameObject* MakeConfetti(const std::string& name, Transform* parent, Vector2 offset, Vector2 area) {
    GameObject* shower = GameObject::CreateUI(name, parent);
    Place(shower, offset, area);
    const Color colours[] = {Palette::Gold,  Palette::Pink,   Palette::Sky,
                             Palette::Green, Palette::Orange, Palette::White};
    constexpr int kPieces = 36;
    for (int i = 0; i < kPieces; ++i) {
        // Spread evenly across the top with a fixed scatter, so every showing looks the same.
        const float x = -area.x / 2 + area.x * (static_cast<float>(i) + 0.5f) / kPieces;
        // The multiplier scatters the rows without random numbers: pieces 0 to 5 start 0, 37, 74,
        // 111, 148 and 25 units below the top edge, and the remainder keeps the offset under 160.
        const float y = area.y / 2 - static_cast<float>((i * 37) % 160);
        const Vector2 size = i % 3 == 0 ? Vector2{18, 34} : Vector2{26, 16};
        GameObject* piece =
            MakePanel("Piece" + std::to_string(i), shower->transform(), colours[i % 6], {x, y}, size);
        piece->GetComponent<Image>()->raycastTarget = false;
        // The fall covers 75% to 95% of the area's height, so for a height of 1920 the pieces drop
        // between 1440 and 1824 units. The sideways drift runs from -75 to 75.
        const float drop = area.y * (0.75f + 0.05f * static_cast<float>(i % 5));
        TweenAnimation* fall =
            AddTween(piece, TweenAnimation::Kind::AnchorPos,
                     {static_cast<float>((i % 7) - 3) * 25.f, -drop, 0, 0}, 1.6f + 0.1f * (i % 4));
        fall->relative = true;
        fall->ease = EaseType::InQuad;
        // Delays run from 0 to 0.24 seconds. The last piece has both the longest delay and the
        // longest fall, so the whole shower has landed after 0.24 + 1.9 = 2.14 seconds.
        fall->delay = 0.03f * static_cast<float>(i % 9);
        TweenAnimation* spin =
            AddTween(piece, TweenAnimation::Kind::LocalRotate, {0, 0, i % 2 ? 540.f : -540.f, 0}, 1.8f);
        spin->relative = true;
        spin->ease = EaseType::Linear;
    }
    shower->SetActive(false);
    return shower;
}

GameObject* MakeCoinIcon(const std::string& name, Transform* parent, float size) {
    Image* coin = MakePicture(name, parent, DiscSprite(), Palette::Gold, {0, 0}, {size, size});
    Transform* t = coin->transform();
    // The rim and the sign are children of the disc, so the punch of the disc's scale carries them
    // along and needs no tweens of their own.
    MakePicture("Rim", t, RingSprite(), Palette::Orange, {0, 0}, {size * 0.82f, size * 0.82f});
    MakeLabel("Sign", t, "$", size * 0.55f, Palette::Orange, {0, 0}, {size, size});
    TweenAnimation* pulse =
        AddTween(coin->gameObject(), TweenAnimation::Kind::PunchScale, {0.35f, 0.35f, 0, 0}, 0.35f);
    pulse->vibrato = 4;
    pulse->SetEnabled(false);
    return coin->gameObject();
}

}  // namespace td::content::ui
