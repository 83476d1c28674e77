#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/squad_json.h"
#include "combat/squad_snapshot.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A five-squad arena lineup, one squad per slot.
struct ArenaTeam {
  std::vector<Combat::Squads::SquadSnapshot> Groups;
  int32_t RobotTier = 1;
  // Each piece at most once in a valid team.
  std::vector<std::string> EquipmentIds;
  // What the conversion from the colony took into account and left out.
  std::vector<std::string> ScopeNotes;
  double Power = 0;
  std::optional<std::string> Fingerprint;
};

const Engine::Json::RecordFields<ArenaTeam>& JsonFields(Engine::Json::Tag<ArenaTeam>);

}  // namespace QuarnHalvane::Core
