#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/crate_snapshot_179.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// One UTC day of the weekly committee event.
struct CommitteeDay {
  // The day lies in the past: it takes no more facts and grants nothing more.
  bool Closed = false;
  // The Command Centre level that sizes the day's crates, taken when the day was created.
  int32_t CommandLevel = 0;
  // Once true it stays true.
  bool Eligible = false;
  // 3, 6 or 9; never lowered.
  int32_t ChestCount = 3;
  Engine::Decimal Score;
  int64_t ScoreReachedAt = 0;
  // Per fact kind, per point cap ("cap:" + key) and per stable resource ("stable:" + id).
  std::map<std::string, Engine::Decimal> Counters;
  OrderedSet<std::string> Quests;
  // Indexes 0..3 of the day's contracts already paid.
  OrderedSet<int32_t> Contracts;
  // The reward rarity 0..3 of each of the four contracts; absent until the ledger creates the
  // day.
  std::optional<std::vector<int32_t>> Rarities;

  bool operator==(const CommitteeDay&) const = default;
};

// One earned reward.
struct CommitteeReward {
  // Frozen when granted; absent for a reward without bags.
  std::optional<CrateSnapshot179> Crate;
  // The day, or for a weekly reward its week (Monday's day number).
  int64_t Day = 0;
  int32_t CommandLevel = 0;
  int32_t Tokens = 0;
  int32_t Medals = 0;
  // Each bag is one 5-minute speed-up of the Speedup kind; together one pack of Bags crates.
  int32_t Bags = 0;
  int32_t Velix = 0;
  int32_t DiamondKeys = 0;
  int32_t PlatinumKeys = 0;
  // "General", "Construction", "Research", "Production" or "Repair".
  std::string Speedup = "General";
  bool Claimed = false;
  bool Delivered = false;
  // Claimed by the closing of its period rather than by the player.
  bool Automatic = false;

  bool operator==(const CommitteeReward&) const = default;
};

// An unopened resource pack.
struct CommitteePack {
  std::optional<CrateSnapshot179> Crate;
  // What one pack holds, a copy of the crate's resources.
  std::map<std::string, int64_t> Resources;
  int32_t Count = 0;

  bool operator==(const CommitteePack&) const = default;
};

// The player's ledger of the weekly committee event.
struct CommitteeSave {
  // Facts dated earlier are ignored; set by the first ledger built over the record while 0.
  int64_t StartedAt = 0;
  int64_t Tokens = 0;
  int64_t Medals = 0;
  std::map<int64_t, CommitteeDay> Days;
  // By reward id; an id is never granted twice.
  std::map<std::string, CommitteeReward> Rewards;
  // Job id → its full duration in seconds, captured when first seen.
  std::map<std::string, double> Jobs;
  // Source + ":" + resource id → the time up to which production was counted.
  std::map<std::string, int64_t> Cursors;
  // Week + ":" + item id → bought in that week.
  std::map<std::string, int32_t> Purchases;
  std::map<std::string, CommitteePack> Packs;
  OrderedSet<std::string> Receipts;
  // "personal:" or "alliance:" + week → the fractional token bonus carried, in [0, 1).
  std::map<std::string, Engine::Decimal> WeeklyBonusRemainders;

  // The load rules of a ledger as read: a day's Rarities not of four entries read as absent,
  // its Contracts outside 0..3 are dropped; one log line each. (A day key that is no 64-bit
  // integer is left out by the read itself.)
  void Repair();

  bool operator==(const CommitteeSave&) const = default;
};

const Engine::Json::RecordFields<CommitteeDay>& JsonFields(Engine::Json::Tag<CommitteeDay>);
const Engine::Json::RecordFields<CommitteeReward>& JsonFields(Engine::Json::Tag<CommitteeReward>);
const Engine::Json::RecordFields<CommitteePack>& JsonFields(Engine::Json::Tag<CommitteePack>);
const Engine::Json::RecordFields<CommitteeSave>& JsonFields(Engine::Json::Tag<CommitteeSave>);

}  // namespace QuarnHalvane::Core
