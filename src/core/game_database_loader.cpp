#include "core/game_database_loader.h"

#include <fmt/format.h>

#include <utility>

#include "engine/io/file_system.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

// The data files map onto the definitions through field tables. The tables of the definitions
// hold their plain fields; members that name other definitions by id (resources of amounts,
// prerequisite buildings) are read into the reference records below from the same JSON and
// resolved once every definition exists.
namespace {

namespace Json = Engine::Json;

struct AmountRecord {
  std::string resource;
  double amount = 0.0;
};

struct PrerequisiteRecord {
  std::string building;
  int32_t requiredLevel = 0;
};

struct LevelAmounts {
  std::vector<AmountRecord> upgradeCost;
  std::vector<AmountRecord> productionPerHour;
  std::vector<AmountRecord> consumptionPerHour;
  std::vector<AmountRecord> storageBonus;
  std::vector<AmountRecord> energyFuelPerHour;
  std::vector<AmountRecord> overdriveActivationCost;
};

struct SubUnitLevelAmounts {
  std::vector<AmountRecord> upgradeCost;
  std::vector<AmountRecord> productionPerHour;
};

struct BuildingReferences {
  std::vector<PrerequisiteRecord> prerequisites;
  std::vector<SubUnitLevelAmounts> subUnitLevels;
  std::vector<LevelAmounts> levels;
};

struct TierAmounts {
  std::vector<AmountRecord> cost;
};

struct UnitReferences {
  std::vector<TierAmounts> tiers;
};

// game_database.json.
struct DatabaseRecord {
  std::vector<std::unique_ptr<ResourceDefinition>> resources;
  std::string populationResource;
  std::vector<AmountRecord> startingResources;
  std::string commandCenter;
  std::string researchCenter;
  std::vector<std::string> buildings;
  std::vector<std::string> units;
};

}  // namespace

// Field tables, found by argument-dependent lookup on Tag<T>; internal to the data file format.
static const Json::RecordFields<ColorRgba>& JsonFields(Json::Tag<ColorRgba>) {
  static const auto fields = Json::RecordFields<ColorRgba>()
                                 .Field("r", &ColorRgba::r)
                                 .Field("g", &ColorRgba::g)
                                 .Field("b", &ColorRgba::b)
                                 .Field("a", &ColorRgba::a);
  return fields;
}

static const Json::RecordFields<ResourceDefinition>& JsonFields(Json::Tag<ResourceDefinition>) {
  using R = ResourceDefinition;
  static const auto fields = Json::RecordFields<R>()
                                 .Field("id", &R::id)
                                 .Field("displayName", &R::displayName)
                                 .Field("description", &R::description)
                                 .Field("icon", &R::icon)
                                 .Field("tintColor", &R::tintColor)
                                 .Field("sortOrder", &R::sortOrder)
                                 .Field("isStorable", &R::isStorable)
                                 .Field("baseCapacity", &R::baseCapacity)
                                 .Field("visibleInHud", &R::visibleInHud);
  return fields;
}

static const Json::RecordFields<InstanceUnlock>& JsonFields(Json::Tag<InstanceUnlock>) {
  static const auto fields = Json::RecordFields<InstanceUnlock>()
                                 .Field("commandCenterLevel", &InstanceUnlock::commandCenterLevel)
                                 .Field("maxInstances", &InstanceUnlock::maxInstances);
  return fields;
}

static const Json::RecordFields<SubUnitUnlock>& JsonFields(Json::Tag<SubUnitUnlock>) {
  static const auto fields = Json::RecordFields<SubUnitUnlock>()
                                 .Field("buildingLevel", &SubUnitUnlock::buildingLevel)
                                 .Field("maxSubUnits", &SubUnitUnlock::maxSubUnits);
  return fields;
}

static const Json::RecordFields<SpriteTier>& JsonFields(Json::Tag<SpriteTier>) {
  static const auto fields =
      Json::RecordFields<SpriteTier>().Field("minLevel", &SpriteTier::minLevel).Field("sprite", &SpriteTier::sprite);
  return fields;
}

static const Json::RecordFields<VisualTier>& JsonFields(Json::Tag<VisualTier>) {
  static const auto fields =
      Json::RecordFields<VisualTier>().Field("minLevel", &VisualTier::minLevel).Field("prefab", &VisualTier::prefab);
  return fields;
}

