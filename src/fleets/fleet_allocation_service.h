#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "captains/captain_allocation_source.h"
#include "engine/core/event.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_unit_request.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
struct FleetSaveData;
struct FleetSlotSaveData;
struct FleetUnitEntry;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Captains {
class CaptainAllocationService;
}

namespace QuarnHalvane::Fleets {

// The five march slots while they are at home: the only place where units move between the
// colony's ready pool and a slot. The slots are the Slots of the fleet record the service is
// loaded from (the session's live record, which the unit stock shares), so every save writes
// them as they are; until a load the service holds five empty slots of its own. Edits check in
// a fixed order and change nothing when refused. It is also where the captains aboard are
// found: owner ids "0" to "4". Main thread only.
class FleetAllocationService final : public Captains::ICaptainAllocationSource {
 public:
  static constexpr int32_t SlotCount = 5;

  // Throws Engine::ArgumentNullError naming the first null one of "database", "units",
  // "buildings" and "captainAllocations". The research bonus may be empty (no bonus). None of
  // them is owned.
  FleetAllocationService(const Core::GameDatabase* database, Economy::UnitProductionService* units,
                         const Economy::BuildingManager* buildings,
                         const Captains::CaptainAllocationService* captainAllocations,
                         std::function<double()> researchTonnageBonus = {});
  ~FleetAllocationService() override;
  FleetAllocationService(const FleetAllocationService&) = delete;
  FleetAllocationService& operator=(const FleetAllocationService&) = delete;

  // The live slots; none outside 0..4.
  Core::FleetSlotSaveData* Slot(int32_t index);
  const Core::FleetSlotSaveData* Slot(int32_t index) const;
  std::span<Core::FleetSlotSaveData> Slots();
  std::span<const Core::FleetSlotSaveData> Slots() const;

  // The tonnage one march may carry at the Command Centre's level (at least 1) with research.
  double MarchCapacity() const;
  // 0 for an index outside 0..4; unknown units weigh nothing.
  double TonnageOf(int32_t slotIndex) const;
  double TonnageOf(std::span<const Core::FleetUnitEntry> entries) const;
  static bool IsEditable(const Core::FleetSlotSaveData* slot);
  static bool IsLoaded(const Core::FleetSlotSaveData* slot);

  // Edits of a slot at home. A composition replaces the slot's units: those aboard go back to
  // the colony (damaged ones to the damaged pool) and the request is taken from the ready pool.
  FleetAllocationResult TrySetComposition(int32_t slotIndex, std::span<const FleetUnitRequest> requested);
  // An empty id takes the captain off.
  FleetAllocationResult TryAssignCaptain(int32_t slotIndex, std::string_view captainId);
  FleetAllocationResult TryRelease(int32_t slotIndex);

  // The captain allocation source.
  Captains::CaptainOwnerKind OwnerKind() const override { return Captains::CaptainOwnerKind::Fleet; }
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override;

  // Binds the slots to the record's Slots, fitted to exactly five (missing ones new and
  // empty, those past the fifth dropped, each numbered by its place), and the roster to the
  // given one. Nothing is copied: the record and the roster must outlive the service or the
  // next load. A null record gives five empty slots of the service's own, a null roster an
  // empty one. Raises nothing.
  void LoadFrom(Core::FleetSaveData* fleet, Core::CaptainRosterSaveData* captains);
  const Core::CaptainRosterSaveData& Roster() const { return *roster; }

  // After every successful edit; not by a load.
  Engine::Event<>& Changed() { return changed; }

 private:
  FleetAllocationResult Normalise(std::span<const FleetUnitRequest> requested,
                                  std::vector<Core::FleetUnitEntry>& entries) const;
  void ReturnUnits(Core::FleetSlotSaveData& slot);

  const Core::GameDatabase* database;
  Economy::UnitProductionService* units;
  const Economy::BuildingManager* buildings;
  const Captains::CaptainAllocationService* captainAllocations;
  std::function<double()> researchTonnageBonus;
  std::unique_ptr<Core::FleetSaveData> ownFleet;
  std::unique_ptr<Core::CaptainRosterSaveData> ownRoster;
  Core::FleetSaveData* fleet;
  Core::CaptainRosterSaveData* roster;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Fleets
