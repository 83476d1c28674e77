/*
 * Builds the saved report of a colony battle for one side, in two phases. CaptureStructures has to
 * run before the battle, because it reads current health from the defence service; Build runs
 * afterwards with that capture and reads the same service again for the health that is left. Build
 * fills the shared facts from the resolution and lets the perspective decide which private details
 * are added. The helpers answer null inputs with empty or default values, so an undefended colony,
 * which has no combat report and no sides, still gets a full record.
 */
#include "colony_attacks/pvp_report_builder.h"

#include <charconv>
#include <string_view>

#include "colony_attacks/plunder_result.h"
#include "colony_attacks/plunder_rules.h"
#include "colony_attacks/pvp_resolution_result.h"
#include "combat/combat_report.h"
#include "defence/colony_defense_service.h"
#include "defence/colony_defense_snapshot.h"

namespace QuarnHalvane::ColonyAttacks {

namespace {

using Core::PvpReportPerspective;

// Indexes start at 0 but ids at 1, so index 0 is "Structure_Tower1". CaptureStructures and
// HealthOf both go through here, which is what lets a captured id be found again.
std::string TowerId(int32_t index) {
  return std::string(Defence::ColonyDefenseSnapshot::TowerGroupIdPrefix) + std::to_string(index + 1);
}

// Reads with find rather than operator[], which could not be used on a const map; a resource
// without an entry counts as 0.
double At(const ResourceAmounts& amounts, std::string_view resource) {
  const auto found = amounts.find(resource);
  return found != amounts.end() ? found->second : 0.0;
}

int64_t At(const ResourceUnits& units, std::string_view resource) {
  const auto found = units.find(resource);
  return found != units.end() ? found->second : 0;
}

}  // namespace

std::vector<PvpStructureBefore> PvpReportBuilder::CaptureStructures(const Defence::ColonyDefenseService* defence) {
  std::vector<PvpStructureBefore> captured;
  if (defence == nullptr) return captured;
  // A maximum health of 0 stands for no command centre, as there is no built flag asked here.
  if (defence->CommandCentreMaxHealth() > 0)
    captured.push_back({Defence::ColonyDefenseSnapshot::CommandCentreGroupId, defence->CommandCentreMaxHealth(),
                        defence->CommandCentreCurrentHealth()});
  if (defence->BarrierIsBuilt())
    captured.push_back(
        {Defence::ColonyDefenseSnapshot::BarrierGroupId, defence->BarrierMaxHealth(), defence->BarrierCurrentHealth()});
  // The test is whether the tower is built, not whether it stands, so a tower already at 0 health
  // is captured. StructuresOf needs that to tell old ruins from new ones.
  for (int32_t i = 0; i < Defence::ColonyDefenseService::TowerCount; ++i)
    if (defence->TowerIsBuilt(i))
      captured.push_back({TowerId(i), defence->TowerMaxHealth(i), defence->TowerCurrentHealth(i)});
  return captured;
}

// The battle's own id is preferred. Otherwise the id is made from both owners and the time, such
// as "player:local:player:b:1800000000", so the attacker's and defender's reports share an id only
// if both are built with the same timestamp.
std::string PvpReportBuilder::IdOf(const PvpResolutionResult& result, int64_t timestamp) {
  if (result.Report && !result.Report->ReportId.empty()) return result.Report->ReportId;
  return result.AttackerOwnerId + ":" + result.DefenderOwnerId + ":" + std::to_string(timestamp);
}

std::vector<Core::BattleReasonSaveData> PvpReportBuilder::ReasonsOf(const Combat::CombatReport* report) {
  std::vector<Core::BattleReasonSaveData> reasons;
  if (report == nullptr) return reasons;
  for (const Combat::CombatReason& reason : report->Reasons)
    reasons.push_back({reason.Type, reason.Favorable, reason.Ratio});
  return reasons;
}

// Answers with the health at the time of the call, so the moment it is called decides whether it
// means before or after.
double PvpReportBuilder::HealthOf(const Defence::ColonyDefenseService* defence, const std::string& structureId) {
  if (defence == nullptr) return 0;
  if (structureId == Defence::ColonyDefenseSnapshot::CommandCentreGroupId) return defence->CommandCentreCurrentHealth();
  if (structureId == Defence::ColonyDefenseSnapshot::BarrierGroupId) return defence->BarrierCurrentHealth();
  for (int32_t i = 0; i < Defence::ColonyDefenseService::TowerCount; ++i)
    if (structureId == TowerId(i)) return defence->TowerCurrentHealth(i);
  return 0;
}

// Walks the capture, not the defence, so a structure built since the capture is left out. Without
// a defence the list is empty even when the capture is not, as there is no health to compare with.
std::vector<Core::PvpStructureSaveData> PvpReportBuilder::StructuresOf(const std::vector<PvpStructureBefore>& before,
                                                                       const Defence::ColonyDefenseService* defence) {
  std::vector<Core::PvpStructureSaveData> structures;
  if (defence == nullptr) return structures;
  for (const PvpStructureBefore& structure : before) {
    const double after = HealthOf(defence, structure.StructureId);
    // Destroyed means it stood before and is down now: 50 to 0 counts, while 0 to 0 was already
    // down and does not.
    structures.push_back(
        {structure.StructureId, structure.MaxHealth, structure.Health, after, after <= 0 && structure.Health > 0});
  }
  return structures;
}

// Names the one limit that best explains the loot, the first match winning. An explicit zero
// reason comes before the limits worked out from the amounts, so the order of the tests is part of
// the result.
Core::PvpLootLimit PvpReportBuilder::LimitOf(const PlunderResult& plunder) {
  using Core::PvpLootLimit;
  if (!plunder.EligibleOutcome) return PvpLootLimit::NotEligible;
  switch (plunder.ZeroReason) {
    case PlunderZeroReason::RepeatExhausted:
      return PvpLootLimit::RepeatExhausted;
    case PlunderZeroReason::NoSurvivingCargo:
      return PvpLootLimit::CargoCapacity;
    case PlunderZeroReason::NothingExposed:
      return PvpLootLimit::ProtectedReserve;
    case PlunderZeroReason::NoEntitlement:
      return PvpLootLimit::EntitlementCap;
    // The loot was quoted and then could not be paid, so none of the limits explains it;
    // ZeroReason in the record still tells of the refusal.
    case PlunderZeroReason::CommitRefused:
      return PvpLootLimit::None;
    case PlunderZeroReason::OutcomeNotEligible:
      return PvpLootLimit::NotEligible;
    case PlunderZeroReason::None:
      break;
  }
  // The hold is shared by the resources, so the candidates are compared as a sum: 800 against a
  // capacity of 799 is limited by cargo. The margin absorbs rounding, so a capacity of 800 less
  // 1e-10 is not.
  double candidates = 0;
  for (std::string_view resource : PlunderRules::Resources) candidates += At(plunder.Candidate, resource);
  if (candidates > plunder.SurvivingCargoCapacity + Core::PvpPlunderSaveData::Margin)
    return PvpLootLimit::CargoCapacity;
  if (plunder.RepeatShare < 1) return PvpLootLimit::RepeatReduction;
  for (std::string_view resource : PlunderRules::Resources) {
    const double entitlement = At(plunder.Entitlement, resource);
    // Without the test for more than 0, a resource with no entitlement and no candidate would
    // match, since 0 is at least 0 less the margin.
    if (entitlement > 0 && At(plunder.Candidate, resource) >= entitlement - Core::PvpPlunderSaveData::Margin)
      return PvpLootLimit::EntitlementCap;
  }
  return PvpLootLimit::None;
}

// The summary figures go to both sides; the perspective matters only for the lines. Without a
// plunder the record keeps its defaults.
Core::PvpPlunderSaveData PvpReportBuilder::PlunderOf(const PlunderResult* plunder, PvpReportPerspective perspective) {
  Core::PvpPlunderSaveData record;
  if (plunder == nullptr) return record;
  record.RepeatShare = plunder->RepeatShare;
  record.LedgerCountBefore = plunder->LedgerCountBefore;
  record.LedgerCountAfter = plunder->LedgerCountAfter;
  record.SurvivingCargoCapacity = plunder->SurvivingCargoCapacity;
  record.TotalActualLoot = plunder->TotalActualLoot();
  record.ZeroReason = plunder->ZeroReason;
  record.Limit = LimitOf(*plunder);
  // A line is written even for a resource with no loot, so the lines keep the order of
  // PlunderRules::Resources and can be matched by position.
  for (std::string_view resource : PlunderRules::Resources) {
    Core::PvpPlunderLineSaveData line;
    line.ResourceId = std::string(resource);
    line.ActualLoot = At(plunder->ActualLoot, resource);
    // The attacker learns what it took, never what the defender holds.
    if (perspective == PvpReportPerspective::Defender) {
      line.Protected = At(plunder->Protected, resource);
      line.Exposed = At(plunder->Exposed, resource);
      // The quote is read for no stored amount, so it is rebuilt from its two parts: 800 exposed
      // and 200 protected give 1,000.
      line.StoredBeforePlunder = line.Exposed + line.Protected;
      line.Entitlement = At(plunder->Entitlement, resource);
      line.Candidate = At(plunder->Candidate, resource);
    }
    record.Lines.push_back(std::move(line));
  }
  return record;
}

std::vector<Core::BattleGroupSaveData> PvpReportBuilder::HullsOf(const Combat::CombatReportSide* side) {
  std::vector<Core::BattleGroupSaveData> groups;
  if (side == nullptr) return groups;
  for (const Combat::CombatReportGroup& group : side->Groups) {
    // Structures fight as groups too, but they are reported by health in Structures and would
    // otherwise appear twice.
    if (group.ShipClass == Combat::ShipClass::Structure) continue;
    groups.push_back({group.UnitId, group.Tier, group.StartCount, group.Intact, group.Damaged, group.Permanent});
  }
  return groups;
}

std::vector<std::string> PvpReportBuilder::CaptainsOf(const std::vector<std::string>* posted) {
  return posted != nullptr ? *posted : std::vector<std::string>{};
}

// Pass the defence as it stands after the battle and a capture taken before it; swapping that
// order would make before and after equal.
Core::PvpReportSaveData PvpReportBuilder::Build(PvpReportPerspective perspective, const PvpResolutionResult& result,
                                                const Combat::CombatReportSide* attackerSide,
                                                const Combat::CombatReportSide* defenderSide,
                                                const std::vector<PvpStructureBefore>& before,
                                                const Defence::ColonyDefenseService* defence,
                                                const std::vector<std::string>* defenderCaptains, int32_t fluxSpent,
                                                int64_t timestamp) {
  Core::PvpReportSaveData report;
  report.ReportId = IdOf(result, timestamp);
  report.Timestamp = timestamp;
  report.Perspective = perspective;
  report.AttackerOwnerId = result.AttackerOwnerId;
  report.DefenderOwnerId = result.DefenderOwnerId;
  report.DefenderColonyObjectId = result.ColonyObjectId;
  report.AttackerOutcome = result.AttackerOutcome;
  report.NoActiveDefenders = result.NoActiveDefenders;
  report.FleetReturning = result.FleetReturning;
  report.TurnCount = result.Report ? result.Report->TurnCount : 0;
  report.AttackerRobotsLost = result.AttackerRobotsLost;
  // The attacker's losses come from the resolution but the defender's from its side, so without a
  // side they are 0.
  report.DefenderRobotsLost = defenderSide != nullptr ? defenderSide->RobotPool.Permanent : 0;
  // The pointer leads into the caller's result and is used only during the call; the reasons are
  // copied out.
  report.Reasons = ReasonsOf(result.Report ? &*result.Report : nullptr);
  report.Structures = StructuresOf(before, defence);
  report.Plunder = PlunderOf(result.Plunder ? &*result.Plunder : nullptr, perspective);
  report.AttackerGroups = HullsOf(attackerSide);
  report.DefenderGroups = HullsOf(defenderSide);
  // A time of 0 or less means that no protection was granted, and the recovery fields then keep
  // their defaults.
  if (result.RecoveryProtectionUntil > 0) {
    report.RecoveryProtectedUntil = result.RecoveryProtectionUntil;
    report.RecoveryGranted = true;
    report.RecoveryContext =
        result.Breached ? Core::PvpRecoveryContext::Breach : Core::PvpRecoveryContext::ExhaustedDefence;
  }
  // Each side's private detail goes into its own copy only: the captains to the defender, the flux
  // spent to the attacker. The other field keeps its default.
  if (perspective == PvpReportPerspective::Defender)
    report.DefenderCaptainIds = CaptainsOf(defenderCaptains);
  else
    report.FluxSpent = fluxSpent;
  return report;
}

}  // namespace QuarnHalvane::ColonyAttacks
