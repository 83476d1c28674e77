#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/squad_snapshot.h"
#include "combat/squad_team.h"

namespace QuarnHalvane::Combat::Squads::Testing {

// A plain squad: attack and defence 100, health 1200, interval 2, no units, no skill.
inline SquadSnapshot Plain(SquadSlot slot = SquadSlot::FrontLeft, std::string captainId = "") {
  SquadSnapshot snapshot;
  snapshot.CaptainId = std::move(captainId);
  snapshot.Slot = slot;
  snapshot.Attack = 100;
  snapshot.Defense = 100;
  snapshot.Health = 1200;
  return snapshot;
}

inline SquadSnapshot WithCaptain(SquadSlot slot, std::string captainId, int rank = 1) {
  SquadSnapshot snapshot = Plain(slot, std::move(captainId));
  snapshot.SkillRank = rank;
  return snapshot;
}

inline SquadHealthWindow HealthWindow(SquadWindowTrigger when, double threshold, double value) {
  SquadHealthWindow window;
  window.When = when;
  window.Threshold = threshold;
  window.Value = value;
  return window;
}

// Five skilled squads of 20 units in the five slots, as the arena fields them: the squad battle
// benchmark, also among the recorded battles.
inline std::vector<SquadSnapshot> FiveArenaSquads(const char* const (&captains)[5], int level) {
  std::vector<SquadSnapshot> squads;
  for (int i = 0; i < 5; ++i) {
    SquadSnapshot s = SquadSnapshot::FromLevel(captains[i], SquadTeam::AllSlots[static_cast<std::size_t>(i)],
                                               level + 7 * i, 0.1, 1 + i % 5);
    s.SimulationUnits = 20;
    s.ArenaSalvoFactor = 1.1;
    s.ArenaHealthWindows.push_back(HealthWindow(SquadWindowTrigger::OwnHealthBelow, 0.5, 0.9));
    squads.push_back(s);
  }
  return squads;
}

// The two sides of the squad battle benchmark.
inline constexpr const char* ArenaPlayerCaptains[5] = {"CAP_B02", "CAP_P03", "CAP_B01", "CAP_P04", "CAP_O02"};
inline constexpr const char* ArenaEnemyCaptains[5] = {"CAP_O01", "CAP_B03", "CAP_P01", "CAP_P05", "CAP_P02"};

inline std::shared_ptr<SquadTeam> Team(const std::string& owner, const std::vector<SquadSnapshot>& squads) {
  return std::make_shared<SquadTeam>(owner, squads);
}

}  // namespace QuarnHalvane::Combat::Squads::Testing
