/*
 * Decides whether this device is a QA device and then starts push messaging. Parse_QA_IDS compares
 * the advertising identifier with each string in the JSON list, sets `is_QA` on a match, and hands
 * over to VeltroFCM, which reads that flag when it publishes.
 */
#include "game/liveops/vt_qa_tracker.h"

#include "game/liveops/veltro_fcm.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {

void VT_QATracker::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void VT_QATracker::Parse_QA_IDS(const std::string& qa_ids) {
    const std::optional<Json> list = Json::Parse(qa_ids);
    const std::string deviceId = GetAndroidAdvertiserId();
    if (!list || list->IsNull()) {
        if (qa_ids.empty()) {
            Log::Info("VT_CheckQAIDS : no QA list; this device is not a QA device");
        } else {
            Log::Error("VT_CheckQAIDS : failed to parse JSON");
        }
        StartPushMessaging();
        return;
    }
    Log::Info("VT_DEVICEID : ", deviceId);
    for (size_t i = 0; i < list->Size(); ++i) {
        const Json& element = list->At(i);
        Log::Info("VT_CheckQAIDS : ", element.Dump());
        // Exact, case-sensitive match; elements that are not strings are passed over, and a
        // mismatch leaves the flag as it was.
        if (element.IsString() && element.AsString() == deviceId) is_QA = true;
    }
    StartPushMessaging();
}

void VT_QATracker::StartPushMessaging() {
    if (VeltroFCM* push = VeltroFCM::Instance.get()) {
        push->InitializeFCM();
    } else {
        Log::Info("VT_QATracker: no push-messaging component; no token is requested");
    }
}

std::string VT_QATracker::GetAndroidAdvertiserId() {
    return Services::AdvertisingId().GetAdvertisingId();
}

}  // namespace td
