#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One sector of the frontier as the alliances hold it.
struct FrontierSectorState {
  int32_t Sector = 0;
  // The holding alliance, or none.
  std::optional<std::string> Owner;
  // Reachable from the owner's headquarters over owned sectors.
  bool Connected = false;
  // When a cut-off sector is lost; 0 while it is not cut off.
  int64_t DisconnectedUntil = 0;
  // Until when the sector cannot be attacked after a conquest.
  int64_t ProtectedUntil = 0;
  // The fleets stationed there, at most six.
  std::vector<std::string> Garrison;

  bool operator==(const FrontierSectorState&) const = default;
};

// An alliance headquarters, from founding until it is removed; removed ones stay listed.
struct FrontierHeadquarters {
  std::string Alliance;
  // An "hq-site" of the layout, and its sector.
  std::string SiteId;
  int32_t Root = 0;
  int64_t StartedAt = 0;
  // Construction work is counted up to this time.
  int64_t WorkSettledAt = 0;
  // 0 up to 300,000, complete.
  double Work = 0;
  int64_t CompletedAt = 0;
  // Completion + 24 h: the root sector must be captured by then.
  int64_t FirstCaptureDeadline = 0;
  // The root sector has been captured.
  bool Established = false;
  bool Removed = false;
  // When an established headquarters whose root another alliance (or none) holds is lost; 0
  // while the root is held.
  int64_t RecoverUntil = 0;
  // Demolition progress and its salvage, kept for the server.
  double DemolitionWork = 0;
  int64_t DemolitionSettledAt = 0;
  bool SalvageIssued = false;

  bool operator==(const FrontierHeadquarters&) const = default;
};

// The frontier's sector network and headquarters, as the world server holds it.
struct FrontierNetworkState {
  static constexpr std::size_t SectorCount = 64;

  int32_t Version = 1;
  // The time of the last settling; settling refuses an earlier one.
  int64_t SettledAt = 0;
  // Entry i for sector i.
  std::vector<FrontierSectorState> Sectors = NewSectors();
  // Every headquarters ever founded, in founding order.
  std::vector<FrontierHeadquarters> Headquarters;
  // Fleets sent home from garrisons, each once, in order of sending.
  std::vector<std::string> ReturnOrders;
  // Battles already applied; each once, in order of application.
  std::vector<std::string> AppliedBattles;
  // Alliance id -> insignia balance.
  std::map<std::string, int64_t> Insignia;
  // World spawn ids of colossal creatures already rewarded; each once, in order.
  std::vector<std::string> RewardedColossals;
  // Alliance id -> the highest colossal level that earned it insignia.
  std::map<std::string, int32_t> HighestColossal;
  // Told the alliance and the depth 1..4 of its network at every refresh, when installed by
  // the state's owner. It holds no data: it is no member of the JSON.
  std::function<void(const std::string& alliance, int32_t depth)> DepthObserved207;

  static std::vector<FrontierSectorState> NewSectors();

  // Equal data; the observer is not data.
  bool operator==(const FrontierNetworkState& other) const;
};

const Engine::Json::RecordFields<FrontierSectorState>& JsonFields(Engine::Json::Tag<FrontierSectorState>);
const Engine::Json::RecordFields<FrontierHeadquarters>& JsonFields(Engine::Json::Tag<FrontierHeadquarters>);
const Engine::Json::RecordFields<FrontierNetworkState>& JsonFields(Engine::Json::Tag<FrontierNetworkState>);

}  // namespace QuarnHalvane::Core
