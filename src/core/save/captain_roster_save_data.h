#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/exclusive_weapon.h"
#include "core/save/captain_growth_receipts.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One owned captain.
struct CaptainSaveData {
  static constexpr int32_t MaxAbilitiesPerSide = 3;
  static constexpr int32_t MaxAbilityLevel = 5;
  static constexpr int32_t FirstRank = 1;
  static constexpr int32_t MaxRank = 5;
  static constexpr int32_t MaxLevel = 300;
  // A fifth step is a new rank, so a rank holds at most four.
  static constexpr int32_t MaxRankSteps = 4;

  std::optional<std::string> CaptainId;
  int32_t Level = 0;
  int64_t Experience = 0;
  int64_t BottleExperience208 = 0;
  int32_t Rank = FirstRank;
  int32_t RankSteps = 0;
  bool Enlightened = false;
  std::vector<int32_t> ActiveAbilityLevels = std::vector<int32_t>(MaxAbilitiesPerSide, 0);
  std::vector<int32_t> PassiveAbilityLevels = std::vector<int32_t>(MaxAbilitiesPerSide, 0);

  bool operator==(const CaptainSaveData&) const = default;
};

struct CaptainShardSaveData {
  std::optional<std::string> CaptainId;
  int32_t Count = 0;

  bool operator==(const CaptainShardSaveData&) const = default;
};

// The captain hall and its two chests.
struct CaptainHallSaveData {
  static constexpr int32_t MaxDiamondPity = 89;

  int32_t Keys = 0;
  int32_t PlatinumKeys = 0;
  int32_t DiamondKeys = 0;
  int32_t Draws = 0;
  int32_t DiamondDraws = 0;
  int32_t DiamondPity = 0;
  std::optional<std::string> FocusCaptainId;
  std::optional<std::string> LastCaptainId;
  bool LastWasRecruit = false;
  int32_t LastSeals = 0;
  std::vector<std::string> BetaPurchases;

  // Widened: two full key counts pass the 32-bit range.
  int64_t AvailableKeys(bool diamond) const;
  // The chest's own key first, then a generic one; false, with nothing spent, without either.
  bool SpendKey(bool diamond);

  bool operator==(const CaptainHallSaveData&) const = default;
};

// The save's "Captains": the one live roster of every captain, changed in place.
struct CaptainRosterSaveData {
  static constexpr std::size_t ActiveRosterSize = 5;

  int32_t GrowthVersion = 0;
  CaptainHallSaveData Hall;
  int64_t GrowthRevision = 0;
  std::map<std::string, int64_t> SkillBooks;
  CaptainGrowthReceipts GrowthReceipts;
  Combat::ExclusiveWeaponSave Weapons;
  bool DemirCommandCentreGranted = false;
  std::map<std::string, std::string> AcquisitionReceipts;
  std::vector<CaptainSaveData> Owned;
  std::vector<std::string> ActiveRoster;
  std::vector<CaptainShardSaveData> Shards;
  int64_t ExplorationRecords = 0;
  int64_t ExpeditionOrders = 0;
  int64_t TacticalReports = 0;

  // A new colony's roster, already at the current growth model.
  static CaptainRosterSaveData New();

  // Brings a roster read from a save into the shape the captain rules expect: ranks below the
  // first raised and the growth model at least 1 (the normal load rules), and what no roster
  // can hold repaired with one warning each (levels held to 0..MaxLevel; active ids repeated
  // or not owned are dropped).
  void ApplyLoadRules();
};

const Engine::Json::RecordFields<CaptainSaveData>& JsonFields(Engine::Json::Tag<CaptainSaveData>);
const Engine::Json::RecordFields<CaptainShardSaveData>& JsonFields(Engine::Json::Tag<CaptainShardSaveData>);
const Engine::Json::RecordFields<CaptainHallSaveData>& JsonFields(Engine::Json::Tag<CaptainHallSaveData>);
const Engine::Json::RecordFields<CaptainRosterSaveData>& JsonFields(Engine::Json::Tag<CaptainRosterSaveData>);

}  // namespace QuarnHalvane::Core
