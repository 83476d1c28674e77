#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Saved by name.
enum class ColonyExpeditionOutcome : int32_t {
  Pending = 0,
  Founded = 1,
  TargetTaken = 2,
  TerritoryLost = 3,
  NoSite = 4,
  NotEligible = 5,
};

// One ark expedition under way.
struct ColonyExpeditionSaveData {
  // The packed settlement the ark redeploys; none when it founds a new one.
  std::optional<std::string> PackedSettlementId;
  int32_t SlotIndex = 0;
  int32_t TargetObjectId = 0;
  int32_t TargetCoordinate = 0;
  int64_t ArrivesAt = 0;

  bool operator==(const ColonyExpeditionSaveData&) const = default;
};

// One resolved ark expedition. Its "Coordinate", the target square unpacked, is written for
// readers of the file and never read back.
struct ColonyExpeditionReport {
  int32_t SlotIndex = 0;
  int32_t TargetObjectId = 0;
  int32_t TargetCoordinate = 0;
  int64_t ArrivedAt = 0;
  ColonyExpeditionOutcome Outcome = ColonyExpeditionOutcome::Pending;
  // Only when founded.
  std::optional<std::string> SettlementId;

  bool operator==(const ColonyExpeditionReport&) const = default;
};

// The save's "Colonisation".
struct ColonisationSaveData {
  int64_t SettledTo = 0;
  std::vector<ColonyExpeditionSaveData> Pending;
  std::vector<ColonyExpeditionReport> Reports;  // oldest first

  bool operator==(const ColonisationSaveData&) const = default;
};

// The section as a load may use it: a pending expedition on a slot outside the fleet's five, or a
// second one on a slot or carrying the same packed settlement, is dropped with one "[SaveService]"
// warning each, the first kept. Everything else is as saved.
ColonisationSaveData RestoredColonisation(const ColonisationSaveData& saved);

const Engine::Json::EnumNames<ColonyExpeditionOutcome>& JsonEnumNames(Engine::Json::Tag<ColonyExpeditionOutcome>);
const Engine::Json::RecordFields<ColonyExpeditionSaveData>& JsonFields(Engine::Json::Tag<ColonyExpeditionSaveData>);
const Engine::Json::RecordFields<ColonyExpeditionReport>& JsonFields(Engine::Json::Tag<ColonyExpeditionReport>);
const Engine::Json::RecordFields<ColonisationSaveData>& JsonFields(Engine::Json::Tag<ColonisationSaveData>);

}  // namespace QuarnHalvane::Core
