#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Successful plunders of one defender by one attacker on one UTC day.
struct PlunderLedgerEntry {
  std::optional<std::string> AttackerOwnerId;
  std::optional<std::string> DefenderOwnerId;
  int64_t DayKey = 0;
  int32_t SuccessfulPlunders = 0;

  bool operator==(const PlunderLedgerEntry&) const = default;
};

// The save's "PlunderLedger": today's successful plunders, which make repeated plunder of the
// same colony yield less.
struct PlunderLedgerSaveData {
  static constexpr int64_t SecondsPerDay = 86'400;

  // A null entry is kept as read until Prune, so that a damaged line costs only itself.
  std::vector<std::optional<PlunderLedgerEntry>> Entries;

  // 0 for a time before 1 (never); otherwise the UTC day of the time.
  static int64_t DayKeyOf(int64_t unixSeconds);
  // Keeps, in order, the complete entries of `currentDayKey`.
  void Prune(int64_t currentDayKey);
  // The first matching entry's count; ids compare exactly, letter case included.
  int32_t CountFor(std::string_view attackerOwnerId, std::string_view defenderOwnerId, int64_t dayKey) const;

  bool operator==(const PlunderLedgerSaveData&) const = default;
};

const Engine::Json::RecordFields<PlunderLedgerEntry>& JsonFields(Engine::Json::Tag<PlunderLedgerEntry>);
const Engine::Json::RecordFields<PlunderLedgerSaveData>& JsonFields(Engine::Json::Tag<PlunderLedgerSaveData>);

}  // namespace QuarnHalvane::Core
