#pragma once
// A parking gate arm (`spikeHurdles` false) or a spike strip (true) on a fixed rhythm: every
// movement lasts 1 s and begins 5 s after it is asked for; the end of an opening asks for a
// closing and the end of a closing for an opening. A gate starts with Open(), a strip with
// Close(). `opened` / `closed` change 1 s after a movement begins, when it is over; while it
// moves neither changes.
//
// The player (a tag containing "Player") in the trigger volume holds it: a gate that is open
// stays open, a strip that is down stays down, until the player leaves; a closed gate (a raised
// strip) is asked to open (lower) on every physics step while the player waits in front of it.
// While one such movement is pending, the waiting player asks for no other: a movement asked for
// on every step would start from wherever the one before had got to, and the pile of them would
// leave the arm short of open when the hold stops it.
// Gate: open = local rotation (0, 0, its world z angle - 90), closed = (0, 0, 0).
// Strip: open = local height 0, closed = its local height - 1.3.
#include "platform/engine.h"
#include "platform/tween.h"

namespace td {

class Collider;

class ParkingGate : public Behaviour {
public:
    static constexpr float kMoveDuration = 1.f;
    static constexpr float kMoveDelay = 5.f;
    static constexpr float kOpenTurn = 90.f;   // degrees
    static constexpr float kSpikeDrop = 1.3f;  // units

    // The moving part (the arm or the spikes).
    Ref<Transform> anim;
    // The last movement finished open / closed.
    bool opened = false;
    bool closed = false;
    // Closing is allowed (false while the player holds the gate open).
    bool canPlay = true;
    // A spike strip rather than a gate arm.
    bool spikeHurdles = false;

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Open();
    void Close();
    void OnOpen();
    void OnClose();
    void Opened();
    void Closed();
    // Opens a gate at once (1 s, no delay); no closing follows by itself.
    void OpenByForce();

private:
    float OpenAngle() const;
    Tween StartOpening();
    Tween StartClosing();
    // The movement asked for by a waiting player; per copy.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        Tween asked;
    } live_;
};

}  // namespace td
