#pragma once

namespace QuarnHalvane::Core {
struct FleetTravelSaveData;
}

namespace QuarnHalvane::World {
class WorldMap;
}

namespace QuarnHalvane::ColonyAttacks {

// Whether a marching colony attack still has its target: the colony may have gone or changed hands
// while the fleet travelled.
class ColonyTargetLiveness {
 public:
  static bool IsColonyAttack(const Core::FleetTravelSaveData* leg);
  static bool IsStillTheTarget(const Core::FleetTravelSaveData* leg, const World::WorldMap* world);
};

}  // namespace QuarnHalvane::ColonyAttacks
