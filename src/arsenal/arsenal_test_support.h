/*
 * Builds the data and live objects that arsenal tests act on. ArsenalGameData fills the definition
 * database first, then ArsenalColony sets up the inventory, building manager and arsenal service
 * over that database and one fake clock. Tests change building levels, energy cover, stock and
 * pieces through the colony's helpers, then call the service directly.
 */
#pragma once

// A colony for the arsenal: a Command Centre, an Ore Processing arsenal, Metal, Ionex,
// EnergyCrystal and Credits (which the shipped data has none of), the real inventory and
// buildings on a fake clock, and a grid that covers the craft or not as the test says.

#include <memory>
#include <string>

#include "arsenal/arsenal_service.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Arsenal {

constexpr int64_t ArsenalStart = 1'800'000'000;

struct ArsenalGameData : Testing::BuildingTestData {
  // Without Credits the credits pointer stays null, and ArsenalColony::Fund checks for that before
  // adding any.
  explicit ArsenalGameData(bool withCredits = true) {
    Engine::Log::SetEchoToStderr(false);
    ionex = Add("Ionex");
    crystal = Add("EnergyCrystal");
    if (withCredits) credits = Add("Credits");
    commandCenter = &AddCommandCenter(30, {0, 0});
    oreProcessing = &AddKind(ArsenalService::ArsenalBuildingId, 30, 10);
  }

  // Sets only the id, so the other fields keep their defaults. The unique_ptr is moved into the
  // database, and callers keep just the plain pointer it returns.
  const Core::ResourceDefinition* Add(const char* id) {
    auto definition = std::make_unique<Core::ResourceDefinition>();
    definition->id = id;
    return Database().AddResource(std::move(definition));
  }

  const Core::ResourceDefinition* ionex = nullptr;
  const Core::ResourceDefinition* crystal = nullptr;
  const Core::ResourceDefinition* credits = nullptr;
  // Not const, so a test can alter a definition after the colony is built, such as clearing
  // enabledInCurrentPhase.
  Core::BuildingDefinition* commandCenter = nullptr;
  Core::BuildingDefinition* oreProcessing = nullptr;
};

class ArsenalColony {
 public:
  // The default centre level of 10 is enough for equipping, while 9 is refused. The colony starts
  // with energy cover.
  explicit ArsenalColony(int32_t commandCentreLevel = 10, int32_t arsenalLevel = 1, bool withCredits = true)
      : data(withCredits) {
    SetCentreLevel(commandCentreLevel);
    SetArsenalLevel(arsenalLevel);
    // The callback reads the energy member on each call, so a later Power takes effect without
    // attaching again.
    arsenal.AttachEnergy([this] { return energy; });
    Power(true);
  }

  void SetCentreLevel(int32_t level) { Place(centre, data.commandCenter, {0, 0}, level); }
  void SetArsenalLevel(int32_t level) { Place(arsenalBuilding, data.oreProcessing, {6, 6}, level); }
  // A level change is a remove followed by a create, in that order because both use the same cell.
  // The slot is a reference, so the colony's pointer follows the new instance; a level of 0 or
  // less leaves it null.
  void Place(Economy::BuildingInstance*& slot, const Core::BuildingDefinition* kind, Core::GridCell cell,
             int32_t level) {
    if (slot != nullptr) manager.Remove(slot);
    slot = level > 0 ? &manager.Create(kind, cell, level, Core::ConstructionState::Idle) : nullptr;
  }

  // Uncovered means that the craft job has no entry in the map at all, not an entry of zero.
  void Power(bool covered) {
    Economy::EnergyDistributionResult::AllocationMap granted;
    if (covered) granted[ArsenalService::CraftJobId] = 1e9;
    energy = Economy::EnergyDistributionResult(1e9, 0, 1, granted, {}, 0);
  }

  // Enough of everything for one craft of any rarity and a few upgrades.
  void Fund(double credits = 1e6) {
    inventory.ForceAdd(data.Metal(), 1e6);
    inventory.ForceAdd(data.ionex, 1e6);
    inventory.ForceAdd(data.crystal, 1e6);
    // Fund(0) gives the materials but no Credits.
    if (data.credits != nullptr && credits > 0) inventory.ForceAdd(data.credits, credits);
  }

  // Adds the piece, shaped by `shape` first.
  template <typename Shape>
  void Piece(const std::string& id, Core::EquipmentRarity rarity, Shape shape) {
    Core::EquipmentItem piece;
    piece.Id = id;
    piece.Rarity = rarity;
    // Runs after the id and rarity are set, so the shape can override those too.
    shape(piece);
    arsenal.Add(piece);
  }
  void Piece(const std::string& id, Core::EquipmentRarity rarity) {
    Piece(id, rarity, [](Core::EquipmentItem&) {});
  }

  // Members are constructed in declaration order, and the later ones take pointers to the earlier
  // ones. Keep the data and clock ahead of the inventory, the inventory ahead of the manager, and
  // the service last.
  ArsenalGameData data;
  Testing::FakeClock clock{ArsenalStart};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  Economy::ResourceInventory inventory{&data.Database(), &clock.Clock()};
  Economy::BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Economy::BuildingInstance* centre = nullptr;
  Economy::BuildingInstance* arsenalBuilding = nullptr;
  Economy::EnergyDistributionResult energy;
  ArsenalService arsenal{&data.Database(), &manager, &inventory, &clock.Clock()};
};

}  // namespace QuarnHalvane::Arsenal
