#pragma once

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat {
struct FleetSnapshot;
}

namespace QuarnHalvane::Fleets {

// The enlightened captain's passive that depends on the enemy's line-up: a loss reduction or
// combat windows added to its own side's snapshot. No battle of the game calls it yet.
struct MatchupResolver {
  static constexpr double Epsilon = 1e-06;

  // Changes nothing without both snapshots and the game data, or when the side's first captain
  // is not enlightened or its condition does not hold against the enemy.
  static void Apply(Combat::FleetSnapshot* side, const Combat::FleetSnapshot* enemy, const Core::GameDatabase* database,
                    const Core::CaptainRosterSaveData* roster);
};

}  // namespace QuarnHalvane::Fleets
