#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/pvp_report_save_data.h"

namespace QuarnHalvane::Combat {
struct CombatReport;
struct CombatReportSide;
}  // namespace QuarnHalvane::Combat

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
}

namespace QuarnHalvane::ColonyAttacks {

struct PlunderResult;
struct PvpResolutionResult;

// A defence structure as it stood before a battle.
struct PvpStructureBefore {
  std::string StructureId;
  double MaxHealth = 0;
  double Health = 0;
};

// Writes one side's report of a colony battle from its resolution. The attacker's copy never
// shows the defender's stock, reserve or posted captains.
class PvpReportBuilder {
 public:
  // The command centre, the barrier when built, then each built tower; none without a defence.
  static std::vector<PvpStructureBefore> CaptureStructures(const Defence::ColonyDefenseService* defence);

  // Sides and defence may be missing; the captains are the defender's report's alone.
  static Core::PvpReportSaveData Build(Core::PvpReportPerspective perspective, const PvpResolutionResult& result,
                                       const Combat::CombatReportSide* attackerSide,
                                       const Combat::CombatReportSide* defenderSide,
                                       const std::vector<PvpStructureBefore>& before,
                                       const Defence::ColonyDefenseService* defence,
                                       const std::vector<std::string>* defenderCaptains, int32_t fluxSpent,
                                       int64_t timestamp);

  static std::string IdOf(const PvpResolutionResult& result, int64_t timestamp);
  static std::vector<Core::BattleReasonSaveData> ReasonsOf(const Combat::CombatReport* report);
  static std::vector<Core::PvpStructureSaveData> StructuresOf(const std::vector<PvpStructureBefore>& before,
                                                              const Defence::ColonyDefenseService* defence);
  // 0 for an id that names no structure.
  static double HealthOf(const Defence::ColonyDefenseService* defence, const std::string& structureId);
  static Core::PvpPlunderSaveData PlunderOf(const PlunderResult* plunder, Core::PvpReportPerspective perspective);
  static Core::PvpLootLimit LimitOf(const PlunderResult& plunder);
  static std::vector<Core::BattleGroupSaveData> HullsOf(const Combat::CombatReportSide* side);
  static std::vector<std::string> CaptainsOf(const std::vector<std::string>* posted);
};

}  // namespace QuarnHalvane::ColonyAttacks
