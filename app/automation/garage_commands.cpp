/*
 * Drives the garage from script words and checks what it shows. CheckGarageCommand validates the
 * words when they are read; RunGarageCommand then relies on that, indexing its arguments and
 * treating the last remaining word of a choice as the default. Input commands find a control and
 * pass it to Tap, which runs a frame after a successful tap, while expectations read the live
 * garage objects and run no frame. Expectations about slots, steering wheels and the nudge are
 * handed to the garage item commands. Results are reported as a bool, with the reason written to
 * failure.
 */
#include "app/automation/garage_commands.h"

#include "app/automation/garage_item_commands.h"

#include <charconv>

#include "content/garage/customisation_panels.h"
#include "content/garage/garage_builder.h"
#include "game/flow/game_play.h"
#include "game/garage/car_selection.h"
#include "game/garage/selection_ui.h"
#include "game/ui/number_format.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td::automation {
namespace {

// A name's position is cast straight to SelectionUI::Tab in RunGarageCommand, so the order here
// has to follow that enum, and the loop bound in TabOf has to follow the length.
constexpr const char* kTabs[] = {"cars", "colors", "wheels", "spoilers", "steers"};

int TabOf(const std::string& s) {
    for (int i = 0; i < 5; ++i)
        if (s == kTabs[i]) return i;
    return -1;
}

// The whole text must be a non-negative integer: "12x" stops before the end and "-3" parses but is
// refused. The value may be written even when the result is false.
bool IsNumber(const std::string& s, int& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc{} && end == s.data() + s.size() && value >= 0;
}

// Turns a missing control and a refused tap into failure texts; in both cases no frame runs. A
// null control is therefore fine to pass, and callers hand over lookup results untested.
bool Tap(GameObject* control, const std::string& what, const std::function<void()>& frame,
         std::string& failure) {
    if (!control) {
        failure = "no " + what;
        return false;
    }
    // The tap's own message explains a refusal, such as a control that cannot be tapped.
    const UiActionResult tap = UiAutomation::Tap(control);
    if (!tap.ok()) {
        failure = tap.message;
        return false;
    }
    frame();
    return true;
}

// A car tile by the car's name in the catalogue.
Car* TileNamed(const std::string& name) {
    // The name is that of the car model which GamePlay holds for the tile's id, not of the tile
    // object. Null comes back when the garage or the level is absent as well as when no name
    // matches; with duplicates the first tile wins.
    const CarSelection* cars = CarSelection::ins;
    const GamePlay* play = GamePlay::instance;
    if (!cars || !play) return nullptr;
    for (Car* tile : cars->allCars) {
        GameObject* model = tile ? play->CarAt(tile->id) : nullptr;
        if (model && model->name == name) return tile;
    }
    return nullptr;
}

// Writes failure on a false condition and returns the condition, so a check can end in one return
// statement; on success failure keeps its old text.
bool Holds(bool condition, const std::string& otherwise, std::string& failure) {
    if (!condition) failure = otherwise;
    return condition;
}

bool ExpectCar(const std::vector<std::string>& a, std::string& failure) {
    Car* tile = TileNamed(a[2]);
    // A tile that was found proves that CarSelection::ins and GamePlay::instance exist, which is
    // why both are used below without a test.
    if (!tile) return Holds(false, "no car named " + a[2], failure);
    const std::string& state = a[3];
    const CarSelection* cars = CarSelection::ins;
    if (state == "owned") return Holds(tile->IsOwned(), a[2] + " is locked", failure);
    if (state == "locked") return Holds(!tile->IsOwned(), a[2] + " is owned", failure);
    if (state == "inuse")
        return Holds(cars->current_InUse() == tile->id, a[2] + " is not the car in use", failure);
    // After CheckGarageCommand the one state left is "shown": the car's model is active in the
    // scene.
    GameObject* model = GamePlay::instance->CarAt(tile->id);
    return Holds(model && model->activeInHierarchy(), a[2] + " is not shown", failure);
}

bool ExpectWears(const std::vector<std::string>& a, std::string& failure) {
    const CarSelection* cars = CarSelection::ins;
    Car* tile = cars ? cars->CarInUse() : nullptr;
    if (!tile) return Holds(false, "no car in use", failure);
    int k = 0;
    // The result is ignored because CheckGarageCommand has already accepted the number as 0 to 4.
    IsNumber(a[3], k);
    const std::string& kind = a[2];
    // Spoiler is the fallback kind, as the check lets no fourth one through.
    const int wears = kind == "color"   ? tile->currentColor_InUse()
                      : kind == "wheel" ? tile->currentWheel_InUse()
                                        : tile->currentSpoiler_InUse();
    return Holds(wears == k, "the car in use wears " + kind + " " + std::to_string(wears), failure);
}

// The car is the one in play, free of its mark and moving.
bool ExpectDrives(const std::vector<std::string>& a, std::string& failure) {
    Car* tile = TileNamed(a[2]);
    const GamePlay* play = GamePlay::instance;
    GameObject* model = tile && play ? play->CarAt(tile->id) : nullptr;
    if (!model) return Holds(false, "no car named " + a[2], failure);
    if (play->ActiveCarObject() != model) return Holds(false, a[2] + " is not the car in play", failure);
    const auto* body = model->GetComponent<Rigidbody>();
    // Any remaining constraint on the body counts as being held, not just a full freeze.
    if (!body || body->constraints != RigidbodyConstraints::None)
        return Holds(false, a[2] + " is held on its mark", failure);
    const auto* vehicle = model->GetComponent<VehicleController>();
    // The speed must exceed 1, so a car that merely trembles at 0.5 is reported as not moving.
    return Holds(vehicle && vehicle->speed > 1.f, a[2] + " is not moving", failure);
}

bool Expect(const std::vector<std::string>& a, std::string& failure) {
    // Used without a null test: RunGarageCommand returns before this call when there is no hub.
    const SelectionUI* hub = SelectionUI::ins;
    const std::string& what = a[1];
    if (what == "open")
        return Holds(hub->IsShown() == (a[2] == "yes"),
                     std::string("the garage is ") + (hub->IsShown() ? "open" : "closed"), failure);
    if (what == "car") return ExpectCar(a, failure);
    if (what == "wears") return ExpectWears(a, failure);
    if (what == "drives") return ExpectDrives(a, failure);
    if (what == "price") {
        Button* coins = hub->unlockBtn_coins;
        // An inactive button means that no price is on offer, whatever its caption still says.
        if (!coins || !coins->gameObject()->activeInHierarchy())
            return Holds(false, "no cash price is offered", failure);
        const Text* caption = coins->GetComponentInChildren<Text>(true);
        int price = 0;
        IsNumber(a[2], price);
        // The comparison is text against text, so the script's plain number goes through FormatN0
        // before it is held against the caption.
        const std::string want = FormatN0(price);
        return Holds(caption && caption->text == want,
                     "the price reads " + (caption ? caption->text : "nothing"), failure);
    }
    // What remains is "unlock": the label is compared exactly, but it counts only while the video
    // button is active.
    const Text* label = hub->unlockBtn_Txt;
    Button* video = hub->unlockBtn_video;
    if (!video || !video->gameObject()->activeInHierarchy())
        return Holds(false, "no video unlock is offered", failure);
    return Holds(label && label->text == a[2],
                 "the unlock label reads \"" + (label ? label->text : "") + "\"", failure);
}

}  // namespace

