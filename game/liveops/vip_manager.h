#pragma once
// The daily reward: once per local calendar day the player gets 1000 cash. The check runs 1.5 s
// (scaled) after the component's first frame, so after each load of the scene that holds it.
//
// The reward and its date are stored in one store transaction, then flushed: a kill at any point
// leaves either both or neither, so a reward is never lost nor paid twice. The date is kept as
// "yyyy-MM-dd HH:mm:ss" (platform/local_time.h), the same on every device language.
// - No stored date, or one that does not read back as a date: the reward is paid and today's
//   date stored.
// - The stored date is today: nothing.
// - It is an earlier day: the reward is paid and today's date stored.
// - It is a later day (the clock was set back): no reward, and today's date replaces it, so a
//   player whose clock had run ahead is not locked out, while moving the clock to and fro does
//   not pay on every load.
// The balance saturates at the largest storable amount. With a screen manager, its cash counter
// shows the new balance in the game's number format.
#include <cstdint>

#include "platform/engine.h"

namespace td {

class VipManager : public Behaviour {
public:
    static constexpr int32_t RewardCash = 1000;
    static constexpr float CheckDelaySeconds = 1.5f;
    static constexpr float NoticeSeconds = 2.5f;

    static inline Ref<VipManager> Instance;

    // Shown for NoticeSeconds after a reward (optional, scene content).
    Ref<GameObject> rewardNotice;

    void Awake() override;
    void Start() override;

    void Init();
    void Check_Daily_VIP_Reward();

    // What the last check did.
    enum class Outcome { NotChecked, Granted, AlreadyToday, ClockSetBack, NotStored };
    Outcome lastOutcome = Outcome::NotChecked;

private:
    Sequence InitAfterDelay();
    Sequence ShowNotice();
    void Grant(const std::string& today);
};

}  // namespace td
