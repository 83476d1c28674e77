/*
 * Maps an action text and its JSON payload to a cost or to a start call on the service that owns
 * the job. Cost and ExecuteLocal walk the same action names as parallel chains of comparisons, so
 * an action that can be both quoted and started needs a branch in each. The payload is read
 * through TextOf and IntegerOf, which turn missing or mistyped members into an empty text or 0 and
 * leave the refusal to the lookups and services behind them. Alliance actions appear only in Cost,
 * priced by the helpers below.
 */
#include "economy/items/resource_spending.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "core/alliance_economy_rules.h"
#include "core/building_definition.h"
#include "core/frontier_headquarters_cost.h"
#include "core/game_database.h"
#include "core/research_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_work.h"
#include "economy/items/arsenal_spending.h"
#include "economy/items/crate_catalog_179.h"
#include "economy/items/defense_repair_spending.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Economy {

using Core::ResourceAmount;

namespace {

// A member of another JSON type reads as missing: no text.
std::string TextOf(const Engine::Json::Value& payload, std::string_view key) {
  // A payload that is not an object has no members to find, so it reads like one with the member
  // missing.
  const Engine::Json::Value* member = payload.IsObject() ? payload.Find(key) : nullptr;
  const std::string* text = member != nullptr ? member->TryGetString() : nullptr;
  return text != nullptr ? *text : std::string();
}

// Missing, of another type, not whole or outside 32 bits: 0.
int32_t IntegerOf(const Engine::Json::Value& payload, std::string_view key) {
  const Engine::Json::Value* member = payload.IsObject() ? payload.Find(key) : nullptr;
  const std::optional<int64_t> value = member != nullptr ? member->TryGetInt64() : std::nullopt;
  // The range is tested before narrowing; otherwise 4,294,967,297 could turn into 1 and name a
  // valid tier or count.
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(*value);
}

// Resources and Costs are parallel tables: the index where the id matches also picks the price. An
// id that is not among the first four, or that the game data does not know, gives no quote.
std::optional<ResourceSpending::CostList> DonationCost(const Core::GameDatabase& database,
                                                       const std::string& resourceId) {
  // The fifth entry ("diamond") has no colony donation.
  for (std::size_t index = 0; index < 4; ++index) {
    if (Core::AllianceEconomyRules::Resources[index] != resourceId) continue;
    const Core::ResourceDefinition* resource = database.GetResource(resourceId);
    if (resource == nullptr) return std::nullopt;
    return ResourceSpending::CostList{{resource, static_cast<double>(Core::AllianceEconomyRules::Costs[index])}};
  }
  return std::nullopt;
}

// All or nothing: the quote holds every listed resource or does not exist.
std::optional<ResourceSpending::CostList> HeadquartersCost(const Core::GameDatabase& database) {
  ResourceSpending::CostList cost;
  for (const auto& [id, amount] : Core::FrontierHeadquartersCost::Amounts) {
    const Core::ResourceDefinition* resource = database.GetResource(id);
    // A cheaper quote than the server's price would open crates that cannot pay for it.
    if (resource == nullptr) return std::nullopt;
    cost.push_back({resource, static_cast<double>(amount)});
  }
  return cost;
}

// The player chooses the amounts here, so the cost is read from the payload, in the payload's
// order. Entries that cannot be used are skipped one by one, unlike in HeadquartersCost, where one
// unknown resource ends the quote. A missing "resources" object gives none, while an object with
// no usable entry gives an empty list.
std::optional<ResourceSpending::CostList> FundDonationCost(const Core::GameDatabase& database,
                                                           const Engine::Json::Value& payload) {
  const Engine::Json::Value* member = payload.IsObject() ? payload.Find("resources") : nullptr;
  const Engine::Json::Object* resources = member != nullptr ? member->TryGetObject() : nullptr;
  if (resources == nullptr) return std::nullopt;
  ResourceSpending::CostList cost;
  for (const Engine::Json::Member& entry : *resources) {
    // Only ids among the crate catalog's resource keys count; other members of the object are
    // passed over.
    if (std::find(CrateCatalog179::ResourceKeys.begin(), CrateCatalog179::ResourceKeys.end(), entry.Name) ==
        CrateCatalog179::ResourceKeys.end()) {
      continue;
    }
    const std::optional<int64_t> amount = entry.Value.TryGetInt64();
    // Leaves out amounts that are not whole numbers as well as 0 and negative ones, so each listed
    // cost is at least 1.
    if (!amount || *amount < 1) continue;
    const Core::ResourceDefinition* resource = database.GetResource(entry.Name);
    if (resource == nullptr) continue;
    cost.push_back({resource, static_cast<double>(*amount)});
  }
  return cost;
}

}  // namespace

