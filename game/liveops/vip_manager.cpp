/*
 * Pays a once-a-day cash reward. Start waits, then Check_Daily_VIP_Reward compares the stored date
 * with the device's local date and either calls Grant or leaves the balance alone. Grant stores
 * balance and date together and only then updates the counter and shows the notice. Each path
 * records its result in `lastOutcome`.
 */
#include "game/liveops/vip_manager.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "game/flow/player_keys.h"
#include "game/ui/number_format.h"
#include "game/ui/ui_manager.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

void VipManager::Awake() {
    Instance = this;
}

void VipManager::Start() {
    StartSequence(InitAfterDelay());
}

Sequence VipManager::InitAfterDelay() {
    co_await Wait::Seconds(CheckDelaySeconds);
    Init();
}

void VipManager::Init() {
    Check_Daily_VIP_Reward();
}

void VipManager::Check_Daily_VIP_Reward() {
    const LocalDateTime now = LocalTime::Now();
    const std::string today = LocalTime::Format(now);
    const std::string stored = Keys::DateLastVipReward.Get();
    if (stored.empty()) {
        Grant(today);
        return;
    }
    const std::optional<LocalDateTime> last = LocalTime::Parse(stored);
    if (!last) {
        Log::Error("VipManager: the stored \"", Keys::DateLastVipReward.name, "\" \"", stored,
                   "\" is not a date; the reward is paid once and the date replaced");
        Grant(today);
        return;
    }
    if (last->SameDate(now)) {
        lastOutcome = Outcome::AlreadyToday;
        return;
    }
    // With the 10th stored and the clock at the 8th, nothing is paid and the 8th is stored; a
    // check on the 9th pays again.
    if (last->DateKey() > now.DateKey()) {
        Log::Info("VipManager: the last reward is dated ", stored, ", after today ", today,
                  " (the clock was set back): no reward; today's date replaces it");
        Keys::DateLastVipReward.Set(today);
        PlayerPrefs::Save();
        lastOutcome = Outcome::ClockSetBack;
        return;
    }
    Grant(today);
}

void VipManager::Grant(const std::string& today) {
    int32_t balance = 0;
    {
        PlayerPrefs::Transaction reward;
        // Added in 64 bits so the sum cannot overflow before it is capped: 2,147,483,000 held plus
        // 1000 is stored as 2,147,483,647.
        const long long total = static_cast<long long>(Keys::CurrentCash.Get()) + RewardCash;
        balance = static_cast<int32_t>(std::min<long long>(total, INT32_MAX));
        Keys::CurrentCash.Set(balance);
        Keys::DateLastVipReward.Set(today);
        // On failure the old date still stands, so the next check finds the reward unpaid.
        if (!reward.Commit()) {
            Log::Error("VipManager: the daily reward could not be stored; it is paid at the next check");
            lastOutcome = Outcome::NotStored;
            return;
        }
    }
    PlayerPrefs::Save();
    lastOutcome = Outcome::Granted;
    Log::Info("VipManager: daily reward of ", RewardCash, " paid");

    if (UiManager* screens = UiManager::instance.get(); screens && screens->mainCashText) {
        screens->mainCashText->text = FormatN0(Keys::CurrentCash.Get());
    }
    if (rewardNotice) StartSequence(ShowNotice());
}

Sequence VipManager::ShowNotice() {
    rewardNotice->SetActive(true);
    co_await Wait::Seconds(NoticeSeconds);
    // Tested again because the notice may have been destroyed during the wait.
    if (rewardNotice) rewardNotice->SetActive(false);
}

}  // namespace td