static const Json::RecordFields<BuildingLevelData>& JsonFields(Json::Tag<BuildingLevelData>) {
  using L = BuildingLevelData;
  static const auto fields = Json::RecordFields<L>()
                                 .Field("constructionTimeSeconds", &L::constructionTimeSeconds)
                                 .Field("requiredCommandCenterLevel", &L::requiredCommandCenterLevel)
                                 .Field("energyConsumption", &L::energyConsumption)
                                 .Field("energyOutput", &L::energyOutput)
                                 .Field("subUnitEfficiencyBonus", &L::subUnitEfficiencyBonus)
                                 .Field("mightValue", &L::mightValue)
                                 .Field("populationCapacity", &L::populationCapacity)
                                 .Field("populationGrowthPerHour", &L::populationGrowthPerHour)
                                 .Field("overdriveMultiplier", &L::overdriveMultiplier)
                                 .Field("overdriveDurationSeconds", &L::overdriveDurationSeconds);
  return fields;
}

static const Json::RecordFields<SubUnitLevelData>& JsonFields(Json::Tag<SubUnitLevelData>) {
  static const auto fields = Json::RecordFields<SubUnitLevelData>()
                                 .Field("constructionTimeSeconds", &SubUnitLevelData::constructionTimeSeconds)
                                 .Field("energyConsumption", &SubUnitLevelData::energyConsumption);
  return fields;
}

static const Json::RecordFields<BuildingDefinition>& JsonFields(Json::Tag<BuildingDefinition>) {
  using B = BuildingDefinition;
  static const auto fields = Json::RecordFields<B>()
                                 .Field("id", &B::id)
                                 .Field("displayName", &B::displayName)
                                 .Field("description", &B::description)
                                 .Field("category", &B::category)
                                 .Field("slotType", &B::slotType)
                                 .Field("unlockCommandCenterLevel", &B::unlockCommandCenterLevel)
                                 .Field("baseMaxInstances", &B::baseMaxInstances)
                                 .Field("instanceUnlocks", &B::instanceUnlocks)
                                 .Field("enabledInCurrentPhase", &B::enabledInCurrentPhase)
                                 .Field("icon", &B::icon)
                                 .Field("defaultSprite", &B::defaultSprite)
                                 .Field("spriteTiers", &B::spriteTiers)
                                 .Field("footprint", &B::footprint)
                                 .Field("showOnMap", &B::showOnMap)
                                 .Field("fixedSlots", &B::fixedSlots)
                                 .Field("visualPrefab", &B::visualPrefab)
                                 .Field("visualTiers", &B::visualTiers)
                                 .Field("usesSubUnits", &B::usesSubUnits)
                                 .Field("subUnitLabel", &B::subUnitLabel)
                                 .Field("subUnitUnlocks", &B::subUnitUnlocks)
                                 .Field("subUnitLevels", &B::subUnitLevels)
                                 .Field("levels", &B::levels);
  return fields;
}

static const Json::RecordFields<UnitTierData>& JsonFields(Json::Tag<UnitTierData>) {
  using T = UnitTierData;
  static const auto fields = Json::RecordFields<T>()
                                 .Field("attack", &T::attack)
                                 .Field("defense", &T::defense)
                                 .Field("health", &T::health)
                                 .Field("speed", &T::speed)
                                 .Field("cargo", &T::cargo)
                                 .Field("requiredCommandCenterLevel", &T::requiredCommandCenterLevel)
                                 .Field("requiredProducerLevel", &T::requiredProducerLevel)
                                 .Field("buildTimeSeconds", &T::buildTimeSeconds);
  return fields;
}

static const Json::RecordFields<UnitDefinition>& JsonFields(Json::Tag<UnitDefinition>) {
  using U = UnitDefinition;
  static const auto fields = Json::RecordFields<U>()
                                 .Field("id", &U::id)
                                 .Field("displayName", &U::displayName)
                                 .Field("description", &U::description)
                                 .Field("unitFamily", &U::unitFamily)
                                 .Field("shipClass", &U::shipClass)
                                 .Field("tonnage", &U::tonnage)
                                 .Field("attackIntervalSeconds", &U::attackIntervalSeconds)
                                 .Field("travelSpeed", &U::travelSpeed)
                                 .Field("tiers", &U::tiers);
  return fields;
}

