/*
 * Turns an alliance's web state into colony bonus rows and a garrison defence share, and swaps
 * such rows into a modifier service. Build and GarrisonDefense both start from LiveCounts, which
 * counts live nodes per class, and then look at the protocols. Build passes each amount to
 * AddRows, which writes the target and end time into the row's source. Publish relies on that
 * source to tell frontier rows from others.
 */
#include "frontier/frontier_effects.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>

#include "core/modifiers/modifier_scope.h"
#include "economy/production/modifier_service.h"
#include "frontier/frontier_protocols.h"
#include "frontier/frontier_rules.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::ModifierTarget;
using Core::ProductionModifier;
using Target = ModifierTarget;

struct NodeRow {
  NodeClass cls;
  Target target;
  double perNode;
};

// Build walks this table from top to bottom, so its order is the order of the node rows. Bastion
// has no entry because its nodes count in GarrisonDefense instead.
constexpr std::array<NodeRow, 5> NodeRows = {{
    {NodeClass::Archive, Target::ResearchSpeed, 0.02},
    {NodeClass::Synthesis, Target::ResourceProduction, 0.02},
    {NodeClass::Extraction, Target::ResourceGathering, 0.03},
    {NodeClass::Vector, Target::UnitSpeed, 0.01},
    {NodeClass::Fabrication, Target::UnitProductionSpeed, 0.02},
}};
constexpr double BastionPerNode = 0.02;
constexpr double WarNetDefense = 0.05;
constexpr double MatrixAmount = 0.10;
constexpr int32_t WarNetRecipe = 1;

struct ProtocolRow {
  std::array<Target, 2> targets;
  std::size_t count;
  double perTier;
};

// Indexed by the recipe number of an ordinary protocol, so the order of the rows is fixed by those
// numbers and a recipe must lie in 0 to 5. `count` says how many targets are in use; the second
// target of a one-target row is only filler.
constexpr std::array<ProtocolRow, 6> ProtocolRows = {{
    {{Target::ResearchCostSaving}, 1, 0.01},
    {{Target::GatherCargo}, 1, 0.05},
    {{Target::GatherTravelSpeed}, 1, 0.05},
    {{Target::RallyTravelSpeed, Target::ReinforcementTravelSpeed}, 2, 0.05},
    {{Target::RepairSpeed}, 1, 0.05},
    {{Target::SpecterDetection}, 1, 0.02},
}};

// The rows of one target: one per resource for production, one for everything else. Amounts
// not above 0 give none.
void AddRows(std::vector<ProductionModifier>& rows, Target target, double amount, int64_t end) {
  // Written as a negation so that NaN is turned away too.
  if (!(amount > 0)) return;
  std::string source(Core::FrontierEffects::SourceId);
  source += ':';
  source += Core::ModifierTargetName(target);
  source += ':';
  source += std::to_string(end);
  // The sum is made in double and rounded to float once: five Archive nodes give 0.02 x 5 = 0.1
  // and a multiplier of 1.1f.
  const auto multiplier = static_cast<float>(1.0 + amount);
  if (target == Target::ResourceProduction) {
    for (const std::string_view resource : FrontierRules::Resources) {
      rows.emplace_back(source, multiplier, end, target, std::string(resource), Core::ModifierOperation::Additive,
                        Core::ModifierScope::None(), 0);
    }
    return;
  }
  rows.emplace_back(std::move(source), multiplier, end, target, std::string(), Core::ModifierOperation::Additive,
                    Core::ModifierScope::None(), 0);
}

// Live nodes per class; a node listed twice counts once.
std::array<int32_t, NodeClassCount> LiveCounts(const FrontierLayout& layout, const FrontierNetwork& network,
                                               const Core::FrontierWebState& web, std::string_view alliance) {
  std::array<int32_t, NodeClassCount> counts{};
  // The views point into the strings of web.ActiveNodes, which outlive this set.
  std::set<std::string_view> seen;
  for (const std::string& id : web.ActiveNodes) {
    if (!seen.insert(id).second) continue;
    const FrontierSite* site = layout.Find(id);
    if (site == nullptr || !FrontierProtocols::Live(network, web, alliance, *site)) continue;
    const auto cls = static_cast<std::size_t>(site->Class);
    if (cls < counts.size()) ++counts[cls];
  }
  return counts;
}

