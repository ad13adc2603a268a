#include "platform/ui_events.h"

namespace td {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back();
}

bool EventTrigger::HandlesEvent(EventTriggerType type) const {
    for (const Entry& e : triggers) {
        if (e.eventID == type) return true;
    }
    return false;
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& eventData) {
    // Entries added by a callback wait for the next event; the list may grow meanwhile, so it is
    // read by index.
    const size_t count = triggers.size();
    for (size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(eventData);
    }
}

}  // namespace td
