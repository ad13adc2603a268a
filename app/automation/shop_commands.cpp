/*
 * Splits a shop command into a check of its words, which needs no world, and a run against the
 * live shop. The run reads words by position and parses numbers without testing them, so it relies
 * on the check having passed first. Input commands find a button and press it, which advances one
 * frame per press; expectations only read the shop's state and the saved keys. Failures come back
 * as text, with an empty string meaning well formed in the check and false plus a reason in the
 * run.
 */
#include "app/automation/shop_commands.h"

#include <charconv>

#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/vehicle_shop/vehicle.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/ui.h"

namespace td::automation {
namespace {

// The whole word must be a number: "2" passes, while "2x" stops the parse before the end, "-1"
// fails the range test and an empty word gives a parse error.
bool IsOption(const std::string& s) {
    int v = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size() && v >= 0 && v < Vehicle::kOptions;
}

// Ignores parse errors, so it is meant for words that IsOption has accepted; anything unparsable
// would quietly become option 0.
int OptionOf(const std::string& s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool IsKind(const std::string& s) {
    return s == "color" || s == "wheel" || s == "spoiler";
}

// Matches the exact, case-sensitive name and returns the first hit, skipping null slots in the
// list; null means no such vehicle.
Vehicle* FindVehicle(const VehicleSelection& shop, const std::string& name) {
    for (Vehicle* v : shop.vehicles) {
        if (v && v->veheicleName == name) return v;
    }
    return nullptr;
}

// Taps the control where a player could; a control scrolled out of its list is clicked instead.
bool Press(Button* button, const std::function<void()>& frame, std::string& failure) {
    if (!button) {
        failure = "the control is missing";
        return false;
    }
    // Checked before the tap because the fallback below invokes the click directly, which would
    // otherwise fire a button on a hidden panel.
    if (!button->gameObject()->activeInHierarchy()) {
        failure = UiAutomation::PathOf(button->gameObject()) + " is not shown";
        return false;
    }
    const UiActionResult tap = UiAutomation::Tap(button->gameObject());
    if (!tap.ok()) {
        // These three statuses mean that the finger could not land on the control, so the click is
        // invoked instead. Every other failed status ends the command with the tap's own message.
        if (tap.status != UiActionStatus::OffScreen && tap.status != UiActionStatus::Covered &&
            tap.status != UiActionStatus::NoTarget) {
            failure = tap.message;
            return false;
        }
        button->onClick.Invoke();
    }
    // Runs once per successful press, so the next command sees the click's effects; the failure
    // paths return without advancing the game.
    frame();
    return true;
}

Button* ButtonNamed(const std::string& name) {
    GameObject* go = UiAutomation::Find(name);
    return go ? go->GetComponent<Button>() : nullptr;
}

// Anything other than color or wheel falls through to the spoiler key, which holds only because
// IsKind has limited the words.
Keys::IntKey OptionKey(const std::string& kind, const std::string& name, int k) {
    if (kind == "color") return Keys::VehicleColorUnlocked(name, k);
    if (kind == "wheel") return Keys::VehicleWheelUnlocked(name, k);
    return Keys::VehicleSpoilerUnlocked(name, k);
}

Keys::IntKey SelectedKey(const std::string& kind, const std::string& name) {
    if (kind == "color") return Keys::VehicleSelectedColorId(name);
    if (kind == "wheel") return Keys::VehicleSelectedWheelId(name);
    return Keys::VehicleSelectedSpoilerId(name);
}

bool Expect(const VehicleSelection& shop, const std::vector<std::string>& a, std::string& failure) {
    if (a[1] == "tab") {
        const int want = a[2] == "shop" ? 0 : 1;
        if (shop.tabIndex == want) return true;
        failure = "expected the " + a[2] + " tab, the other one is open";
        return false;
    }
    if (a[1] == "soldout") {
        // A missing notice object counts as hidden, so "soldout no" passes without one.
        const bool shown = shop.cSoon && shop.cSoon->activeInHierarchy();
        if (shown == (a[2] == "yes")) return true;
        failure = std::string("expected the sold-out notice ") + (a[2] == "yes" ? "shown" : "hidden");
        return false;
    }
    const std::string& name = a[1];
    Vehicle* v = FindVehicle(shop, name);
    if (!v) {
        failure = "no vehicle named " + name;
        return false;
    }
    const std::string& what = a[2];
    if (what == "owned" || what == "locked") {
        // Owned needs the saved key and the live vehicle to agree. With a key of 1 but owned()
        // false, "owned" fails and "locked" passes.
        const bool owned = Keys::VehicleOwned(name).Get() == 1 && v->owned();
        if (owned == (what == "owned")) return true;
        failure = name + " is " + (owned ? "owned" : "not owned");
        return false;
    }
    if (what == "equipped") {
        // The saved value is an index, so it is resolved through the shop and compared by vehicle
        // rather than by name.
        const int32_t equipped = Keys::ActivatedCarInVehicleShop.Get();
        if (shop.VehicleAt(equipped) == v) return true;
        failure = name + " is not equipped (\"ActivatedCar\" " + std::to_string(equipped) + ")";
        return false;
    }
    const int k = OptionOf(a[3]);
    // The fifth word picks the question: "NAME wheel 2 unlocked" reads whether option 2 is
    // unlocked, while "NAME wheel 2" reads whether the saved selection is 2.
    if (a.size() == 5) {
        const bool unlocked = OptionKey(what, name, k).Get() == 1;
        if (unlocked == (a[4] == "unlocked")) return true;
        failure = what + " option " + a[3] + " of " + name + " is " + (unlocked ? "unlocked" : "locked");
        return false;
    }
    const int32_t selected = SelectedKey(what, name).Get();
    if (selected == k) return true;
    failure = name + " wears " + what + " option " + std::to_string(selected) + ", not " + a[3];
    return false;
}

}  // namespace

// Word counts are tested before words are indexed, so short input yields a message instead of an
// out-of-range read. Vehicle names are not looked up here; an unknown one fails when the command
// runs.
std::string CheckShopCommand(const std::vector<std::string>& a) {
    if (a.empty()) return "shop needs open, back, action, tab, select, option or expect";
    const std::string& what = a[0];
    if (what == "open" || what == "back" || what == "action")
        return a.size() == 1 ? "" : "shop " + what + " takes nothing";
    if (what == "tab")
        return a.size() == 2 && (a[1] == "shop" || a[1] == "garage") ? "" : "shop tab needs shop|garage";
    if (what == "select") return a.size() == 2 ? "" : "shop select needs a vehicle NAME";
    if (what == "option") {
        return a.size() == 3 && IsKind(a[1]) && IsOption(a[2]) ? ""
                                                               : "shop option needs color|wheel|spoiler 0..4";
    }
    if (what != "expect")
        return "shop knows open, back, action, tab, select, option and expect, not '" + what + "'";
    if (a.size() == 3 && a[1] == "tab")
        return a[2] == "shop" || a[2] == "garage" ? "" : "shop expect tab needs shop|garage";
    if (a.size() == 3 && a[1] == "soldout")
        return a[2] == "yes" || a[2] == "no" ? "" : "shop expect soldout needs yes|no";
    if (a.size() == 3 && (a[2] == "owned" || a[2] == "locked" || a[2] == "equipped")) return {};
    if ((a.size() == 4 || a.size() == 5) && IsKind(a[2]) && IsOption(a[3])) {
        // With four words the first test succeeds and a[4] is never read.
        if (a.size() == 4 || a[4] == "unlocked" || a[4] == "locked") return {};
    }
    return "shop expect needs NAME owned|locked|equipped, NAME color|wheel|spoiler K [unlocked|locked], "
           "tab shop|garage or soldout yes|no";
}

bool RunShopCommand(const std::vector<std::string>& a, const std::function<void()>& frame,
                    std::string& failure) {
    const std::string& what = a[0];
    // Handled ahead of the open-shop test below, since this is the command that opens it.
    if (what == "open") {
        GamePlay* play = GamePlay::instance;
        GameObject* button = play ? play->carSelectionButton.get() : nullptr;
        if (!VehicleSelection::vehicleSelection || !button) {
            failure = "the level has no vehicle shop (is the shop style on?)";
            return false;
        }
        return Press(button->GetComponent<Button>(), frame, failure);
    }
    VehicleSelection* shop = VehicleSelection::vehicleSelection;
    if (!shop) {
        failure = "the level has no vehicle shop (is the shop style on?)";
        return false;
    }
    // Placed before the open-shop test, so expectations also work while the shop is closed.
    if (what == "expect") return Expect(*shop, a, failure);
    if (!shop->garageOnFlag) {
        failure = "the shop is not open";
        return false;
    }
    if (what == "back") return Press(ButtonNamed("btn_ShopBack"), frame, failure);
    if (what == "action") {
        Image* action = shop->startImg;
        // A missing image is passed on as a null button, which Press reports as a missing control.
        return Press(action ? action->GetComponent<Button>() : nullptr, frame, failure);
    }
    if (what == "tab") return Press(ButtonNamed(a[1] == "shop" ? "tab_Shop" : "tab_Garage"), frame, failure);
    if (what == "select") {
        Vehicle* v = FindVehicle(*shop, a[1]);
        if (!v) {
            failure = "no vehicle named " + a[1];
            return false;
        }
        return Press(v->GetComponent<Button>(), frame, failure);
    }
    // option KIND K: that menu's tab, then its option button.
    const std::string& kind = a[1];
    const char* menu = kind == "color"   ? "btn_ColorMenu"
                       : kind == "wheel" ? "btn_WheelMenu"
                                         : "btn_SpoilerMenu";
    // The menu goes first, and its frame runs before the option button is tested for being shown.
    // An option command therefore takes two frames, and if the second press fails the menu press
    // has still happened.
    if (!Press(ButtonNamed(menu), frame, failure)) return false;
    const std::vector<Ref<Button>>& buttons = kind == "color"   ? shop->colorButtons
                                              : kind == "wheel" ? shop->wheelButtons
                                                                : shop->spoilerButtons;
    const auto k = static_cast<size_t>(OptionOf(a[2]));
    // An index past the end of this shop's list becomes null and fails as a missing control: with
    // three buttons, option 3 is rejected here even though the word check accepted it.
    return Press(k < buttons.size() ? buttons[k].get() : nullptr, frame, failure);
}

}  // namespace td::automation
