/*
 * Works out which rule held back the loot of a colony battle, makes the attacker's reduced copy of
 * a plunder line, and gives the JSON layer the tables that read and write a whole battle report.
 * The enumeration tables supply the names for values that the record tables mention, and the
 * record tables nest: a report holds groups, structures, reasons and an optional plunder, which
 * holds its lines. The tables are function-local statics reached through Tag overloads, so they
 * share no state with the loot logic. LimitOf only computes a value; storing it in a plunder's
 * Limit is left to its caller.
 */
#include "core/save/pvp_report_save_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Starts from a default line and copies two members, so the others stay 0 in the result. A member
// added to the struct later is therefore withheld from the attacker until it is copied here as
// well.
PvpPlunderLineSaveData PvpPlunderLineSaveData::ForAttacker() const {
  PvpPlunderLineSaveData line;
  line.ResourceId = ResourceId;
  line.ActualLoot = ActualLoot;
  return line;
}

// The first matching rule wins, so the order of the checks is part of the result: outcome,
// recorded zero reason, cargo, repeat share, entitlement. The plunder's own Limit is not
// consulted, which lets a caller compute it from a plunder that does not have one yet.
PvpLootLimit PvpPlunderSaveData::LimitOf(Combat::CombatOutcome outcome, const PvpPlunderSaveData& plunder) {
  // Decided before ZeroReason is looked at, so a defeat whose ZeroReason is still None gives
  // NotEligible too.
  if (outcome != Combat::CombatOutcome::Victory && outcome != Combat::CombatOutcome::VictoryByRetreat)
    return PvpLootLimit::NotEligible;
  // A recorded reason settles the answer without looking at the numbers, which may be 0 or
  // incomplete when nothing was looted. There is no default label: an enumerator without a case
  // would go on to the numeric checks below.
  switch (plunder.ZeroReason) {
    case PlunderZeroReason::None:
      // Only None goes on to the checks on the amounts.
      break;
    case PlunderZeroReason::OutcomeNotEligible:
      return PvpLootLimit::NotEligible;
    case PlunderZeroReason::RepeatExhausted:
      return PvpLootLimit::RepeatExhausted;
    case PlunderZeroReason::NoSurvivingCargo:
      return PvpLootLimit::CargoCapacity;
    case PlunderZeroReason::NothingExposed:
      return PvpLootLimit::ProtectedReserve;
    case PlunderZeroReason::NoEntitlement:
      return PvpLootLimit::EntitlementCap;
    // A refused commit is not a limit on the loot, so it gives None even where the amounts would
    // point to cargo or repeat share.
    case PlunderZeroReason::CommitRefused:
      return PvpLootLimit::None;
  }
  // Cargo is shared by all resources, so it is compared with the sum of the candidates and not
  // line by line.
  double candidates = 0;
  for (const PvpPlunderLineSaveData& line : plunder.Lines) candidates += line.Candidate;
  // Margin absorbs rounding in the sum. Candidates of 700 and 400 against a capacity of 1000 give
  // CargoCapacity, while a sum of exactly 1000 fits and goes on.
  if (candidates > plunder.SurvivingCargoCapacity + Margin) return PvpLootLimit::CargoCapacity;
  // Comes before the entitlement check, so a reduced share is named even when a candidate also
  // reaches its entitlement: share 0.5 with 10 of 10 gives RepeatReduction.
  if (plunder.RepeatShare < 1) return PvpLootLimit::RepeatReduction;
  for (const PvpPlunderLineSaveData& line : plunder.Lines) {
    // One line at its entitlement is enough. Without the test for a positive entitlement, a line
    // with 0 and 0 would pass the comparison and name a cap for a resource that offered nothing.
    if (line.Entitlement > 0 && line.Candidate >= line.Entitlement - Margin) return PvpLootLimit::EntitlementCap;
  }
  return PvpLootLimit::None;
}

// The save form writes these texts and the server form writes the enumerator's number, so both the
// spelling and the numeric value are part of a stored format.
const Engine::Json::EnumNames<PvpReportPerspective>& JsonEnumNames(Engine::Json::Tag<PvpReportPerspective>) {
  static const Engine::Json::EnumNames<PvpReportPerspective> names{{PvpReportPerspective::Attacker, "Attacker"},
                                                                   {PvpReportPerspective::Defender, "Defender"}};
  return names;
}

const Engine::Json::EnumNames<PvpRecoveryContext>& JsonEnumNames(Engine::Json::Tag<PvpRecoveryContext>) {
  static const Engine::Json::EnumNames<PvpRecoveryContext> names{
      {PvpRecoveryContext::None, "None"},
      {PvpRecoveryContext::Breach, "Breach"},
      {PvpRecoveryContext::ExhaustedDefence, "ExhaustedDefence"}};
  return names;
}

// An enumerator added to the type needs an entry here to have a name in the save form. Changing a
// text makes reports saved under the old one unreadable, since an unknown name fails the read.
const Engine::Json::EnumNames<PvpLootLimit>& JsonEnumNames(Engine::Json::Tag<PvpLootLimit>) {
  static const Engine::Json::EnumNames<PvpLootLimit> names{
      {PvpLootLimit::None, "None"},
      {PvpLootLimit::NotEligible, "NotEligible"},
      {PvpLootLimit::ProtectedReserve, "ProtectedReserve"},
      {PvpLootLimit::EntitlementCap, "EntitlementCap"},
      {PvpLootLimit::RepeatReduction, "RepeatReduction"},
      {PvpLootLimit::CargoCapacity, "CargoCapacity"},
      {PvpLootLimit::RepeatExhausted, "RepeatExhausted"},
  };
  return names;
}

