/*
 * Turns a finished battle state into a report. Both Build overloads fill everything but the events
 * through the same helper and differ only in whether the event log is copied or moved. The losses
 * come from LossClassifier, the other figures straight from the state and its snapshots.
 * ReasonSelector then compares the two sides by several measures, drops those that are nearly even
 * and keeps the strongest few.
 */
#include "combat/combat_report_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/combat_ruleset.h"
#include "combat/combat_setup.h"
#include "combat/loss_classifier.h"

namespace QuarnHalvane::Combat {

namespace {
// The lines are filled where they are kept rather than built and moved there.
void FillGroup(CombatReportGroup& line, const GroupState& group, CombatOutcome outcome, double permanentLossReduction) {
  const GroupLosses losses = LossClassifier::Classify(group, outcome, permanentLossReduction);
  const ShipGroupSnapshot& snapshot = *group.Snapshot;
  line.UnitId = snapshot.UnitId;
  line.ShipClass = snapshot.ShipClass;
  line.Tier = snapshot.Tier;
  line.StartCount = snapshot.Count;
  // Damaged ships survive: with 6 intact, 3 damaged and 1 lost for good the group ends with 9.
  line.EndCount = losses.Intact + losses.Damaged;
  line.StartHealth = group.StartHealth;
  line.EndHealth = group.Health;
  line.DamageDealt = group.DamageDealt;
  line.DamageTaken = group.DamageTaken;
  line.SalvoCount = group.SalvoCount;
  line.TargetSwitches = group.TargetSwitches;
  line.Intact = losses.Intact;
  line.Damaged = losses.Damaged;
  line.Permanent = losses.Permanent;
}

void FillSide(CombatReportSide& report, const SideState& side, CombatOutcome outcome, double compositionRps) {
  report.PlayerId = side.Fleet->OwnerId;
  report.CaptainIds = side.Fleet->Captains();
  report.Outcome = outcome;
  report.CompositionRps = compositionRps;
  report.FinalMorale = side.Morale();
  report.MoraleLossSaving = side.Fleet->MoraleLossSaving;
  report.FormationDamageBonus = side.FormationDamageBonus;
  // Reserving avoids moving finished lines while the list grows. Each reference from emplace_back
  // is used up before the next line is added.
  report.Groups.reserve(side.Groups.size());
  for (const auto& group : side.Groups) {
    FillGroup(report.Groups.emplace_back(), group, outcome, group.Snapshot->PermanentLossReduction);
  }
  report.RobotPool = CombatReportBuilder::BuildRobots(side);
}

// Everything but the event log.
CombatReport BuildAllButEvents(const CombatState& state) {
  CombatReport report;
  report.ReportId = state.Setup->ReportId;
  report.Timestamp = state.Setup->Timestamp;
  report.Mode = state.Setup->Mode;
  report.RulesetName = state.Ruleset->Name();
  report.Outcome = state.Outcome;
  report.TurnCount = state.FinalTurn;
  report.DurationSeconds = state.Time;
  report.IsRead = false;
  report.Sides.reserve(2);
  FillSide(report.Sides.emplace_back(), state.Attacker(), state.Outcome, state.CompositionRpsFor(0));
  // The state holds the outcome from the attacker's view, so the defender gets it mirrored.
  FillSide(report.Sides.emplace_back(), state.Defender(), LossClassifier::Mirror(state.Outcome),
           state.CompositionRpsFor(1));
  report.Reasons = ReasonSelector::Select(state);
  return report;
}
}  // namespace

CombatReport CombatReportBuilder::Build(const CombatState& state) {
  CombatReport report = BuildAllButEvents(state);
  report.Events = state.Events;
  return report;
}

// Inside the function state is a named object, so the helper only reads it. The events are moved
// last, and the caller should not use them afterwards.
CombatReport CombatReportBuilder::Build(CombatState&& state) {
  CombatReport report = BuildAllButEvents(state);
  report.Events = std::move(state.Events);
  return report;
}

CombatReportSide CombatReportBuilder::BuildSide(const SideState& side, CombatOutcome outcome, double compositionRps) {
  CombatReportSide report;
  FillSide(report, side, outcome, compositionRps);
  return report;
}

CombatReportGroup CombatReportBuilder::BuildGroup(const GroupState& group, CombatOutcome outcome,
                                                  double permanentLossReduction) {
  CombatReportGroup line;
  FillGroup(line, group, outcome, permanentLossReduction);
  return line;
}

RobotPoolReport CombatReportBuilder::BuildRobots(const SideState& side) {
  RobotPoolReport line;
  const RobotPoolState& pool = side.Robots;
  // A fleet without robots gets a line of zeros. The check has to come before the snapshot is
  // read, because it may be absent.
  if (!side.Fleet->Robots || side.Fleet->Robots->Count <= 0) return line;
  const RobotLosses losses = LossClassifier::ClassifyRobots(&pool);
  const RobotPoolSnapshot& snapshot = *side.Fleet->Robots;
  line.StartCount = snapshot.Count;
  line.EndCount = losses.Intact;
  line.TonnagePerRobot = snapshot.TonnagePerRobot;
  // Based on the starting count, not on the survivors: 40 robots of 2.5 give 100 even if half are
  // lost.
  line.TotalTonnage = snapshot.TonnagePerRobot * snapshot.Count;
  line.DamageDealt = pool.DamageDealt;
  line.SalvoCount = pool.SalvoCount;
  line.TargetSwitches = pool.TargetSwitches;
  line.Intact = losses.Intact;
  line.Permanent = losses.Permanent;
  return line;
}

// ---- reasons

double ReasonSelector::Distance(double ratio) {
  // Puts advantages and disadvantages on one scale: 2 and 0.5 both give 2. A ratio of zero or less
  // would break the division and counts as the greatest distance.
  if (ratio <= 0) return std::numeric_limits<double>::max();
  return ratio >= 1 ? ratio : 1.0 / ratio;
}

// Weighted by salvos, not by group. Three salvos summing to 4.5 and one of 0.5 give 5 / 4 = 1.25,
// where the mean of the two group averages would be 1. A side that never fired gets 0.
double ReasonSelector::AverageRps(const SideState& side) {
  double sum = 0.0;
  int64_t salvos = 0;
  for (const auto& group : side.Groups) {
    sum += group.RpsMultiplierSum;
    salvos += group.SalvoCount;
  }
  return salvos == 0 ? 0.0 : sum / static_cast<double>(salvos);
}

int ReasonSelector::TotalSalvos(const SideState& side) {
  int total = 0;
  for (const auto& group : side.Groups) total += group.SalvoCount;
  return total;
}

// Compares sums, not averages, so a group that fired often can beat one with better single salvos:
// ten at 1.0 beat three at 1.5. On a tie the earlier group stays. The pointer leads into the
// side's own list and is null when no group fired.
const GroupState* ReasonSelector::MostFavouredGroup(const SideState& side) {
  const GroupState* best = nullptr;
  for (const auto& group : side.Groups) {
    if (group.SalvoCount <= 0) continue;
    if (!best || group.RpsMultiplierSum > best->RpsMultiplierSum) best = &group;
  }
  return best;
}

namespace {
// Divides by enemy, so callers rule out zero first.
CombatReason Compare(ReasonType type, double own, double enemy) {
  CombatReason reason;
  reason.Type = type;
  reason.OwnValue = own;
  reason.EnemyValue = enemy;
  reason.Ratio = own / enemy;
  reason.Favorable = own > enemy;
  return reason;
}
}  // namespace

std::optional<CombatReason> ReasonSelector::BuildRps(const CombatState& state) {
  const double own = AverageRps(state.Attacker());
  const double enemy = AverageRps(state.Defender());
  // A zero average means a side never fired, and then there is nothing to compare.
  if (own <= 0 || enemy <= 0) return std::nullopt;
  CombatReason reason = Compare(ReasonType::Rps, own, enemy);
  if (const GroupState* favoured = MostFavouredGroup(state.Attacker())) {
    reason.RelevantClass = favoured->Snapshot->ShipClass;
    reason.TargetClass = favoured->TargetClass;
  }
  return reason;
}

std::optional<CombatReason> ReasonSelector::BuildTempo(const CombatState& state) {
  const int own = TotalSalvos(state.Attacker());
  const int enemy = TotalSalvos(state.Defender());
  if (own <= 0 || enemy <= 0) return std::nullopt;
  return Compare(ReasonType::Tempo, own, enemy);
}

std::optional<CombatReason> ReasonSelector::BuildForce(const CombatState& state) {
  const double own = state.Attacker().Fleet->StartAttack() * state.Attacker().StartHealth;
  const double enemy = state.Defender().Fleet->StartAttack() * state.Defender().StartHealth;
  if (own <= 0 || enemy <= 0) return std::nullopt;
  CombatReason reason;
  reason.Type = ReasonType::Force;
  // Attack times health grows with the square of fleet size, so the root brings it back to a
  // linear scale. 200 × 800 against 100 × 400 is 160000 against 40000, shown as 400 against 200
  // with a ratio of 2 instead of 4.
  reason.OwnValue = std::sqrt(own);
  reason.EnemyValue = std::sqrt(enemy);
  reason.Ratio = std::sqrt(own / enemy);
  reason.Favorable = reason.Ratio > 1;
  return reason;
}

std::optional<CombatReason> ReasonSelector::BuildEndurance(const CombatState& state) {
  if (state.Defender().StartHealth <= 0) return std::nullopt;
  const double own = state.Attacker().HealthRatio();
  const double enemy = state.Defender().HealthRatio();
  // A side with no health left gives no endurance reason, so this one appears only when both sides
  // still have some.
  if (own <= 0 || enemy <= 0) return std::nullopt;
  return Compare(ReasonType::Endurance, own, enemy);
}

std::vector<CombatReason> ReasonSelector::Select(const CombatState& state) {
  std::vector<CombatReason> reasons;
  for (auto candidate : {BuildRps(state), BuildTempo(state), BuildForce(state), BuildEndurance(state)}) {
    // Measured by distance, so a clear disadvantage is as interesting as a clear advantage.
    if (candidate && Distance(candidate->Ratio) >= MinimumInterest) reasons.push_back(*candidate);
  }
  std::sort(reasons.begin(), reasons.end(), [](const CombatReason& a, const CombatReason& b) {
    const double da = Distance(a.Ratio);
    const double db = Distance(b.Ratio);
    // Equal distances fall back to the type number. Each type occurs at most once here, so the
    // order is fully determined even though std::sort is not stable.
    if (da != db) return da > db;
    return static_cast<int32_t>(a.Type) < static_cast<int32_t>(b.Type);
  });
  // Cutting after the sort keeps the strongest reasons; the list may also be shorter or empty.
  if (reasons.size() > static_cast<size_t>(MaxReasons)) reasons.resize(MaxReasons);
  return reasons;
}

}  // namespace QuarnHalvane::Combat
