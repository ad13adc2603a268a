/*
 * Drives an overlay with two blocking panels, one for an outdated version and one for lost
 * connectivity. Init stores the remote switches, rebinds the update button and starts the checks;
 * later connectivity checks come from a repeating routine or from completed levels, depending on
 * `check_internet_each_5sc`. These checks go through CheckInternetConnection, which starts Probe
 * unless `probing_` is set, and Probe awaits IsInternetConnected, whose result closes or opens the
 * panel. Both panels open and close through Start_Animation.
 */
#include "game/liveops/vt_veltro_object.h"

#include <chrono>
#include <memory>

#include "game/liveops/app_version.h"
#include "game/liveops/vars_manager.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {

constexpr const char* OpenClip = "Bubble_Open";
constexpr const char* CloseClip = "Bubble_Close";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The state of one probe request, shared with its callback.
struct ProbeRequest {
    bool done = false;
    bool succeeded = false;
};

// Marks the overlay's probe as under way for its lifetime, and cancels a request still in flight
// when the probe is stopped early.
class ProbeScope {
public:
    explicit ProbeScope(VT_VeltroObject* owner, bool& flag) : owner_(owner), flag_(&flag) { flag = true; }
    ~ProbeScope() {
        // The flag is a member of the overlay, so it is written only while the overlay still
        // exists.
        if (owner_) *flag_ = false;
    }
    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

private:
    Ref<VT_VeltroObject> owner_;
    bool* flag_;
};

}  // namespace

void VT_VeltroObject::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
    Ref<VT_VeltroObject> self(this);
    attributionListener_ = Services::Attribution().AddNewLevelListener([self] {
        VT_VeltroObject* overlay = self.get();
        // Only the overlay currently in `instance` reacts, so a replaced one starts no probes.
        if (overlay && instance.get() == overlay) overlay->End_Of_Level_Logic();
    });
}

void VT_VeltroObject::OnDestroy() {
    if (attributionListener_ != 0) Services::Attribution().RemoveNewLevelListener(attributionListener_);
    attributionListener_ = 0;
}

void VT_VeltroObject::Init(bool _forceInternetRC, bool _forceUpdateRC, const std::string& appversionRC) {
    if (init_done) {
        Log::Info("VT_VeltroObject: Init runs once per launch; call ignored");
        return;
    }
    forceInternetValue = _forceInternetRC;
    forceUpdateValue = _forceUpdateRC;
    Log::Info("VT_ForceUpdate ", TrueFalse(forceUpdateValue));
    Log::Info("VT_ForceInternet ", TrueFalse(forceInternetValue));

    if (VarsManager* vars = _forceUpdate ? _forceUpdate->GetComponent<VarsManager>() : nullptr;
        vars && vars->btn1) {
        // Cleared first, so that one press opens the store page once, whatever was bound before.
        vars->btn1->onClick.RemoveAllListeners();
        vars->btn1->onClick.ClearPersistent();
        vars->btn1->onClick.Bind(this, "OpenStorePage", &VT_VeltroObject::OpenStorePage);
    }

    if (forceInternetValue) {
        if (check_internet_each_5sc) {
            StartSequence(CheckInternetConnectionRoutine());
        } else {
            CheckInternetConnection();
        }
    }
    if (forceUpdateValue) Check_Force_Update(appversionRC);
    // Set last: until here End_Of_Level_Logic starts no probe, and a second Init is turned away
    // only from here on.
    init_done = true;
}

void VT_VeltroObject::End_Of_Level_Logic() {
    Log::Info("EOL");
    if (!check_internet_each_5sc && forceInternetValue && init_done) CheckInternetConnection();
}

void VT_VeltroObject::Check_Force_Update(const std::string& remote_version) {
    const std::string installed = Application::version();
    // Both texts are checked here because CompareVersions returns 0 for an unreadable one, which
    // would pass for up to date.
    if (!ParseVersion(installed) || !ParseVersion(remote_version)) {
        Log::Error("VT_Version: cannot compare the installed version \"", installed,
                   "\" with the required \"", remote_version,
                   "\": not dot-separated whole numbers; no update panel");
        return;
    }
    const int result = CompareVersions(installed, remote_version);
    Log::Info("VT_Version: ", result);
    if (result < 0) Open_Force_Update();
}

int VT_VeltroObject::CompareVersions(const std::string& version1, const std::string& version2) {
    const auto a = ParseVersion(version1);
    const auto b = ParseVersion(version2);
    if (!a || !b) {
        // Names the first text that failed to parse: version1 when `a` is empty, otherwise
        // version2.
        Log::Error("VT_VeltroObject: \"", a ? version2 : version1, "\" is not a version; compared as equal");
        return 0;
    }
    return CompareVersionParts(*a, *b);
}

