/*
 * Checks expectations about customisation slots, steering wheels and the shop nudge against the
 * live garage and the saved ownership keys. IsGarageItemExpectation decides whether a line belongs
 * here and is well formed; ExpectGarageItem assumes it said yes, and picks the nudge text, the
 * steering wheels or one of the three catalogues. Slot 0 counts as owned everywhere here without
 * reading a key. Nothing is tapped or changed, and a mismatch is described in failure by what was
 * found.
 */
#include "app/automation/garage_item_commands.h"

#include <charconv>

#include "content/garage/customisation_panels.h"
#include "game/garage/car_selection.h"
#include "game/garage/color_selection.h"
#include "game/garage/shop_emphasis_controller.h"
#include "game/garage/spoiler_selection.h"
#include "game/garage/steer_selection.h"
#include "game/garage/wheel_selection_new.h"
#include "platform/ui.h"

namespace td::automation {
namespace {

// Accepts 0 to 99 as a matter of form; whether such a slot exists is not tested here, and
// ExpectSteer compares its number with the dashboard list.
bool Slot(const std::string& s, int& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc{} && end == s.data() + s.size() && value >= 0 && value < 100;
}

CustomisationCatalogue* PanelOf(const std::string& kind) {
    if (kind == "color") return ColorSelection::ins.get();
    if (kind == "wheel") return WheelSelectionNew::ins.get();
    // Any other kind falls to the spoilers, so the caller must have ruled out unknown words. The
    // panel may be null, which ExpectGarageItem tests.
    return SpoilerSelection::ins.get();
}

bool Holds(bool condition, const std::string& otherwise, std::string& failure) {
    if (!condition) failure = otherwise;
    return condition;
}

// The car model's name (Hatch), as the other garage commands name cars.
std::string CarName(const Car& car) {
    const CarSelection* cars = CarSelection::ins;
    const auto at = static_cast<size_t>(car.id);
    // A negative id turns into a huge size_t and fails the range test, so it ends in the fallback
    // text, as does an id beyond the list: "car 7".
    GameObject* model = cars && at < cars->allCar_Models.size() ? cars->allCar_Models[at].get() : nullptr;
    return model ? model->name : "car " + std::to_string(car.id);
}

bool ExpectSteer(int k, const std::string& state, std::string& failure) {
    const SteerSelection* steers = SteerSelection::ins;
    if (!steers || k >= static_cast<int>(steers->dashboard.size()))
        return Holds(false, "no steering wheel " + std::to_string(k), failure);
    const std::string name = "steering wheel " + std::to_string(k);
    if (state == "shown") {
        const Image* pad = steers->steerImage;
        // The sprite on the pad is compared by identity with the one listed for wheel k.
        return Holds(pad && pad->sprite == steers->dashboard[static_cast<size_t>(k)].steer,
                     "the steering pad shows another one than " + name, failure);
    }
    if (state == "inuse") return Holds(steers->current_InUse() == k, name + " is not in use", failure);
    const bool owned = k == 0 || Keys::SteerOwned(k).Get() == 1;
    // Serves both states: for an owned wheel, "owned" gives true == true and passes, "locked"
    // gives true == false and fails with "is owned".
    return Holds(owned == (state == "owned"), name + (owned ? " is owned" : " is locked"), failure);
}

}  // namespace

// The button must exist and be active, together with its parents; the garage's open command relies
// on this before it swaps its target.
bool ShopNudgeShown() {
    GameObject* emphasis = UiAutomation::Find(content::kShopEmphasisName);
    return emphasis && emphasis->activeInHierarchy();
}

bool IsGarageItemExpectation(const std::vector<std::string>& a) {
    int k = 0;
    // The nudge form has three words and is tested before the four-word rule below would refuse
    // it.
    if (a.size() == 3 && a[0] == "expect" && a[1] == "nudge")
        return a[2] == "car" || a[2] == "steer" || a[2] == "none";
    if (a.size() != 4 || a[0] != "expect" || !Slot(a[2], k)) return false;
    if (a[1] == "color" || a[1] == "wheel" || a[1] == "spoiler") return a[3] == "owned" || a[3] == "locked";
    return a[1] == "steer" && (a[3] == "owned" || a[3] == "locked" || a[3] == "inuse" || a[3] == "shown");
}

bool ExpectGarageItem(const std::vector<std::string>& a, std::string& failure) {
    if (a[1] == "nudge") {
        const bool shown = ShopNudgeShown();
        const Text* text =
            shown ? UiAutomation::Find(content::kShopEmphasisName)->GetComponentInChildren<Text>(true)
                  : nullptr;
        const std::string said = text ? text->text : "";
        // For "none" it is enough that the button is hidden; for car or steer it must be shown and
        // its text must match in full.
        if (a[2] == "none") return Holds(!shown, "the nudge says \"" + said + "\"", failure);
        const std::string want = a[2] == "car" ? ShopEmphasisController::kCarCallToAction
                                               : ShopEmphasisController::kSteerCallToAction;
        return Holds(shown && said == want, shown ? "the nudge says \"" + said + "\"" : "no nudge is shown",
                     failure);
    }
    int k = 0;
    Slot(a[2], k);
    if (a[1] == "steer") return ExpectSteer(k, a[3], failure);
    const CustomisationCatalogue* panel = PanelOf(a[1]);
    const Car* car = CustomisationCatalogue::CarInUse();
    if (!panel || !car) return Holds(false, "no " + a[1] + " catalogue or no car in use", failure);
    // Ownership belongs to a pair of car and slot, so the same slot can be owned on one car and
    // locked on another.
    const bool owned = k == 0 || panel->kind().ownedKey(car->id, k).Get() == 1;
    const std::string on = (owned ? " is owned on " : " is locked on ") + CarName(*car);
    return Holds(owned == (a[3] == "owned"), std::string(panel->kind().item) + " " + a[2] + on, failure);
}

}  // namespace td::automation
