/*
 * Derives a squad's stats from its level and refuses snapshots that a battle could not run on.
 * FromLevel scales three base values by one shared multiplier but does not call Validate, so
 * checking is a separate step, which throws at the first bad member.
 */
#include "combat/squad_snapshot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "combat/squad_argument_error.h"

namespace QuarnHalvane::Combat::Squads {

// Levels below 2, zero and negatives included, give 1, and levels above MaxLevel count as
// MaxLevel. Growth is linear, not compounded: level 3 gives 1 + 2 × GrowthPerLevel.
double SquadStats::LevelMultiplier(int level) {
  if (level < 2) return 1;
  return 1 + GrowthPerLevel * static_cast<double>(std::min(level, MaxLevel) - 1);
}

double SquadStats::AttackAt(int level) { return BaseAttack * LevelMultiplier(level); }
double SquadStats::DefenseAt(int level) { return BaseDefense * LevelMultiplier(level); }
double SquadStats::HealthAt(int level) { return BaseHealth * LevelMultiplier(level); }

namespace {

void RequireFinite(double value, const char* member) {
  if (!std::isfinite(value)) {
    throw SquadArgumentError(SquadArgumentErrorKind::Invalid, member,
                             fmt::format("A Squad's {} must be a finite number.", member));
  }
}

}  // namespace

void SquadSnapshot::Validate() const {
  if (Health <= 0) {
    throw SquadArgumentError(SquadArgumentErrorKind::Invalid, "Health", "A Squad with no health cannot fight.");
  }
  if (AttackIntervalSeconds <= 0) {
    throw SquadArgumentError(SquadArgumentErrorKind::Invalid, "AttackIntervalSeconds",
                             "A Squad's attack interval must be positive or it fires forever.");
  }
  // NaN passes every comparison above and infinity breaks the ratios, so both are refused.
  RequireFinite(Health, "Health");
  RequireFinite(AttackIntervalSeconds, "AttackIntervalSeconds");
  // From here on only finiteness is required, so zero or negative values pass.
  RequireFinite(Attack, "Attack");
  RequireFinite(Defense, "Defense");
  RequireFinite(DamageReduction, "DamageReduction");
  RequireFinite(ArenaSalvoFactor, "ArenaSalvoFactor");
  // An empty list passes; one bad window refuses the whole snapshot.
  for (const SquadHealthWindow& window : ArenaHealthWindows) {
    if (!std::isfinite(window.Threshold) || !std::isfinite(window.Value)) {
      throw SquadArgumentError(SquadArgumentErrorKind::Invalid, "ArenaHealthWindows",
                               "A Squad's ArenaHealthWindows must hold finite thresholds and values.");
    }
  }
}

SquadSnapshot SquadSnapshot::FromLevel(std::string captainId, SquadSlot slot, int level, double damageReduction,
                                       int skillRank) {
  // Members not set below, such as the attack interval, keep the snapshot's defaults. The rank is
  // stored as given, without clamping.
  SquadSnapshot snapshot;
  snapshot.CaptainId = std::move(captainId);
  snapshot.Slot = slot;
  snapshot.Attack = SquadStats::AttackAt(level);
  snapshot.Defense = SquadStats::DefenseAt(level);
  snapshot.Health = SquadStats::HealthAt(level);
  snapshot.DamageReduction = damageReduction;
  snapshot.SkillRank = skillRank;
  return snapshot;
}

}  // namespace QuarnHalvane::Combat::Squads
