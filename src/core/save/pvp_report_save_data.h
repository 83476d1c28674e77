#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_report.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Saved by name, like every enumeration of a colony battle report.
enum class PvpReportPerspective : int32_t { Attacker = 0, Defender = 1 };
enum class PvpRecoveryContext : int32_t { None = 0, Breach = 1, ExhaustedDefence = 2 };
enum class PvpLootLimit : int32_t {
  None = 0,
  NotEligible = 1,
  ProtectedReserve = 2,
  EntitlementCap = 3,
  RepeatReduction = 4,
  CargoCapacity = 5,
  RepeatExhausted = 6,
};
enum class PlunderZeroReason : int32_t {
  None = 0,
  OutcomeNotEligible = 1,
  RepeatExhausted = 2,
  NoSurvivingCargo = 3,
  NothingExposed = 4,
  NoEntitlement = 5,
  CommitRefused = 6,
};

// One unit group of a battle side (also a creature battle report's).
struct BattleGroupSaveData {
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t StartCount = 0;
  int32_t Intact = 0;
  int32_t Damaged = 0;
  int32_t Permanent = 0;

  bool operator==(const BattleGroupSaveData&) const = default;
};

// One reason a battle gives for its outcome, copied from the combat report.
struct BattleReasonSaveData {
  Combat::ReasonType Type = Combat::ReasonType::Rps;
  bool Favorable = false;
  double Ratio = 0;

  bool operator==(const BattleReasonSaveData&) const = default;
};

// A defence structure before and after a colony battle.
struct PvpStructureSaveData {
  std::optional<std::string> StructureId;
  double MaxHealth = 0;
  double BeforeHealth = 0;
  double AfterHealth = 0;
  bool DestroyedThisBattle = false;

  bool operator==(const PvpStructureSaveData&) const = default;
};

// One resource of a plunder.
struct PvpPlunderLineSaveData {
  std::optional<std::string> ResourceId;
  double StoredBeforePlunder = 0;
  double Protected = 0;
  double Exposed = 0;
  double Entitlement = 0;
  double Candidate = 0;
  int64_t ActualLoot = 0;

  // The attacker's copy: what was taken, nothing of the defender's stock or reserve.
  PvpPlunderLineSaveData ForAttacker() const;

  bool operator==(const PvpPlunderLineSaveData&) const = default;
};

struct PvpPlunderSaveData {
  static constexpr double Margin = 1e-9;

  double RepeatShare = 0;
  int32_t LedgerCountBefore = 0;
  int32_t LedgerCountAfter = 0;
  double SurvivingCargoCapacity = 0;
  int64_t TotalActualLoot = 0;
  PlunderZeroReason ZeroReason = PlunderZeroReason::None;
  PvpLootLimit Limit = PvpLootLimit::None;
  // Metal, Ionex, Water, EnergyCrystal.
  std::vector<PvpPlunderLineSaveData> Lines;

  // What limited the loot of a battle with `outcome`, from the plunder's other values.
  static PvpLootLimit LimitOf(Combat::CombatOutcome outcome, const PvpPlunderSaveData& plunder);

  bool operator==(const PvpPlunderSaveData&) const = default;
};

// A colony battle report; the attacker and the defender each get their own copy, filed as a
// mail message's "Pvp". Its server form is the server's mail wire form.
struct PvpReportSaveData {
  std::optional<std::string> ReportId;
  int64_t Timestamp = 0;
  PvpReportPerspective Perspective = PvpReportPerspective::Attacker;
  std::optional<std::string> AttackerOwnerId;
  std::optional<std::string> DefenderOwnerId;
  int32_t DefenderColonyObjectId = 0;
  int32_t Packed = -1;
  Combat::CombatOutcome AttackerOutcome = Combat::CombatOutcome::Victory;
  bool NoActiveDefenders = false;
  int32_t TurnCount = 0;
  std::vector<BattleGroupSaveData> AttackerGroups;
  std::vector<BattleGroupSaveData> DefenderGroups;
  int32_t AttackerRobotsLost = 0;
  int32_t DefenderRobotsLost = 0;
  std::vector<std::string> DefenderCaptainIds;
  std::vector<PvpStructureSaveData> Structures;
  std::optional<PvpPlunderSaveData> Plunder;
  bool RecoveryGranted = false;
  PvpRecoveryContext RecoveryContext = PvpRecoveryContext::None;
  int64_t RecoveryProtectedUntil = 0;
  int32_t FluxSpent = 0;
  bool FleetReturning = false;
  std::vector<BattleReasonSaveData> Reasons;

  bool operator==(const PvpReportSaveData&) const = default;
};

const Engine::Json::EnumNames<PvpReportPerspective>& JsonEnumNames(Engine::Json::Tag<PvpReportPerspective>);
const Engine::Json::EnumNames<PvpRecoveryContext>& JsonEnumNames(Engine::Json::Tag<PvpRecoveryContext>);
const Engine::Json::EnumNames<PvpLootLimit>& JsonEnumNames(Engine::Json::Tag<PvpLootLimit>);
const Engine::Json::EnumNames<PlunderZeroReason>& JsonEnumNames(Engine::Json::Tag<PlunderZeroReason>);
const Engine::Json::RecordFields<BattleGroupSaveData>& JsonFields(Engine::Json::Tag<BattleGroupSaveData>);
const Engine::Json::RecordFields<BattleReasonSaveData>& JsonFields(Engine::Json::Tag<BattleReasonSaveData>);
const Engine::Json::RecordFields<PvpStructureSaveData>& JsonFields(Engine::Json::Tag<PvpStructureSaveData>);
const Engine::Json::RecordFields<PvpPlunderLineSaveData>& JsonFields(Engine::Json::Tag<PvpPlunderLineSaveData>);
const Engine::Json::RecordFields<PvpPlunderSaveData>& JsonFields(Engine::Json::Tag<PvpPlunderSaveData>);
const Engine::Json::RecordFields<PvpReportSaveData>& JsonFields(Engine::Json::Tag<PvpReportSaveData>);

}  // namespace QuarnHalvane::Core
