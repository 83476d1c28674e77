#include "core/game_database_loader.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "core/blank_text.h"
#include "core/data_pictures.h"
#include "engine/io/assets.h"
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
  std::vector<std::string> captains;
  std::string worldMap;
  std::string captainPresentation;
  std::string equipmentVisuals;
  std::string colonyHudTheme;
  std::vector<std::string> decorationSets;
};

// Captain abilities name their resource filter by id.
struct PassiveReferences {
  std::string resourceFilter;
};

struct CaptainReferences {
  std::vector<std::optional<PassiveReferences>> passives;
  std::vector<std::optional<PassiveReferences>> actives;
  std::optional<PassiveReferences> uniquePassive;
  std::optional<PassiveReferences> enlightenment;
};

// Files holding lists of entries: each element is read on its own, so one bad entry is
// skipped without losing the others.
struct PresentationFile {
  std::vector<Json::Value> entries;
};

struct EquipmentVisualsFile {
  std::vector<Json::Value> sets;
  Json::Value hud;
};

struct ArsenalHudFile {
  std::vector<Json::Value> sprites;
};

struct ColonyHudFile {
  std::vector<Json::Value> icons;
  std::vector<Json::Value> buildingTitles;
};

// Picture paths, read beside the records whose runtime fields hold the loaded pictures.
struct PortraitPath {
  std::string portrait;
};

struct SetPicturePaths {
  std::string helmet;
  std::string chest;
  std::string gloves;
  std::string boots;
  std::string blueprint;
};

struct SpritePath {
  std::string sprite;
};

