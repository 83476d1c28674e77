#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The quantity a modifier changes. The numbers are stored; saves write the names.
enum class ModifierTarget : int32_t {
  ResourceProduction = 0,
  StorageCapacity = 1,
  ConstructionSpeed = 2,
  EnergyOutput = 3,
  EnergyConsumption = 4,
  PopulationGrowth = 5,
  ResearchSpeed = 6,
  UnitAttack = 7,
  UnitDefense = 8,
  UnitHealth = 9,
  UnitSpeed = 10,
  UnitCargo = 11,
  FleetTonnage = 12,
  MarchQueue = 13,
  PermanentLossRate = 14,
  DamageReduction = 15,
  ResourceGathering = 16,
  PlunderReward = 17,
  CreatureLoot = 18,
  MissionReward = 19,
  AttackSpeed = 20,
  TargetSwitchDelay = 21,
  SalvoPreparationTime = 22,
  DamagedRecoveryRate = 23,
  RobotSurvivalRate = 24,
  RobotHealth = 25,
  LossMitigation = 26,
  ColonyDefense = 27,
  ResearchCatalogueOnly = 28,
  FourthResourceUnit = 29,
  GatherTravelSpeed = 30,
  GatherCargo = 31,
  ProductionEnergySaving = 32,
  BuildingCostSaving = 33,
  PopulationCapacity = 34,
  FusionFuelSaving = 35,
  WasteHeatSaving = 36,
  ReactorSync = 37,
  ReturnSpeed = 38,
  ColonyProduction = 39,
  ColonyStorage = 40,
  ColonyBuildSpeed = 41,
  ColonyEnergySaving = 42,
  ColonyTravelSpeed = 43,
  ColonyCargo = 44,
  ColonyNetwork = 45,
  LoadBalance = 46,
  GridStabilization = 47,
  ProductionBuffer = 48,
  ResourceProtection = 49,
  RepairSpeed = 50,
  MoraleLossSaving = 51,
  RallyDamage = 52,
  FormationEfficiency = 53,
  T10Progress = 54,
  RallyTravelSpeed = 55,
  SalvageCargo = 56,
  SalvageTravelSpeed = 57,
  DistancePenaltySaving = 58,
  UnitProductionSpeed = 59,
  ResearchCostSaving = 60,
  ReinforcementTravelSpeed = 61,
  SpecterDetection = 62,
  EventScore = 63,
  TaskScore = 64,
  BuildScore = 65,
  ResearchScore = 66,
  ProductionScore = 67,
  CombatScore = 68,
  AdvancedRewards = 69,
  MissionWeight = 70,
  DoubleToken = 71,
  DoubleBag = 72,
  ExtraEntry = 73,
  TokenReserve = 74,
  SuperiorRewards = 75,
  EventShopSaving = 76,
  BonusChest = 77,
  EventMastery = 78,
  WeeklyCommittee = 79,
  Pioneer = 80,
};

// How a modifier combines: additive entries add their share (multiplier - 1) to one sum,
// multiplicative entries multiply the result.
enum class ModifierOperation : int32_t {
  Additive = 0,
  Multiplicative = 1,
};

const Engine::Json::EnumNames<ModifierTarget>& JsonEnumNames(Engine::Json::Tag<ModifierTarget>);
const Engine::Json::EnumNames<ModifierOperation>& JsonEnumNames(Engine::Json::Tag<ModifierOperation>);

// "UnitAttack"; the number for a value without a name.
std::string ModifierTargetName(ModifierTarget target);

// The one limit on how far additive entries may add up.
struct ModifierCaps {
  static constexpr double UnitAttackAdditive = 0.45;

  // UnitAttackAdditive for UnitAttack, +infinity for every other target.
  static double GetAdditiveCap(ModifierTarget target);
};

}  // namespace QuarnHalvane::Core
