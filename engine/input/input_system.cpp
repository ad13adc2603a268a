/*
 * Raw events wait in a queue until Input() runs once per frame, clears the last frame's edges and
 * deltas, and replays the queue in arrival order through Apply. The pointer handlers keep three
 * views in step: the fingers, the mouse state and the ordered list of frame events. Finger 0 and
 * mouse button 0 are one and the same here, so a mouse press also shows up as a touch. Touches are
 * derived last, from what the whole frame did to each finger. Apart from the last fed position and
 * the pending count, what callers read changes only inside Input().
 */
#include "engine/input/input_system.h"

#include <algorithm>

namespace td {

void InputSystem::Enqueue(const RawInputEvent& e) {
    using Kind = RawInputEvent::Kind;
    // Recorded at once, ahead of the latch, so fedPrimaryPosition() can run ahead of
    // mousePosition() until the next Input(). MouseButton events bring no position and leave it
    // alone.
    if ((e.kind == Kind::PointerMove || e.kind == Kind::PointerDown || e.kind == Kind::PointerUp) &&
        e.finger == 0) {
        fedPrimary_ = e.position;
    }
    // Consecutive moves of one finger collapse into the last one: only the path's end matters
    // within a frame, and a desktop mouse reports hundreds of moves per second.
    if (e.kind == Kind::PointerMove && !queue_.empty()) {
        // Only the newest queued event is looked at, so a press between two moves keeps both.
        // Moves to 5 and 9, a press, then a move to 12 queue as 9, press, 12.
        RawInputEvent& last = queue_.back();
        if (last.kind == Kind::PointerMove && last.finger == e.finger) {
            last.position = e.position;
            return;
        }
    }
    queue_.push_back(e);
}

void InputSystem::Input() {
    // down and up are edges that last one frame, while held carries over until a release.
    for (ButtonState& b : mouse_) b.down = b.up = false;
    for (ButtonState& b : keys_) b.down = b.up = false;
    // Fingers lifted last frame stayed so their Ended touch could be reported. Dropping them
    // before the replay lets a reused id start as a fresh entry at the back.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.held; }),
                   fingers_.end());
    for (Finger& f : fingers_) {
        f.began = f.ended = false;
        f.delta = {};
    }
    mouseDelta_ = scrollDelta_ = {};
    frameEvents_.clear();

    std::vector<RawInputEvent> events;
    // The swap leaves the queue empty, so whatever is enqueued later belongs to the next frame.
    events.swap(queue_);
    for (const RawInputEvent& e : events) Apply(e);
    BuildTouches();
}

void InputSystem::Apply(const RawInputEvent& e) {
    using Kind = RawInputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerMove:
            PointerMove(e.finger, e.position);
            break;
        case Kind::PointerDown:
            PointerDown(e.finger, e.position);
            break;
        case Kind::PointerUp:
            PointerUp(e.finger, e.position);
            break;
        case Kind::MouseButton:
            // For this kind, finger holds the button number, which must be 0, 1 or 2 as it indexes
            // mouse_. Button 0 takes the pointer path at the current mouse position and so yields
            // a touch and a Down or Up frame event; the others change only their button state.
            if (e.finger == 0) {
                if (e.down) {
                    PointerDown(0, mousePosition_);
                } else {
                    PointerUp(0, mousePosition_);
                }
            } else {
                SetButton(mouse_[static_cast<size_t>(e.finger)], e.down);
            }
            break;
        case Kind::Scroll:
            scrollDelta_ += e.position;
            // The deltas are summed for polling, yet each scroll stays a separate frame event, at
            // the position the pointer had at that moment.
            frameEvents_.push_back({PointerFrameEvent::Kind::Scroll, 0, mousePosition_, e.position});
            break;
        case Kind::Key:
            SetButton(keys_[static_cast<size_t>(e.key)], e.down);
            break;
        case Kind::ReleaseAll:
            ReleaseEverything();
            break;
    }
}

// The reference points into fingers_ and holds only until the vector next grows or shrinks. A
// finger lifted earlier in this frame is still found and reused.
InputSystem::Finger& InputSystem::FingerState(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id) return f;
    }
    Finger f;
    f.id = id;
    fingers_.push_back(f);
    return fingers_.back();
}

// Edges are set only on a real change, so a repeated press of a held key does nothing. A press and
// release within one frame leave held false with both down and up true, so a quick tap is not
// lost.
void InputSystem::SetButton(ButtonState& b, bool down) {
    if (down) {
        if (b.held) return;
        b.held = b.down = true;
    } else {
        if (!b.held) return;
        b.held = false;
        b.up = true;
    }
}

