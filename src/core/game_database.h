#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/building_definition.h"
#include "core/captain_definition.h"
#include "core/captain_presentation_catalog.h"
#include "core/colony_hud_theme.h"
#include "core/decoration_set.h"
#include "core/equipment_visual_catalog.h"
#include "core/research_definition.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/signal_catalog.h"
#include "core/unit_definition.h"
#include "core/world_map_definition.h"

namespace QuarnHalvane::Core {

// The root of the static game data: every resource, building kind, unit kind, research and
// captain the game knows, and the catalogues it points to. It owns every definition and hands
// out const pointers; services compare definitions by identity. Bad entries (null, without an
// id, duplicate ids) never stop the game: they are logged and left out of the lookups.
class GameDatabase {
 public:
  GameDatabase();
  ~GameDatabase();
  GameDatabase(const GameDatabase&) = delete;
  GameDatabase& operator=(const GameDatabase&) = delete;

  // Filling the database (the loader, tests). Each Add takes ownership and returns the stored
  // definition; a null entry stands for an unset element of the authored array. Adding drops
  // the lookups so that the next one sees the new entry.
  ResourceDefinition* AddResource(std::unique_ptr<ResourceDefinition> resource);
  BuildingDefinition* AddBuilding(std::unique_ptr<BuildingDefinition> building);
  UnitDefinition* AddUnit(std::unique_ptr<UnitDefinition> unit);
  ResearchDefinition* AddResearch(std::unique_ptr<ResearchDefinition> research);
  CaptainDefinition* AddCaptain(std::unique_ptr<CaptainDefinition> captain);
  void AddStartingResource(ResourceAmount amount) { startingResources.push_back(amount); }
  // References to definitions held by this database; null unsets them.
  void SetCommandCenter(const BuildingDefinition* building) { commandCenter = building; }
  void SetResearchCenter(const BuildingDefinition* building) { researchCenter = building; }
  void SetPopulationResource(const ResourceDefinition* resource) { populationResource = resource; }
  void SetWorldMap(std::unique_ptr<WorldMapDefinition> map);
  void SetEquipmentVisuals(std::unique_ptr<EquipmentVisualCatalog> catalog);
  void SetCaptainPresentation(std::unique_ptr<CaptainPresentationCatalog> catalog);
  void SetColonyHudTheme(std::unique_ptr<Core::ColonyHudTheme> theme);
  DecorationSet* AddDecorationSet(std::unique_ptr<DecorationSet> set);

  // Every valid resource ordered by sortOrder (builds the lookups first).
  const std::vector<const ResourceDefinition*>& Resources() const;
  // The authored arrays as they are, null entries included.
  const std::vector<const BuildingDefinition*>& Buildings() const { return buildings.View(); }
  const std::vector<const UnitDefinition*>& Units() const { return units.View(); }
  const std::vector<const ResearchDefinition*>& Research() const { return research.View(); }
  const std::vector<const CaptainDefinition*>& Captains() const { return captains.View(); }
  const std::vector<ResourceAmount>& StartingResources() const { return startingResources; }

  // The authored references; null when unset.
  const BuildingDefinition* CommandCenter() const { return commandCenter; }
  const BuildingDefinition* ResearchCenter() const { return researchCenter; }
  // The resource whose absence stops population growth.
  const ResourceDefinition* PopulationResource() const { return populationResource; }
  const WorldMapDefinition* WorldMap() const { return worldMap.get(); }
  const EquipmentVisualCatalog* EquipmentVisuals() const { return equipmentVisuals.get(); }
  const CaptainPresentationCatalog* CaptainPresentation() const { return captainPresentation.get(); }
  const Core::ColonyHudTheme* ColonyHudTheme() const { return colonyHudTheme.get(); }
  // The scenery sets the scenes scatter, in authored order.
  const std::vector<const DecorationSet*>& DecorationSets() const { return decorationSets.View(); }

  // Lookups by id; false or null for an empty or unknown id.
  bool TryGetResource(std::string_view resourceId, const ResourceDefinition*& definition) const;
  const ResourceDefinition* GetResource(std::string_view resourceId) const;
  bool TryGetBuilding(std::string_view buildingId, const BuildingDefinition*& definition) const;
  const BuildingDefinition* GetBuilding(std::string_view buildingId) const;
  // The first entry in authored order with the id.
  const UnitDefinition* GetUnit(std::string_view unitId) const;
  const CaptainDefinition* GetCaptain(std::string_view captainId) const;
  const ResearchDefinition* GetResearch(std::string_view researchId) const;
  // The first unit that is not a robot and whose class is Warship; defence, plunder and
  // exploration figures are scaled from it.
  const UnitDefinition* ReferenceWarship() const;
  // The signal reference catalogue of this data, built on the first ask and kept until the data
  // changes (an Add or Invalidate).
  const SignalCatalog& SignalReferences() const;

  // Builds the two lookups and the sorted resource list when they are missing.
  void EnsureBuilt() const;
  // Drops the lookups and the sorted list (the data was unloaded or changed); the next lookup
  // builds them again.
  void Invalidate() const;

 private:
  // An authored array: owns its entries and keeps the const view handed to readers.
  template <typename T>
  class DefinitionArray {
   public:
    T* Add(std::unique_ptr<T> entry) {
      T* stored = entry.get();
      owned.push_back(std::move(entry));
      view.push_back(stored);
      return stored;
    }
    const std::vector<const T*>& View() const { return view; }

   private:
    std::vector<std::unique_ptr<T>> owned;
    std::vector<const T*> view;
  };

  std::unique_ptr<EquipmentVisualCatalog> equipmentVisuals;
  std::unique_ptr<CaptainPresentationCatalog> captainPresentation;
  std::unique_ptr<Core::ColonyHudTheme> colonyHudTheme;
  DefinitionArray<ResourceDefinition> resources;
  DefinitionArray<BuildingDefinition> buildings;
  const BuildingDefinition* commandCenter = nullptr;
  const BuildingDefinition* researchCenter = nullptr;
  DefinitionArray<UnitDefinition> units;
  DefinitionArray<ResearchDefinition> research;
  DefinitionArray<CaptainDefinition> captains;
  std::unique_ptr<WorldMapDefinition> worldMap;
  const ResourceDefinition* populationResource = nullptr;
  std::vector<ResourceAmount> startingResources;
  DefinitionArray<DecorationSet> decorationSets;

  // Derived state, rebuilt on demand.
  mutable bool lookupsBuilt = false;
  mutable std::map<std::string, const ResourceDefinition*, std::less<>> _resourceLookup;
  mutable std::map<std::string, const BuildingDefinition*, std::less<>> _buildingLookup;
  mutable std::vector<const ResourceDefinition*> _sortedResources;
  mutable std::optional<SignalCatalog> _signalReferences;
};

}  // namespace QuarnHalvane::Core
