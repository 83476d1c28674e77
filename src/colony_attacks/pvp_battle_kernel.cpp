/*
 * Runs one colony battle through the combat library and turns its outcome into what the game
 * applies. Fight checks the two fleets, runs the simulator and reclassifies each side's losses
 * under the PvP shares; it touches no game state. ApplyStructures is the separate step that writes
 * structure health back, so a battle that throws leaves the colony unchanged.
 */
#include "colony_attacks/pvp_battle_kernel.h"

#include <charconv>
#include <string>

#include "colony_attacks/pvp_loss_policy.h"
#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/pvp_combat_ruleset.h"
#include "defence/colony_defense_service.h"
#include "defence/colony_defense_snapshot.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {

PvpBattleResult PvpBattleKernel::Fight(std::string_view reportId, int64_t timestamp,
                                       const Combat::FleetSnapshot* attacker, const Combat::FleetSnapshot* defender) {
  // The null tests come first because the owner tests after them dereference both fleets.
  if (attacker == nullptr || defender == nullptr || reportId.empty() || attacker->OwnerId.empty() ||
      defender->OwnerId.empty() || attacker->OwnerId == defender->OwnerId)
    throw Engine::ArgumentError("", InvalidBattle);
  Combat::CombatSetup setup;
  setup.Attacker = *attacker;
  setup.Defender = *defender;
  setup.Mode = Combat::CombatMode::Pvp;
  setup.Ruleset = &Combat::PvpCombatRuleset::Instance();
  setup.ReportId = std::string(reportId);
  setup.Timestamp = timestamp;
  PvpBattleResult result;
  result.Report = Combat::CombatSimulator::Run(setup);
  const std::vector<Combat::CombatReportSide>& sides = result.Report.Sides;
  // The library lists the attacker first and the defender second. A side it did not report goes on
  // as null, and the report itself keeps the library's own figures.
  result.Away = PvpLossPolicy::Reclassify(sides.size() > 0 ? &sides[0] : nullptr, attacker, true);
  result.Home = PvpLossPolicy::Reclassify(sides.size() > 1 ? &sides[1] : nullptr, defender, false);
  return result;
}

void PvpBattleKernel::ApplyStructures(Defence::ColonyDefenseService* defense, const Combat::CombatReportSide* side) {
  if (defense == nullptr || side == nullptr) return;
  const std::string_view towerPrefix = Defence::ColonyDefenseSnapshot::TowerGroupIdPrefix;
  for (const Combat::CombatReportGroup& group : side->Groups) {
    // Ships share the same list of groups, so they are skipped before any id is compared.
    if (group.ShipClass != Combat::ShipClass::Structure) continue;
    const std::string_view id = group.UnitId;
    if (id == Defence::ColonyDefenseSnapshot::CommandCentreGroupId) {
      defense->SetCommandCentreHealth(group.EndHealth);
    } else if (id == Defence::ColonyDefenseSnapshot::BarrierGroupId) {
      defense->SetBarrierHealth(group.EndHealth);
    } else if (id.starts_with(towerPrefix)) {
      const std::string_view digits = id.substr(towerPrefix.size());
      int number = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // Tower ids count from 1 and the service from 0, so the suffix "3" sets tower 2. An empty
      // suffix, "3x", "0", a number too large for int or one above TowerCount sets nothing.
      if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && number >= 1 &&
          number <= Defence::ColonyDefenseService::TowerCount)
        defense->SetTowerHealth(number - 1, group.EndHealth);
    }
  }
}

}  // namespace QuarnHalvane::ColonyAttacks