bool Missing(const Core::FrontierWebState* web, std::string_view alliance) {
  return web == nullptr || alliance.empty();
}

}  // namespace

std::vector<ProductionModifier> FrontierEffects::Build(const FrontierLayout& layout, const FrontierNetwork& network,
                                                       const Core::FrontierWebState* web, std::string_view alliance,
                                                       int64_t now) {
  std::vector<ProductionModifier> rows;
  if (Missing(web, alliance)) return rows;
  const std::array<int32_t, NodeClassCount> counts = LiveCounts(layout, network, *web, alliance);
  for (const NodeRow& row : NodeRows) {
    // Seven live Archive nodes count as five and give 0.10, not 0.14.
    const int32_t live = std::min(counts[static_cast<std::size_t>(row.cls)], MaxNodesPerClass);
    AddRows(rows, row.target, row.perNode * live, ProductionModifier::Never);
  }
  for (const Core::FrontierProtocol& protocol : web->Protocols) {
    const int32_t tier = FrontierProtocols::Tier(layout, network, *web, alliance, protocol, now);
    if (tier < 1) continue;
    // A matrix gives a fixed amount whatever its tier, and its rows carry its end time. An
    // ordinary protocol scales with its tier and its rows have no end: recipe 3 at tier 2 gives
    // 0.05 x 2 = 0.10 on both of its targets.
    if (protocol.Matrix) {
      if (protocol.Recipe == 0) {
        for (const Target target : {Target::ResourceProduction, Target::ResourceGathering, Target::ResearchSpeed}) {
          AddRows(rows, target, MatrixAmount, protocol.EndsAt);
        }
      } else if (protocol.Recipe == WarNetRecipe) {
        for (const Target target : {Target::RallyTravelSpeed, Target::ReinforcementTravelSpeed, Target::RepairSpeed}) {
          AddRows(rows, target, MatrixAmount, protocol.EndsAt);
        }
      }
      continue;
    }
    const ProtocolRow& row = ProtocolRows[static_cast<std::size_t>(protocol.Recipe)];
    for (std::size_t i = 0; i < row.count; ++i) {
      AddRows(rows, row.targets[i], row.perTier * tier, ProductionModifier::Never);
    }
  }
  return rows;
}

double FrontierEffects::GarrisonDefense(const FrontierLayout& layout, const FrontierNetwork& network,
                                        const Core::FrontierWebState* web, std::string_view alliance, int64_t now) {
  if (Missing(web, alliance)) return 0;
  const std::array<int32_t, NodeClassCount> counts = LiveCounts(layout, network, *web, alliance);
  double share = BastionPerNode * std::min(counts[static_cast<std::size_t>(NodeClass::Bastion)], MaxNodesPerClass);
  // Several running matrices of this recipe still add the share once. The start belongs to the
  // running time and the end does not; live nodes play no part in this test. Three Bastion nodes
  // beside a running one give 0.06 + 0.05 = 0.11.
  const bool warNet = std::any_of(web->Protocols.begin(), web->Protocols.end(), [&](const Core::FrontierProtocol& p) {
    return p.Matrix && p.Recipe == WarNetRecipe && p.ActiveAt <= now && now < p.EndsAt;
  });
  if (warNet) share += WarNetDefense;
  return share;
}

void FrontierEffects::Publish(Economy::ModifierService& service, std::span<const ProductionModifier> rows) {
  // The sources are copied out first, so that nothing is removed while the service's rows are
  // being walked. Each is kept once, since several rows can share a source, as the production rows
  // do.
  std::vector<std::string> sources;
  for (const ProductionModifier& modifier : service.All()) {
    if (Owns(modifier.SourceId()) && std::find(sources.begin(), sources.end(), modifier.SourceId()) == sources.end()) {
      sources.push_back(modifier.SourceId());
    }
  }
  for (const std::string& source : sources) service.RemoveBySource(source);
  for (const ProductionModifier& row : rows) {
    if (Owns(row.SourceId())) service.Add(row);
  }
}

}  // namespace QuarnHalvane::Frontier
