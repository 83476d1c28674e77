#include "defence/garrison_service.h"

#include <algorithm>

#include "captains/captain_allocation_service.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "defence/garrison_rules.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Defence {

GarrisonService::GarrisonService(const Core::GameDatabase* database, Economy::UnitProductionService* units,
                                 const Economy::BuildingManager* buildings,
                                 const Captains::CaptainAllocationService* captainAllocations)
    : database(database), units(units), buildings(buildings), captainAllocations(captainAllocations) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (units == nullptr) throw Engine::ArgumentNullError("units");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (captainAllocations == nullptr) throw Engine::ArgumentNullError("captainAllocations");
}

std::optional<std::string> GarrisonService::LeaderCaptainId() const {
  if (captains.empty()) return std::nullopt;
  return captains.front();
}

std::vector<std::string> GarrisonService::SupportCaptainIds() const {
  if (captains.size() < 2) return {};
  return {captains.begin() + 1, captains.end()};
}

int64_t GarrisonService::UnitCount() const {
  int64_t count = 0;
  for (const Core::GarrisonUnitEntry& entry : entries) count += entry.Count;
  return count;
}

int32_t GarrisonService::Capacity() const {
  return GarrisonRules::Capacity(std::max(1, buildings->CommandCenterLevel()));
}

double GarrisonService::TonnageOf(std::span<const Core::GarrisonUnitEntry> lines) const {
  double tonnage = 0;
  for (const Core::GarrisonUnitEntry& line : lines) {
    const Core::UnitDefinition* unit = line.UnitId ? database->GetUnit(*line.UnitId) : nullptr;
    if (unit != nullptr) tonnage += unit->tonnage * line.Count;
  }
  return tonnage;
}

double GarrisonService::RemainingCapacity() const { return std::max(0.0, Capacity() - Tonnage()); }

const Core::GarrisonUnitEntry* GarrisonService::Find(std::string_view unitId, int32_t tier) const {
  for (const Core::GarrisonUnitEntry& entry : entries)
    if (entry.UnitId && *entry.UnitId == unitId && entry.Tier == tier) return &entry;
  return nullptr;
}

int32_t GarrisonService::CountOf(std::string_view unitId, int32_t tier) const {
  const Core::GarrisonUnitEntry* entry = Find(unitId, tier);
  return entry != nullptr ? entry->Count : 0;
}

bool GarrisonService::TryFindHolder(std::string_view captainId, std::string& ownerId) const {
  ownerId.clear();
  if (captainId.empty() || std::find(captains.begin(), captains.end(), captainId) == captains.end()) return false;
  ownerId = OwnerName;
  return true;
}

GarrisonResult GarrisonService::Normalise(std::span<const Fleets::FleetUnitRequest> requested,
                                          std::vector<Core::GarrisonUnitEntry>& lines) const {
  lines.clear();
  std::vector<Core::GarrisonUnitEntry> merged;
  for (const Fleets::FleetUnitRequest& line : requested) {
    if (line.Count == 0) continue;
    if (line.Count < 0) return GarrisonResult::InvalidQuantity;
    const Core::UnitDefinition* unit = database->GetUnit(line.UnitId);
    if (unit == nullptr) return GarrisonResult::UnknownUnit;
    if (line.Tier < 1 || line.Tier > unit->TierCount()) return GarrisonResult::InvalidTier;
    if (!GarrisonRules::IsEligible(unit)) return GarrisonResult::UnitNotEligible;
    const auto same = std::find_if(merged.begin(), merged.end(), [&](const Core::GarrisonUnitEntry& entry) {
      return *entry.UnitId == line.UnitId && entry.Tier == line.Tier;
    });
    if (same == merged.end()) {
      merged.push_back({line.UnitId, line.Tier, line.Count});
    } else {
      // Ready stock never holds more than 32 bits count, so a larger sum is never available.
      same->Count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(same->Count) + line.Count, INT32_MAX));
    }
  }
  lines = std::move(merged);
  return GarrisonResult::Success;
}