namespace {

const Json::RecordFields<AmountRecord>& JsonFields(Json::Tag<AmountRecord>) {
  static const auto fields = Json::RecordFields<AmountRecord>()
                                 .Field("resource", &AmountRecord::resource)
                                 .Field("amount", &AmountRecord::amount);
  return fields;
}

const Json::RecordFields<PrerequisiteRecord>& JsonFields(Json::Tag<PrerequisiteRecord>) {
  static const auto fields = Json::RecordFields<PrerequisiteRecord>()
                                 .Field("building", &PrerequisiteRecord::building)
                                 .Field("requiredLevel", &PrerequisiteRecord::requiredLevel);
  return fields;
}

const Json::RecordFields<LevelAmounts>& JsonFields(Json::Tag<LevelAmounts>) {
  using L = LevelAmounts;
  static const auto fields = Json::RecordFields<L>()
                                 .Field("upgradeCost", &L::upgradeCost)
                                 .Field("productionPerHour", &L::productionPerHour)
                                 .Field("consumptionPerHour", &L::consumptionPerHour)
                                 .Field("storageBonus", &L::storageBonus)
                                 .Field("energyFuelPerHour", &L::energyFuelPerHour)
                                 .Field("overdriveActivationCost", &L::overdriveActivationCost);
  return fields;
}

const Json::RecordFields<SubUnitLevelAmounts>& JsonFields(Json::Tag<SubUnitLevelAmounts>) {
  static const auto fields = Json::RecordFields<SubUnitLevelAmounts>()
                                 .Field("upgradeCost", &SubUnitLevelAmounts::upgradeCost)
                                 .Field("productionPerHour", &SubUnitLevelAmounts::productionPerHour);
  return fields;
}

const Json::RecordFields<BuildingReferences>& JsonFields(Json::Tag<BuildingReferences>) {
  static const auto fields = Json::RecordFields<BuildingReferences>()
                                 .Field("prerequisites", &BuildingReferences::prerequisites)
                                 .Field("subUnitLevels", &BuildingReferences::subUnitLevels)
                                 .Field("levels", &BuildingReferences::levels);
  return fields;
}

const Json::RecordFields<TierAmounts>& JsonFields(Json::Tag<TierAmounts>) {
  static const auto fields = Json::RecordFields<TierAmounts>().Field("cost", &TierAmounts::cost);
  return fields;
}

const Json::RecordFields<UnitReferences>& JsonFields(Json::Tag<UnitReferences>) {
  static const auto fields = Json::RecordFields<UnitReferences>().Field("tiers", &UnitReferences::tiers);
  return fields;
}

const Json::RecordFields<DatabaseRecord>& JsonFields(Json::Tag<DatabaseRecord>) {
  using D = DatabaseRecord;
  static const auto fields = Json::RecordFields<D>()
                                 .Field("resources", &D::resources)
                                 .Field("populationResource", &D::populationResource)
                                 .Field("startingResources", &D::startingResources)
                                 .Field("commandCenter", &D::commandCenter)
                                 .Field("researchCenter", &D::researchCenter)
                                 .Field("buildings", &D::buildings)
                                 .Field("units", &D::units);
  return fields;
}

// Which amount lists of a level record are filled from which reference list.
struct LevelAmountList {
  std::vector<AmountRecord> LevelAmounts::*authored;
  std::vector<ResourceAmount> BuildingLevelData::*resolved;
  const char* name;
};

constexpr LevelAmountList LevelAmountLists[] = {
    {&LevelAmounts::upgradeCost, &BuildingLevelData::upgradeCost, "upgradeCost"},
    {&LevelAmounts::productionPerHour, &BuildingLevelData::productionPerHour, "productionPerHour"},
    {&LevelAmounts::consumptionPerHour, &BuildingLevelData::consumptionPerHour, "consumptionPerHour"},
    {&LevelAmounts::storageBonus, &BuildingLevelData::storageBonus, "storageBonus"},
    {&LevelAmounts::energyFuelPerHour, &BuildingLevelData::energyFuelPerHour, "energyFuelPerHour"},
    {&LevelAmounts::overdriveActivationCost, &BuildingLevelData::overdriveActivationCost, "overdriveActivationCost"},
};

struct SubUnitAmountList {
  std::vector<AmountRecord> SubUnitLevelAmounts::*authored;
  std::vector<ResourceAmount> SubUnitLevelData::*resolved;
  const char* name;
};

constexpr SubUnitAmountList SubUnitAmountLists[] = {
    {&SubUnitLevelAmounts::upgradeCost, &SubUnitLevelData::upgradeCost, "upgradeCost"},
    {&SubUnitLevelAmounts::productionPerHour, &SubUnitLevelData::productionPerHour, "productionPerHour"},
};

struct LoadedBuilding {
  std::string file;
  BuildingDefinition* definition;
  BuildingReferences references;
};

struct LoadedUnit {
  std::string file;
  UnitDefinition* definition;
  UnitReferences references;
};

// One load: reads the files and reports the first failure.
class Loading {
 public:
  explicit Loading(std::filesystem::path folder) : folder(std::move(folder)) {}

