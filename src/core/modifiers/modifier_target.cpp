/*
 * Ties the modifier enums to the names used for them in JSON and gives the limit on additive
 * bonuses. Each enum has one table, built on first use and shared by all later callers; the JSON
 * layer can reach it through the tag overloads, and ModifierTargetName reads the same table, so
 * shown text and stored names cannot drift apart. The cap lookup stands apart from the tables and
 * depends on nothing but the target.
 */
#include "core/modifiers/modifier_target.h"

#include <limits>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The tag carries no data; its type picks the overload, which a return type alone could not do.
// The table pairs each enumerator with its own spelling. A new target needs a row here as well as
// a number in the enum: without the row, NameOf finds nothing and ModifierTargetName falls back to
// the bare number.
const Engine::Json::EnumNames<ModifierTarget>& JsonEnumNames(Engine::Json::Tag<ModifierTarget>) {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together. That also makes the table usable from the initializers of other static objects, and
  // the returned reference stays valid until the program's static objects are destroyed. Renaming
  // a string changes what existing data must contain, since saves write these names.
  static const Engine::Json::EnumNames<ModifierTarget> names{
      {ModifierTarget::ResourceProduction, "ResourceProduction"},
      {ModifierTarget::StorageCapacity, "StorageCapacity"},
      {ModifierTarget::ConstructionSpeed, "ConstructionSpeed"},
      {ModifierTarget::EnergyOutput, "EnergyOutput"},
      {ModifierTarget::EnergyConsumption, "EnergyConsumption"},
      {ModifierTarget::PopulationGrowth, "PopulationGrowth"},
      {ModifierTarget::ResearchSpeed, "ResearchSpeed"},
      {ModifierTarget::UnitAttack, "UnitAttack"},
      {ModifierTarget::UnitDefense, "UnitDefense"},
      {ModifierTarget::UnitHealth, "UnitHealth"},
      {ModifierTarget::UnitSpeed, "UnitSpeed"},
      {ModifierTarget::UnitCargo, "UnitCargo"},
      {ModifierTarget::FleetTonnage, "FleetTonnage"},
      {ModifierTarget::MarchQueue, "MarchQueue"},
      {ModifierTarget::PermanentLossRate, "PermanentLossRate"},
      {ModifierTarget::DamageReduction, "DamageReduction"},
      {ModifierTarget::ResourceGathering, "ResourceGathering"},
      {ModifierTarget::PlunderReward, "PlunderReward"},
      {ModifierTarget::CreatureLoot, "CreatureLoot"},
      {ModifierTarget::MissionReward, "MissionReward"},
      {ModifierTarget::AttackSpeed, "AttackSpeed"},
      {ModifierTarget::TargetSwitchDelay, "TargetSwitchDelay"},
      {ModifierTarget::SalvoPreparationTime, "SalvoPreparationTime"},
      {ModifierTarget::DamagedRecoveryRate, "DamagedRecoveryRate"},
      {ModifierTarget::RobotSurvivalRate, "RobotSurvivalRate"},
      {ModifierTarget::RobotHealth, "RobotHealth"},
      {ModifierTarget::LossMitigation, "LossMitigation"},
      {ModifierTarget::ColonyDefense, "ColonyDefense"},
      {ModifierTarget::ResearchCatalogueOnly, "ResearchCatalogueOnly"},
      {ModifierTarget::FourthResourceUnit, "FourthResourceUnit"},
      {ModifierTarget::GatherTravelSpeed, "GatherTravelSpeed"},
      {ModifierTarget::GatherCargo, "GatherCargo"},
      {ModifierTarget::ProductionEnergySaving, "ProductionEnergySaving"},
      {ModifierTarget::BuildingCostSaving, "BuildingCostSaving"},
      {ModifierTarget::PopulationCapacity, "PopulationCapacity"},
      {ModifierTarget::FusionFuelSaving, "FusionFuelSaving"},
      {ModifierTarget::WasteHeatSaving, "WasteHeatSaving"},
      {ModifierTarget::ReactorSync, "ReactorSync"},
      {ModifierTarget::ReturnSpeed, "ReturnSpeed"},
      {ModifierTarget::ColonyProduction, "ColonyProduction"},
      {ModifierTarget::ColonyStorage, "ColonyStorage"},
      {ModifierTarget::ColonyBuildSpeed, "ColonyBuildSpeed"},
      {ModifierTarget::ColonyEnergySaving, "ColonyEnergySaving"},
      {ModifierTarget::ColonyTravelSpeed, "ColonyTravelSpeed"},
      {ModifierTarget::ColonyCargo, "ColonyCargo"},
      {ModifierTarget::ColonyNetwork, "ColonyNetwork"},
      {ModifierTarget::LoadBalance, "LoadBalance"},
      {ModifierTarget::GridStabilization, "GridStabilization"},
      {ModifierTarget::ProductionBuffer, "ProductionBuffer"},
      {ModifierTarget::ResourceProtection, "ResourceProtection"},
      {ModifierTarget::RepairSpeed, "RepairSpeed"},
      {ModifierTarget::MoraleLossSaving, "MoraleLossSaving"},
      {ModifierTarget::RallyDamage, "RallyDamage"},
      {ModifierTarget::FormationEfficiency, "FormationEfficiency"},
      {ModifierTarget::T10Progress, "T10Progress"},
      {ModifierTarget::RallyTravelSpeed, "RallyTravelSpeed"},
      {ModifierTarget::SalvageCargo, "SalvageCargo"},
      {ModifierTarget::SalvageTravelSpeed, "SalvageTravelSpeed"},
      {ModifierTarget::DistancePenaltySaving, "DistancePenaltySaving"},
      {ModifierTarget::UnitProductionSpeed, "UnitProductionSpeed"},
      {ModifierTarget::ResearchCostSaving, "ResearchCostSaving"},
      {ModifierTarget::ReinforcementTravelSpeed, "ReinforcementTravelSpeed"},
      {ModifierTarget::SpecterDetection, "SpecterDetection"},
      {ModifierTarget::EventScore, "EventScore"},
      {ModifierTarget::TaskScore, "TaskScore"},
      {ModifierTarget::BuildScore, "BuildScore"},
      {ModifierTarget::ResearchScore, "ResearchScore"},
      {ModifierTarget::ProductionScore, "ProductionScore"},
      {ModifierTarget::CombatScore, "CombatScore"},
      {ModifierTarget::AdvancedRewards, "AdvancedRewards"},
      {ModifierTarget::MissionWeight, "MissionWeight"},
      {ModifierTarget::DoubleToken, "DoubleToken"},
      {ModifierTarget::DoubleBag, "DoubleBag"},
      {ModifierTarget::ExtraEntry, "ExtraEntry"},
      {ModifierTarget::TokenReserve, "TokenReserve"},
      {ModifierTarget::SuperiorRewards, "SuperiorRewards"},
      {ModifierTarget::EventShopSaving, "EventShopSaving"},
      {ModifierTarget::BonusChest, "BonusChest"},
      {ModifierTarget::EventMastery, "EventMastery"},
      {ModifierTarget::WeeklyCommittee, "WeeklyCommittee"},
      {ModifierTarget::Pioneer, "Pioneer"},
  };
  return names;
}

