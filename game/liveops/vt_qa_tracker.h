#pragma once
// QA device recognition: the device is a QA device when its advertising identifier is one of
// the strings of the remote "qa_ids" list (a JSON array, or an object whose member values are
// the identifiers). The verdict is made once per launch, after the remote values are applied;
// push messaging starts right after it.
//
// The QA list decides only whether testers get the push token on their clipboard: push messaging
// starts for every player, also when the list is empty (the registered default) or unreadable.
#include <string>

#include "platform/engine.h"

namespace td {

class VT_QATracker : public Behaviour {
public:
    static inline Ref<VT_QATracker> instance;

    bool is_QA = false;

    void Awake() override;

    void Parse_QA_IDS(const std::string& qa_ids);
    // The device's advertising identifier; the empty text when it cannot be read.
    static std::string GetAndroidAdvertiserId();

private:
    void StartPushMessaging();
};

}  // namespace td
