#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/frontier_effects.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/frontier_web_state.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_network.h"

namespace QuarnHalvane::Economy {
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Frontier {

// An alliance's live web nodes and running protocols as colony bonuses: rows of the colony's
// modifier model under "alliance:frontier:<target>:<end>", each worth 1 + its amount.
//
// The world server builds the rows (Build, GarrisonDefense) and sends them with the alliance
// economy view; the client only publishes them into the session's modifier service, where
// they replace every earlier frontier row (centre decisions and officers included).
class FrontierEffects {
 public:
  // Live nodes of one class beyond this many add nothing.
  static constexpr int32_t MaxNodesPerClass = 5;

  // The frontier's own source and every source under it; the one rule lives in core, where
  // fleet travel reads it too.
  static bool Owns(std::string_view sourceId) { return Core::FrontierEffects::Owns(sourceId); }

  // The rows of the alliance's state at `now`: node rows (Archive, Synthesis, Extraction,
  // Vector, Fabrication), then each protocol's or running matrix's rows in list order. Empty
  // without a web state or an alliance. The web state must have passed FrontierProtocols'
  // checks (states from outside come through ReadState).
  static std::vector<Core::ProductionModifier> Build(const FrontierLayout& layout, const FrontierNetwork& network,
                                                     const Core::FrontierWebState* web, std::string_view alliance,
                                                     int64_t now);
  // The garrison's defence share: 0.02 per live Bastion node (five at most), plus 0.05 while
  // a "Savaş Ağı" matrix runs; 0 without a web state or an alliance.
  static double GarrisonDefense(const FrontierLayout& layout, const FrontierNetwork& network,
                                const Core::FrontierWebState* web, std::string_view alliance, int64_t now);
  // Removes every frontier row of the service, then adds the given rows the frontier owns
  // (others are ignored); no rows clears the frontier bonuses.
  static void Publish(Economy::ModifierService& service, std::span<const Core::ProductionModifier> rows);
};

}  // namespace QuarnHalvane::Frontier
