#pragma once
// A bounded poll loop, for services that answer on a later Poll.
#include <chrono>
#include <thread>

namespace td::test {

// Polls until `done` holds, sleeping a little between polls; false after `limit`.
template <class PollFn, class DoneFn>
bool PollUntil(PollFn poll, DoneFn done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        poll();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace td::test
