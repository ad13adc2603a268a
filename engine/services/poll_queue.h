#pragma once
// A queue of deliveries that the headless services run from their Poll(): each entry waits a
// number of polls (at least one, so nothing is delivered inside the call that queued it) and
// then runs. Entries due at the same poll run in the order they were queued; entries queued
// while a poll is running wait for a later poll.
#include <cstddef>
#include <functional>
#include <vector>

namespace td {

class PollQueue {
public:
    // Runs `delivery` on the `polls`-th Poll from now (values below 1 count as 1).
    void Add(int polls, std::function<void()> delivery);
    void Poll();
    std::size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        int pollsLeft;
        std::function<void()> delivery;
    };
    std::vector<Entry> entries;
};

}  // namespace td
