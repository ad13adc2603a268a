#pragma once
// The headless attribution: counts the new-level notifications, hands each to the listeners on
// the next poll and optionally appends {"type":"new_level","count":N} lines to a file.
#include <string>
#include <utility>
#include <vector>

#include "engine/services/json_lines.h"
#include "engine/services/poll_queue.h"
#include "platform/attribution.h"

namespace td {

class AttributionRecorder final : public AttributionService {
public:
    explicit AttributionRecorder(std::string jsonLinesPath = {}) : file(std::move(jsonLinesPath)) {}

    int NewLevelNotifications() const { return notifications; }
    std::size_t ListenerCount() const { return listeners.size(); }

    void NotifyNewLevel() override;
    ListenerId AddNewLevelListener(Listener listener) override;
    void RemoveNewLevelListener(ListenerId id) override;
    void Poll() override { deliveries.Poll(); }

private:
    JsonLinesWriter file;
    int notifications = 0;
    ListenerId nextId = 1;
    std::vector<std::pair<ListenerId, Listener>> listeners;
    PollQueue deliveries;
};

}  // namespace td
