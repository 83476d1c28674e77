/*
 * Builds, compares and maps to JSON the frontier's sector network. A new state gets its 64
 * numbered sectors from NewSectors, which runs as the default of Sectors. Comparison and the JSON
 * table cover the same nine members and both leave out the observer callback, so a new data member
 * has to be added in both places.
 */
#include "core/save/frontier_network_state.h"

#include <tuple>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::vector<FrontierSectorState> FrontierNetworkState::NewSectors() {
  std::vector<FrontierSectorState> sectors(SectorCount);
  // A default sector has number 0, so without this loop the 64 entries would all claim to be
  // sector 0; with it, entry 19 holds sector 19.
  for (std::size_t i = 0; i < SectorCount; ++i) sectors[i].Sector = static_cast<int32_t>(i);
  return sectors;
}

// Written by hand because two std::function objects can't be compared with ==, so a defaulted
// operator would be deleted. Two states with different observers but the same data are equal.
bool FrontierNetworkState::operator==(const FrontierNetworkState& other) const {
  // std::tie holds references and copies no list; they point into the two states themselves, so
  // they stay valid after the lambda returns.
  const auto data = [](const FrontierNetworkState& s) {
    return std::tie(s.Version, s.SettledAt, s.Sectors, s.Headquarters, s.ReturnOrders, s.AppliedBattles, s.Insignia,
                    s.RewardedColossals, s.HighestColossal);
  };
  // Order within a list counts: the same return orders in another sequence make the states
  // unequal.
  return data(*this) == data(other);
}

const Engine::Json::RecordFields<FrontierSectorState>& JsonFields(Engine::Json::Tag<FrontierSectorState>) {
  using D = FrontierSectorState;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Sector", &D::Sector)
                                 .Field("Owner", &D::Owner)
                                 .Field("Connected", &D::Connected)
                                 .Field("DisconnectedUntil", &D::DisconnectedUntil)
                                 .Field("ProtectedUntil", &D::ProtectedUntil)
                                 .Field("Garrison", &D::Garrison);
  return fields;
}

const Engine::Json::RecordFields<FrontierHeadquarters>& JsonFields(Engine::Json::Tag<FrontierHeadquarters>) {
  using D = FrontierHeadquarters;
  // Progress and the time it was counted up to belong together, as Work does with WorkSettledAt:
  // reading one without the other would leave its partner at 0.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Alliance", &D::Alliance)
                                 .Field("SiteId", &D::SiteId)
                                 .Field("Root", &D::Root)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("WorkSettledAt", &D::WorkSettledAt)
                                 .Field("Work", &D::Work)
                                 .Field("CompletedAt", &D::CompletedAt)
                                 .Field("FirstCaptureDeadline", &D::FirstCaptureDeadline)
                                 .Field("Established", &D::Established)
                                 .Field("Removed", &D::Removed)
                                 .Field("RecoverUntil", &D::RecoverUntil)
                                 .Field("DemolitionWork", &D::DemolitionWork)
                                 .Field("DemolitionSettledAt", &D::DemolitionSettledAt)
                                 .Field("SalvageIssued", &D::SalvageIssued);
  return fields;
}

const Engine::Json::RecordFields<FrontierNetworkState>& JsonFields(Engine::Json::Tag<FrontierNetworkState>) {
  using D = FrontierNetworkState;
  // DepthObserved207 has no entry, so a freshly read state has no observer until its owner
  // installs one.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Version", &D::Version)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("Sectors", &D::Sectors)
                                 .Field("Headquarters", &D::Headquarters)
                                 .Field("ReturnOrders", &D::ReturnOrders)
                                 .Field("AppliedBattles", &D::AppliedBattles)
                                 .Field("Insignia", &D::Insignia)
                                 .Field("RewardedColossals", &D::RewardedColossals)
                                 .Field("HighestColossal", &D::HighestColossal);
  return fields;
}

}  // namespace QuarnHalvane::Core