  GameDatabaseLoadResult Run();

 private:
  // Reads one file into each of the records; false (with the failure noted) when the file is
  // missing, is not JSON or does not fit a record.
  template <typename... Records>
  bool ReadFile(const std::string& file, Records&... records);
  bool Fail(const std::string& file, std::string reason);

  const ResourceDefinition* ResolveResource(const std::string& file, const std::string& where,
                                            const std::string& id) const;
  const BuildingDefinition* ResolveBuilding(const std::string& file, const std::string& where,
                                            const std::string& id) const;
  template <typename T>
  static const T* ReportUnknown(const T* found, std::string_view kind, const std::string& file,
                                const std::string& where, const std::string& id);
  std::vector<ResourceAmount> ResolveAmounts(const std::string& file, const std::string& where,
                                             const std::vector<AmountRecord>& authored) const;
  void ResolveReferences(LoadedBuilding& loaded) const;
  void ResolveReferences(LoadedUnit& loaded) const;

  std::filesystem::path folder;
  std::unique_ptr<GameDatabase> database = std::make_unique<GameDatabase>();
  std::string failedFile;
  std::string failure;
};

bool Loading::Fail(const std::string& file, std::string reason) {
  failedFile = file;
  failure = std::move(reason);
  return false;
}

template <typename... Records>
bool Loading::ReadFile(const std::string& file, Records&... records) {
  const Engine::ReadResult text = Engine::FileSystem::ReadFile(folder / file);
  if (!text.ok) return Fail(file, text.NotFound() ? "the file is missing" : text.error);

  const Json::ParseResult parsed = Json::Parse(text.bytes);
  if (!parsed.Ok) return Fail(file, "not valid JSON: " + parsed.Error.Message);

  bool fits = true;
  auto read = [&](auto& record) {
    if (!fits) return;
    Json::ReadContext context;
    const bool whole = Json::FromJson(parsed.Value, record, context);
    if (whole && !context.HasIssues()) return;
    fits = false;
    if (context.HasIssues()) {
      const Json::ReadIssue& issue = context.Issues().front();
      Fail(file, issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message);
    } else {
      Fail(file, "the file does not hold an object");
    }
  };
  (read(records), ...);
  return fits;
}

const ResourceDefinition* Loading::ResolveResource(const std::string& file, const std::string& where,
                                                   const std::string& id) const {
  return ReportUnknown(id.empty() ? nullptr : database->GetResource(id), "resource", file, where, id);
}

const BuildingDefinition* Loading::ResolveBuilding(const std::string& file, const std::string& where,
                                                   const std::string& id) const {
  return ReportUnknown(id.empty() ? nullptr : database->GetBuilding(id), "building", file, where, id);
}

template <typename T>
const T* Loading::ReportUnknown(const T* found, std::string_view kind, const std::string& file,
                                const std::string& where, const std::string& id) {
  // An empty id leaves the reference unset on purpose.
  if (found == nullptr && !id.empty()) {
    Engine::Log::Error(fmt::format("[GameDatabaseLoader] {}: {} names the {} '{}', which is not in the game data; "
                                   "it is left unset.",
                                   file, where, kind, id));
  }
  return found;
}

std::vector<ResourceAmount> Loading::ResolveAmounts(const std::string& file, const std::string& where,
                                                    const std::vector<AmountRecord>& authored) const {
  std::vector<ResourceAmount> amounts;
  amounts.reserve(authored.size());
  for (size_t i = 0; i < authored.size(); ++i) {
    const std::string place = fmt::format("{}[{}]", where, i);
    amounts.push_back({ResolveResource(file, place, authored[i].resource), authored[i].amount});
  }
  return amounts;
}

void Loading::ResolveReferences(LoadedBuilding& loaded) const {
  BuildingDefinition& definition = *loaded.definition;
  const BuildingReferences& references = loaded.references;
  for (size_t i = 0; i < references.prerequisites.size(); ++i) {
    const PrerequisiteRecord& authored = references.prerequisites[i];
    definition.prerequisites.push_back(
        {ResolveBuilding(loaded.file, fmt::format("prerequisites[{}]", i), authored.building), authored.requiredLevel});
  }
  // Both records were read from the same arrays, so their elements pair up one to one.
  for (size_t level = 0; level < definition.levels.size() && level < references.levels.size(); ++level) {
    for (const LevelAmountList& list : LevelAmountLists) {
      definition.levels[level].*list.resolved = ResolveAmounts(
          loaded.file, fmt::format("levels[{}].{}", level, list.name), references.levels[level].*list.authored);
    }
  }
  for (size_t level = 0; level < definition.subUnitLevels.size() && level < references.subUnitLevels.size();
       ++level) {
    for (const SubUnitAmountList& list : SubUnitAmountLists) {
      definition.subUnitLevels[level].*list.resolved =
          ResolveAmounts(loaded.file, fmt::format("subUnitLevels[{}].{}", level, list.name),
                         references.subUnitLevels[level].*list.authored);
    }
  }
}

void Loading::ResolveReferences(LoadedUnit& loaded) const {
  UnitDefinition& definition = *loaded.definition;
  for (size_t tier = 0; tier < definition.tiers.size() && tier < loaded.references.tiers.size(); ++tier) {
    definition.tiers[tier].cost =
        ResolveAmounts(loaded.file, fmt::format("tiers[{}].cost", tier), loaded.references.tiers[tier].cost);
  }
}

GameDatabaseLoadResult Loading::Run() {
  GameDatabaseLoadResult result;
  const std::string rootFile(GameDatabaseLoader::DatabaseFile);
  DatabaseRecord root;
  bool ok = ReadFile(rootFile, root);

  for (const auto* list : {&root.buildings, &root.units}) {
    for (const std::string& id : *list) {
      if (ok && !GameDatabaseLoader::IsFileId(id)) ok = Fail(rootFile, "'" + id + "' cannot name a data file");
    }
  }

  // Resources have no file of their own, so a blank id stays blank and is reported by the
  // database's lookups.
  if (ok) {
    for (auto& resource : root.resources) {
      if (resource) resource->ApplyAuthoringRules({});
      database->AddResource(std::move(resource));
    }
  }

  std::vector<LoadedBuilding> buildings;
  for (const std::string& id : root.buildings) {
    if (!ok) break;
    const std::string file = fmt::format("{}/{}.json", GameDatabaseLoader::BuildingsFolder, id);
    auto definition = std::make_unique<BuildingDefinition>();
    BuildingReferences references;
    if (!(ok = ReadFile(file, *definition, references))) break;
    definition->ApplyAuthoringRules(id);
    buildings.push_back({file, database->AddBuilding(std::move(definition)), std::move(references)});
  }

  std::vector<LoadedUnit> units;
  for (const std::string& id : root.units) {
    if (!ok) break;
    const std::string file = fmt::format("{}/{}.json", GameDatabaseLoader::UnitsFolder, id);
    auto definition = std::make_unique<UnitDefinition>();
    UnitReferences references;
    if (!(ok = ReadFile(file, *definition, references))) break;
    units.push_back({file, database->AddUnit(std::move(definition)), std::move(references)});
  }

  if (!ok) {
    Engine::Log::Error(fmt::format("[GameDatabaseLoader] Could not load the game data: {}: {}", failedFile, failure));
    result.File = failedFile;
    result.Reason = failure;
    return result;
  }

  // Every definition exists now, so references by id can be resolved.
  for (LoadedBuilding& loaded : buildings) ResolveReferences(loaded);
  for (LoadedUnit& loaded : units) ResolveReferences(loaded);
  database->SetPopulationResource(ResolveResource(rootFile, "populationResource", root.populationResource));
  database->SetCommandCenter(ResolveBuilding(rootFile, "commandCenter", root.commandCenter));
  database->SetResearchCenter(ResolveBuilding(rootFile, "researchCenter", root.researchCenter));
  for (const ResourceAmount& amount : ResolveAmounts(rootFile, "startingResources", root.startingResources))
    database->AddStartingResource(amount);

  result.Success = true;
  result.Database = std::move(database);
  return result;
}

}  // namespace

GameDatabaseLoadResult GameDatabaseLoader::Load(const std::filesystem::path& dataFolder) {
  return Loading(dataFolder).Run();
}

bool GameDatabaseLoader::IsFileId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace QuarnHalvane::Core
