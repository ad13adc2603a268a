/*
 * The part moves in an endless cycle: each finished opening starts a closing and the reverse,
 * while delayed calls set the `opened` and `closed` flags. For a spike strip, `opened` means
 * raised and `closed` means lowered, so the trigger methods read the flags the other way round
 * than for a gate. A player in the trigger stops the cycle in the passable state, and leaving
 * starts it again.
 */
#include "game/driving/parking_gate.h"

#include <string>

#include "platform/physics.h"
#include "platform/tween.h"

namespace td {

namespace {

bool IsPlayer(const Collider& other) {
    // Matches any tag that contains "Player", not just that exact tag.
    return other.gameObject()->tag.find("Player") != std::string::npos;
}

}  // namespace

void ParkingGate::Start() {
    if (spikeHurdles)
        Close();
    else
        Open();
}

float ParkingGate::OpenAngle() const {
    // Needs `anim` to be set; its callers check that first.
    return anim->eulerAngles().z - kOpenTurn;
}

void ParkingGate::Open() {
    StartOpening();
}

void ParkingGate::Close() {
    StartClosing();
}

Tween ParkingGate::StartOpening() {
    Transform* part = anim;
    if (!part) return {};
    Tween move = spikeHurdles ? Tween::LocalMoveY(part, 0.f, kMoveDuration)
                              : Tween::LocalRotate(part, Vector3{0, 0, OpenAngle()}, kMoveDuration);
    move.SetDelay(kMoveDelay).OnStart([this] { OnOpen(); }).OnComplete([this] { Close(); });
    return move;
}

Tween ParkingGate::StartClosing() {
    // Only closing obeys `canPlay`. Opening ignores it, so a held strip is kept down by killing
    // its tween.
    if (!canPlay) return {};
    Transform* part = anim;
    if (!part) return {};
    // The strip drops relative to its present height but rises to a fixed 0, so repeated cycles do
    // not drift.
    Tween move = spikeHurdles ? Tween::LocalMoveY(part, part->localPosition().y - kSpikeDrop, kMoveDuration)
                              : Tween::LocalRotate(part, Vector3{0, 0, 0}, kMoveDuration);
    move.SetDelay(kMoveDelay).OnStart([this] { OnClose(); }).OnComplete([this] { Open(); });
    return move;
}

void ParkingGate::OnOpen() {
    // The flag changes one move duration later, when the part should have arrived; until then the
    // previous state still holds.
    Invoke("Opened", kMoveDuration, [this] { Opened(); });
}

void ParkingGate::OnClose() {
    Invoke("Closed", kMoveDuration, [this] { Closed(); });
}

void ParkingGate::Opened() {
    opened = true;
    closed = false;
}

void ParkingGate::Closed() {
    opened = false;
    closed = true;
}

void ParkingGate::OpenByForce() {
    Transform* part = anim;
    if (!part) return;
    // Has no delay and starts no closing afterwards, unlike StartOpening. It always turns the
    // part, even with `spikeHurdles` set.
    Tween::LocalRotate(part, Vector3{0, 0, OpenAngle()}, kMoveDuration).OnStart([this] { OnOpen(); });
}

void ParkingGate::OnTriggerStay(Collider& other) {
    if (!IsPlayer(other)) return;
    // Hold: the part stays where it is while the player is there.
    const bool hold = spikeHurdles ? closed : opened;
    // Free the way: a closed gate opens, a raised strip goes down.
    const bool free = spikeHurdles ? opened : closed;
    if (hold) {
        canPlay = false;
        // Killing the tween also drops its follow-up move, so the part rests until OnTriggerExit.
        if (anim) Tween::Kill(anim.get());
    } else if (free) {
        canPlay = true;
        // This runs repeatedly while the player stays; without the check each call would start
        // another delayed move.
        if (!live_.asked.IsActive()) live_.asked = spikeHurdles ? StartClosing() : StartOpening();
    }
}

void ParkingGate::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    // When the player leaves before the gate has opened, nothing is started here and the move
    // already under way carries on.
    if (!spikeHurdles && opened) {
        canPlay = true;
        Close();
    } else if (spikeHurdles && closed) {
        canPlay = true;
        Open();
    }
}

}  // namespace td
