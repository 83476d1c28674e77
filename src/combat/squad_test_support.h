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

inline std::shared_ptr<SquadTeam> Team(const std::string& owner, const std::vector<SquadSnapshot>& squads) {
  return std::make_shared<SquadTeam>(owner, squads);
}

}  // namespace QuarnHalvane::Combat::Squads::Testing