// An empty result means well formed. An expect line with a known word but the wrong number of
// words matches no branch and ends at the full usage text at the bottom.
std::string CheckGarageCommand(const std::vector<std::string>& a) {
    if (a.empty()) return "garage needs open, tab, close, pick, buy or expect";
    const std::string& what = a[0];
    int n = 0;
    if (what == "open")
        return a.size() == 1 || (a.size() == 2 && TabOf(a[1]) >= 0)
                   ? ""
                   : "garage open takes an optional cars|colors|wheels|spoilers|steers";
    if (what == "tab")
        return a.size() == 2 && TabOf(a[1]) >= 0 ? "" : "garage tab needs cars|colors|wheels|spoilers|steers";
    if (what == "close") return a.size() == 1 ? "" : "garage close takes nothing";
    if (what == "pick") return a.size() == 2 ? "" : "garage pick needs a car's NAME or a tile's name";
    if (what == "buy")
        return a.size() == 2 && (a[1] == "cash" || a[1] == "video") ? "" : "garage buy needs cash|video";
    if (what != "expect") return "garage knows open, tab, close, pick, buy and expect, not '" + what + "'";
    if (a.size() == 3 && a[1] == "open")
        return a[2] == "yes" || a[2] == "no" ? "" : "garage expect open needs yes|no";
    if (a.size() == 4 && a[1] == "car") {
        return a[3] == "owned" || a[3] == "locked" || a[3] == "inuse" || a[3] == "shown"
                   ? ""
                   : "garage expect car needs NAME owned|locked|inuse|shown";
    }
    if (a.size() == 3 && a[1] == "price")
        return IsNumber(a[2], n) ? "" : "garage expect price needs a whole number";
    if (a.size() == 3 && a[1] == "unlock") return "";
    if (a.size() == 4 && a[1] == "wears") {
        return (a[2] == "color" || a[2] == "wheel" || a[2] == "spoiler") && IsNumber(a[3], n) && n < 5
                   ? ""
                   : "garage expect wears needs color|wheel|spoiler 0..4";
    }
    if (a.size() == 3 && a[1] == "drives") return "";
    // The item check gets the whole list, including the leading "expect", and does its own size
    // tests.
    if (IsGarageItemExpectation(a)) return "";
    return "garage expect needs open yes|no, car NAME owned|locked|inuse|shown, price N, unlock \"TEXT\", "
           "wears color|wheel|spoiler K, color|wheel|spoiler K owned|locked, steer K "
           "owned|locked|inuse|shown, "
           "nudge car|steer|none or drives NAME";
}

