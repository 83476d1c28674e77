#pragma once

#include <cstdint>

#include "combat/combat_outcome.h"
#include "core/save/recovery_protection_save_data.h"
#include "engine/core/event.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Defence {

struct RecoveryProtectionRules {
  static constexpr int64_t DurationSeconds = 1'800;
  static constexpr int64_t HeldDefenceDurationSeconds = 9'000;
  static constexpr double HeldDefenceCasualtyShare = 0.1;
};

// The protection a colony receives after a breach or a costly held defence. A running
// protection is neither extended nor shortened by a later battle.
class RecoveryProtectionService {
 public:
  int64_t ProtectedUntil() const { return protectedUntil; }
  bool IsActive(int64_t now) const { return now < protectedUntil; }
  int64_t RemainingSeconds(int64_t now) const { return IsActive(now) ? Engine::SaturatingSub(protectedUntil, now) : 0; }

  // Outcomes seen from the defender.
  static bool IsBreach(Combat::CombatOutcome defenderOutcome);
  static bool IsExhaustedDefence(Combat::CombatOutcome defenderOutcome, double casualtyShare);

  bool TryGrantOnBreach(Combat::CombatOutcome defenderOutcome, int64_t now);
  // A share that is not a number never grants.
  bool TryGrantOnHeldDefence(Combat::CombatOutcome defenderOutcome, double casualtyShare, int64_t now);
  // Clears the protection whatever it was; true only when it was still running.
  bool Forfeit(int64_t now);

  Core::RecoveryProtectionSaveData Capture() const { return {protectedUntil}; }
  // A time before the epoch loads as 0, with a warning.
  void LoadFrom(const Core::RecoveryProtectionSaveData* record);
  void StartNew();

  Engine::Event<>& Changed() { return changed; }

 private:
  bool Grant(int64_t until);

  int64_t protectedUntil = 0;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Defence
