#pragma once

#include <optional>

#include "core/save/arena_match.h"
#include "core/save/arena_team.h"

namespace QuarnHalvane::Arena {

// Whether arena teams may fight and count as ranked, their power, the training holograms that
// stand in for missing opponents, and the resolution of a match into a replay.
class ArenaCombat {
 public:
  static constexpr const char* HologramPrefix = "training_hologram_";
  static constexpr const char* WipedReason = "Takım tükendi";
  static constexpr const char* TimeoutReason = "90 saniye: yaşayan robot, ardından kalan can oranı";
  static constexpr double MatchSeconds = 90;

  // Five squads of 12 robots with finite stats, positive health and interval, different
  // captains in the five different slots, and no equipment piece twice.
  static bool Valid(const Core::ArenaTeam& team);
  static bool Valid(const std::optional<Core::ArenaTeam>& team);
  // Valid, and no squad is a hologram.
  static bool Ranked(const Core::ArenaTeam& team);
  static bool Ranked(const std::optional<Core::ArenaTeam>& team);
  // Attack + defence + health / 10, summed over the squads.
  static double Power(const Core::ArenaTeam& team);
  static Core::ArenaTeam Holograms();

  // Fights match.Attack (as player) against match.Defense in an automatic arena battle of 90
  // seconds, and writes Outcome and Reason and appends one frame before the first step and one
  // after every step. Reads the teams and the two player ids only. Teams a battle cannot take
  // (a missing team, no squads, two in one slot, no health...) raise the battle's argument
  // errors.
  static void Resolve(Core::ArenaMatch& match);
};

}  // namespace QuarnHalvane::Arena
