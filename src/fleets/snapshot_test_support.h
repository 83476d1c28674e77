/*
 * Builds the in-memory inputs that battle and captain tests work on. Constructing the fixture
 * fills the database with units; a test then adds captains, which puts a definition in the
 * database and an ownership record in the roster, and makes fleets that refer to both by id. The
 * free helpers build the passives, scopes and comparisons that go into those captains.
 */
#pragma once

// A small game data for battle snapshots and captain bonuses: one hull of each class at ten
// tiers with round figures (tier n: attack 10n, defence 5n, health 100n), robots, and captains
// made in code on catalogue ids, so that their growth share is the catalogue's.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::Fleets {

constexpr int64_t BattleTime = 1'800'000'000;

inline Core::CaptainPassiveData Passive(const std::string& id, Core::ModifierTarget target, double minValue,
                                        double maxValue, Core::ModifierScope scope = {}) {
  Core::CaptainPassiveData passive;
  passive.id = id;
  passive.target = target;
  passive.minValue = minValue;
  passive.maxValue = maxValue;
  passive.scope = std::move(scope);
  return passive;
}

// The family is fixed to Ship, so a scope for robots has to be built by hand. The tier bounds are
// passed on unchecked, with zero when the caller gives none.
inline Core::ModifierScope ClassScope(Core::ShipClass shipClass, int minTier = 0, int maxTier = 0) {
  Core::ModifierScope scope;
  scope.unitFamily = Core::UnitFamily::Ship;
  scope.shipClass = shipClass;
  scope.minTier = minTier;
  scope.maxTier = maxTier;
  return scope;
}

inline Core::ModifierComparison Compare(Core::ComparisonSubject subject, Core::ShipClass shipClass,
                                        Core::ComparisonOperator op, float value) {
  return {subject, shipClass, op, value};
}

class SnapshotData {
 public:
  SnapshotData() {
    struct Hull {
      const char* id;
      Core::UnitFamily family;
      Core::ShipClass shipClass;
      double tonnage;
      double interval;
    };
    for (const Hull& hull : {Hull{"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 1, 2},
                             Hull{"Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 2, 2},
                             Hull{"Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship, 3, 2},
                             Hull{"Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 2, 2},
                             Hull{"Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any, 1, 3},
                             Hull{"Unit_Drone", Core::UnitFamily::Robot, Core::ShipClass::Any, 1, 4}}) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = hull.id;
      unit->unitFamily = hull.family;
      unit->shipClass = hull.shipClass;
      unit->tonnage = hull.tonnage;
      unit->attackIntervalSeconds = hull.interval;
      // Tiers are appended in ascending order, so tier n sits at index n - 1: tier 3 is at index 2
      // with attack 30, defence 15 and health 300. Hulls differ in tonnage and attack interval,
      // not in these figures.
      for (int tier = 1; tier <= 10; ++tier) {
        Core::UnitTierData data;
        data.attack = 10.0 * tier;
        data.defense = 5.0 * tier;
        data.health = 100.0 * tier;
        unit->tiers.push_back(data);
      }
      database.AddUnit(std::move(unit));
    }
    // A Raider with a single tier whose stats keep their defaults, unlike the ten filled tiers
    // above. Its family, tonnage and interval are not set here either.
    auto hollow = std::make_unique<Core::UnitDefinition>();
    hollow->id = "Unit_Hollow";
    hollow->shipClass = Core::ShipClass::Raider;
    hollow->tiers.push_back(Core::UnitTierData{});
    database.AddUnit(std::move(hollow));
  }

  // A captain on a catalogue id, owned at the level, rank and passive ability levels given.
  Core::CaptainDefinition& AddCaptain(const std::string& id, std::vector<Core::CaptainPassiveData> passives,
                                      int level = 1, int rank = 1, std::vector<int32_t> abilityLevels = {5, 5, 5}) {
    auto captain = std::make_unique<Core::CaptainDefinition>();
    captain->id = id;
    for (Core::CaptainPassiveData& passive : passives) captain->passives.emplace_back(std::move(passive));
    // The database takes ownership of the definition, so the stored pointer is what the caller
    // gets back to adjust the captain further.
    Core::CaptainDefinition* stored = database.AddCaptain(std::move(captain));
    Own(id, level, rank, std::move(abilityLevels));
    return *stored;
  }

  // Adds an ownership record without touching the database, so it can also be used for an id that
  // has no definition. A repeated id is not merged: it appends a second record.
  Core::CaptainSaveData& Own(const std::string& id, int level = 1, int rank = 1,
                             std::vector<int32_t> abilityLevels = {5, 5, 5}) {
    Core::CaptainSaveData record;
    record.CaptainId = id;
    record.Level = level;
    record.Rank = rank;
    record.PassiveAbilityLevels = std::move(abilityLevels);
    roster.Owned.push_back(record);
    // The reference points into the roster's list, so finish with it before the next Own or
    // AddCaptain, which may move the records.
    return roster.Owned.back();
  }

  // Static because it reads nothing from the fixture: neither the unit ids in the lines nor the
  // captain id is checked against the database or the roster.
  static Core::ActiveFleetSaveData Fleet(std::vector<Core::FleetInventoryEntry> lines,
                                         std::optional<std::string> captain = std::nullopt) {
    Core::ActiveFleetSaveData fleet;
    fleet.Entries = std::move(lines);
    fleet.AssignedCaptainId = std::move(captain);
    return fleet;
  }

  // Public so that tests can change them directly after construction. The constructor fills the
  // database alone; the roster and modifiers start in their default state.
  Core::GameDatabase database;
  Core::CaptainRosterSaveData roster;
  Economy::ModifierService modifiers;
};

}  // namespace QuarnHalvane::Fleets
