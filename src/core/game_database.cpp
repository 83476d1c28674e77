/*
 * Keeps the authored definitions in their arrays and answers questions about them, partly from
 * caches built on demand. An Add hands the definition to its array; for resources and buildings it
 * also drops the caches, which the next lookup fills again through EnsureBuilt. Units, captains
 * and research have no map: their lookups scan the authored array and so work between Adds without
 * any building step. The signal references are a separate cache, built from the whole database on
 * the first ask and dropped when a resource, building or unit is added.
 */
#include "core/game_database.h"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>

#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

// Walks an authored array into an id lookup: null entries, entries without an id and later
// duplicates are reported and left out. `kind` is "resource" or "building".
template <typename T>
void IndexById(const std::vector<const T*>& entries, std::string_view kind, std::string_view Kind,
               std::map<std::string, const T*, std::less<>>& lookup,
               std::type_identity_t<std::vector<const T*>>* accepted) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const T* entry = entries[i];
    if (entry == nullptr) {
      Engine::Log::Warning(fmt::format("[GameDatabase] Null {} entry at index {}.", kind, i));
      continue;
    }
    if (entry->id.empty()) {
      Engine::Log::Error(fmt::format("[GameDatabase] {} at index {} has no id and cannot be looked up.", Kind, i));
      continue;
    }
    // emplace leaves an existing key alone, so of two entries with the id "ore" the first authored
    // one stays reachable and the second is only reported.
    if (!lookup.emplace(entry->id, entry).second) {
      Engine::Log::Error(fmt::format("[GameDatabase] Duplicate {} id '{}'.", kind, entry->id));
      continue;
    }
    // Reached only by entries that went into the lookup, so the accepted list and the map hold the
    // same definitions. The parameter's type_identity_t keeps it out of template deduction, which
    // lets the building call pass a plain nullptr.
    if (accepted != nullptr) accepted->push_back(entry);
  }
}

// A linear scan over an array that may hold nulls. The empty id is refused up front, because an
// entry whose own id is empty would otherwise match it.
template <typename T>
const T* FirstWithId(const std::vector<const T*>& entries, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const T* entry : entries)
    if (entry != nullptr && entry->id == id) return entry;
  return nullptr;
}

// The map's transparent comparator lets find take the string_view without building a std::string.
// The out parameter is cleared first, so it is null whenever the result is false.
template <typename T>
bool TryFind(const std::map<std::string, const T*, std::less<>>& lookup, std::string_view id, const T*& found) {
  found = nullptr;
  if (id.empty()) return false;
  auto it = lookup.find(id);
  if (it == lookup.end()) return false;
  found = it->second;
  return true;
}

}  // namespace

GameDatabase::GameDatabase() = default;
GameDatabase::~GameDatabase() = default;

// The returned pointer stays valid through later Adds: the array's vectors may move, but they hold
// pointers and the definition itself stays where it is. A null entry is stored too and gives null
// back.
ResourceDefinition* GameDatabase::AddResource(std::unique_ptr<ResourceDefinition> resource) {
  Invalidate();
  return resources.Add(std::move(resource));
}

BuildingDefinition* GameDatabase::AddBuilding(std::unique_ptr<BuildingDefinition> building) {
  Invalidate();
  return buildings.Add(std::move(building));
}

UnitDefinition* GameDatabase::AddUnit(std::unique_ptr<UnitDefinition> unit) {
  // The reference warship may change; the lookups do not hold units.
  _signalReferences.reset();
  return units.Add(std::move(unit));
}

ResearchDefinition* GameDatabase::AddResearch(std::unique_ptr<ResearchDefinition> entry) {
  return research.Add(std::move(entry));
}

CaptainDefinition* GameDatabase::AddCaptain(std::unique_ptr<CaptainDefinition> captain) {
  return captains.Add(std::move(captain));
}

void GameDatabase::SetWorldMap(std::unique_ptr<WorldMapDefinition> map) { worldMap = std::move(map); }

void GameDatabase::SetEquipmentVisuals(std::unique_ptr<EquipmentVisualCatalog> catalog) {
  equipmentVisuals = std::move(catalog);
}

