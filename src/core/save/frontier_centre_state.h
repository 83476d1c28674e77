#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/ordered_set.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The first capture of the centre in a season.
struct FrontierCentreFirstCapture {
  int32_t Season = 0;
  int64_t At = 0;
  std::string Alliance;
  std::string Tag;
  std::string Leader;
};

// One commander's reward for one centre war.
struct CentreRewardEntry {
  // The war round key.
  std::string War;
  std::string Owner;
  std::string Alliance;
  int64_t FrozenAt = 0;
  // 0 before the reward was paid.
  int64_t DeliveredAt = 0;
  double ReferenceHealth = 0;
  double Damage = 0;
  // Set on delivery.
  int32_t Points = 0;
  // Resource id -> the reference fleet cost the reward is measured against.
  Engine::Json::InsertionOrderedMap<int64_t> ReferenceCost;
  // Battles already counted into the entry.
  OrderedSet<std::string> Battles;
};

// A governance term of the alliance that won the centre.
struct CentreTerm {
  // The key of the war round that opened it.
  std::string Id;
  std::string Alliance;
  std::string AllianceName;
  // None until chosen.
  std::optional<std::string> Decision;
  std::string SelectedBy;
  int64_t SelectedAt = 0;
  bool Automatic = false;
  int64_t StartedAt = 0;
};

// One appointment of an officer.
struct CentreOfficer {
  std::string Id;
  std::string Office;
  std::string Player;
  std::string Name;
  std::string Alliance;
  std::string AppointedBy;
  int64_t StartedAt = 0;
  int64_t EndsAt = 0;
  // 0, or when the post was cut short.
  int64_t RevokedAt = 0;
};

// The centre's whole record: its war season and rewards, its governance and officers.
struct FrontierCentreState {
  int64_t SeasonStartsAt = 0;
  int64_t SeasonEndsAt = 0;
  int32_t Season = 0;
  bool NpcDefeated = false;
  // The health share of each of the four guns; whole at 1.0.
  std::vector<double> GunHealth{1.0, 1.0, 1.0, 1.0};
  std::vector<FrontierCentreFirstCapture> FirstCaptures;
  std::vector<CentreRewardEntry> Rewards;
  int64_t RewardsEnabledAt = 0;
  OrderedSet<std::string> RewardLocks;
  std::string GoverningAlliance;
  // In creation order.
  std::vector<CentreTerm> Terms;
  std::vector<CentreOfficer> Officers;
};

const Engine::Json::RecordFields<FrontierCentreFirstCapture>& JsonFields(Engine::Json::Tag<FrontierCentreFirstCapture>);
const Engine::Json::RecordFields<CentreRewardEntry>& JsonFields(Engine::Json::Tag<CentreRewardEntry>);
const Engine::Json::RecordFields<CentreTerm>& JsonFields(Engine::Json::Tag<CentreTerm>);
const Engine::Json::RecordFields<CentreOfficer>& JsonFields(Engine::Json::Tag<CentreOfficer>);
const Engine::Json::RecordFields<FrontierCentreState>& JsonFields(Engine::Json::Tag<FrontierCentreState>);

}  // namespace QuarnHalvane::Core