bool RunGarageCommand(const std::vector<std::string>& a, const std::function<void()>& frame,
                      std::string& failure) {
    SelectionUI* hub = SelectionUI::ins;
    if (!hub) return Holds(false, "the level has no garage hub (is the hub style on?)", failure);
    const std::string& what = a[0];
    // Comes before the test that the garage is open, so "expect open no" can succeed on a closed
    // one.
    if (what == "expect")
        return IsGarageItemExpectation(a) ? ExpectGarageItem(a, failure) : Expect(a, failure);
    if (what == "open") {
        const GamePlay* play = GamePlay::instance;
        // The steering wheels have a menu button of their own, so opening them needs no tab tap
        // afterwards.
        const bool steers = a.size() == 2 && a[1] == "steers";
        GameObject* entry =
            play ? (steers ? play->steerSelectionButton : play->carSelectionButton).get() : nullptr;
        // With an item within reach the shop nudge's button stands in for CARS.
        if (!steers && ShopNudgeShown()) entry = UiAutomation::Find(content::kShopEmphasisName);
        if (!Tap(entry, "garage button on the menu", frame, failure)) return false;
        // The entry button is enough for these forms; colors, wheels and spoilers go on to the tab
        // tap below.
        if (a.size() == 1 || a[1] == "cars" || steers) return true;
    } else if (!hub->IsShown()) {
        return Holds(false, "the garage is not open", failure);
    }
    if (what == "close")
        return Tap(UiAutomation::Find(content::kGarageBackButtonName), "back button", frame, failure);
    if (what == "tab" || what == "open") {
        const auto tab = static_cast<SelectionUI::Tab>(TabOf(a[1]));
        if (!Tap(UiAutomation::Find(content::GarageTabName(tab)), "tab " + a[1] + " in this garage", frame,
                 failure))
            return false;
        // The tab's panel selects its item in use after 0.02 s: a pick must come after that.
        frame();
        // Tap has already run one frame, so three frames pass between the tab tap and the next
        // command.
        frame();
        return true;
    }
    if (what == "pick") {
        Car* tile = TileNamed(a[1]);
        // A car's catalogue name is tried first; any other word is looked up as an object name,
        // which is how tiles of the other tabs are picked.
        GameObject* target = tile ? tile->gameObject() : UiAutomation::Find(a[1]);
        return Tap(target, "tile " + a[1], frame, failure);
    }
    Button* button = a[1] == "cash" ? hub->unlockBtn_coins.get() : hub->unlockBtn_video.get();
    // The same two buttons serve whichever item is selected, so a pick decides what is bought. A
    // null button becomes "no cash unlock button" or its video counterpart.
    return Tap(button ? button->gameObject() : nullptr, a[1] + " unlock button", frame, failure);
}

}  // namespace td::automation
