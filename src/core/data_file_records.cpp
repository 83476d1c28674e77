/*
 * Ties the JSON keys of the data files to the members of the record structs, one table per struct.
 * The overloads share the name JsonFields and differ in their Tag parameter, which carries no
 * value and only selects the table. They stand in the namespace of the records, where
 * argument-dependent lookup on Tag<Record> finds them. Each table is a function-local static,
 * built on the first call and handed out by reference from then on.
 */
#include "core/data_file_records.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core::DataFiles {

const Engine::Json::RecordFields<AmountRecord>& JsonFields(Engine::Json::Tag<AmountRecord>) {
  // Plain auto makes fields an object of its own, whatever Field returns, and not a reference into
  // the temporary that begins the chain.
  static const auto fields = Engine::Json::RecordFields<AmountRecord>()
                                 .Field("resource", &AmountRecord::resource)
                                 .Field("amount", &AmountRecord::amount);
  return fields;
}

const Engine::Json::RecordFields<PrerequisiteRecord>& JsonFields(Engine::Json::Tag<PrerequisiteRecord>) {
  // The key strings are the file format and the member pointers are the code side: renaming a
  // member leaves the files readable, while changing a string means changing the data with it.
  static const auto fields = Engine::Json::RecordFields<PrerequisiteRecord>()
                                 .Field("building", &PrerequisiteRecord::building)
                                 .Field("requiredLevel", &PrerequisiteRecord::requiredLevel);
  return fields;
}

const Engine::Json::RecordFields<LevelAmounts>& JsonFields(Engine::Json::Tag<LevelAmounts>) {
  using L = LevelAmounts;
  // Six amounts per level, each under its own key. Key and member are paired by hand, so a new
  // amount needs both the member in the struct and a line here; without the line the table does
  // not know it.
  static const auto fields = Engine::Json::RecordFields<L>()
                                 .Field("upgradeCost", &L::upgradeCost)
                                 .Field("productionPerHour", &L::productionPerHour)
                                 .Field("consumptionPerHour", &L::consumptionPerHour)
                                 .Field("storageBonus", &L::storageBonus)
                                 .Field("energyFuelPerHour", &L::energyFuelPerHour)
                                 .Field("overdriveActivationCost", &L::overdriveActivationCost);
  return fields;
}

const Engine::Json::RecordFields<SubUnitLevelAmounts>& JsonFields(Engine::Json::Tag<SubUnitLevelAmounts>) {
  // Binds just two of the keys that LevelAmounts has. The tables are independent, so renaming
  // upgradeCost or productionPerHour in one does not carry over to the other.
  static const auto fields = Engine::Json::RecordFields<SubUnitLevelAmounts>()
                                 .Field("upgradeCost", &SubUnitLevelAmounts::upgradeCost)
                                 .Field("productionPerHour", &SubUnitLevelAmounts::productionPerHour);
  return fields;
}

const Engine::Json::RecordFields<BuildingReferences>& JsonFields(Engine::Json::Tag<BuildingReferences>) {
  // Sub-unit levels and building levels have separate keys, in keeping with their separate record
  // types and key sets.
  static const auto fields = Engine::Json::RecordFields<BuildingReferences>()
                                 .Field("prerequisites", &BuildingReferences::prerequisites)
                                 .Field("subUnitLevels", &BuildingReferences::subUnitLevels)
                                 .Field("levels", &BuildingReferences::levels);
  return fields;
}

const Engine::Json::RecordFields<TierAmounts>& JsonFields(Engine::Json::Tag<TierAmounts>) {
  // The key here is "cost", whereas the level records use "upgradeCost"; the two are not
  // interchangeable.
  static const auto fields = Engine::Json::RecordFields<TierAmounts>().Field("cost", &TierAmounts::cost);
  return fields;
}

const Engine::Json::RecordFields<UnitReferences>& JsonFields(Engine::Json::Tag<UnitReferences>) {
  static const auto fields = Engine::Json::RecordFields<UnitReferences>().Field("tiers", &UnitReferences::tiers);
  return fields;
}

const Engine::Json::RecordFields<DatabaseRecord>& JsonFields(Engine::Json::Tag<DatabaseRecord>) {
  using D = DatabaseRecord;
  // The widest table: it names the sections of the database record. The command center and the
  // research center have keys of their own beside "buildings", so code that must cover every
  // building cannot rely on that one member alone.
  static const auto fields = Engine::Json::RecordFields<D>()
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
                                 .Field("worldMap", &D::worldMap)
                                 .Field("researchCatalogue", &D::researchCatalogue);
  return fields;
}

