// The publisher overlay of the boot scene: the forced-update and forced-connectivity panels on a
// canvas of their own, the QA tracker, the push token and the stand-alone update panel.
#include "content/levels/hud_sprites.h"
#include "content/ui/liveops_screens.h"
#include "content/ui/ui_kit.h"
#include "game/liveops/force_update.h"
#include "game/liveops/hyperlinks_text.h"
#include "game/liveops/vars_manager.h"
#include "game/liveops/veltro_fcm.h"
#include "game/liveops/vt_qa_tracker.h"
#include "game/liveops/vt_veltro_object.h"
#include "game/ui/safe_area.h"
#include "game/ui/ui_rotate.h"
#include "platform/animation.h"

namespace td::content::ui {

namespace {

constexpr Vector2 kCardSize{920, 1000};

// A full-screen dimmer with a card inside the safe area; returns the card.
Transform* MakeBlockingPanel(const std::string& name, Transform* canvas, const std::string& title,
                             const std::string& message, Color titleColor) {
    // The nesting panel, SafeArea, Card is relied on elsewhere: the clips find the card by that
    // path, and the callers climb two parents from the returned card to get the panel.
    GameObject* panel = MakeBackdrop(name, canvas, Palette::NightShade, false);
    GameObject* safe = MakeGroup("SafeArea", panel->transform());
    safe->AddComponent<SafeArea>();
    GameObject* card = MakePanel("Card", safe->transform(), Palette::Card, {0, 0}, kCardSize);
    MakeLabel("Title", card->transform(), title, TypeSize::Heading * 0.85f, titleColor, {0, 380}, {860, 120});
    Text* body = MakeLabel("Message", card->transform(), message, TypeSize::Body, Palette::White, {0, 200},
                           {820, 220}, TextAlignment::Center, false);
    // The messages are longer than one line of the 820 wide box, so they have to wrap.
    body->wordWrapping = true;
    AddBubbleClips(panel, "SafeArea/Card");
    return card->transform();
}

GameObject* BuildForceUpdatePanel(Transform* canvas, const std::string& storeLink) {
    Transform* card =
        MakeBlockingPanel("ForceUpdatePanel", canvas, "UPDATE REQUIRED",
                          "A new version of Tap Drive is out. Update to keep on driving!", Palette::Gold);
    // Badge and caption share one place and size; the caption is made second so that it is drawn
    // over the badge.
    MakePanel("Badge", card, Palette::Orange, {0, -20}, {160, 160});
    MakeLabel("Arrow", card, "NEW", TypeSize::Body, Palette::White, {0, -20}, {160, 160});
    Button* update = MakeButton("btn_Update", card, "UPDATE", Palette::Green, {0, -250}, {620, 150});
    // The store page's address, tappable.
    Text* link = MakeLabel(
        "StoreLink", card, "Or open the <link=\"" + storeLink + "\"><color=#00B0FF>store page</color></link>",
        TypeSize::Small, Palette::White, {0, -410}, {820, 70}, TextAlignment::Center, false);
    // The label has to be a raycast target, or taps on the link would not reach it.
    link->raycastTarget = true;
    link->gameObject()->AddComponent<HyperlinksText>()->textMessage = link;

    // From the card up through SafeArea to the panel itself, which is the object to show and hide.
    GameObject* panel = card->parent()->parent()->gameObject();
    // No click action is bound here; the button is handed to VarsManager instead.
    panel->AddComponent<VarsManager>()->btn1 = update;
    return panel;
}

// The overlay component must already exist, because the retry button is bound to it.
GameObject* BuildForceInternetPanel(Transform* canvas, VT_VeltroObject* overlay) {
    Transform* card =
        MakeBlockingPanel("ForceInternetPanel", canvas, "NO INTERNET",
                          "Tap Drive needs a connection. Check your Wi-Fi or mobile data.", Palette::Pink);
    // A turning wheel while the game waits for the connection.
    GameObject* spinner = MakePanel("Spinner", card, Palette::Gold, {0, -20}, {170, 170});
    ShapeAs(spinner->GetComponent<Image>(), RingSprite());
    // As a child of the ring the spoke turns with it; a plain ring alone would not be seen to
    // rotate.
    MakePanel("Spoke", spinner->transform(), Palette::Gold, {0, 36}, {26, 80});
    spinner->AddComponent<UIRotate>()->RotateMultiplier = -180.f;
    Button* retry = MakeButton("btn_RetryInternet", card, "TRY AGAIN", Palette::Sky, {0, -250}, {620, 150});
    retry->onClick.Bind(overlay, "CheckInternetConnection", &VT_VeltroObject::CheckInternetConnection);
    return card->parent()->parent()->gameObject();
}

// The stand-alone update panel: it stops the game behind it.
void BuildStandAloneUpdate(const std::string& storeLink) {
    // The component sits on the holder and not on the background it is given, so it stays active
    // while the background is hidden. The canvas order is 30001, one above the overlay canvas and
    // still under the ads.
    GameObject* holder = GameObject::Create("ForceUpdate");
    auto* update = holder->AddComponent<ForceUpdate>();
    update->UrlAndroid = storeLink;
    GameObject* canvas = MakeCanvas("ForceUpdateCanvas", holder->transform(), PublisherOverlayOrder + 1);
    GameObject* background = MakeBackdrop("BackGround", canvas->transform(), Palette::NightShade, false);
    GameObject* card = MakePanel("Card", background->transform(), Palette::Card, {0, 0}, {920, 700});
    MakeLabel("Title", card->transform(), "UPDATE AVAILABLE", TypeSize::Heading * 0.85f, Palette::Gold,
              {0, 220}, {860, 120});
    Button* open =
        MakeButton("btn_OpenStore", card->transform(), "UPDATE", Palette::Green, {0, -150}, {620, 150});
    open->onClick.Bind(update, "OpenLink", &ForceUpdate::OpenLink);
    update->BackGround = background;
}

}  // namespace

// Joins the two parts with no separator, so the prefix must already end with whatever has to stand
// before the identifier.
std::string StorePageLink(const GameSettings& settings) {
    return settings.storePageAddress + settings.applicationIdentifier;
}

// The card path is relative to the panel, because the Animation component is added to the panel
// itself. A path that does not match the panel's children leaves the scale tracks without their
// card.
void AddBubbleClips(GameObject* panel, const std::string& cardPath) {
    auto open = AnimationClip::Create("Bubble_Open", 0.3f);
    AnimationTrack& grow = open->AddTrack(AnimatedProperty::LocalScale, cardPath);
    // OutBack carries the scale a little past 1 before it settles, which gives the pop.
    grow.keys = {{0.f, {0.6f, 0.6f, 1, 0}, EaseType::OutBack}, {0.3f, {1, 1, 1, 0}, EaseType::Linear}};
    auto close = AnimationClip::Create("Bubble_Close", 0.2f);
    AnimationTrack& shrink = close->AddTrack(AnimatedProperty::LocalScale, cardPath);
    // The card shrinks only to 0.6 and would still be visible there, so the track below has to
    // hide the panel.
    shrink.keys = {{0.f, {1, 1, 1, 0}, EaseType::InQuad}, {0.2f, {0.6f, 0.6f, 1, 0}, EaseType::Linear}};
    // The closing clip hides its panel at its end.
    AnimationTrack& hide = close->AddTrack(AnimatedProperty::Active);
    // Only the first component counts, 1 for shown and 0 for hidden. The switch falls at 0.2, the
    // clip's length, so the panel goes just as the shrinking ends; change both times together. The
    // track has no path and so acts on the panel.
    hide.keys = {{0.f, {1, 0, 0, 0}}, {0.2f, {0, 0, 0, 0}}};

    auto* animation = panel->AddComponent<Animation>();
    animation->clips = {open, close};
    // Nothing plays when the panel is activated; a clip has to be started explicitly.
    animation->playAutomatically = false;
    animation->unscaledTime = true;  // the panels move even while the game stands still
}

// The overlay component is created first because the connectivity panel binds to it, and its panel
// fields are filled as the panels are built. One store link serves the overlay, the forced-update
// panel and the stand-alone panel.
void BuildPublisherOverlay(const ContentAssets& assets) {
    const std::string storeLink = StorePageLink(assets.settings);

    GameObject* root = GameObject::Create("VT_VeltroObject");
    auto* overlay = root->AddComponent<VT_VeltroObject>();
    overlay->probeAddress = assets.settings.connectivityProbeAddress;
    overlay->storePageLink = storeLink;
    GameObject* canvas = MakeCanvas("VeltroCanvas", root->transform(), PublisherOverlayOrder);
    auto* mainCanvas = canvas->GetComponent<Canvas>();
    // Disables only the Canvas component, so the object stays active but draws nothing. Showing a
    // panel therefore takes two steps: enabling this canvas and activating the panel, which also
    // starts hidden.
    mainCanvas->SetEnabled(false);
    overlay->_mainCanvas = mainCanvas;
    overlay->_forceUpdate = BuildForceUpdatePanel(canvas->transform(), storeLink);
    overlay->_forceInternet = BuildForceInternetPanel(canvas->transform(), overlay);

    // The tracker and the push token get objects of their own, not children of the overlay.
    GameObject::Create("VT_QATracker")->AddComponent<VT_QATracker>();
    GameObject::Create("VeltroFCM")->AddComponent<VeltroFCM>();
    BuildStandAloneUpdate(storeLink);
}

}  // namespace td::content::ui