void InputSystem::PointerMove(int finger, Vector2 p) {
    if (finger == 0) {
        // The first known position gives no delta, as there is no earlier point to measure from.
        if (mousePositionKnown_) mouseDelta_ += p - mousePosition_;
        mousePosition_ = p;
        mousePositionKnown_ = true;
    }
    bool held = false;
    for (Finger& f : fingers_) {
        if (f.id != finger || !f.held) continue;
        f.delta += p - f.position;
        f.position = p;
        held = true;
    }
    if (!held && finger != 0) return;  // a touch finger exists only while it is down
    // Moves are joined here again because the queue can hold an event between them that makes no
    // frame event: move, key, move is three queued events but one Move. Finger 0 gets here even
    // when not held, which is how hovering is reported.
    if (!frameEvents_.empty()) {
        PointerFrameEvent& last = frameEvents_.back();
        if (last.kind == PointerFrameEvent::Kind::Move && last.finger == finger) {
            last.position = p;
            return;
        }
    }
    frameEvents_.push_back({PointerFrameEvent::Kind::Move, finger, p, {}});
}

void InputSystem::PointerDown(int finger, Vector2 p) {
    Finger& f = FingerState(finger);
    // A second press of a held finger is dropped whole, so Down and Up events of one finger
    // strictly alternate.
    if (f.held) return;
    f.held = f.began = true;
    f.position = p;
    if (finger == 0) {
        mousePosition_ = p;
        mousePositionKnown_ = true;
        SetButton(mouse_[0], true);
    }
    frameEvents_.push_back({PointerFrameEvent::Kind::Down, finger, p, {}});
}

void InputSystem::PointerUp(int finger, Vector2 p) {
    Finger* f = nullptr;
    for (Finger& candidate : fingers_) {
        if (candidate.id == finger && candidate.held) f = &candidate;
    }
    if (!f) return;
    // PointerMove never resizes fingers_, so f stays valid across the call. The last stretch is
    // counted in the delta, and its Move comes before the Up.
    if (!(f->position == p)) PointerMove(finger, p);  // it slid there before lifting
    f->held = false;
    f->ended = true;
    if (finger == 0) SetButton(mouse_[0], false);
    frameEvents_.push_back({PointerFrameEvent::Kind::Up, finger, p, {}});
}

void InputSystem::ReleaseEverything() {
    std::vector<std::pair<int, Vector2>> held;
    for (const Finger& f : fingers_) {
        if (f.held) held.emplace_back(f.id, f.position);
    }
    // Each finger is lifted at its own last position, so no Move is made. This also releases
    // button 0, which is why the next loop starts at 1.
    for (const auto& [id, position] : held) PointerUp(id, position);
    for (size_t b = 1; b < mouse_.size(); ++b) SetButton(mouse_[b], false);
    for (ButtonState& k : keys_) SetButton(k, false);
}

void InputSystem::BuildTouches() {
    touches_.clear();
    for (const Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.delta;
        // The order of the tests decides. A finger pressed and lifted within one frame reads
        // Ended, and one pressed and moved reads Began. One that moved and came back to its start
        // has a zero delta and reads Stationary.
        if (!f.held) {
            t.phase = TouchPhase::Ended;
        } else if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.delta.sqrMagnitude() > 0.f) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        touches_.push_back(t);
    }
}

// The three mouse codes are answered from mouse_, so asking by key code or by button number gives
// the same state.
const InputSystem::ButtonState& InputSystem::key(KeyCode k) const {
    switch (k) {
        case KeyCode::Mouse0:
            return mouse_[0];
        case KeyCode::Mouse1:
            return mouse_[1];
        case KeyCode::Mouse2:
            return mouse_[2];
        default:
            return keys_[static_cast<size_t>(k)];
    }
}

bool InputSystem::AnyHeld() const {
    for (const ButtonState& b : keys_) {
        if (b.held) return true;
    }
    for (const ButtonState& b : mouse_) {
        if (b.held) return true;
    }
    return false;
}

// True also for a press already released within the same frame, when AnyHeld() can be false.
bool InputSystem::AnyDown() const {
    for (const ButtonState& b : keys_) {
        if (b.down) return true;
    }
    for (const ButtonState& b : mouse_) {
        if (b.down) return true;
    }
    return false;
}

}  // namespace td