const Engine::Json::RecordFields<PassiveReferences>& JsonFields(Engine::Json::Tag<PassiveReferences>) {
  static const auto fields =
      Engine::Json::RecordFields<PassiveReferences>().Field("resourceFilter", &PassiveReferences::resourceFilter);
  return fields;
}

const Engine::Json::RecordFields<CaptainReferences>& JsonFields(Engine::Json::Tag<CaptainReferences>) {
  using C = CaptainReferences;
  // The unique passive and the enlightenment have their own keys, apart from the passives and
  // actives, so walking those two members does not reach them.
  static const auto fields = Engine::Json::RecordFields<C>()
                                 .Field("passives", &C::passives)
                                 .Field("actives", &C::actives)
                                 .Field("uniquePassive", &C::uniquePassive)
                                 .Field("enlightenment", &C::enlightenment);
  return fields;
}

const Engine::Json::RecordFields<PresentationFile>& JsonFields(Engine::Json::Tag<PresentationFile>) {
  static const auto fields =
      Engine::Json::RecordFields<PresentationFile>().Field("entries", &PresentationFile::entries);
  return fields;
}

const Engine::Json::RecordFields<EquipmentVisualsFile>& JsonFields(Engine::Json::Tag<EquipmentVisualsFile>) {
  // Sets and HUD are bound as two members of one file record, so both come from the same JSON
  // object.
  static const auto fields = Engine::Json::RecordFields<EquipmentVisualsFile>()
                                 .Field("sets", &EquipmentVisualsFile::sets)
                                 .Field("hud", &EquipmentVisualsFile::hud);
  return fields;
}

const Engine::Json::RecordFields<ArsenalHudFile>& JsonFields(Engine::Json::Tag<ArsenalHudFile>) {
  static const auto fields = Engine::Json::RecordFields<ArsenalHudFile>().Field("sprites", &ArsenalHudFile::sprites);
  return fields;
}

const Engine::Json::RecordFields<ColonyHudFile>& JsonFields(Engine::Json::Tag<ColonyHudFile>) {
  // Covers the icons and building titles that ColonyHudTheme also holds. The theme's id and its
  // three fonts have no key in this table.
  static const auto fields = Engine::Json::RecordFields<ColonyHudFile>()
                                 .Field("icons", &ColonyHudFile::icons)
                                 .Field("buildingTitles", &ColonyHudFile::buildingTitles);
  return fields;
}

const Engine::Json::RecordFields<PortraitPath>& JsonFields(Engine::Json::Tag<PortraitPath>) {
  // Differs from SpritePath in its key alone: "portrait" here, "sprite" there. An object written
  // for one does not fill the other.
  static const auto fields = Engine::Json::RecordFields<PortraitPath>().Field("portrait", &PortraitPath::portrait);
  return fields;
}

const Engine::Json::RecordFields<SetPicturePaths>& JsonFields(Engine::Json::Tag<SetPicturePaths>) {
  using S = SetPicturePaths;
  // Where two members share a type, the compiler cannot notice a crossed pair: "boots" tied to the
  // gloves member would build and put one picture in the other's place.
  static const auto fields = Engine::Json::RecordFields<S>()
                                 .Field("helmet", &S::helmet)
                                 .Field("chest", &S::chest)
                                 .Field("gloves", &S::gloves)
                                 .Field("boots", &S::boots)
                                 .Field("blueprint", &S::blueprint);
  return fields;
}

const Engine::Json::RecordFields<SpritePath>& JsonFields(Engine::Json::Tag<SpritePath>) {
  static const auto fields = Engine::Json::RecordFields<SpritePath>().Field("sprite", &SpritePath::sprite);
  return fields;
}

const Engine::Json::RecordFields<DecorationPicturePaths>& JsonFields(Engine::Json::Tag<DecorationPicturePaths>) {
  // The key is the plural "sprites", one letter away from the "sprite" of SpritePath, and keys are
  // told apart by their exact text.
  static const auto fields =
      Engine::Json::RecordFields<DecorationPicturePaths>().Field("sprites", &DecorationPicturePaths::sprites);
  return fields;
}

}  // namespace QuarnHalvane::Core::DataFiles