struct DecorationPicturePaths {
  std::vector<std::string> sprites;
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

static const Json::RecordFields<ModifierScope>& JsonFields(Json::Tag<ModifierScope>) {
  using S = ModifierScope;
  static const auto fields = Json::RecordFields<S>()
                                 .Field("unitFamily", &S::unitFamily)
                                 .Field("shipClass", &S::shipClass)
                                 .Field("minTier", &S::minTier)
                                 .Field("maxTier", &S::maxTier)
                                 .Field("excludeShipClasses", &S::excludeShipClasses);
  return fields;
}

static const Json::RecordFields<ModifierComparison>& JsonFields(Json::Tag<ModifierComparison>) {
  using C = ModifierComparison;
  static const auto fields = Json::RecordFields<C>()
                                 .Field("subject", &C::subject)
                                 .Field("shipClass", &C::shipClass)
                                 .Field("comparison", &C::comparison)
                                 .Field("value", &C::value);
  return fields;
}

static const Json::RecordFields<ModifierCondition>& JsonFields(Json::Tag<ModifierCondition>) {
  using C = ModifierCondition;
  static const auto fields = Json::RecordFields<C>()
                                 .Field("context", &C::context)
                                 .Field("comparisons", &C::comparisons)
                                 .Field("trigger", &C::trigger)
                                 .Field("maxTriggersPerBattle", &C::maxTriggersPerBattle);
  return fields;
}

static const Json::RecordFields<CaptainWindowData>& JsonFields(Json::Tag<CaptainWindowData>) {
  using W = CaptainWindowData;
  static const auto fields = Json::RecordFields<W>()
                                 .Field("isWindow", &W::isWindow)
                                 .Field("when", &W::when)
                                 .Field("cycles", &W::cycles)
                                 .Field("threshold", &W::threshold)
                                 .Field("effect", &W::effect)
                                 .Field("maxUses", &W::maxUses)
                                 .Field("conditionClass", &W::conditionClass)
                                 .Field("earliestSalvo", &W::earliestSalvo);
  return fields;
}

static const Json::RecordFields<CaptainPassiveData>& JsonFields(Json::Tag<CaptainPassiveData>) {
  using P = CaptainPassiveData;
  static const auto fields = Json::RecordFields<P>()
                                 .Field("id", &P::id)
                                 .Field("displayName", &P::displayName)
                                 .Field("target", &P::target)
                                 .Field("scope", &P::scope)
                                 .Field("minValue", &P::minValue)
                                 .Field("maxValue", &P::maxValue)
                                 .Field("condition", &P::condition)
                                 .Field("window", &P::window);
  return fields;
}

static const Json::RecordFields<CaptainDefinition>& JsonFields(Json::Tag<CaptainDefinition>) {
  using C = CaptainDefinition;
  static const auto fields = Json::RecordFields<C>()
                                 .Field("id", &C::id)
                                 .Field("displayName", &C::displayName)
                                 .Field("rarity", &C::rarity)
                                 .Field("maxLevel", &C::maxLevel)
                                 .Field("maxRank", &C::maxRank)
                                 .Field("passives", &C::passives)
                                 .Field("actives", &C::actives)
                                 .Field("uniquePassive", &C::uniquePassive)
                                 .Field("enlightenment", &C::enlightenment);
  return fields;
}

static const Json::RecordFields<CaptainPresentationCatalog::Entry>& JsonFields(
    Json::Tag<CaptainPresentationCatalog::Entry>) {
  using E = CaptainPresentationCatalog::Entry;
  static const auto fields = Json::RecordFields<E>()
                                 .Field("id", &E::id)
                                 .Field("slug", &E::slug)
                                 .Field("displayName", &E::displayName)
                                 .Field("titleTr", &E::titleTr)
                                 .Field("titleEn", &E::titleEn)
                                 .Field("rarityTr", &E::rarityTr)
                                 .Field("rarityEn", &E::rarityEn)
                                 .Field("biographyTr", &E::biographyTr)
                                 .Field("biographyEn", &E::biographyEn)
                                 .Field("summaryTr", &E::summaryTr)
                                 .Field("summaryEn", &E::summaryEn)
                                 .Field("signatureTr", &E::signatureTr)
                                 .Field("signatureEn", &E::signatureEn)
                                 .Field("hasRuntimeDefinition", &E::hasRuntimeDefinition);
  return fields;
}

static const Json::RecordFields<SetVisuals>& JsonFields(Json::Tag<SetVisuals>) {
  static const auto fields = Json::RecordFields<SetVisuals>().Field("set", &SetVisuals::set);
  return fields;
}

static const Json::RecordFields<ArsenalHudTheme::NamedSprite>& JsonFields(Json::Tag<ArsenalHudTheme::NamedSprite>) {
  static const auto fields =
      Json::RecordFields<ArsenalHudTheme::NamedSprite>().Field("name", &ArsenalHudTheme::NamedSprite::name);
  return fields;
}

static const Json::RecordFields<ColonyHudTheme::Icon>& JsonFields(Json::Tag<ColonyHudTheme::Icon>) {
  static const auto fields = Json::RecordFields<ColonyHudTheme::Icon>().Field("id", &ColonyHudTheme::Icon::id);
  return fields;
}

static const Json::RecordFields<ColonyHudTheme::BuildingTitle>& JsonFields(Json::Tag<ColonyHudTheme::BuildingTitle>) {
  using T = ColonyHudTheme::BuildingTitle;
  static const auto fields =
      Json::RecordFields<T>().Field("id", &T::id).Field("tr", &T::tr).Field("en", &T::en);
  return fields;
}

static const Json::RecordFields<DecorationSet::ScaleRange>& JsonFields(Json::Tag<DecorationSet::ScaleRange>) {
  using R = DecorationSet::ScaleRange;
  static const auto fields = Json::RecordFields<R>().Field("x", &R::x).Field("y", &R::y);
  return fields;
}

static const Json::RecordFields<DecorationSet>& JsonFields(Json::Tag<DecorationSet>) {
  using D = DecorationSet;
  static const auto fields = Json::RecordFields<D>()
                                 .Field("layFlat", &D::layFlat)
                                 .Field("density", &D::density)
                                 .Field("scaleRange", &D::scaleRange)
                                 .Field("positionJitter", &D::positionJitter)
                                 .Field("randomRotation", &D::randomRotation)
                                 .Field("maxRotationDegrees", &D::maxRotationDegrees)
                                 .Field("randomFlip", &D::randomFlip)
                                 .Field("tint", &D::tint);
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

const Json::RecordFields<PassiveReferences>& JsonFields(Json::Tag<PassiveReferences>) {
  static const auto fields =
      Json::RecordFields<PassiveReferences>().Field("resourceFilter", &PassiveReferences::resourceFilter);
  return fields;
}

const Json::RecordFields<CaptainReferences>& JsonFields(Json::Tag<CaptainReferences>) {
  using C = CaptainReferences;
  static const auto fields = Json::RecordFields<C>()
                                 .Field("passives", &C::passives)
                                 .Field("actives", &C::actives)
                                 .Field("uniquePassive", &C::uniquePassive)
                                 .Field("enlightenment", &C::enlightenment);
  return fields;
}

const Json::RecordFields<PresentationFile>& JsonFields(Json::Tag<PresentationFile>) {
  static const auto fields = Json::RecordFields<PresentationFile>().Field("entries", &PresentationFile::entries);
  return fields;
}

const Json::RecordFields<EquipmentVisualsFile>& JsonFields(Json::Tag<EquipmentVisualsFile>) {
  static const auto fields = Json::RecordFields<EquipmentVisualsFile>()
                                 .Field("sets", &EquipmentVisualsFile::sets)
                                 .Field("hud", &EquipmentVisualsFile::hud);
  return fields;
}

const Json::RecordFields<ArsenalHudFile>& JsonFields(Json::Tag<ArsenalHudFile>) {
  static const auto fields = Json::RecordFields<ArsenalHudFile>().Field("sprites", &ArsenalHudFile::sprites);
  return fields;
}

const Json::RecordFields<ColonyHudFile>& JsonFields(Json::Tag<ColonyHudFile>) {
  static const auto fields = Json::RecordFields<ColonyHudFile>()
                                 .Field("icons", &ColonyHudFile::icons)
                                 .Field("buildingTitles", &ColonyHudFile::buildingTitles);
  return fields;
}

const Json::RecordFields<PortraitPath>& JsonFields(Json::Tag<PortraitPath>) {
  static const auto fields = Json::RecordFields<PortraitPath>().Field("portrait", &PortraitPath::portrait);
  return fields;
}

const Json::RecordFields<SetPicturePaths>& JsonFields(Json::Tag<SetPicturePaths>) {
  using S = SetPicturePaths;
  static const auto fields = Json::RecordFields<S>()
                                 .Field("helmet", &S::helmet)
                                 .Field("chest", &S::chest)
                                 .Field("gloves", &S::gloves)
                                 .Field("boots", &S::boots)
                                 .Field("blueprint", &S::blueprint);
  return fields;
}

const Json::RecordFields<SpritePath>& JsonFields(Json::Tag<SpritePath>) {
  static const auto fields = Json::RecordFields<SpritePath>().Field("sprite", &SpritePath::sprite);
  return fields;
}

const Json::RecordFields<DecorationPicturePaths>& JsonFields(Json::Tag<DecorationPicturePaths>) {
  static const auto fields =
      Json::RecordFields<DecorationPicturePaths>().Field("sprites", &DecorationPicturePaths::sprites);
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
                                 .Field("units", &D::units)
                                 .Field("captains", &D::captains)
                                 .Field("captainPresentation", &D::captainPresentation)
                                 .Field("equipmentVisuals", &D::equipmentVisuals)
                                 .Field("colonyHudTheme", &D::colonyHudTheme)
                                 .Field("decorationSets", &D::decorationSets)
                                 .Field("worldMap", &D::worldMap);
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

  // The data apart from the economy (captains, catalogues, themes, scenery) never stops the
  // game: a file or entry that cannot be read is skipped with a warning.
  void LoadStaticData(const DatabaseRecord& root);
  // The parsed file, or null (with a warning) when the id cannot name a file or the file is
  // missing or not JSON.
  std::optional<Json::Value> ReadOptionalFile(std::string_view folderName, const std::string& id,
                                              std::string& file) const;
  // Reads one entry into each of the records; false, with a warning naming the entry, when it
  // does not fit them.
  template <typename... Records>
  static bool ReadEntry(const std::string& file, const std::string& where, const Json::Value& json,
                        Records&... records);
  void LoadCaptain(const std::string& id);
  void ResolvePassive(const std::string& file, const std::string& where, CaptainPassiveData* passive,
                      const PassiveReferences* references) const;
  void LoadCaptainPresentation(const std::string& id);
  void LoadEquipmentVisuals(const std::string& id);
  void LoadColonyHudTheme(const std::string& id);
  void LoadDecorationSet(const std::string& id);
  void LoadWorldMap(const std::string& id);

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

// The parsed content of a data file, or why there is none.
std::optional<Json::Value> ParseFile(const std::filesystem::path& folder, const std::string& file,
                                     std::string& reason) {
  // Never a file that a link leads to outside the data folder, nor one that could hang or run away.
  const Engine::ReadResult text = Engine::Assets::ReadInside(folder, file);
  if (!text.ok) {
    reason = text.NotFound() ? "the file is missing" : text.error;
    return std::nullopt;
  }
  Json::ParseResult parsed = Json::Parse(text.bytes);
  if (!parsed.Ok) {
    reason = "not valid JSON: " + parsed.Error.Message;
    return std::nullopt;
  }
  return std::move(parsed.Value);
}

// Reads the JSON into each record in turn; the first issue, or an empty text when all fit.
template <typename... Records>
std::string ReadRecords(const Json::Value& json, Records&... records) {
  std::string issueText;
  auto read = [&](auto& record) {
    if (!issueText.empty()) return;
    Json::ReadContext context;
    const bool whole = Json::FromJson(json, record, context);
    if (whole && !context.HasIssues()) return;
    if (context.HasIssues()) {
      const Json::ReadIssue& issue = context.Issues().front();
      issueText = issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message;
    } else {
      issueText = "it does not hold an object";
    }
  };
  (read(records), ...);
  return issueText;
}

template <typename... Records>
bool Loading::ReadFile(const std::string& file, Records&... records) {
  std::string reason;
  const std::optional<Json::Value> parsed = ParseFile(folder, file, reason);
  if (!parsed) return Fail(file, reason);
  if (std::string issue = ReadRecords(*parsed, records...); !issue.empty()) return Fail(file, issue);
  return true;
}

std::optional<Json::Value> Loading::ReadOptionalFile(std::string_view folderName, const std::string& id,
                                                     std::string& file) const {
  file = fmt::format("{}/{}.json", folderName, id);
  std::string reason;
  std::optional<Json::Value> parsed;
  if (!GameDatabaseLoader::IsFileId(id)) {
    file = std::string(GameDatabaseLoader::DatabaseFile);
    reason = "'" + id + "' cannot name a data file";
  } else {
    parsed = ParseFile(folder, file, reason);
  }
  if (!parsed) Engine::Log::Warning(fmt::format("[GameDatabaseLoader] {}: {}; it is skipped.", file, reason));
  return parsed;
}

template <typename... Records>
bool Loading::ReadEntry(const std::string& file, const std::string& where, const Json::Value& json,
                        Records&... records) {
  const std::string issue = ReadRecords(json, records...);
  if (issue.empty()) return true;
  const std::string place = where.empty() ? file : file + ": " + where;
  Engine::Log::Warning(fmt::format("[GameDatabaseLoader] {}: {}; the entry is skipped.", place, issue));
  return false;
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

  LoadStaticData(root);

  result.Success = true;
  result.Database = std::move(database);
  return result;
}

void Loading::LoadStaticData(const DatabaseRecord& root) {
  for (const std::string& id : root.captains) LoadCaptain(id);
  if (!root.captainPresentation.empty()) LoadCaptainPresentation(root.captainPresentation);
  if (!root.equipmentVisuals.empty()) LoadEquipmentVisuals(root.equipmentVisuals);
  if (!root.colonyHudTheme.empty()) LoadColonyHudTheme(root.colonyHudTheme);
  for (const std::string& id : root.decorationSets) LoadDecorationSet(id);
  if (!root.worldMap.empty()) LoadWorldMap(root.worldMap);
}

void Loading::LoadWorldMap(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::WorldFolder, id, file);
  if (!json) return;
  auto definition = std::make_unique<WorldMapDefinition>();
  if (!ReadEntry(file, {}, *json, *definition)) return;
  database->SetWorldMap(std::move(definition));
}

void Loading::LoadCaptain(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CaptainsFolder, id, file);
  if (!json) return;
  auto captain = std::make_unique<CaptainDefinition>();
  CaptainReferences references;
  if (!ReadEntry(file, {}, *json, *captain, references)) return;
  // As with building kinds, a captain without an id takes its file's name.
  if (IsBlank(captain->id)) captain->id = id;

  // Both records were read from the same arrays, so their elements pair up one to one.
  auto resolveList = [&](std::vector<std::optional<CaptainPassiveData>>& passives,
                         const std::vector<std::optional<PassiveReferences>>& authored, std::string_view name) {
    for (size_t i = 0; i < passives.size() && i < authored.size(); ++i) {
      ResolvePassive(file, fmt::format("{}[{}].resourceFilter", name, i), passives[i] ? &*passives[i] : nullptr,
                     authored[i] ? &*authored[i] : nullptr);
    }
  };
  resolveList(captain->passives, references.passives, "passives");
  resolveList(captain->actives, references.actives, "actives");
  auto resolveOne = [&](std::optional<CaptainPassiveData>& passive, const std::optional<PassiveReferences>& authored,
                        std::string_view name) {
    ResolvePassive(file, fmt::format("{}.resourceFilter", name), passive ? &*passive : nullptr,
                   authored ? &*authored : nullptr);
  };
  resolveOne(captain->uniquePassive, references.uniquePassive, "uniquePassive");
  resolveOne(captain->enlightenment, references.enlightenment, "enlightenment");
  database->AddCaptain(std::move(captain));
}

void Loading::ResolvePassive(const std::string& file, const std::string& where, CaptainPassiveData* passive,
                             const PassiveReferences* references) const {
  if (passive == nullptr || references == nullptr) return;
  passive->resourceFilter = ResolveResource(file, where, references->resourceFilter);
}

void Loading::LoadCaptainPresentation(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CataloguesFolder, id, file);
  PresentationFile content;
  if (!json || !ReadEntry(file, {}, *json, content)) return;
  auto catalog = std::make_unique<CaptainPresentationCatalog>();
  for (size_t i = 0; i < content.entries.size(); ++i) {
    CaptainPresentationCatalog::Entry entry;
    PortraitPath picture;
    if (!ReadEntry(file, fmt::format("entries[{}]", i), content.entries[i], entry, picture)) continue;
    entry.portrait = DataPictures::Load(picture.portrait);
    catalog->entries.push_back(std::move(entry));
  }
  database->SetCaptainPresentation(std::move(catalog));
}

