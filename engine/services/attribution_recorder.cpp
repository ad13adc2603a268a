/*
 * Counts and logs a new level at once, but reaches the listeners through a one-poll delivery, so
 * no listener runs inside the call that reported the level.
 */
#include "engine/services/attribution_recorder.h"

#include <algorithm>

namespace td {

void AttributionRecorder::NotifyNewLevel() {
    ++notifications;
    file.Write(Json::MakeObject({{"type", "new_level"}, {"count", notifications}}));
    deliveries.Add(1, [this] {
        // Listeners registered at delivery time; one removed by an earlier listener is skipped.
        const auto snapshot = listeners;
        // Looping over the copy keeps the iteration valid while a listener adds or removes
        // entries; one added now first hears the next delivery.
        for (const auto& [id, listener] : snapshot) {
            const auto key = id;
            const bool stillThere = std::any_of(listeners.begin(), listeners.end(),
                                                [&](const auto& entry) { return entry.first == key; });
            if (stillThere && listener) listener();
        }
    });
}

AttributionService::ListenerId AttributionRecorder::AddNewLevelListener(Listener listener) {
    const ListenerId id = nextId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void AttributionRecorder::RemoveNewLevelListener(ListenerId id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace td