GarrisonResult GarrisonService::TrySetComposition(std::span<const Fleets::FleetUnitRequest> requested) {
  std::vector<Core::GarrisonUnitEntry> lines;
  const GarrisonResult normalised = Normalise(requested, lines);
  if (normalised != GarrisonResult::Success) return normalised;
  for (const Core::GarrisonUnitEntry& line : lines) {
    const int64_t available =
        static_cast<int64_t>(CountOf(*line.UnitId, line.Tier)) + units->ReadyOf(*line.UnitId, line.Tier);
    if (available < line.Count) return GarrisonResult::NotEnoughReady;
  }
  if (TonnageOf(lines) > Capacity()) return GarrisonResult::ExceedsCapacity;
  ReturnUnits();
  for (const Core::GarrisonUnitEntry& line : lines) units->TakeReady(*line.UnitId, line.Tier, line.Count);
  entries = std::move(lines);
  if (entries.empty()) captains.clear();
  changed.Raise();
  return GarrisonResult::Success;
}

GarrisonResult GarrisonService::TryRelease() {
  ReturnUnits();
  entries.clear();
  captains.clear();
  changed.Raise();
  return GarrisonResult::Success;
}

void GarrisonService::ReturnUnits() {
  for (const Core::GarrisonUnitEntry& entry : entries)
    if (entry.UnitId) units->AddReady(*entry.UnitId, entry.Tier, entry.Count);
}

GarrisonResult GarrisonService::TryAssignCaptain(std::string_view captainId) {
  if (captainId.empty()) return GarrisonResult::UnknownCaptain;
  if (IsEmpty()) return GarrisonResult::GarrisonEmpty;
  if (std::find(captains.begin(), captains.end(), captainId) != captains.end())
    return GarrisonResult::CaptainAlreadyInGarrison;
  if (captains.size() >= static_cast<size_t>(GarrisonRules::CaptainSlots)) return GarrisonResult::NoCaptainSlot;
  const bool owned = std::any_of(roster->Owned.begin(), roster->Owned.end(), [&](const Core::CaptainSaveData& c) {
    return c.CaptainId && *c.CaptainId == captainId;
  });
  if (!owned) return GarrisonResult::UnknownCaptain;
  if (std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), captainId) == roster->ActiveRoster.end())
    return GarrisonResult::CaptainNotOnRoster;
  if (!captainAllocations->IsFree(captainId)) return GarrisonResult::CaptainAlreadyAllocated;
  captains.emplace_back(captainId);
  changed.Raise();
  return GarrisonResult::Success;
}

GarrisonResult GarrisonService::TryRemoveCaptain(std::string_view captainId) {
  const auto found = std::find(captains.begin(), captains.end(), captainId);
  if (captainId.empty() || found == captains.end()) return GarrisonResult::CaptainNotAssigned;
  captains.erase(found);
  changed.Raise();
  return GarrisonResult::Success;
}

Core::GarrisonSaveData GarrisonService::Capture() const {
  Core::GarrisonSaveData record;
  record.Entries.assign(entries.begin(), entries.end());
  record.AssignedCaptainIds.assign(captains.begin(), captains.end());
  return record;
}

void GarrisonService::TakeRoster(const Core::CaptainRosterSaveData* given) {
  roster = given != nullptr ? given : &emptyRoster;
}

void GarrisonService::LoadFrom(const Core::GarrisonSaveData* record, const Core::CaptainRosterSaveData* given) {
  TakeRoster(given);
  entries.clear();
  captains.clear();
  if (record != nullptr) {
    const Core::GarrisonSaveData restored = Core::RestoredGarrison(*record);
    for (const auto& entry : restored.Entries)
      if (entry) entries.push_back(*entry);
    for (const auto& id : restored.AssignedCaptainIds)
      if (id) captains.push_back(*id);
  }
  changed.Raise();
}

void GarrisonService::StartNew(const Core::CaptainRosterSaveData* given) { LoadFrom(nullptr, given); }

}  // namespace QuarnHalvane::Defence
