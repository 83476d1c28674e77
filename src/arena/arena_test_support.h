#pragma once

#include <array>
#include <string>

#include "combat/squad_snapshot.h"
#include "core/save/arena_team.h"

namespace QuarnHalvane::Arena::Testing {

// A valid arena squad: 12 robots, no captain skill (the ids name no skilled captain).
inline Combat::Squads::SquadSnapshot ArenaSquad(const std::string& captainId, int slot, double attack = 300,
                                                double defense = 80, double health = 1000, double interval = 2) {
  Combat::Squads::SquadSnapshot squad;
  squad.CaptainId = captainId;
  squad.Slot = static_cast<Combat::Squads::SquadSlot>(slot);
  squad.Attack = attack;
  squad.Defense = defense;
  squad.Health = health;
  squad.AttackIntervalSeconds = interval;
  squad.SimulationUnits = 12;
  return squad;
}

// A valid team of five such squads in the five slots, captains "<prefix>0" to "<prefix>4".
inline Core::ArenaTeam ArenaTeamOf(const std::string& prefix, double attack = 300, double defense = 80,
                                   double health = 1000, double interval = 2) {
  Core::ArenaTeam team;
  for (int i = 0; i < 5; ++i) {
    team.Groups.push_back(ArenaSquad(prefix + std::to_string(i), i, attack, defense, health, interval + 0.25 * i));
  }
  team.EquipmentIds = {prefix + "helmet", prefix + "boots"};
  return team;
}

}  // namespace QuarnHalvane::Arena::Testing