ResourceSpending::ResourceSpending(const Core::GameDatabase* database, BuildingManager* buildings,
                                   ResearchManager* research, UnitProductionService* units, IArsenalSpending* arsenal,
                                   IDefenseRepairSpending* defenseRepair)
    : database(database),
      buildings(buildings),
      research(research),
      units(units),
      arsenal(arsenal),
      defenseRepair(defenseRepair) {
  // Checked in parameter order, so with several nulls the error names the first. Later code uses
  // these four without testing them again, while arsenal and defenseRepair are tested at each use.
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (research == nullptr) throw Engine::ArgumentNullError("research");
  if (units == nullptr) throw Engine::ArgumentNullError("units");
}

std::optional<ResourceSpending::CostList> ResourceSpending::Cost(std::string_view action,
                                                                 const Engine::Json::Value& payload) const {
  // Looked up for every action, but read only by upgrade and overdrive. A payload without
  // "building" searches for an empty text, and both branches handle a null result.
  BuildingInstance* building = buildings->Find(TextOf(payload, "building"));
  if (action == "build") {
    const Core::BuildingDefinition* definition = database->GetBuilding(TextOf(payload, "definition"));
    // The null test must stay first, because Funded reads the definition's id. Construction counts
    // as level 1, so a funded level 1 has no cost to quote.
    if (definition == nullptr || buildings->Funded(definition->id, PrologueWork::Building, 1)) return std::nullopt;
    const Core::BuildingLevelData* first = definition->GetLevel(1);
    if (first == nullptr) return std::nullopt;
    // The price of building is stored as the upgrade cost of level 1.
    return first->upgradeCost;
  }
  if (action == "upgrade") {
    // A busy building gives no quote, whatever its next level would cost.
    if (building == nullptr || building->IsBusy()) return std::nullopt;
    const int32_t next = building->Level() + 1;
    if (buildings->Funded(building->Definition().id, PrologueWork::Building, next)) return std::nullopt;
    // At the top level there is nothing to buy.
    const Core::BuildingLevelData* nextLevel = building->NextLevelData();
    if (nextLevel == nullptr) return std::nullopt;
    // The listed cost passes through the manager, so the quote is the price it returns and not the
    // raw table entry.
    return buildings->UpgradeCost(nextLevel->upgradeCost);
  }
  if (action == "overdrive") {
    // The activation cost belongs to the building's current level, not the next one.
    const Core::BuildingLevelData* current = building != nullptr ? building->CurrentLevelData() : nullptr;
    if (current == nullptr) return std::nullopt;
    return current->overdriveActivationCost;
  }
  if (action == "research") {
    const Core::ResearchDefinition* definition = database->GetResearch(TextOf(payload, "research"));
    if (definition == nullptr) return std::nullopt;
    const int32_t next = research->GetLevel(definition) + 1;
    // Guards the index below. Levels count from 1 and the list from 0: at level 2, next is 3 and
    // the cost comes from index 2.
    if (next < 1 || next > definition->MaxLevel()) return std::nullopt;
    return research->QuotedCost(definition->levels[static_cast<std::size_t>(next - 1)].cost);
  }
  if (action == "produce") {
    const std::string unit = TextOf(payload, "unit");
    const int32_t tier = IntegerOf(payload, "tier");
    const int32_t count = IntegerOf(payload, "count");
    // The hook has the first say. Only an empty optional falls through to the service; an empty
    // list is returned as it stands and means free. The hook affects the quote alone: ExecuteLocal
    // goes straight to the service.
    if (productionCost) {
      if (std::optional<CostList> provided = productionCost(unit, tier, count)) return provided;
    }
    return units->ProductionCost(unit, tier, count);
  }
  if (action == "repair") {
    return units->RepairCost(TextOf(payload, "unit"), IntegerOf(payload, "tier"), IntegerOf(payload, "count"));
  }
  if (action == "craft") {
    if (arsenal == nullptr) return std::nullopt;
    // Rarity alone sets the price; the set and slot matter only when the craft starts.
    return arsenal->CraftCost(IntegerOf(payload, "rarity"));
  }
  if (action == "equipment-upgrade") {
    if (arsenal == nullptr) return std::nullopt;
    // The arsenal gives a bare number, which has to be paired with a resource definition to form a
    // cost list.
    const std::optional<int64_t> credits = arsenal->UpgradeCredits(TextOf(payload, "item"));
    // The credits are the arsenal's own resource; game data without it cannot price the upgrade.
    const Core::ResourceDefinition* resource = database->GetResource("Credits");
    if (!credits || resource == nullptr) return std::nullopt;
    return CostList{{resource, static_cast<double>(*credits)}};
  }
  if (action == "defense-repair") {
    if (defenseRepair == nullptr) return std::nullopt;
    return defenseRepair->Quote(IntegerOf(payload, "target"), IntegerOf(payload, "tower"));
  }
  if (action == "alliance:donate") return DonationCost(*database, TextOf(payload, "resource"));
  if (action == "alliance:found-hq") return HeadquartersCost(*database);
  if (action == "alliance:fund-donate") return FundDonationCost(*database, payload);
  // Unknown actions end here with no quote, which differs from an empty list.
  return std::nullopt;
}

