/*
 * Assembles the vehicle shop in code: its canvas, the camera stand, two car lists, the
 * customisation menus and the action button, all wired into the fields of one VehicleSelection
 * component. The order matters, since the menus must exist before their option buttons, and those
 * pictures before the cars that refer to them. Each car then gets a card whose position in the
 * list is also its index in the shop. Finally the level's own buttons are redirected to the shop
 * and the canvas is hidden until it is opened.
 */
#include "content/vehicle_shop/vehicle_shop_builder.h"

#include <string>

#include "content/ui/ui_kit.h"
#include "content/vehicle_shop/shop_sprites.h"
#include "game/driving/car_settings.h"
#include "game/flow/game_play.h"
#include "game/vehicle_shop/vehicle_list_layout.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/animation.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td::content {

namespace {

using namespace ui;

// Over the hub's game canvas (10), so the menu's own overlay stays below the panel.
constexpr int kShopCanvasOrder = 12;

constexpr float kPanelHeight = 820;
constexpr Vector2 kEntrySize{200, 230};
constexpr Vector2 kOptionSize{180, 150};
constexpr Vector2 kMenuTabSize{320, 90};
constexpr Color kLockShade = Color::FromBytes(12, 16, 40, 190);
constexpr Color kHighlight = Color::FromBytes(255, 204, 0);

// The camera stand's target, relative to the car's start pose: just ahead of the car and below
// it, turned back towards it, so that the camera (the garage view's distance and height from the
// target) looks at the car from its front quarter and the car stands in the upper half of the
// screen, above the panel.
constexpr Vector3 kStandOffset{0.3f, -1.5f, 1.f};
constexpr float kStandYaw = 200.f;
constexpr float kGarageDistance = 8.5f;
constexpr float kGarageHeight = 3.5f;

// Pictures ignore the pointer, so a press on an icon or a mark reaches the button behind it. The
// tab builders switch the flag back on, because there the picture is itself the button's face.
Image* MakePicture(const std::string& name, Transform* parent, Color color, Vector2 offset, Vector2 size,
                   const SpriteHandle& sprite = RoundedFace()) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, offset, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// A notice that fades out each time it is shown (the shop replays it by hiding and showing it).
GameObject* MakeNotice(const std::string& name, Transform* parent, const std::string& text, Vector2 offset) {
    Text* label = MakeLabel(name, parent, text, TypeSize::Body, Palette::Pink, offset, {900, 70});
    auto* fade = label->gameObject()->AddComponent<TweenAnimation>();
    fade->kind = TweenAnimation::Kind::Fade;
    // The fade uses the first component as alpha, from 1 to 0. Without an explicit start, a replay
    // would begin at the alpha the last run ended on, and the notice would stay invisible.
    fade->useFrom = true;
    fade->from = {1, 0, 0, 0};
    fade->to = {0, 0, 0, 0};
    fade->duration = 1.6f;
    fade->ease = EaseType::InQuad;
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

// Constructing this struct paints all eleven sprites through the member initialisers. One instance
// lives for the length of BuildVehicleShop; the images and the shop's fields take their own
// handles, so the sprites outlive it.
struct Sprites {
    SpriteHandle start = ShopFaceSprite("ShopStart", 560, 130, Palette::Green);
    SpriteHandle purchase = ShopFaceSprite("ShopPurchase", 560, 130, Color::FromBytes(230, 160, 0));
    SpriteHandle video = ShopFaceSprite("ShopVideo", 560, 130, Palette::Orange);
    SpriteHandle premium = ShopFaceSprite("ShopPremium", 560, 130, Palette::Pink);
    SpriteHandle list1 = ShopFaceSprite("ShopList1", 1040, 270, Color::FromBytes(30, 40, 96, 235));
    SpriteHandle list2 = ShopFaceSprite("ShopList2", 1040, 270, Color::FromBytes(24, 60, 80, 235));
    SpriteHandle tabOn = ShopOutlineSprite("ShopTabOn", 480, 100, 6.f);
    SpriteHandle tabOff = ShopFaceSprite("ShopTabOff", 480, 100, Color::FromBytes(30, 36, 70));
    SpriteHandle menuOn = ShopFaceSprite("ShopMenuOn", 320, 90, Color::FromBytes(43, 58, 128));
    SpriteHandle menuOff = ShopFaceSprite("ShopMenuOff", 320, 90, Color::FromBytes(30, 36, 70));
    SpriteHandle frame = ShopOutlineSprite("ShopFrame", 200, 200, 8.f);
};

// A tab header: its face (the tab image), an icon and a caption (the tab's two coloured images).
Image* MakeTab(const std::string& name, Transform* parent, const std::string& caption, Vector2 offset,
               const Sprites& sprites, std::vector<Ref<Graphic>>& graphics) {
    Image* face = MakePicture(name, parent, Color::white(), offset, {480, 100}, sprites.tabOff);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    Image* icon = MakePicture("Icon", face->transform(), Color::white(), {-170, 0}, {60, 60});
    Text* label =
        MakeLabel("Label", face->transform(), caption, TypeSize::Body, Color::white(), {30, 0}, {360, 100});
    // The icon goes in before the label, so each tab's array holds the icon at index 0 and the
    // caption at index 1.
    graphics.emplace_back(icon);
    graphics.emplace_back(label);
    return face;
}

// A horizontal list view with its content (the entries' parent).
GameObject* MakeList(const std::string& name, Transform* parent, Transform*& content) {
    GameObject* view = GameObject::CreateUI(name, parent);
    view->rectTransform()->StretchToParent();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Only sideways dragging is left on, and the clamped movement stops the content at its ends
    // instead of letting it spring past them.
    scroll->vertical = false;
    scroll->movementType = ScrollMovementType::Clamped;
    GameObject* viewport = GameObject::CreateUI("Viewport", view->transform());
    viewport->rectTransform()->StretchToParent();
    viewport->AddComponent<RectMask2D>();
    auto* catcher = viewport->AddComponent<Image>();
    catcher->color = Palette::Clear;  // drags anywhere in the list scroll it
    GameObject* list = GameObject::CreateUI(name + "Content", viewport->transform());
    RectTransform* rect = list->rectTransform();
    // Anchor and pivot both sit at the middle of the left edge, so when the content gets wider it
    // grows to the right and its first entry stays where it is. The starting width of 1040 matches
    // the list's background.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {1040, kEntrySize.y};
    auto* layout = list->AddComponent<VehicleListLayout>();
    layout->itemWidth = kEntrySize.x;
    scroll->viewport = viewport->rectTransform();
    scroll->content = rect;
    // The content is handed back through the reference parameter, because the entries are parented
    // to it while the returned view is what gets shown and hidden.
    content = list->transform();
    return view;
}

// One entry of the lists: a card with the car's name, its price, and the lock, highlight and
// equipped marks; a press selects the car.
Vehicle* MakeEntry(VehicleSelection& shop, const ShopCar& car, int32_t index, Transform* content,
                   const Sprites& sprites) {
    GameObject* card = MakePanel("Vehicle_" + car.name, content, Palette::Card, {0, 0}, kEntrySize);
    auto* button = card->AddComponent<Button>();
    button->targetGraphic = card->GetComponent<Image>();
    // The index is captured by value, so each card keeps its own. It must equal the entry's
    // position in the shop's vehicles, which holds because the cars are built and appended in one
    // loop.
    button->onClick.AddPersistent<VehicleSelection>(&shop, "SelectCar",
                                                    [index](VehicleSelection& s) { s.SelectCar(index); });
    MakeLabel("Name", card->transform(), car.label, TypeSize::Small, Palette::White, {0, 60}, {190, 60});
    Text* price =
        MakeLabel("Price", card->transform(), "", TypeSize::Small, Palette::Gold, {0, -70}, {190, 56});
    // As built, a card shows its lock while the highlight and the tick are off. The lock and the
    // tick take almost the same place, 10 units apart and both 56 high, so showing them together
    // would make them overlap.
    Image* lock = MakePicture("Locked", card->transform(), kLockShade, {0, -5}, {150, 56});
    MakeLabel("Label", lock->transform(), "LOCKED", 30, Palette::White, {0, 0}, {150, 56});
    Image* highlight =
        MakePicture("HighLight", card->transform(), kHighlight, {0, 0}, kEntrySize, sprites.frame);
    highlight->gameObject()->SetActive(false);
    GameObject* tick = MakePanel("checkmark", card->transform(), Palette::Green, {0, 5}, {150, 56}, false);
    MakeLabel("Label", tick->transform(), "IN USE", 30, Palette::White, {0, 0}, {150, 56});

    auto* entry = card->AddComponent<Vehicle>();
    entry->uLock = car.uLock;
    entry->vehicle = car.car;
    entry->priceTxt = price;
    entry->lockImgObj = lock->gameObject();
    entry->highLightImgObj = highlight->gameObject();
    entry->tickImgObj = tick;
    entry->veheicleName = car.name;
    entry->imageFolder = car.imageFolder;
    entry->price = car.price;
    // Ownership starts from the car's description; the marks made above are not adjusted to match
    // it here.
    entry->unlockedFlag = car.ownedFromStart;
    entry->vehicleSelection = &shop;
    for (Renderer* r : car.bodyRenderers) entry->bodyRenderers.emplace_back(r);
    entry->colorMaterials = car.colors;
    return entry;
}

// One option button: a face, the option's picture (child 0), its lock mark (child 1) and its
// selection frame (child 2).
Image* MakeOption(const std::string& name, Transform* menu, int k, std::vector<Ref<Button>>& buttons,
                  const Sprites& sprites) {
    // Buttons are 210 units apart and 180 wide, which leaves gaps of 30: option 0 is centred at
    // -420, option 1 at -210 and option 2 at 0.
    const Vector2 at{-420.f + 210.f * static_cast<float>(k), 0.f};
    GameObject* face =
        MakePanel(name + std::to_string(k), menu, Color::FromBytes(230, 234, 245), at, kOptionSize);
    auto* button = face->AddComponent<Button>();
    button->targetGraphic = face->GetComponent<Image>();
    // The picture starts without a sprite because the button is shared by the cars. It is drawn
    // simple with its aspect kept, so a picture of any shape fits the 140 unit square undistorted
    // instead of being nine-sliced.
    Image* picture = MakePicture("Picture", face->transform(), Color::white(), {0, 0}, {140, 140}, nullptr);
    picture->type = ImageType::Simple;
    picture->preserveAspect = true;
    // The order of creation fixes the child indices given above. Another child has to be added
    // after the frame, or code that goes by index would pick the wrong object.
    Image* lock = MakePicture("Lock", face->transform(), kLockShade, {0, -45}, {150, 50});
    MakeLabel("Label", lock->transform(), "VIDEO", 30, Palette::Gold, {0, 0}, {150, 50});
    Image* frame = MakePicture("Frame", face->transform(), kHighlight, {0, 0}, kOptionSize, sprites.frame);
    frame->gameObject()->SetActive(false);
    buttons.emplace_back(button);
    return picture;
}

// A menu tab button (colour, wheels, spoiler): its face, icon and caption.
Button* MakeMenuTab(const std::string& name, Transform* parent, const std::string& caption, Vector2 offset,
                    const Sprites& sprites, Ref<Graphic>& icon, Ref<Image>& face, Ref<Text>& text) {
    Image* image = MakePicture(name, parent, Color::white(), offset, kMenuTabSize, sprites.menuOff);
    image->raycastTarget = true;
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    Image* mark = MakePicture("Icon", image->transform(), Color::white(), {-120, 0}, {44, 44});
    Text* label =
        MakeLabel("Label", image->transform(), caption, TypeSize::Small, Color::white(), {25, 0}, {250, 90});
    // These three references are fields of the shop itself, so assigning them here is what
    // connects the tab to it.
    icon = mark;
    face = image;
    text = label;
    return button;
}

void BuildMenus(VehicleSelection& shop, Transform* panel, const Sprites& sprites) {
    GameObject* custom = GameObject::CreateUI("customizationPanel", panel);
    // Centred at -110 and 300 tall, the area runs from 40 down to -260 in the panel. It ends just
    // above the action button, whose top edge is at -330 + 65 = -265.
    Place(custom, {0, -110}, {1080, 300});
    shop.customizationPanelObj = custom;
    Transform* c = custom->transform();
    Button* color = MakeMenuTab("btn_ColorMenu", c, "COLOUR", {-340, 95}, sprites, shop.colorIconImg,
                                shop.colorBtnImg, shop.colorTxt);
    color->onClick.Bind(&shop, "ColorMenuBtn", &VehicleSelection::ColorMenuBtn);
    Button* wheel = MakeMenuTab("btn_WheelMenu", c, "WHEELS", {0, 95}, sprites, shop.tyreIconImg,
                                shop.tyreBtnImg, shop.tyreTxt);
    wheel->onClick.Bind(&shop, "WheelMenuBtn", &VehicleSelection::WheelMenuBtn);
    Button* spoiler = MakeMenuTab("btn_SpoilerMenu", c, "SPOILER", {340, 95}, sprites, shop.spoilerIconImg,
                                  shop.spoilerBtnImg, shop.spoilerTxt);
    spoiler->onClick.Bind(&shop, "SpoilerMenuBtn", &VehicleSelection::SpoilerMenuBtn);
    shop.selectedSprt = sprites.menuOn;
    shop.unSelectedSprt = sprites.menuOff;

    // The three menus lie exactly on top of one another and all start inactive. No more than one
    // should be active at a time, or their option buttons would cover each other.
    auto menu = [&](const char* name) {
        GameObject* go = GameObject::CreateUI(name, c);
        Place(go, {0, -40}, {1080, 160});
        go->SetActive(false);
        return go;
    };
    shop.colorMenu = menu("colorMenu");
    shop.wheelMenu = menu("wheelMenu");
    shop.spoilerMenu = menu("spoilerMenu");
    shop.noAdsText = MakeNotice("noAdsText", c, "NO VIDEO AVAILABLE", {0, 35});
}

void WireOptions(Vehicle& entry, const ShopCar& car, const std::vector<Image*>& colors,
                 const std::vector<Image*>& wheels, const std::vector<Image*>& spoilers) {
    // Each of the three picture lists must hold at least kOptions entries, as they are indexed
    // without a check; the loop in BuildVehicleShop fills them to exactly that length.
    for (int k = 0; k < Vehicle::kOptions; ++k) {
        const auto slot = static_cast<size_t>(k);
        VehicleColorImages color;
        color.vehicleColorImage = colors[slot];
        entry.vehicleColorImg.push_back(color);
        VehicleWheelImages wheel;
        wheel.vehicleWheelImage = wheels[slot];
        // A car may have fewer wheel sets than there are options. With two sets, slots 0 and 1 get
        // models and later slots get an empty list, but an entry is still added so that slot k
        // always matches option button k. Spoilers follow the same rule.
        if (slot < car.wheelSets.size()) {
            for (GameObject* model : car.wheelSets[slot]) wheel.Wheel.emplace_back(model);
        }
        entry.vehicleWheelImages.push_back(wheel);
        VehicleSpoilerImages spoiler;
        spoiler.vehicleSpoilerImage = spoilers[slot];
        if (slot < car.spoilers.size()) spoiler.spoiler = car.spoilers[slot];
        entry.vehicleSpoilerImages.push_back(spoiler);
    }
}

}  // namespace

VehicleSelection* BuildVehicleShop(GamePlay& play, const std::vector<ShopCar>& cars) {
    const Sprites sprites;
    GameObject* canvas = MakeCanvas("VehicleShopCanvas", nullptr, kShopCanvasOrder);
    // The shop component sits on its own root object, not under the canvas, so hiding the canvas
    // leaves the component active and able to answer the button that opens it.
    GameObject* root = GameObject::Create("VehicleSelection");
    auto* shop = root->AddComponent<VehicleSelection>();
    shop->carSelectionCanvas = canvas;

    // The camera stand, placed on the car's start pose at the first opening.
    GameObject* stand = GameObject::Create("TempCarPos", root->transform());
    // The target is a child of the stand, so its offset and yaw are relative: putting the stand on
    // a car's pose brings the camera target along. A yaw of 200 is 20 degrees off facing straight
    // back, which gives the view from the front quarter.
    GameObject* target = GameObject::Create("CameraTarget", stand->transform());
    target->transform()->SetLocalPosition(kStandOffset);
    target->transform()->SetLocalEulerAngles({0, kStandYaw, 0});
    shop->tempCarPos = stand->transform();

    // BACK in the upper bar's slot (the game's cash counter stays beside it), the panel along the
    // bottom edge.
    Transform* top = MakeSafeArea("ShopSafeArea", canvas->transform())->transform();
    Button* back = MakeButton("btn_ShopBack", top, "BACK", Palette::Sky, {0, 0}, {240, Edge::BarHeight - 20},
                              TypeSize::Body);
    // The button is 130 - 20 = 110 tall and hangs 16 + 10 = 26 below the top edge, so it covers 26
    // to 136. The bar's slot covers 16 to 146, which leaves 10 units free above and below.
    Pin(back, Anchor::TopLeft, {Edge::Margin, -Edge::BarInset - 10});
    back->onClick.Bind(shop, "Back", &VehicleSelection::Back);

    // The panel stands on the safe area's bottom edge; a strip of its colour fills in below it
    // down to the screen's edge (over a home bar).
    GameObject* foot = MakePanel("ShopPanelFoot", canvas->transform(), Palette::Night, {0, 0}, {1080, 200});
    PinAcross(foot, Anchor::Bottom, 0.f, 0.f, 200.f);
    // The strip is made after the safe-area group but belongs behind it. As the first sibling it
    // is drawn before the panel and shows only where the panel does not reach.
    foot->transform()->SetAsFirstSibling();
    GameObject* panelObject = MakePanel("ShopPanel", top, Palette::Night, {0, 0}, {1080, kPanelHeight});
    PinAcross(panelObject, Anchor::Bottom, 0.f, 0.f, kPanelHeight);
    // The panel stretches with the screen, while this holder stays 1080 wide and centred in it. On
    // a wider canvas the controls therefore keep their spacing, and their offsets are measured
    // from the panel's centre.
    GameObject* controls = GameObject::CreateUI("ShopControls", panelObject->transform());
    Place(controls, {0, 0}, {1080, kPanelHeight});
    Transform* panel = controls->transform();
    // Each tab is 480 x 100, so the pair covers -502 to -22 and 22 to 502. Their lower edge at 345
    // - 50 = 295 meets the top of the list background at 160 + 135 = 295.
    Image* tab1 = MakeTab("tab_Shop", panel, "SHOP", {-262, 345}, sprites, shop->shopImgArr);
    // Chapter1 takes an argument, so a lambda supplies false; Chapter2 can be bound directly.
    tab1->GetComponent<Button>()->onClick.AddPersistent<VehicleSelection>(
        shop, "Chapter1", [](VehicleSelection& s) { s.Chapter1(false); });
    Image* tab2 = MakeTab("tab_Garage", panel, "GARAGE", {262, 345}, sprites, shop->garageImgArr);
    tab2->GetComponent<Button>()->onClick.Bind(shop, "Chapter2", &VehicleSelection::Chapter2);
    shop->chapter1Image = tab1;
    shop->chapter2Image = tab2;
    // The order matters: index 0 is the selected look and index 1 the unselected one.
    shop->chapterSprites = {sprites.tabOn, sprites.tabOff};

    Image* listBg = MakePicture("scrollBg", panel, Color::white(), {0, 160}, {1040, 270}, sprites.list1);
    shop->scrollBg = listBg;
    shop->ch1ScrollOn = sprites.list1;
    shop->ch2ScrollOn = sprites.list2;
    Transform* shopContent = nullptr;
    Transform* garageContent = nullptr;
    GameObject* list1 = MakeList("normalCarsScroll", listBg->transform(), shopContent);
    GameObject* list2 = MakeList("premiumCarsScroll", listBg->transform(), garageContent);
    // Both lists fill the same background, so only one may show at a time. The shop list is the
    // one left active, which matches the sprite the background starts with.
    list2->SetActive(false);
    shop->normalCarsScrollObj = list1;
    shop->pripremiumCarsScrollObj = list2;
    shop->shopContent = shopContent;
    shop->garageContent = garageContent;
    // As a child of the shop list, the message disappears with it when the garage list is shown.
    // It hangs beside the viewport and not inside it, so the mask does not cut it off below the
    // list.
    Text* soon = MakeLabel("cSoon", list1->transform(), "MORE CARS COMING SOON", TypeSize::Heading,
                           Palette::Gold, {0, -250}, {1000, 120});
    soon->gameObject()->SetActive(false);
    shop->cSoon = soon->gameObject();

    BuildMenus(*shop, panel, sprites);

    // The panel is tinted white so that the colours painted into the four action sprites appear
    // unchanged. Swapping the sprite alone then changes the button's look.
    GameObject* action = MakePanel("btn_ShopAction", panel, Palette::White, {0, -330}, {560, 130});
    auto* actionImage = action->GetComponent<Image>();
    actionImage->sprite = sprites.start;
    auto* actionButton = action->AddComponent<Button>();
    actionButton->targetGraphic = actionImage;
    MakeNotice("noVideo", action->transform(), "NO VIDEO AVAILABLE", {0, 110});
    shop->startTxt = MakeLabel("Label", action->transform(), "START", TypeSize::Button, Palette::White,
                               {0, 0}, {540, 130});
    shop->startImg = actionImage;
    shop->startSprt = sprites.start;
    shop->purchaseSprt = sprites.purchase;
    shop->videoSprt = sprites.video;
    shop->premiumVideoSprt = sprites.premium;
    shop->noCashText = MakeNotice("noCashText", panel, "NOT ENOUGH CASH", {0, -230});

    GameObject* burst = GameObject::CreateUI("coinsDPar", top);
    Place(burst, {0, 0}, {200, 200});
    // The offset puts the burst's right edge 24 + 80 = 104 units in from the safe area's right
    // side. Place has already given it the 200 x 200 size that Pin preserves.
    Pin(burst, Anchor::TopRight, {-Edge::Margin - 80, -Edge::BarInset});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->loop = false;
    particles->playOnAwake = false;
    particles->duration = 1.f;
    particles->startLifetime = 1.f;
    particles->startSpeed = 300.f;
    // With no steady emission, no play on awake and no loop, nothing appears until the system is
    // played. It then releases 40 particles at once, each living for one second.
    particles->rateOverTime = 0.f;
    particles->bursts.push_back({0.f, 40});
    shop->coinsDPar = particles;
    shop->bonusCoins = play.coinCanvas;

    // The option buttons are shared by every car; each car puts its own pictures on them.
    std::vector<Image*> colorPictures, wheelPictures, spoilerPictures;
    // This has to follow BuildMenus, which creates the three menus used as parents, and come
    // before the car loop, which hands the pictures to each entry. Every option exists once,
    // however many cars there are.
    for (int k = 0; k < Vehicle::kOptions; ++k) {
        colorPictures.push_back(
            MakeOption("Color", shop->colorMenu->transform(), k, shop->colorButtons, sprites));
        wheelPictures.push_back(
            MakeOption("Wheel", shop->wheelMenu->transform(), k, shop->wheelButtons, sprites));
        spoilerPictures.push_back(
            MakeOption("Spoiler", shop->spoilerMenu->transform(), k, shop->spoilerButtons, sprites));
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        const ShopCar& car = cars[i];
        // Every entry starts in the shop list, including cars owned from the start; no entry is
        // put under the garage content here.
        Vehicle* entry = MakeEntry(*shop, car, static_cast<int32_t>(i), shopContent, sprites);
        WireOptions(*entry, car, colorPictures, wheelPictures, spoilerPictures);
        shop->vehicles.emplace_back(entry);
        // The link runs both ways: the entry knows its car, and the car's settings know the entry
        // and the garage camera's distance and height. A null car or one without CarSettings still
        // gets its card, but no link back.
        if (CarSettings* settings = car.car ? car.car->GetComponent<CarSettings>() : nullptr) {
            settings->vehicle = entry;
            settings->garageD = kGarageDistance;
            settings->garageH = kGarageHeight;
        }
    }

    // The steering wheels belong to the garage hub: with the shop as the garage there is no
    // catalogue behind the level's WHEELS button, so the level shows none.
    if (GameObject* wheels = play.steerSelectionButton) wheels->SetActive(false);
    // Clearing the reference after hiding the object means that the handler below finds null for
    // it and skips it.
    play.steerSelectionButton = nullptr;

    // The level's car button opens the shop: the car shows the garage view, the in-level controls
    // and the button itself go away.
    if (GameObject* carButton = play.carSelectionButton) {
        if (auto* button = carButton->GetComponent<Button>()) {
            button->onClick.Bind(&play, "DeactivateUI", &GamePlay::DeactivateUI);
            button->onClick.AddPersistent<GamePlay>(&play, "HideGarageButtons", [](GamePlay& p) {
                // The references are read when the button is pressed, not when the handler is
                // added, so each one is checked for null at that moment.
                for (GameObject* go : {p.carSelectionButton.get(), p.steerSelectionButton.get()}) {
                    if (go) go->SetActive(false);
                }
            });
            button->onClick.Bind(shop, "OnCarSelection", &VehicleSelection::OnCarSelection);
        }
    }
    // The canvas is hidden last, once everything under it has been built and wired. The returned
    // shop is the handle through which it is opened again.
    canvas->SetActive(false);
    return shop;
}

}  // namespace td::content
