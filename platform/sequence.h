#pragma once
// Timed sequences: C++20 coroutines started on a behaviour and owned by it.
//
//   Sequence GameManager::LevelEndSequence(float delay, bool won) {
//       co_await Wait::Realtime(0);      // next frame, whatever the time scale
//       co_await Wait::Seconds(0.5f);    // scaled time
//       co_await OtherSequence();        // a nested sequence, run to its end
//   }
//   SequenceHandle h = StartSequence(LevelEndSequence(delay, won));
//   StopSequence(h);  StopAllSequences();
//
// Rules:
// - Starting a sequence runs it at once, inside the caller, up to its first wait.
// - Waits resume at fixed points of the frame (see the frame order in engine/core/world.cpp):
//   Seconds, Realtime, NextFrame, Until and While after Update; FixedStep after a physics step;
//   EndOfFrame after rendering.
// - A wait of 0 s resumes on the next frame. A scaled wait never ends while the time scale is 0;
//   a real-time one does.
// - Deactivating the host object or destroying the host stops its sequences; disabling the host
//   component does not. Stopping a sequence cancels its pending wait and any nested sequence.
// - Sequence functions take their arguments by value (a coroutine outlives its caller's frame).
// - A sequence may stop itself or its host's other sequences; the stop takes effect at its next
//   suspension and it is never resumed again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/coroutine.h"

namespace td {

class Behaviour;

enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until, While };

// What a sequence is waiting for, as the scheduler sees it.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double target = 0;        // Seconds / Realtime: the clock value at which the wait ends
    int64_t startFrame = 0;   // the frame the wait began in
    int64_t stepOrFrame = 0;  // FixedStep: the step count at the start; EndOfFrame: the frame to resume in
    std::function<bool()> predicate;  // Until / While
};

// A request made with co_await. Build one through Wait::...
struct WaitRequest {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;
};

struct Wait {
    static WaitRequest Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
    static WaitRequest Realtime(float s) { return {WaitKind::Realtime, s, {}}; }
    static WaitRequest NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
    static WaitRequest EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
    static WaitRequest FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
    // Resumes on the first frame (after the current one) on which `pred` is true.
    static WaitRequest Until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
    // Resumes on the first frame (after the current one) on which `pred` is false.
    static WaitRequest While(std::function<bool()> pred) { return {WaitKind::While, 0, std::move(pred)}; }
};

struct NestedAwaiter;

class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState wait;
        promise_type* child = nullptr;   // the nested sequence this one awaits
        promise_type* parent = nullptr;  // the sequence awaiting this one
        bool done = false;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        // Frames come from blocks kept from finished sequences (engine/core/sequence_frames.cpp),
        // so starting a sequence allocates nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        struct WaitAwaiter {
            promise_type& self;
            WaitRequest request;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) { self.BeginWait(std::move(request)); }
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitRequest r) { return WaitAwaiter{*this, std::move(r)}; }

        NestedAwaiter await_transform(Sequence s);

        void BeginWait(WaitRequest r);
        Handle handle() { return Handle::from_promise(*this); }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().done; }
    Handle handle() const { return handle_; }

private:
    friend struct NestedAwaiter;
    explicit Sequence(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaiting a nested sequence runs it at once up to its first wait; the outer sequence resumes
// when it ends.
struct NestedAwaiter {
    Sequence nested;
    bool await_ready() const noexcept { return !nested.handle_ || nested.handle_.promise().done; }
    bool await_suspend(Sequence::Handle outer);
    void await_resume() const noexcept {}
};

inline NestedAwaiter Sequence::promise_type::await_transform(Sequence s) {
    return NestedAwaiter{std::move(s)};
}

// Identifies a started sequence or delayed call; 0 is "none".
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace td