bool VT_VeltroObject::PanelShown(const GameObject* panel) {
    if (!panel || !panel->activeSelf()) return false;
    const Animation* animation = panel->GetComponent<Animation>();
    // A closing panel stays active until its clip ends, so the active flag alone would report it
    // as shown.
    return !(animation && animation->IsPlaying(CloseClip));
}

void VT_VeltroObject::Open_Force_Update() {
    if (!_forceUpdate || PanelShown(_forceUpdate.get())) return;
    ShowCanvas(true);
    _forceUpdate->SetActive(true);
    Start_Animation(true, _forceUpdate.get());
}

void VT_VeltroObject::Close_Force_Update() {
    // A panel already closing is left alone, so its clip is not restarted.
    if (PanelShown(_forceUpdate.get())) Start_Animation(false, _forceUpdate.get());
}

void VT_VeltroObject::Open_Force_Internet() {
    // A panel on its way out counts as closed: it is opened again, not left to vanish.
    if (!_forceInternet || PanelShown(_forceInternet.get())) return;
    _forceInternet->SetActive(true);
    ShowCanvas(true);
    Start_Animation(true, _forceInternet.get());
}

void VT_VeltroObject::Close_Force_Internet() {
    if (PanelShown(_forceInternet.get())) Start_Animation(false, _forceInternet.get());
}

void VT_VeltroObject::ShowCanvas(bool show) {
    if (_mainCanvas) _mainCanvas->SetEnabled(show);
}

void VT_VeltroObject::Start_Animation(bool open, GameObject* obj) {
    if (!obj) return;
    Animation* animation = obj->GetComponent<Animation>();
    // Both the component and the wanted clip are needed; a panel lacking either falls through to
    // plain hiding.
    if (animation && animation->GetClip(open ? OpenClip : CloseClip)) {
        animation->Play(open ? OpenClip : CloseClip);
        return;
    }
    // No clip to hide it at its end: shown and hidden at once.
    if (!open) obj->SetActive(false);
}

void VT_VeltroObject::OpenStorePage() {
    if (!Services::Links().OpenUrl(storePageLink)) {
        Log::Error("VT_VeltroObject: the store page \"", storePageLink, "\" could not be opened");
    }
}

Sequence VT_VeltroObject::CheckInternetConnectionRoutine() {
    co_await Wait::Seconds(RecheckSeconds);
    while (true) {
        CheckInternetConnection();
        // A failing probe can outlast several of these rounds; CheckInternetConnection skips them.
        co_await Wait::Seconds(RecheckSeconds);
    }
}

void VT_VeltroObject::CheckInternetConnection() {
    if (probing_) {
        Log::Info("VT_VeltroCheckInternet : a probe is under way; no second one");
        return;
    }
    StartSequence(Probe());
}

Sequence VT_VeltroObject::Probe() {
    // Lives in this sequence's frame, so the flag stays set across both attempts and the wait
    // between them.
    ProbeScope scope(this, probing_);
    co_await IsInternetConnected(0);
}

Sequence VT_VeltroObject::IsInternetConnected(int attempt) {
    auto request = std::make_shared<ProbeRequest>();
    // Seconds to whole milliseconds: 5 becomes 5000.
    const auto timeout = std::chrono::milliseconds(static_cast<int>(probeTimeoutSeconds * 1000.f));
    const WebService::RequestId id =
        Services::Web().Get(probeAddress, timeout, [request](const WebResponse& r) {
            request->done = true;
            request->succeeded = r.succeeded;
        });
    struct CancelIfPending {
        CancelIfPending(std::shared_ptr<ProbeRequest> r, WebService::RequestId i)
            : request(std::move(r)), id(i) {}
        CancelIfPending(const CancelIfPending&) = delete;
        CancelIfPending& operator=(const CancelIfPending&) = delete;
        ~CancelIfPending() {
            // Runs when the sequence's frame is destroyed: a sequence stopped mid-wait cancels its
            // request, while an answered one has nothing to cancel.
            if (!request->done) Services::Web().Cancel(id);
        }
        std::shared_ptr<ProbeRequest> request;
        WebService::RequestId id;
    } cancel(request, id);

    // The wait holds a plain pointer (`cancel` keeps the request alive): GCC 12 destroys the
    // temporaries of a co_await expression twice, so they must have nothing to destroy.
    const ProbeRequest* probe = request.get();
    co_await Wait::Until([probe] { return probe->done; });
    if (request->succeeded) {
        Close_Force_Internet();
        co_return;
    }
    // Only the retry gets past this test. If both requests run into a 5 s limit, the panel opens
    // about 15 s after the start at normal time scale: 5 waiting, 5 pausing, 5 waiting.
    if (attempt > 0) {
        Log::Info("VT_VeltroCheckInternet : ", attempt, " :  open open");
        Open_Force_Internet();
        co_return;
    }
    Log::Info("VT_VeltroCheckInternet :  ", attempt, " : wait 5 sec recheck");
    co_await Wait::Seconds(RecheckSeconds);
    co_await IsInternetConnected(1);
}

}  // namespace td
