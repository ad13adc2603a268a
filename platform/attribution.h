#pragma once
// Attribution: the install-attribution service. The game reports every level that was closed
// by driving (won or lost, not skipped) with one new-level notification; the publisher layer
// can listen to those reports to run its own end-of-level checks.
//
// Rules:
// - Call from the main thread. Listeners are called from Poll() (see services.h), on the frame
//   after the report, never from inside NotifyNewLevel.
// - Listeners may add or remove listeners while a report is handed out: one removed is not
//   called any more, one added waits for the next report.
#include <cstdint>
#include <functional>

namespace td {

class AttributionService {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void()>;

    virtual ~AttributionService() = default;

    virtual void NotifyNewLevel() = 0;

    // Returns an id for RemoveNewLevelListener; ids are never 0.
    virtual ListenerId AddNewLevelListener(Listener listener) = 0;
    virtual void RemoveNewLevelListener(ListenerId id) = 0;

    virtual void Poll() {}
};

}  // namespace td
