#include "app/desktop/ad_overlay.h"

#include <cmath>
#include <utility>

namespace td::desktop {
namespace {

constexpr Color kBackdrop{0.02f, 0.02f, 0.05f, 0.96f};
constexpr Color kScreen{0.13f, 0.55f, 0.95f, 1.f};
constexpr Color kScreenBand{1.f, 0.8f, 0.f, 1.f};
constexpr Color kCloseFace{0.25f, 0.25f, 0.3f, 0.95f};

// A rect centred `offset` from its parent's centre (canvas units, y up), or stretched over it.
GameObject* Box(const std::string& name, Transform* parent, Vector2 offset, Vector2 size,
                bool stretch = false) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rt = go->rectTransform();
    if (stretch) {
        rt->StretchToParent();
    } else {
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
    }
    return go;
}

Image* Fill(GameObject* go, Color color, bool catchesPointer) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 offset,
            Vector2 box) {
    auto* label = Box(name, parent, offset, box)->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAlignment::Center;
    label->color = Color::white();
    label->raycastTarget = false;
    return label;
}

}  // namespace

AdOverlay* AdOverlay::Open(Kind kind, const std::string& placement, float seconds,
                           std::function<void(bool completed)> onClosed) {
    AdOverlay* overlay = nullptr;
    BuildScope scope;  // fields first, then the objects wake
    GameObject* root = GameObject::CreateUI("DesktopAdOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // A scene load would otherwise destroy the overlay, and OnDestroy would report the ad as not
    // completed.
    DontDestroyOnLoad(root);
    Transform* top = root->transform();

    Fill(Box("AdBackdrop", top, {}, {}, true), kBackdrop, true);
    const bool rewarded = kind == Kind::RewardedVideo;
    Label("AdTitle", top, rewarded ? "Rewarded video" : "Advertisement", 84, {0, 700}, {1000, 140});
    GameObject* screen = Box("AdScreen", top, {0, 80}, {900, 900});
    Fill(screen, kScreen, false);
    Fill(Box("AdBand", screen->transform(), {0, -250}, {900, 160}), kScreenBand, false);
    Label("AdPitch", screen->transform(), "TapDrive\nDrive. Park. Win.", 80, {0, 120}, {860, 400});
    Label("AdPlacement", screen->transform(), placement, 44, {0, -250}, {860, 120})->color = {0.1f, 0.1f,
                                                                                              0.2f, 1};

    overlay = root->AddComponent<AdOverlay>();
    overlay->kind = kind;
    // A negative length becomes zero, which counts as completed from the start.
    overlay->remaining = overlay->duration = std::max(0.f, seconds);
    Fill(Box("AdProgressTrack", screen->transform(), {0, -420}, {900, 24}), {0.f, 0.f, 0.f, 0.35f}, false);
    Image* bar = Fill(Box("AdProgress", screen->transform(), {0, -420}, {900, 24}), Color::white(), false);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.f;
    overlay->progress = bar;
    overlay->onClosed = std::move(onClosed);
    overlay->countdownText = Label("AdCountdown", top, "", 64, {0, -560}, {1000, 120});

    GameObject* close = Box("AdCloseButton", top, {0, 0}, {150, 150});
    RectTransform* closeRect = close->rectTransform();
    // Anchored to the top right corner, so the negative offsets place the button inward from it,
    // whatever the canvas size.
    closeRect->anchorMin = closeRect->anchorMax = {1, 1};
    closeRect->anchoredPosition = {-110, -110};
    Fill(close, kCloseFace, true);
    auto* button = close->AddComponent<Button>();
    button->onClick.Bind(overlay, "Close", &AdOverlay::Close);
    overlay->closeLabel = Label("Label", close->transform(), "X", 80, {}, {150, 150});
    // Needs the kind, the times, the bar and the countdown text set above; the text was created
    // empty, so this gives it its first words.
    overlay->ShowCountdown();
    return overlay;
}

void AdOverlay::ShowCountdown() {
    // The bar shows the share already played: with 1.2 of 5 seconds left it is filled to 0.76. A
    // zero duration shows a full bar instead of dividing by zero.
    if (Image* bar = progress.get()) bar->fillAmount = duration > 0 ? 1.f - remaining / duration : 1.f;
    Text* text = countdownText.get();
    if (!text) return;
    // Rounded up, so 1.2 seconds left reads as 2 and the count stays at 1 or more until the time
    // is really up.
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (kind == Kind::RewardedVideo) {
        text->text = completed() ? "Reward earned! Close to collect" : "Reward in " + std::to_string(seconds);
    } else {
        text->text = completed() ? "Close to go on" : "Ad ends in " + std::to_string(seconds);
    }
}

void AdOverlay::Update() {
    if (closed || completed()) return;
    remaining -= Time::unscaledDeltaTime();
    // Snaps a tiny rounding remainder to zero; otherwise completed() would stay false and the text
    // would show 1 for another frame.
    if (remaining < 1e-6f) remaining = 0;
    ShowCountdown();
}

void AdOverlay::Close() {
    if (closed) return;
    // An interstitial reports true however early it is closed, a rewarded video only after its
    // countdown. Reporting comes before Destroy, so the later OnDestroy finds the flag set and
    // stays silent.
    Report(kind == Kind::Interstitial || completed());
    td::Destroy(gameObject());
}

void AdOverlay::OnDestroy() {
    if (!closed) Report(false);  // went away without being closed: nothing was earned
}

void AdOverlay::Report(bool done) {
    // The flag is set and the callback moved out before the call, so a callback that closes or
    // destroys this overlay cannot cause a second report.
    closed = true;
    auto report = std::move(onClosed);
    onClosed = nullptr;
    if (report) report(done);
}

}  // namespace td::desktop