void Loading::LoadEquipmentVisuals(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CataloguesFolder, id, file);
  EquipmentVisualsFile content;
  if (!json || !ReadEntry(file, {}, *json, content)) return;
  auto catalog = std::make_unique<EquipmentVisualCatalog>();
  for (size_t i = 0; i < content.sets.size(); ++i) {
    SetVisuals set;
    SetPicturePaths pictures;
    if (!ReadEntry(file, fmt::format("sets[{}]", i), content.sets[i], set, pictures)) continue;
    set.helmet = DataPictures::Load(pictures.helmet);
    set.chest = DataPictures::Load(pictures.chest);
    set.gloves = DataPictures::Load(pictures.gloves);
    set.boots = DataPictures::Load(pictures.boots);
    set.blueprint = DataPictures::Load(pictures.blueprint);
    catalog->sets.push_back(std::move(set));
  }
  ArsenalHudFile hud;
  if (!content.hud.IsNull() && ReadEntry(file, "hud", content.hud, hud)) {
    for (size_t i = 0; i < hud.sprites.size(); ++i) {
      ArsenalHudTheme::NamedSprite named;
      SpritePath picture;
      if (!ReadEntry(file, fmt::format("hud.sprites[{}]", i), hud.sprites[i], named, picture)) continue;
      named.sprite = DataPictures::Load(picture.sprite);
      catalog->hud.sprites.push_back(std::move(named));
    }
  }
  database->SetEquipmentVisuals(std::move(catalog));
}

