/*
 * Builds memberships in which a rank is held only together with a non-empty id, and gives ranks
 * and memberships their text form.
 */
#include "alliance/alliance_membership.h"

#include <fmt/format.h>

#include <utility>

namespace QuarnHalvane::Alliance {

const char* AllianceRankName(AllianceRank rank) {
  switch (rank) {
    case AllianceRank::None:
      return "None";
    case AllianceRank::R1:
      return "R1";
    case AllianceRank::R2:
      return "R2";
    case AllianceRank::R3:
      return "R3";
    case AllianceRank::R4:
      return "R4";
    case AllianceRank::R5:
      return "R5";
  }
  return "None";
}

AllianceMembership::AllianceMembership(std::optional<std::string> id, AllianceRank givenRank) {
  if (id.has_value() && id->empty()) id.reset();
  // The range test works on the number because a rank cast from a plain integer may match no
  // enumerator.
  const auto number = static_cast<int32_t>(givenRank);
  const bool defined =
      number >= static_cast<int32_t>(AllianceRank::None) && number <= static_cast<int32_t>(AllianceRank::R5);
  allianceId = std::move(id);
  // The test reads the member, since id has just been moved from. A rank outside the range still
  // keeps the id, but IsMember is then false.
  rank = allianceId.has_value() && defined ? givenRank : AllianceRank::None;
}

std::string AllianceMembership::ToString() const {
  if (!IsMember()) return "(no alliance)";
  return fmt::format("{0} ({1})", *allianceId, AllianceRankName(rank));
}

}  // namespace QuarnHalvane::Alliance
