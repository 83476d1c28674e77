#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingManager;
class IArsenalSpending;
class IDefenseRepairSpending;
class ResearchManager;
class UnitProductionService;

// What a colony command (an action text and its JSON payload, as sent to the server) costs now,
// and starting it on the colony's own services. Keeps no state: every answer reads the services
// as they are, so build one over the session's services for each use. Main thread only.
class ResourceSpending {
 public:
  using CostList = std::vector<Core::ResourceAmount>;
  // Unit id, tier, count -> the cost, or none to fall back to the unit lanes' own cost.
  using ProductionCostHook =
      std::function<std::optional<CostList>(const std::string& unitId, int32_t tier, int32_t count)>;

  // The arsenal and the defence repair may be null; their commands then give no quote and start
  // nothing. The other collaborators are required: Engine::ArgumentNullError names the first
  // null one. None is owned.
  ResourceSpending(const Core::GameDatabase* database, BuildingManager* buildings, ResearchManager* research,
                   UnitProductionService* units, IArsenalSpending* arsenal, IDefenseRepairSpending* defenseRepair);

  // The cost of the command, in the owning service's order; none when there is nothing for
  // crates to cover (an unknown action or target, a job already running, a route-paid level).
  // An empty list is a quote: the command is free.
  std::optional<CostList> Cost(std::string_view action, const Engine::Json::Value& payload) const;
  // Starts the command on the local services; true when the owning service reports success.
  // Spends nothing itself: each service pays its own cost, all or nothing. Alliance commands
  // exist only on the server and never start here.
  bool ExecuteLocal(std::string_view action, const Engine::Json::Value& payload);

  // The screens' own unit production price (the alliance fund's support); empty or none uses the
  // unit lanes' cost.
  const ProductionCostHook& ProductionCost() const { return productionCost; }
  void SetProductionCost(ProductionCostHook hook) { productionCost = std::move(hook); }

 private:
  const Core::GameDatabase* database;
  BuildingManager* buildings;
  ResearchManager* research;
  UnitProductionService* units;
  IArsenalSpending* arsenal;
  IDefenseRepairSpending* defenseRepair;
  ProductionCostHook productionCost;
};

}  // namespace QuarnHalvane::Economy