void GameDatabase::SetCaptainPresentation(std::unique_ptr<CaptainPresentationCatalog> catalog) {
  captainPresentation = std::move(catalog);
}

void GameDatabase::SetColonyHudTheme(std::unique_ptr<Core::ColonyHudTheme> theme) { colonyHudTheme = std::move(theme); }

DecorationSet* GameDatabase::AddDecorationSet(std::unique_ptr<DecorationSet> set) {
  return decorationSets.Add(std::move(set));
}

// The reference is to the cache itself, so adding a resource or building, or calling Invalidate,
// empties the list a caller still holds. Ask again after a change.
const std::vector<const ResourceDefinition*>& GameDatabase::Resources() const {
  EnsureBuilt();
  return _sortedResources;
}

bool GameDatabase::TryGetResource(std::string_view resourceId, const ResourceDefinition*& definition) const {
  definition = nullptr;
  // An empty id is answered before EnsureBuilt, so it does not set off a build and its log
  // messages.
  if (resourceId.empty()) return false;
  EnsureBuilt();
  return TryFind(_resourceLookup, resourceId, definition);
}

const ResourceDefinition* GameDatabase::GetResource(std::string_view resourceId) const {
  const ResourceDefinition* definition = nullptr;
  // The result can be ignored, since a failed lookup leaves the pointer null.
  TryGetResource(resourceId, definition);
  return definition;
}

bool GameDatabase::TryGetBuilding(std::string_view buildingId, const BuildingDefinition*& definition) const {
  definition = nullptr;
  if (buildingId.empty()) return false;
  EnsureBuilt();
  return TryFind(_buildingLookup, buildingId, definition);
}

const BuildingDefinition* GameDatabase::GetBuilding(std::string_view buildingId) const {
  const BuildingDefinition* definition = nullptr;
  TryGetBuilding(buildingId, definition);
  return definition;
}

const UnitDefinition* GameDatabase::GetUnit(std::string_view unitId) const { return FirstWithId(units.View(), unitId); }

const CaptainDefinition* GameDatabase::GetCaptain(std::string_view captainId) const {
  return FirstWithId(captains.View(), captainId);
}

const ResearchDefinition* GameDatabase::GetResearch(std::string_view researchId) const {
  return FirstWithId(research.View(), researchId);
}

// Authored order decides: with two warships that are not robots, the earlier one is the reference.
// Null when there is none.
const UnitDefinition* GameDatabase::ReferenceWarship() const {
  for (const UnitDefinition* unit : units.View())
    if (unit != nullptr && !unit->IsRobot() && unit->shipClass == ShipClass::Warship) return unit;
  return nullptr;
}

// Reports about null, nameless and duplicate entries are logged here, once per build, and thus at
// the first lookup after a change rather than at the Add.
void GameDatabase::EnsureBuilt() const {
  if (lookupsBuilt) return;
  lookupsBuilt = true;
  _resourceLookup.clear();
  _sortedResources.clear();
  _sortedResources.reserve(resources.View().size());
  IndexById(resources.View(), "resource", "Resource", _resourceLookup, &_sortedResources);
  // Resources of equal sortOrder have no defined order; a stable sort keeps them as authored.
  std::stable_sort(
      _sortedResources.begin(), _sortedResources.end(),
      [](const ResourceDefinition* a, const ResourceDefinition* b) { return a->sortOrder < b->sortOrder; });
  _buildingLookup.clear();
  // Buildings need no sorted list, so nothing is collected beside the map; Buildings() returns the
  // authored array instead.
  IndexById(buildings.View(), "building", "Building", _buildingLookup, nullptr);
}

void GameDatabase::Invalidate() const {
  lookupsBuilt = false;
  _resourceLookup.clear();
  _buildingLookup.clear();
  _sortedResources.clear();
  _signalReferences.reset();
}

// The reference stays good only until the cache is reset, by Invalidate or by adding a resource,
// building or unit.
const SignalCatalog& GameDatabase::SignalReferences() const {
  if (!_signalReferences) _signalReferences = SignalReferenceBuilder::Build(*this);
  return *_signalReferences;
}

}  // namespace QuarnHalvane::Core