// Each branch checks what it passes on by pointer and leaves the remaining conditions, such as
// whether the cost can be paid, to the service. No quote is needed first: nothing here calls Cost
// or relies on an earlier result of it.
bool ResourceSpending::ExecuteLocal(std::string_view action, const Engine::Json::Value& payload) {
  BuildingInstance* building = buildings->Find(TextOf(payload, "building"));
  if (action == "build") {
    const Core::BuildingDefinition* definition = database->GetBuilding(TextOf(payload, "definition"));
    // TryStartConstruction answers with a pointer, so null is the failure that becomes false here.
    return definition != nullptr && buildings->TryStartConstruction(definition) != nullptr;
  }
  if (action == "upgrade") return building != nullptr && buildings->TryStartUpgrade(building);
  if (action == "overdrive") return building != nullptr && buildings->TryActivateOverdrive(building);
  if (action == "research") {
    const Core::ResearchDefinition* definition = database->GetResearch(TextOf(payload, "research"));
    return definition != nullptr && research->TryStartResearch(definition);
  }
  if (action == "produce") {
    // Every result other than Success becomes false, so the caller does not learn the reason for a
    // refusal.
    return units->TryStartProduction(TextOf(payload, "unit"), IntegerOf(payload, "tier"),
                                     IntegerOf(payload, "count")) == UnitProductionResult::Success;
  }
  if (action == "repair") {
    return units->TryStartRepair(TextOf(payload, "unit"), IntegerOf(payload, "tier"), IntegerOf(payload, "count")) ==
           UnitProductionResult::Success;
  }
  if (action == "craft") {
    // The null test short-circuits, so without an arsenal the command fails quietly and no call is
    // made.
    return arsenal != nullptr &&
           arsenal->TryStartCraft(IntegerOf(payload, "set"), IntegerOf(payload, "slot"), IntegerOf(payload, "rarity"));
  }
  if (action == "equipment-upgrade") return arsenal != nullptr && arsenal->TryUpgrade(TextOf(payload, "item"));
  if (action == "defense-repair") {
    return defenseRepair != nullptr &&
           defenseRepair->TryStart(IntegerOf(payload, "target"), IntegerOf(payload, "tower"));
  }
  // Reached by unknown actions and by the alliance ones, which Cost can price but no branch here
  // starts.
  return false;
}

}  // namespace QuarnHalvane::Economy
