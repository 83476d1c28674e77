#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/frontier_headquarters_cost.h"
#include "core/save/frontier_network_state.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {

// Allowed or done, or refused with the Turkish text players see.
struct FrontierNetworkResult {
  bool ok = true;
  std::string error;

  static FrontierNetworkResult Done() { return {}; }
  static FrontierNetworkResult Refused(std::string text) { return {false, std::move(text)}; }
};

// A network state read from outside: the state, or why it was refused.
struct FrontierNetworkStateRead {
  bool ok = false;
  std::string error;
  Core::FrontierNetworkState State;
};

// The alliances' sector network and headquarters. An alliance founds a headquarters on an
// outer-ring HQ site, builds it with supporting fleets, establishes it by capturing its root
// sector and conquers sectors edge to edge from there; sectors cut off from it are lost after
// an hour, and colossal rallies earn the insignia a headquarters costs.
//
// The world server holds the network. The client reads the state from the shared world and
// gates and explains with the reading rules (Hq, Reachable, CanAttackSector, Signals, CanFound);
// the mutating rules are the authoritative side's, run by the in-process fake world server.
class FrontierNetwork {
 public:
  static constexpr int64_t HeadquartersInsignia = 60;
  static constexpr double CompleteWork = 300'000;
  // Construction runs only this long after founding, and counts this much support at most.
  static constexpr int64_t ConstructionSeconds = 14'400;
  static constexpr double MaxSupportTonnage = 10'000;
  // A complete headquarters must capture its root within this time.
  static constexpr int64_t FirstCaptureSeconds = 86'400;
  static constexpr int64_t ConquestProtectionSeconds = 1'020;
  // What a cut-off sector, or an established headquarters without its root, has left.
  static constexpr int64_t GraceSeconds = 3'600;
  static constexpr std::size_t MaxGarrison = 6;
  static constexpr std::size_t MaxSectors = 16;

  // Resource id -> amount: what founding a headquarters costs.
  static constexpr const auto& HeadquartersCost() { return Core::FrontierHeadquartersCost::Amounts; }

  using Resources = std::map<std::string, Engine::Decimal>;

  // The state must pass Check (states from outside come through ReadState); the layout must
  // outlive the network.
  FrontierNetwork(const FrontierLayout& layout, Core::FrontierNetworkState state);

  const Core::FrontierNetworkState& State() const { return state; }

  // Why a state cannot be played on this layout, or none: 64 sectors in order, at most six
  // fleets in a garrison, work within 0..300,000, headquarters on HQ sites and rooted in
  // their sectors.
  static std::optional<std::string> Check(const Core::FrontierNetworkState& state, const FrontierLayout& layout);
  // Reads a state and checks it; a refused one is logged once and should be dropped, keeping
  // the last good state.
  static FrontierNetworkStateRead ReadState(const Engine::Json::Value& json, const FrontierLayout& layout);

  // Reading rules.

  // The alliance's first headquarters not removed, or nullptr.
  const Core::FrontierHeadquarters* Hq(std::string_view alliance) const;
  // The sectors connected to the alliance's complete headquarters over its own sectors; empty
  // unless it holds the root.
  std::set<int32_t> Reachable(std::string_view alliance) const;
  FrontierNetworkResult CanAttackSector(std::string_view alliance, int32_t target, int64_t now, bool ringOpen,
                                        bool signalWindowOpen) const;
  // The signals in the alliance's connected sectors.
  int32_t Signals(std::string_view alliance) const;
  // `rank` is the member's alliance rank 1..5; `available` (none: nothing) what the alliance
  // can pay from.
  FrontierNetworkResult CanFound(std::string_view alliance, std::string_view siteId, int32_t rank,
                                 const Resources* available) const;

  // The authoritative rules.

  // On success takes the price from `available` and the insignia, and adds the headquarters.
  FrontierNetworkResult Found(std::string_view alliance, std::string_view siteId, int64_t now, int32_t rank,
                              Resources* available);
  // Counts construction work over [from, until).
  void Build(std::string_view alliance, int64_t from, int64_t until, double supportTonnage, bool inCombat);
  // Applies a won sector battle once (a repeated battle id is done and changes nothing).
  FrontierNetworkResult Capture(std::string_view battleId, std::string_view alliance, int32_t target, int64_t now,
                                bool ringOpen, bool signalWindowOpen, std::span<const std::string> survivingFleetIds);
  // Loses the sectors and headquarters whose time ran out, then refreshes; a time before the
  // last settling is an argument error.
  void Settle(int64_t now);
  // Orders the fleets home, each once.
  void Return(std::span<const std::string> fleetIds);
  // Recomputes the connections, the cut-off deadlines and the headquarters' recovery.
  void Refresh(int64_t now);
  // Credits the insignia of a colossal rally once per spawn; needs two distinct accounts. A
  // level outside 1..10 is an argument error.
  bool RewardColossal(std::string_view worldSpawnId, std::string_view alliance, int32_t level,
                      const std::vector<std::string>* realParticipantAccounts);

 private:
  using Mask = uint64_t;

  int32_t HqIndex(std::string_view alliance) const;
  Mask Owned(std::string_view alliance) const;
  Mask ReachableMask(std::string_view alliance) const;
  Mask ReachableFrom(const Core::FrontierHeadquarters& hq, Mask owned) const;
  void SendHome(Core::FrontierSectorState& sector);
  void ReturnOne(const std::string& fleetId);

  const FrontierLayout& layout;
  Core::FrontierNetworkState state;
  // Lookups over the layout and over the state's only-growing lists.
  std::map<std::string, int32_t, std::less<>> hqSites;
  std::array<int32_t, Core::FrontierNetworkState::SectorCount> signalsIn{};
  std::unordered_set<std::string> returned;
  std::unordered_set<std::string> applied;
  std::unordered_set<std::string> rewarded;
};

}  // namespace QuarnHalvane::Frontier
