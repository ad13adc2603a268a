// Timed sequences and delayed calls: started on a behaviour, resumed by the frame loop.
#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "platform/log.h"

namespace td {

// --- coroutine plumbing ---

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Sequence: stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("Sequence: stopped by an unknown exception");
    }
}

void Sequence::promise_type::BeginWait(WaitRequest r) {
    const TimeState& t = World::Current().time;
    wait.kind = r.kind;
    wait.startFrame = t.frameCount;
    wait.predicate = std::move(r.predicate);
    switch (r.kind) {
        case WaitKind::Seconds:
            wait.target = t.time + r.seconds;
            break;
        case WaitKind::Realtime:
            wait.target = t.unscaledTime + r.seconds;
            break;
        case WaitKind::FixedStep:
            wait.stepOrFrame = t.fixedStepCount;
            break;
        case WaitKind::EndOfFrame: {
            // Waiting from the end-of-frame step itself (or later) means the next frame's end.
            const FramePhase p = World::Current().phase();
            const bool late =
                p == FramePhase::EndOfFrame || p == FramePhase::Destroy || p == FramePhase::SceneLoad;
            wait.stepOrFrame = t.frameCount + (late ? 1 : 0);
            break;
        }
        default:
            break;
    }
}

bool NestedAwaiter::await_suspend(Sequence::Handle outer) {
    Sequence::promise_type& inner = nested.handle_.promise();
    inner.parent = &outer.promise();
    outer.promise().child = &inner;
    nested.handle_.resume();  // run the nested sequence up to its first wait
    if (inner.done) {
        inner.parent = nullptr;
        outer.promise().child = nullptr;
        return false;  // finished at once: carry on without suspending
    }
    return true;
}

// --- scheduler ---

namespace {
constexpr double kTimeEpsilon = 1e-7;

bool WaitIsOver(WaitState& w, FramePhase phase, const TimeState& t) {
    switch (w.kind) {
        case WaitKind::Seconds:
            return phase == FramePhase::Sequences && t.frameCount > w.startFrame &&
                   t.time + kTimeEpsilon >= w.target;
        case WaitKind::Realtime:
            return phase == FramePhase::Sequences && t.frameCount > w.startFrame &&
                   t.unscaledTime + kTimeEpsilon >= w.target;
        case WaitKind::NextFrame:
            return phase == FramePhase::Sequences && t.frameCount > w.startFrame;
        case WaitKind::Until:
            return phase == FramePhase::Sequences && t.frameCount > w.startFrame && w.predicate &&
                   w.predicate();
        case WaitKind::While:
            return phase == FramePhase::Sequences && t.frameCount > w.startFrame &&
                   !(w.predicate && w.predicate());
        case WaitKind::EndOfFrame:
            return phase == FramePhase::EndOfFrame && t.frameCount >= w.stepOrFrame;
        case WaitKind::FixedStep:
            return phase == FramePhase::Fixed && t.fixedStepCount > w.stepOrFrame;
        case WaitKind::None:
            return false;
    }
    return false;
}
}  // namespace

SequenceHandle World::StartSequence(Behaviour* owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->lifecycle.destroying) {
        Log::Error("Sequence: cannot start on ",
                   owner->gameObject() ? owner->gameObject()->name : std::string("?"),
                   ": the object is not active");
        return {};
    }
    // An entry of a finished sequence is used again when there is one.
    std::unique_ptr<SequenceEntry> entry;
    if (spareSequences_.empty()) {
        entry = std::make_unique<SequenceEntry>();
    } else {
        entry = std::move(spareSequences_.back());
        spareSequences_.pop_back();
        *entry = SequenceEntry{};
    }
    entry->id = nextHandle_++;
    entry->owner = owner;
    entry->root = std::move(sequence);
    SequenceEntry* e = entry.get();
    sequences_.push_back(std::move(entry));
    ++owner->lifecycle.sequences;
    const SequenceHandle handle{e->id};
    ResumeEntry(*e, false, phase_);
    return handle;
}

