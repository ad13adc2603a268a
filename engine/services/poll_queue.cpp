#include "engine/services/poll_queue.h"

#include <utility>

namespace td {

void PollQueue::Add(int polls, std::function<void()> delivery) {
    entries.push_back({polls < 1 ? 1 : polls, std::move(delivery)});
}

void PollQueue::Poll() {
    // Take the current entries out first: deliveries may queue new ones, which must wait.
    std::vector<Entry> current = std::move(entries);
    entries.clear();
    std::vector<std::function<void()>> due;
    std::vector<Entry> waiting;
    for (Entry& entry : current) {
        if (--entry.pollsLeft <= 0)
            due.push_back(std::move(entry.delivery));
        else
            waiting.push_back(std::move(entry));
    }
    // Entries still waiting keep their place ahead of anything queued during this poll.
    std::vector<Entry> queuedDuringPoll;
    for (auto& delivery : due) {
        delivery();
        // Deliveries may have queued entries; collect them after each so order stays stable.
        for (Entry& added : entries) queuedDuringPoll.push_back(std::move(added));
        entries.clear();
    }
    entries = std::move(waiting);
    for (Entry& added : queuedDuringPoll) entries.push_back(std::move(added));
}

}  // namespace td
