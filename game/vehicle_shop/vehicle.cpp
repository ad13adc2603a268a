/*
 * Turns a car's stored integers into what the shop shows: ownership into a lock mark and a price
 * line, and each selected option into a framed button, models and body paint. All three option
 * kinds run through one template, ApplyOption, driven by a small table of key builders; its result
 * then goes to PaintBody, ShowWheels or ShowSpoiler. Keys are built from veheicleName at each
 * access, so the store is the lasting copy and unlockedFlag a working one. Init must run before
 * owned() and PriceText() reflect what is stored.
 */
#include "game/vehicle_shop/vehicle.h"

#include <string>

#include "game/flow/player_keys.h"
#include "game/ui/number_format.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"

namespace td {

namespace {

// Child positions under an option image's parent.
constexpr int kLockMarkChild = 1;
constexpr int kSelectionFrameChild = 2;

void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

// Finds the child by position under the image's parent, so reordering an option button's children
// in the scene would switch the wrong object. A parent with 2 children has no child 2 and gives
// null.
GameObject* OptionChild(const Image* image, int child) {
    if (!image) return nullptr;
    Transform* parent = image->transform()->parent();
    if (!parent || parent->childCount() <= child) return nullptr;
    return parent->GetChild(child)->gameObject();
}

void SetOptionChild(const Image* image, int child, bool value) {
    if (GameObject* go = OptionChild(image, child)) go->SetActive(value);
}

// One customisation kind of a car: its keys, its records, and the models it switches.
struct OptionKind {
    const char* label;  // for the log
    // Plain function pointers keep the table constexpr and let one template serve each kind. The
    // unlock key exists per option, the selected key once per car.
    Keys::IntKey (*unlockKey)(std::string_view name, int32_t option);
    Keys::IntKey (*selectedKey)(std::string_view name);
};

constexpr OptionKind kColor{"colour", &Keys::VehicleColorUnlocked, &Keys::VehicleSelectedColorId};
constexpr OptionKind kWheel{"wheel", &Keys::VehicleWheelUnlocked, &Keys::VehicleSelectedWheelId};
constexpr OptionKind kSpoiler{"spoiler", &Keys::VehicleSpoilerUnlocked, &Keys::VehicleSelectedSpoilerId};

// These overloads give the templates one name for a field that each record type spells
// differently.
Image* ImageOf(const VehicleColorImages& r) {
    return r.vehicleColorImage;
}
Image* ImageOf(const VehicleWheelImages& r) {
    return r.vehicleWheelImage;
}
Image* ImageOf(const VehicleSpoilerImages& r) {
    return r.vehicleSpoilerImage;
}

template <class Status>
void MarkUnlocked(Status& status) {
    status = Status::unlocked;
}

// The selected option as stored, checked: an option that is out of the car's range, or that the
// car does not own, is logged and replaced by option 0 (always owned).
template <class Record>
int32_t CheckedSelection(const std::string& name, const OptionKind& kind,
                         const std::vector<Record>& records) {
    const Keys::IntKey selected = kind.selectedKey(name);
    const int32_t stored = selected.Get();
    const int32_t count = static_cast<int32_t>(records.size());
    // The range test comes first, so a stray number such as 7 among five records never reaches an
    // unlock key.
    if (stored >= 0 && stored < count && kind.unlockKey(name, stored).Get() == 1) return stored;
    if (stored != 0 || count == 0) {
        Log::Error("Vehicle ", name, ": stored ", kind.label, " option ", stored,
                   stored >= 0 && stored < count ? " is not owned" : " is out of range",
                   "; option 0 instead");
    }
    // The repaired value is written back, so the same error is not logged at every visit. Without
    // records the stored number stays as it is, and -1 tells the caller to show nothing.
    if (count > 0) selected.Set(0);
    return count > 0 ? 0 : -1;
}

// Applying option k of a kind: the selection stored, option 0 made free (the first application
// selects it), every option's lock mark and frame refreshed, the selected one framed. Returns the
// option now selected, or -1 when the car has no options of this kind.
template <class Record>
int32_t ApplyOption(const std::string& name, const OptionKind& kind, std::vector<Record>& records,
                    int32_t k) {
    const Keys::IntKey selected = kind.selectedKey(name);
    // Stored before it is checked: CheckedSelection reads it back below. With five options and k =
    // 7, the 7 is stored, logged as out of range and replaced by 0.
    selected.Set(k);
    for (size_t p = 0; p < records.size(); ++p) {
        Record& r = records[p];
        r.selected = false;
        const Keys::IntKey unlock = kind.unlockKey(name, static_cast<int32_t>(p));
        // While option 0 is still at 0 for this car and kind, it becomes owned and takes the
        // selection, even if k was 3. Later calls find 1 here and keep k.
        if (p == 0 && unlock.Get() == 0) {
            unlock.Set(1);
            selected.Set(0);
        }
        // Read after the possible write above, so option 0 counts as owned in this same pass.
        const int32_t state = unlock.Get();
        if (state == 1) MarkUnlocked(r.status);
        if (state != 0 && state != 1) continue;
        SetOptionChild(ImageOf(r), kLockMarkChild, state == 0);
        SetOptionChild(ImageOf(r), kSelectionFrameChild, false);
    }
    // Has to follow the loop, which clears the old frames and may have changed the stored
    // selection.
    const int32_t chosen = CheckedSelection(name, kind, records);
    if (chosen < 0) return -1;
    Record& r = records[static_cast<size_t>(chosen)];
    r.selected = true;
    SetOptionChild(ImageOf(r), kSelectionFrameChild, true);
    return chosen;
}

// Option pictures of one kind: "CarData/" + name + "/" + folder + "/" + k, at native size.
template <class Record>
void LoadPictures(const std::string& name, const char* folder, std::vector<Record>& records) {
    // Both limits apply: records past kOptions get no picture, and a car with fewer records stops
    // at its own count.
    for (int k = 0; k < Vehicle::kOptions && k < static_cast<int>(records.size()); ++k) {
        Image* image = ImageOf(records[static_cast<size_t>(k)]);
        if (!image) continue;
        image->sprite = Resources::Load<Sprite>("CarData/" + name + "/" + folder + "/" + std::to_string(k));
        image->SetNativeSize();
    }
}

}  // namespace

// Any nonzero value means owned here, whereas an option counts as owned only at exactly 1.
bool Vehicle::UnLockStatus() const {
    return Keys::VehicleOwned(veheicleName).Get() != 0;
}
void Vehicle::SetUnLockStatus(bool value) const {
    Keys::VehicleOwned(veheicleName).Set(value ? 1 : 0);
}

int32_t Vehicle::SelectedColorId() const {
    return Keys::VehicleSelectedColorId(veheicleName).Get();
}
// Writes the store only; the frame and paint follow when InitImagesColors next runs with this
// value.
void Vehicle::SetSelectedColorId(int32_t value) const {
    Keys::VehicleSelectedColorId(veheicleName).Set(value);
}
int32_t Vehicle::SelectedWheelId() const {
    return Keys::VehicleSelectedWheelId(veheicleName).Get();
}
void Vehicle::SetSelectedWheelId(int32_t value) const {
    Keys::VehicleSelectedWheelId(veheicleName).Set(value);
}
int32_t Vehicle::SelectedSpoilerId() const {
    return Keys::VehicleSelectedSpoilerId(veheicleName).Get();
}
void Vehicle::SetSelectedSpoilerId(int32_t value) const {
    Keys::VehicleSelectedSpoilerId(veheicleName).Set(value);
}

void Vehicle::Init() {
    // The scene flag and the store are joined: either one makes both true.
    if (unlockedFlag || UnLockStatus()) {
        SetUnLockStatus(true);
        unlockedFlag = true;
        SetActive(lockImgObj, false);
    } else {
        unlockedFlag = false;
    }
    if (equipFlag) SetActive(tickImgObj, true);
    // An earned car is earned by progress: `price` levels completed.
    if (uLock == UnlockType::achivement && Keys::MainLevelNo.Get() >= price) progressFlag = true;
    // Comes last because PriceText reads the two flags settled above.
    if (Text* text = priceTxt) text->text = PriceText();
}

std::string Vehicle::PriceText() const {
    if (unlockedFlag) return {};
    switch (uLock) {
        case UnlockType::coins:
            return FormatN0(price);
        case UnlockType::add:
            return VehicleSelection::VideoProgressText(price);
        case UnlockType::achivement:
            // The label is one above the count needed: a price of 9 is met when MainLevelNo
            // reaches 9, and until then it reads LEVEL 10.
            return progressFlag ? "FREE" : "LEVEL " + std::to_string(price + 1);
    }
    return {};
}

// Writes the store as well as the entry, so purchases paid with cash or videos open a transaction
// first to keep payment and ownership together.
void Vehicle::Unlock() {
    SetUnLockStatus(true);
    unlockedFlag = true;
    SetActive(lockImgObj, false);
    if (Text* text = priceTxt) text->text.clear();
}

void Vehicle::Relock() {
    // Must fall before Init, which takes a true flag as ownership and would store the car as owned
    // again. Init also refills the price line that Unlock emptied.
    unlockedFlag = false;
    SetActive(lockImgObj, true);
    Init();
}

void Vehicle::Equip(bool flag) {
    equipFlag = flag;
    SetActive(tickImgObj, flag);
}

void Vehicle::Select() {
    SetActive(highLightImgObj, true);
    CheckCarStatus();
}

void Vehicle::DeSelect() {
    SetActive(highLightImgObj, false);
}

void Vehicle::CheckCarStatus() {
    Log::Info("yup");
    VehicleSelection* shop = vehicleSelection;
    GameObject* body = vehicle;
    // Ownership comes from the flag, not the store. The options are applied even without a shop;
    // only the menus need one.
    if (body && body->activeSelf() && owned()) {
        if (shop) shop->ColorMenuBtn();
        InitImagesColors(SelectedColorId());
        InitWheelImagesSprites(SelectedWheelId());
        InitSpoilerImagesSprites(SelectedSpoilerId());
    } else if (shop) {
        SetActive(shop->colorMenu, false);
        SetActive(shop->wheelMenu, false);
        SetActive(shop->spoilerMenu, false);
    }
}

// Passing the stored numbers back through ApplyOption also repairs invalid ones, so this call can
// write to the store.
void Vehicle::CheckCarStatusForActiveCar() {
    InitImagesColors(SelectedColorId());
    InitWheelImagesSprites(SelectedWheelId());
    InitSpoilerImagesSprites(SelectedSpoilerId());
}

void Vehicle::FreezCar() {
    GameObject* body = vehicle;
    if (Rigidbody* rb = body ? body->GetComponent<Rigidbody>() : nullptr) {
        // The assignment replaces the whole mask, so constraints set elsewhere do not survive;
        // UnFreezCar likewise clears them all instead of restoring earlier ones.
        rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    }
}

void Vehicle::UnFreezCar() {
    GameObject* body = vehicle;
    if (Rigidbody* rb = body ? body->GetComponent<Rigidbody>() : nullptr)
        rb->constraints = RigidbodyConstraints::None;
}

void Vehicle::InitImagesFromResources() {
    const std::string& folder = imageFolder.empty() ? veheicleName : imageFolder;
    LoadPictures(folder, "Color", vehicleColorImg);
    LoadPictures(folder, "Wheel", vehicleWheelImages);
    Log::Info(gameObject()->name, "CarData/", folder, "/Spoiler");
    LoadPictures(folder, "Spoiler", vehicleSpoilerImages);
}

void Vehicle::InitImagesColors(int32_t k) {
    const int32_t chosen = ApplyOption(veheicleName, kColor, vehicleColorImg, k);
    // The paint follows `chosen`, not k, because an option that is not owned has been replaced by
    // 0. At -1 the body keeps its present paint.
    if (chosen >= 0) PaintBody(chosen);
}

void Vehicle::InitWheelImagesSprites(int32_t k) {
    const int32_t chosen = ApplyOption(veheicleName, kWheel, vehicleWheelImages, k);
    if (chosen >= 0) ShowWheels(chosen);
}

void Vehicle::InitSpoilerImagesSprites(int32_t k) {
    const int32_t chosen = ApplyOption(veheicleName, kSpoiler, vehicleSpoilerImages, k);
    if (chosen >= 0) ShowSpoiler(chosen);
}

void Vehicle::PaintBody(int32_t i) {
    // The material list may be shorter than the option list; an option without a material leaves
    // the body as it was.
    if (i < 0 || i >= static_cast<int32_t>(colorMaterials.size())) return;
    const std::shared_ptr<Material>& material = colorMaterials[static_cast<size_t>(i)];
    if (!material) return;
    for (Renderer* r : bodyRenderers) {
        if (r) r->SetSharedMaterial(material);
    }
}

// More than a preview: it stores the selection too, and an option that is not owned ends up as
// option 0.
void Vehicle::ShowCarMaterial(int32_t i) {
    InitImagesColors(i);
}
void Vehicle::WatchVideoColorCallBack(int32_t i) {
    InitImagesColors(i);
}

// Everything goes off before the chosen models come on, so a model listed under two options still
// ends up visible. An index out of range leaves all of them hidden. Called directly, it stores
// nothing.
void Vehicle::ShowWheels(int32_t i) {
    for (const VehicleWheelImages& option : vehicleWheelImages) {
        for (GameObject* model : option.Wheel) {
            if (model) model->SetActive(false);
        }
    }
    if (i < 0 || i >= static_cast<int32_t>(vehicleWheelImages.size())) return;
    for (GameObject* model : vehicleWheelImages[static_cast<size_t>(i)].Wheel) {
        if (model) model->SetActive(true);
    }
}

// Same order as ShowWheels. A chosen option without a model is valid and leaves the car with no
// spoiler.
void Vehicle::ShowSpoiler(int32_t i) {
    for (const VehicleSpoilerImages& option : vehicleSpoilerImages) SetActive(option.spoiler, false);
    if (i < 0 || i >= static_cast<int32_t>(vehicleSpoilerImages.size())) return;
    SetActive(vehicleSpoilerImages[static_cast<size_t>(i)].spoiler, true);
}

}  // namespace td
