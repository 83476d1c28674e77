#pragma once

// Game data for colony attacks, built in code: the four plundered resources, a Command Centre,
// the barrier and tower kinds, a reference warship, a raider and a hauler. The reference
// warship's tier 1 costs 6 Metal and 2 Ionex, so a tier-1 hauler holds 20 and a tier-1 warship
// 1; its tier 2 (needing Command Centre 99, so that no march is priced from it) costs 4.2 Metal
// and 1.4 Ionex, so a tier-2 warship holds 0.7.

#include <memory>
#include <string>

#include "core/resource_definition.h"
#include "core/unit_definition.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"

namespace QuarnHalvane::Testing {

class ColonyAttackGameData : public BuildingTestData {
 public:
  struct TierSpec {
    double metal;
    double ionex;
    double health;
    double attack;
    double defense;
    int32_t commandCentreLevel;
  };
  static constexpr TierSpec WarshipTiers[] = {{6, 2, 400, 300, 40, 1}, {4.2, 1.4, 800, 600, 80, 99}};

  ColonyAttackGameData() {
    Engine::Log::SetEchoToStderr(false);
    ionex = AddResource("Ionex");
    crystal = AddResource("EnergyCrystal");
    commandCenter = &AddCommandCenter(30, {0, 0});
    barrier = &AddKind("VoidBarrier", 30, 10);
    tower = &AddKind("SentinelTower", 30, 10);
    warship = AddHull("Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship, 30);
    for (const TierSpec& spec : WarshipTiers) {
      Core::UnitTierData& tier = warship->tiers.emplace_back();
      tier.health = spec.health;
      tier.attack = spec.attack;
      tier.defense = spec.defense;
      tier.requiredCommandCenterLevel = spec.commandCentreLevel;
      tier.cost = {{Metal(), spec.metal}, {ionex, spec.ionex}};
    }
    raider = AddHull("Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 10);
    hauler = AddHull("Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 20);
    for (Core::UnitDefinition* unit : {raider, hauler}) {
      for (const TierSpec& spec : WarshipTiers) {
        Core::UnitTierData& tier = unit->tiers.emplace_back();
        tier.health = spec.health / 2;
        tier.attack = spec.attack / 2;
        tier.defense = spec.defense / 2;
        tier.requiredCommandCenterLevel = spec.commandCentreLevel;
      }
    }
  }

  const Core::ResourceDefinition* Ionex() const { return ionex; }
  const Core::ResourceDefinition* Crystal() const { return crystal; }

  Core::BuildingDefinition* commandCenter = nullptr;
  Core::BuildingDefinition* barrier = nullptr;
  Core::BuildingDefinition* tower = nullptr;
  Core::UnitDefinition* warship = nullptr;
  Core::UnitDefinition* raider = nullptr;
  Core::UnitDefinition* hauler = nullptr;

 private:
  const Core::ResourceDefinition* AddResource(const char* id) {
    auto definition = std::make_unique<Core::ResourceDefinition>();
    definition->id = id;
    return Database().AddResource(std::move(definition));
  }

  Core::UnitDefinition* AddHull(const char* id, Core::UnitFamily family, Core::ShipClass shipClass, double tonnage) {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = id;
    unit->unitFamily = family;
    unit->shipClass = shipClass;
    unit->tonnage = tonnage;
    return Database().AddUnit(std::move(unit));
  }

  const Core::ResourceDefinition* ionex = nullptr;
  const Core::ResourceDefinition* crystal = nullptr;
};

}  // namespace QuarnHalvane::Testing
