/*
 * Grants timed protection after a lost or costly defence and keeps it as one end time in seconds,
 * where 0 stands for none. Both grant paths test the outcome, then that nothing is running, and
 * hand their end time to Grant. Loading and starting anew raise the event even if the value stays
 * the same; a forfeit raises it just for a running protection.
 */
#include "defence/recovery_protection_service.h"

#include <string>

#include "engine/log/repair_tally.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Defence {

bool RecoveryProtectionService::IsBreach(Combat::CombatOutcome defenderOutcome) {
  return defenderOutcome == Combat::CombatOutcome::DefeatByRetreat || defenderOutcome == Combat::CombatOutcome::Defeat;
}

// The threshold is inclusive: a victory with a share of 0.1 qualifies, one with 0.09 does not. A
// defeat never does, so no outcome satisfies both grant paths.
bool RecoveryProtectionService::IsExhaustedDefence(Combat::CombatOutcome defenderOutcome, double casualtyShare) {
  const bool held =
      defenderOutcome == Combat::CombatOutcome::Victory || defenderOutcome == Combat::CombatOutcome::VictoryByRetreat;
  // NaN compares false.
  return held && casualtyShare >= RecoveryProtectionRules::HeldDefenceCasualtyShare;
}

bool RecoveryProtectionService::TryGrantOnBreach(Combat::CombatOutcome defenderOutcome, int64_t now) {
  if (!IsBreach(defenderOutcome) || IsActive(now)) return false;
  // Granted at 1,000, the protection ends at 2,800; at 2,800 itself it is over and a new breach
  // can grant again.
  return Grant(Engine::SaturatingAdd(now, RecoveryProtectionRules::DurationSeconds));
}

bool RecoveryProtectionService::TryGrantOnHeldDefence(Combat::CombatOutcome defenderOutcome, double casualtyShare,
                                                      int64_t now) {
  if (!IsExhaustedDefence(defenderOutcome, casualtyShare) || IsActive(now)) return false;
  return Grant(Engine::SaturatingAdd(now, RecoveryProtectionRules::HeldDefenceDurationSeconds));
}

bool RecoveryProtectionService::Forfeit(int64_t now) {
  // Read before the reset, since IsActive compares against the field cleared next.
  const bool running = IsActive(now);
  protectedUntil = 0;
  if (running) changed.Raise();
  return running;
}

void RecoveryProtectionService::LoadFrom(const Core::RecoveryProtectionSaveData* record) {
  protectedUntil = record != nullptr ? Core::RestoredProtectedUntil(*record) : 0;
  if (record != nullptr && record->ProtectedUntil != protectedUntil)
    Engine::ReportRepair("[Recovery] The saved ProtectedUntil " + std::to_string(record->ProtectedUntil) +
                         " lies before the epoch; it loads as " + std::to_string(protectedUntil) + ".");
  changed.Raise();
}

void RecoveryProtectionService::StartNew() {
  protectedUntil = 0;
  changed.Raise();
}

bool RecoveryProtectionService::Grant(int64_t until) {
  protectedUntil = until;
  changed.Raise();
  return true;
}

}  // namespace QuarnHalvane::Defence
