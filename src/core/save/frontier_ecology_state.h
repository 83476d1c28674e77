#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// One dynamic spawn of the frontier: a resource field, a creature or a colossal.
struct FrontierSpawn {
  // "frontier-" + kind + "-" + the serial it was created with.
  std::string Id;
  // "resource", "creature" or "colossal".
  std::string Kind;
  // One of the frontier's resources for a resource field; none otherwise.
  std::optional<std::string> Resource;
  // The fleet gathering a resource field, none while free.
  std::optional<std::string> Occupant;
  // 0..63, row x 8 + column.
  int32_t Sector = 0;
  int32_t Level = 0;
  double X = 0;
  double Y = 0;
  int64_t BornAt = 0;
  int64_t ExpiresAt = 0;
  // When a spent spawn may be replaced.
  int64_t ReadyAt = 0;
  // When a partly gathered field was left without a gatherer; 0 while not counting.
  int64_t EmptySince = 0;
  int64_t Remaining = 0;
  int64_t Capacity = 0;
  bool InCombat = false;
  // Gathered out, expired or defeated; listed until replaced.
  bool Spent = false;
  // Set by the server's searches only. A spawn with a search owner is a personal target: it
  // counts in no pool, is never replaced and is removed once idle.
  bool ResourceEncounter208 = false;
  std::optional<std::string> SearchOwner208;
  int64_t SearchIdleAt208 = 0;

  bool operator==(const FrontierSpawn&) const = default;
};

// A fleet gathering a resource field, then bringing the cargo home.
struct FrontierGatherJob {
  std::string Fleet;
  std::string Spawn;
  // The field's resource when the job began.
  std::optional<std::string> Resource;
  // Extraction is counted up to this time.
  int64_t LastAt = 0;
  int64_t Cargo = 0;
  int64_t Capacity = 0;
  Engine::Decimal PerSecond;
  // The part of a unit carried between settlements.
  Engine::Decimal Fraction;
  bool Returning = false;
  bool Delivered = false;

  bool operator==(const FrontierGatherJob&) const = default;
};

// The frontier's spawns and gather jobs, as the world server holds them.
struct FrontierEcologyState {
  static constexpr int32_t DefaultSeed = 1049;

  int32_t Seed = DefaultSeed;
  // The last serial handed out; it enters every draw.
  int64_t Serial = 0;
  int64_t SettledAt = 0;
  // Kept for the server; the rules neither read nor change it.
  int32_t DistributionVersion = 0;
  std::vector<FrontierSpawn> Spawns;
  std::vector<FrontierGatherJob> Gathering;

  bool operator==(const FrontierEcologyState&) const = default;
};

const Engine::Json::RecordFields<FrontierSpawn>& JsonFields(Engine::Json::Tag<FrontierSpawn>);
const Engine::Json::RecordFields<FrontierGatherJob>& JsonFields(Engine::Json::Tag<FrontierGatherJob>);
const Engine::Json::RecordFields<FrontierEcologyState>& JsonFields(Engine::Json::Tag<FrontierEcologyState>);

}  // namespace QuarnHalvane::Core
