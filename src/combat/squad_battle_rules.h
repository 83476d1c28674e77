#pragma once

namespace QuarnHalvane::Combat::Squads {

// Tunable rules of one squad battle.
struct SquadBattleRules {
  double MaxDurationSeconds = 180;
  // Lane targeting, the simultaneous cast phase and the arena outcome.
  bool Arena = false;
  // In lane targeting, ties go to the higher slot instead of the lower.
  bool MirrorArenaTieOrder = false;

  static constexpr double DefaultAttackInterval = 2.0;
  // Floor of a squad's effective interval: a tiny interval would otherwise make a battle of
  // billions of events.
  static constexpr double MinAttackInterval = 0.01;

  static SquadBattleRules Default() { return SquadBattleRules{}; }
};

}  // namespace QuarnHalvane::Combat::Squads
