#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/save/frontier_web_state.h"
#include "engine/json/json_fwd.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_network.h"
#include "frontier/node_class.h"

namespace QuarnHalvane::Frontier {

// A web state read from outside: the state, or why it was refused.
struct FrontierWebStateRead {
  bool ok = false;
  std::string error;
  Core::FrontierWebState State;
};

// An alliance's signal web. R4 and R5 switch on up to 30 nodes (5 of a class) in the sectors
// their alliance owns and has connected, and bind them into protocols of two neighbouring
// classes, at tier 1 to 3 by how many nodes of each class stay live, or into four-hour
// matrices of three classes, one slot per connected signal.
//
// The world server holds the webs and runs SetActive and Assign; the client reads the web
// states and shows Tier and the refusals. Refusals are the Turkish texts players see and change
// nothing; none means done.
class FrontierProtocols {
 public:
  static constexpr std::size_t MaxActiveNodes = 30;
  static constexpr int32_t MaxActivePerClass = 5;
  static constexpr int32_t ProtocolSlots = 3;
  static constexpr int32_t MatrixSlots = 2;
  static constexpr int32_t MaxTier = 3;
  // A protocol works this long after it is assigned, and holds its slot and nodes this long.
  static constexpr int64_t ProtocolDelay = 1'800;
  static constexpr int64_t ProtocolLock = 23'400;
  // A matrix works at once for this long, and its recipe may start again this long after.
  static constexpr int64_t MatrixLength = 14'400;
  static constexpr int64_t MatrixCooldown = 86'400;

  static constexpr std::array<std::string_view, 6> Names = {"Optimizasyon", "Kapalı Döngü",    "Sınır Rotası",
                                                            "Seferberlik",  "Savaş Hazırlığı", "Karşı Tedbir"};
  static constexpr std::array<std::string_view, 2> MatrixNames = {"Refah Matrisi", "Savaş Ağı"};

  // The classes a recipe binds: r and (r + 1) mod 6 for a protocol, three in a row for a
  // matrix. The recipe must be in range.
  static std::span<const NodeClass> Classes(int32_t recipe, bool matrix);

  // Whether the node is switched on and stands in a sector the alliance owns and has connected.
  static bool Live(const FrontierNetwork& network, const Core::FrontierWebState& state, std::string_view alliance,
                   const FrontierSite& site);

  // Replaces the switched-on nodes; a node a protocol still holds cannot be switched off.
  static std::optional<std::string> SetActive(const FrontierLayout& layout, const FrontierNetwork& network,
                                              Core::FrontierWebState& state, std::string_view alliance,
                                              std::span<const std::string> ids, int32_t rank, int64_t now);
  // Puts a protocol or matrix into a slot, replacing the one there once its lock is over.
  static std::optional<std::string> Assign(const FrontierLayout& layout, const FrontierNetwork& network,
                                           Core::FrontierWebState& state, std::string_view alliance, int32_t rank,
                                           int32_t slot, int32_t recipe, bool matrix, std::span<const std::string> ids,
                                           int64_t now);
  // The tier 0..3 the protocol works at now. A bound node the layout lacks is an
  // Engine::ArgumentError; states from outside come through ReadState, which refuses them.
  static int32_t Tier(const FrontierLayout& layout, const FrontierNetwork& network, const Core::FrontierWebState& state,
                      std::string_view alliance, const Core::FrontierProtocol& protocol, int64_t now);

  // Why a web state cannot be played on this layout, or none: node ids the layout has, no node
  // twice, recipes and slots in range, one protocol a slot, two matrix cool-downs.
  static std::optional<std::string> Check(const Core::FrontierWebState& state, const FrontierLayout& layout);
  // Reads a web state and checks it; a refused one is logged once and should be dropped,
  // keeping the last good state.
  static FrontierWebStateRead ReadState(const Engine::Json::Value& json, const FrontierLayout& layout);
};

}  // namespace QuarnHalvane::Frontier