// Resumes the innermost awaited sequence of `e` if its wait is over (or unconditionally), then
// carries finished nested sequences back into their parents. False when nothing ran.
bool World::ResumeEntry(SequenceEntry& e, bool checkWait, FramePhase phase) {
    if (e.cancelled || !e.owner) return false;
    auto* leaf = &e.root.handle().promise();
    while (leaf->child) leaf = leaf->child;
    if (checkWait && !WaitIsOver(leaf->wait, phase, time)) return false;
    leaf->wait = WaitState{};
    e.running = true;
    leaf->handle().resume();
    while (!e.cancelled && leaf->done && leaf->parent) {
        auto* parent = leaf->parent;
        parent->child = nullptr;
        leaf->parent = nullptr;
        parent->handle().resume();  // destroys the finished nested sequence, carries on
        leaf = parent;
    }
    e.running = false;
    if (!e.cancelled && e.root.done() && e.owner) {
        --e.owner->lifecycle.sequences;
        e.owner = nullptr;
        sequencesDirty_ = true;
    }
    return true;
}

void World::ResumeSequences(FramePhase phase) {
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        ResumeEntry(e, true, phase);
    }
    if (phase != FramePhase::Fixed) SweepSequences();
}

void World::SweepSequences() {
    if (!sequencesDirty_ || sweepingSequences_) return;  // a sweep from a frame's destructor waits
    sweepingSequences_ = true;
    sequencesDirty_ = false;
    // Destroying a coroutine frame can run destructors that stop or start other sequences: the
    // finished entries leave the list first (the rest keep their order), then their frames go
    // and the entries wait to be used again. All in kept room.
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        std::unique_ptr<SequenceEntry>& e = sequences_[i];
        if (e->running || (!e->cancelled && e->owner)) {
            if (kept != i) sequences_[kept] = std::move(e);
            ++kept;
        } else {
            finishedSequences_.push_back(std::move(e));
        }
    }
    sequences_.erase(sequences_.begin() + static_cast<std::ptrdiff_t>(kept), sequences_.end());
    for (size_t i = 0; i < finishedSequences_.size(); ++i) finishedSequences_[i]->root = Sequence{};
    for (std::unique_ptr<SequenceEntry>& e : finishedSequences_) spareSequences_.push_back(std::move(e));
    finishedSequences_.clear();
    sweepingSequences_ = false;
}

void World::StopSequence(Behaviour* owner, SequenceHandle handle) {
    if (!handle) return;
    for (auto& e : sequences_) {
        if (e->id == handle.id && e->owner == owner && !e->cancelled) {
            e->cancelled = true;
            --owner->lifecycle.sequences;
            e->owner = nullptr;
            sequencesDirty_ = true;
            return;
        }
    }
}

void World::StopAllSequences(Behaviour* owner) {
    if (owner->lifecycle.sequences <= 0) return;
    for (auto& e : sequences_) {
        if (e->owner == owner && !e->cancelled) {
            e->cancelled = true;
            e->owner = nullptr;
            sequencesDirty_ = true;
        }
    }
    owner->lifecycle.sequences = 0;
    // Frames are freed at the next sweep; a stopped sequence is never resumed again.
    if (phase_ == FramePhase::Idle) SweepSequences();
}

size_t World::LiveSequenceCount() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                             [](const auto& e) { return !e->cancelled && e->owner; }));
}

// --- delayed calls ---

SequenceHandle World::AddInvoke(Behaviour* owner, const std::string& name, float delay, float repeat,
                                std::function<void()> call) {
    auto entry = std::make_unique<InvokeEntry>();
    entry->id = nextHandle_++;
    entry->owner = owner;
    entry->name = name;
    entry->fireAt = time.time + std::max(0.f, delay);
    entry->startFrame = time.frameCount;
    entry->repeat = repeat;
    entry->call = std::move(call);
    const SequenceHandle handle{entry->id};
    invokes_.push_back(std::move(entry));
    return handle;
}

void World::RunInvokes() {
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled || time.frameCount <= e->startFrame || time.time + kTimeEpsilon < e->fireAt)
            continue;
        if (e->repeat > 0.f) {
            e->fireAt += e->repeat;
        } else {
            e->cancelled = true;
        }
        auto call = e->call;  // the entry may be cancelled or the owner destroyed by the call
        call();
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return e->cancelled; }),
        invokes_.end());
}

void World::CancelInvokes(Behaviour* owner, const std::string* name, SequenceHandle handle) {
    for (auto& e : invokes_) {
        if (e->owner != owner) continue;
        if (name && e->name != *name) continue;
        if (handle && e->id != handle.id) continue;
        e->cancelled = true;
    }
}

bool World::IsInvoking(const Behaviour* owner, const std::string* name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) {
        return e->owner == owner && !e->cancelled && (!name || e->name == *name);
    });
}

}  // namespace td