// Works like the table above, for the two ways of combining. Catalogue levels do not use these
// names; they carry an isMultiplicative flag instead.
const Engine::Json::EnumNames<ModifierOperation>& JsonEnumNames(Engine::Json::Tag<ModifierOperation>) {
  static const Engine::Json::EnumNames<ModifierOperation> names{{ModifierOperation::Additive, "Additive"},
                                                                {ModifierOperation::Multiplicative, "Multiplicative"}};
  return names;
}

// Looks the target up in the JSON table, so UnitAttack gives "UnitAttack". The enum has a fixed
// 32-bit base, so a number cast to it may have no enumerator: 81, one past Pioneer, gives "81"
// rather than an empty text.
std::string ModifierTargetName(ModifierTarget target) {
  if (const std::string* name = JsonEnumNames(Engine::Json::Tag<ModifierTarget>{}).NameOf(target)) return *name;
  // A scoped enum does not convert to a number by itself, so std::to_string needs the cast.
  return std::to_string(static_cast<int32_t>(target));
}

// Returns a limit for the sum of additive shares, not for a single multiplier. Four attack entries
// of x1.15 add up to 0.60, above the 0.45 allowed; the same sum for UnitHealth has no limit.
// Infinity lets a caller take the smaller of sum and cap for every target without a special case,
// since no finite sum exceeds it.
double ModifierCaps::GetAdditiveCap(ModifierTarget target) {
  return target == ModifierTarget::UnitAttack ? UnitAttackAdditive : std::numeric_limits<double>::infinity();
}

}  // namespace QuarnHalvane::Core