void Loading::LoadColonyHudTheme(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::ThemesFolder, id, file);
  ColonyHudFile content;
  if (!json || !ReadEntry(file, {}, *json, content)) return;
  auto theme = std::make_unique<ColonyHudTheme>();
  theme->id = id;
  for (size_t i = 0; i < content.icons.size(); ++i) {
    ColonyHudTheme::Icon icon;
    SpritePath picture;
    if (!ReadEntry(file, fmt::format("icons[{}]", i), content.icons[i], icon, picture)) continue;
    icon.sprite = DataPictures::Load(picture.sprite);
    theme->icons.push_back(std::move(icon));
  }
  for (size_t i = 0; i < content.buildingTitles.size(); ++i) {
    ColonyHudTheme::BuildingTitle title;
    if (ReadEntry(file, fmt::format("buildingTitles[{}]", i), content.buildingTitles[i], title))
      theme->buildingTitles.push_back(std::move(title));
  }
  database->SetColonyHudTheme(std::move(theme));
}

void Loading::LoadDecorationSet(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::DecorationsFolder, id, file);
  if (!json) return;
  auto set = std::make_unique<DecorationSet>();
  DecorationPicturePaths pictures;
  if (!ReadEntry(file, {}, *json, *set, pictures)) return;
  set->name = id;
  set->ApplyAuthoringRules();
  for (const std::string& path : pictures.sprites) {
    // A picture that is missing leaves no hole, so the wrap-around stays over real pictures.
    if (auto sprite = DataPictures::Load(path)) set->sprites.push_back(std::move(sprite));
  }
  database->AddDecorationSet(std::move(set));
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