const Engine::Json::EnumNames<PlunderZeroReason>& JsonEnumNames(Engine::Json::Tag<PlunderZeroReason>) {
  static const Engine::Json::EnumNames<PlunderZeroReason> names{
      {PlunderZeroReason::None, "None"},
      {PlunderZeroReason::OutcomeNotEligible, "OutcomeNotEligible"},
      {PlunderZeroReason::RepeatExhausted, "RepeatExhausted"},
      {PlunderZeroReason::NoSurvivingCargo, "NoSurvivingCargo"},
      {PlunderZeroReason::NothingExposed, "NothingExposed"},
      {PlunderZeroReason::NoEntitlement, "NoEntitlement"},
      {PlunderZeroReason::CommitRefused, "CommitRefused"},
  };
  return names;
}

const Engine::Json::RecordFields<BattleGroupSaveData>& JsonFields(Engine::Json::Tag<BattleGroupSaveData>) {
  using D = BattleGroupSaveData;
  // Fields are written in the order they are listed, so moving a line changes the text produced.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier)
                                 .Field("StartCount", &D::StartCount)
                                 .Field("Intact", &D::Intact)
                                 .Field("Damaged", &D::Damaged)
                                 .Field("Permanent", &D::Permanent);
  return fields;
}

const Engine::Json::RecordFields<BattleReasonSaveData>& JsonFields(Engine::Json::Tag<BattleReasonSaveData>) {
  using D = BattleReasonSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Type", &D::Type)
                                 .Field("Favorable", &D::Favorable)
                                 .Field("Ratio", &D::Ratio);
  return fields;
}

const Engine::Json::RecordFields<PvpStructureSaveData>& JsonFields(Engine::Json::Tag<PvpStructureSaveData>) {
  using D = PvpStructureSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("StructureId", &D::StructureId)
                                 .Field("MaxHealth", &D::MaxHealth)
                                 .Field("BeforeHealth", &D::BeforeHealth)
                                 .Field("AfterHealth", &D::AfterHealth)
                                 .Field("DestroyedThisBattle", &D::DestroyedThisBattle);
  return fields;
}

const Engine::Json::RecordFields<PvpPlunderLineSaveData>& JsonFields(Engine::Json::Tag<PvpPlunderLineSaveData>) {
  using D = PvpPlunderLineSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ResourceId", &D::ResourceId)
                                 .Field("StoredBeforePlunder", &D::StoredBeforePlunder)
                                 .Field("Protected", &D::Protected)
                                 .Field("Exposed", &D::Exposed)
                                 .Field("Entitlement", &D::Entitlement)
                                 .Field("Candidate", &D::Candidate)
                                 .Field("ActualLoot", &D::ActualLoot);
  return fields;
}

const Engine::Json::RecordFields<PvpPlunderSaveData>& JsonFields(Engine::Json::Tag<PvpPlunderSaveData>) {
  using D = PvpPlunderSaveData;
  // Limit is read and written as stored and is not worked out again from the lines, so a report
  // keeps the limit it was filed with.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("RepeatShare", &D::RepeatShare)
                                 .Field("LedgerCountBefore", &D::LedgerCountBefore)
                                 .Field("LedgerCountAfter", &D::LedgerCountAfter)
                                 .Field("SurvivingCargoCapacity", &D::SurvivingCargoCapacity)
                                 .Field("TotalActualLoot", &D::TotalActualLoot)
                                 .Field("ZeroReason", &D::ZeroReason)
                                 .Field("Limit", &D::Limit)
                                 .Field("Lines", &D::Lines);
  return fields;
}

const Engine::Json::RecordFields<PvpReportSaveData>& JsonFields(Engine::Json::Tag<PvpReportSaveData>) {
  using D = PvpReportSaveData;
  // A member missing from the JSON keeps the default of the struct, such as -1 for Packed. An
  // empty optional, such as Plunder in a report without one, is left out of the save form.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ReportId", &D::ReportId)
                                 .Field("Timestamp", &D::Timestamp)
                                 .Field("Perspective", &D::Perspective)
                                 .Field("AttackerOwnerId", &D::AttackerOwnerId)
                                 .Field("DefenderOwnerId", &D::DefenderOwnerId)
                                 .Field("DefenderColonyObjectId", &D::DefenderColonyObjectId)
                                 .Field("Packed", &D::Packed)
                                 .Field("AttackerOutcome", &D::AttackerOutcome)
                                 .Field("NoActiveDefenders", &D::NoActiveDefenders)
                                 .Field("TurnCount", &D::TurnCount)
                                 .Field("AttackerGroups", &D::AttackerGroups)
                                 .Field("DefenderGroups", &D::DefenderGroups)
                                 .Field("AttackerRobotsLost", &D::AttackerRobotsLost)
                                 .Field("DefenderRobotsLost", &D::DefenderRobotsLost)
                                 .Field("DefenderCaptainIds", &D::DefenderCaptainIds)
                                 .Field("Structures", &D::Structures)
                                 .Field("Plunder", &D::Plunder)
                                 .Field("RecoveryGranted", &D::RecoveryGranted)
                                 .Field("RecoveryContext", &D::RecoveryContext)
                                 .Field("RecoveryProtectedUntil", &D::RecoveryProtectedUntil)
                                 .Field("FluxSpent", &D::FluxSpent)
                                 .Field("FleetReturning", &D::FleetReturning)
                                 .Field("Reasons", &D::Reasons);
  return fields;
}

}  // namespace QuarnHalvane::Core
