#pragma once

// Test-only: a creature hunt sent the way a player sends one, over the session's services.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_database.h"
#include "core/map_object_kind.h"
#include "core/unit_definition.h"
#include "economy/units/unit_production_service.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/fleet_allocation_service.h"
#include "session/session_services.h"
#include "world_map/creature_rules.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Testing {

// The hull that beats the creature's class.
inline const char* CounterOf(Core::CreatureVariant variant) {
  switch (variant) {
    case Core::CreatureVariant::Raider:
      return "Unit_Warship";
    case Core::CreatureVariant::Guardian:
      return "Unit_Raider";
    default:
      return "Unit_Guardian";
  }
}

struct SentHunt {
  const World::CreatureSlot* creature = nullptr;
  const char* hull = nullptr;
  int32_t count = 0;
};

// The first creature the hunt search finds, and as much of its counter hull as one march
// carries, made ready and sent at it from `slot`; every step is expected to succeed.
inline SentHunt SendCounterHunt(Session::SessionServices& s, const Core::GameDatabase& database, int32_t slot) {
  const std::vector<const World::CreatureSlot*> found = s.hunts->Search(0);
  EXPECT_FALSE(found.empty());
  if (found.empty()) return {};
  SentHunt hunt{found.front(), CounterOf(found.front()->Variant()), 0};
  hunt.count =
      static_cast<int32_t>(std::floor(s.fleetAllocation->MarchCapacity() / database.GetUnit(hunt.hull)->tonnage));
  s.unitProduction->AddReady(hunt.hull, 1, hunt.count);
  const std::vector<Fleets::FleetUnitRequest> fleet{{hunt.hull, 1, hunt.count}};
  EXPECT_EQ(s.fleetAllocation->TrySetComposition(slot, fleet), Fleets::FleetAllocationResult::Success);
  EXPECT_EQ(s.hunts->TryHunt(slot, hunt.creature->ObjectId()), Fleets::CreatureHuntResult::Success);
  return hunt;
}

}  // namespace QuarnHalvane::Testing
