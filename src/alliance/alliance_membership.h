#pragma once

#include <optional>
#include <string>

#include "core/save/alliance_save_data.h"

namespace QuarnHalvane::Alliance {

using AllianceRank = Core::AllianceRank;

// "None", "R1" .. "R5"; "None" for a number outside the enumeration.
const char* AllianceRankName(AllianceRank rank);

// The player's place in an alliance: no rank without an alliance, and an empty id is no id.
class AllianceMembership {
 public:
  AllianceMembership() = default;
  // A rank outside the enumeration counts as None.
  AllianceMembership(std::optional<std::string> allianceId, AllianceRank rank);

  static AllianceMembership None() { return {}; }

  const std::optional<std::string>& AllianceId() const { return allianceId; }
  AllianceRank Rank() const { return rank; }
  bool IsMember() const { return allianceId.has_value() && rank != AllianceRank::None; }
  // R4 and R5 place headquarters and towers and start alliance research.
  bool MayPlaceTerritory() const {
    return allianceId.has_value() && (rank == AllianceRank::R4 || rank == AllianceRank::R5);
  }
  // "a-7 (R4)", or "(no alliance)".
  std::string ToString() const;

  bool operator==(const AllianceMembership&) const = default;

 private:
  std::optional<std::string> allianceId;
  AllianceRank rank = AllianceRank::None;
};

}  // namespace QuarnHalvane::Alliance
