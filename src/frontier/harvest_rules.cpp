/*
 * Runs a harvest field through time, from a fleet's arrival to its return. Arrive, Recall and
 * Observe first call Settle, which brings cargo and shares up to the given moment, and only then
 * apply their own change. Settle moves in steps chosen by NextAt, and Promote fills the places
 * that each step frees. All of them share the field's SettledAt, the moment up to which extraction
 * is already counted, and it must never go back.
 */
#include "frontier/harvest_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "frontier/exact_amounts.h"
#include "frontier/frontier_layout.h"
#include "frontier/read_checked.h"

namespace QuarnHalvane::Frontier {

using Core::HarvestField;
using Core::HarvestLedger;
using Core::HarvestMarker;
using Core::HarvestShare;
using Core::HarvestVisit;
using Engine::Decimal;

namespace {

bool IsPhase(const HarvestVisit& visit, const char* phase) { return visit.Phase == phase; }

// Null when the owner has no share in the field; callers treat that as a refusal or an end, not an
// error.
HarvestShare* ShareOf(HarvestField& field, const std::string& owner) {
  const auto found = field.Shares.find(owner);
  return found == field.Shares.end() ? nullptr : &found->second;
}

const HarvestShare* ShareOf(const HarvestField& field, const std::string& owner) {
  const auto found = field.Shares.find(owner);
  return found == field.Shares.end() ? nullptr : &found->second;
}

// What the visit may still take: its hold's room and its owner's share, whichever is less.
int64_t Room(const HarvestVisit& visit, const HarvestShare& share) {
  return std::min(Exact::Subtract(visit.Capacity, visit.Cargo), Exact::Subtract(share.Quota, share.Extracted));
}

// A factor computed in doubles; NaN never reaches here (the clamps drop it), infinity takes
// the bound.
Decimal FactorOf(double value) {
  if (const auto converted = Decimal::FromDouble(value)) return *converted;
  return value < 0 ? Decimal() : Decimal::MaxValue();
}

constexpr const char* NoShareText = "Bu kuruluşta kişisel payın yok; sonraki kuruluşu bekle.";
constexpr const char* NeedsRateText = "Toplama kapasitesi ve hızı gerekiyor.";

}  // namespace

std::optional<std::string> HarvestRules::Check(const HarvestLedger& ledger) {
  for (const HarvestField& field : ledger.Fields) {
    if (field.Sector < 0 || field.Sector >= FrontierLayout::SectorCount) {
      return "field " + field.Id + " lies in sector " + std::to_string(field.Sector);
    }
    for (const auto& [owner, share] : field.Shares) {
      // The two bounds together also refuse a negative quota. With the cargo check below they keep
      // Room from being negative in a ledger that passes.
      if (share.Extracted < 0 || share.Extracted > share.Quota) {
        return "field " + field.Id + ": share of " + owner + " is extracted beyond its quota";
      }
    }
    for (const HarvestVisit& visit : field.Visits) {
      if (!IsPhase(visit, HarvestVisit::Waiting) && !IsPhase(visit, HarvestVisit::Gathering) &&
          !IsPhase(visit, HarvestVisit::Returning)) {
        return "field " + field.Id + ": visit of " + visit.Fleet + " is in unknown phase " + visit.Phase;
      }
      if (visit.Cargo < 0 || visit.Cargo > visit.Capacity) {
        return "field " + field.Id + ": visit of " + visit.Fleet + " holds more than its cargo room";
      }
    }
  }
  return std::nullopt;
}

HarvestLedgerRead HarvestRules::ReadLedger(const Engine::Json::Value& json) {
  HarvestLedgerRead read;
  const std::optional<std::string> reason =
      ReadChecked(json, read.Ledger, "not a harvest ledger object", "[HarvestRules] Refused a harvest ledger",
                  [](const auto& ledger) { return Check(ledger); });
  read.ok = !reason;
  if (reason) read.error = *reason;
  return read;
}

// The expiry second itself is already inactive, even if the field has not yet been settled and
// closed.
bool HarvestRules::Active(const HarvestField& field, int64_t now) { return !field.Closed && now < field.ExpiresAt; }

HarvestMarker HarvestRules::Marker(const HarvestField& field) {
  HarvestMarker marker;
  marker.Id = field.Id;
  marker.Alliance = field.Alliance;
  marker.Resource = field.Resource;
  marker.Sector = field.Sector;
  marker.X = field.X;
  marker.Y = field.Y;
  marker.Level = field.Level;
  marker.ExpiresAt = field.ExpiresAt;
  marker.Paused = field.Paused;
  // Counts the phases as last settled; nothing is advanced here, and returning visits count in
  // neither number.
  for (const HarvestVisit& visit : field.Visits) {
    if (IsPhase(visit, HarvestVisit::Gathering)) ++marker.Gathering;
    if (IsPhase(visit, HarvestVisit::Waiting)) ++marker.Waiting;
  }
  return marker;
}

bool HarvestRules::Overlaps(const HarvestField& field, double x, double y, double size) {
  // Half of each side added together, compared between centres. For size 5 the limit is 5, and
  // because the comparison is strict, squares that only touch do not overlap.
  const double half = (size + 5) / 2;
  return std::abs(field.X - x) < half && std::abs(field.Y - y) < half;
}

std::optional<std::string> HarvestRules::CanVisit(const HarvestField* field, std::string_view owner, int64_t now) {
  if (field == nullptr || field->Closed || now >= field->ExpiresAt) return "Hasat sahası sona erdi.";
  if (field->Paused) return "Hasat sahasının HQ bağlantısı yok.";
  const HarvestShare* share = ShareOf(*field, std::string(owner));
  if (share == nullptr) return NoShareText;
  if (share->Extracted >= share->Quota) return "Bu sahadaki kişisel payın tükendi.";
  return std::nullopt;
}

std::optional<std::string> HarvestRules::Arrive(HarvestField& field, std::string_view fleet, std::string_view owner,
                                                int64_t now, int64_t capacity, const Decimal& perHour) {
  const auto listed = [fleet](const HarvestVisit& visit) { return visit.Fleet == fleet; };
  // Tested before Settle, so a repeated arrival neither moves time nor throws for an earlier
  // `now`. Returning visits stay in the list, so they count as listed too.
  if (std::any_of(field.Visits.begin(), field.Visits.end(), listed)) return std::nullopt;
  // Brings the share and the closing up to date before CanVisit reads them; what this settles
  // stays even when the arrival is then refused.
  Settle(field, now);
  if (auto refusal = CanVisit(&field, owner, now)) return refusal;
  if (capacity <= 0 || perHour <= Decimal()) return NeedsRateText;
  // An owner may have one fleet waiting or gathering at a time; one already returning does not
  // block the next. This lets NextAt work out each visit's room on its own.
  const bool present = std::any_of(field.Visits.begin(), field.Visits.end(), [owner](const HarvestVisit& visit) {
    return visit.Owner == owner && !IsPhase(visit, HarvestVisit::Returning);
  });
  if (present) return "Bu sahada zaten bir filon var.";
  // Raised only after every refusal has passed. The number fixes the visit's turn in Promote.
  field.Sequence = Exact::Add(field.Sequence, 1);
  HarvestVisit visit;
  visit.Fleet = std::string(fleet);
  visit.Owner = std::string(owner);
  visit.Capacity = capacity;
  visit.ArrivedAt = now;
  visit.Sequence = field.Sequence;
  visit.PerSecond = Exact::Divide(perHour, Decimal(3600));
  field.Visits.push_back(std::move(visit));
  Promote(field);
  return std::nullopt;
}

void HarvestRules::Promote(HarvestField& field) {
  if (field.Closed || field.Paused) return;
  const auto gathering = std::count_if(field.Visits.begin(), field.Visits.end(),
                                       [](const HarvestVisit& v) { return IsPhase(v, HarvestVisit::Gathering); });
  // A ledger read from outside may hold more than 30 gathering visits, since Check does not count
  // them; the floor at zero keeps that from going negative. With 28 gathering and 5 waiting, the 2
  // lowest sequence numbers move up.
  const auto free = std::max<std::ptrdiff_t>(0, Places - gathering);
  if (free == 0) return;
  std::vector<HarvestVisit*> waiting;
  for (HarvestVisit& visit : field.Visits) {
    if (IsPhase(visit, HarvestVisit::Waiting)) waiting.push_back(&visit);
  }
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const HarvestVisit* a, const HarvestVisit* b) { return a->Sequence < b->Sequence; });
  const auto promoted = std::min<std::ptrdiff_t>(free, static_cast<std::ptrdiff_t>(waiting.size()));
  for (std::ptrdiff_t i = 0; i < promoted; ++i) waiting[static_cast<std::size_t>(i)]->Phase = HarvestVisit::Gathering;
}

int64_t HarvestRules::NextAt(const HarvestField& field) {
  if (field.Closed) return std::numeric_limits<int64_t>::max();
  int64_t result = field.ExpiresAt;
  for (const HarvestVisit& visit : field.Visits) {
    if (!IsPhase(visit, HarvestVisit::Gathering)) continue;
    const HarvestShare* share = ShareOf(field, visit.Owner);
    // Visits that can take nothing end at the next step; they set no time and divide nothing.
    if (share == nullptr || visit.PerSecond <= Decimal()) continue;
    const int64_t room = Room(visit, *share);
    // A visit without room sets no time either; Settle ends it as full at whatever step comes
    // next.
    if (room <= 0) continue;
    const Decimal seconds = Exact::Divide(Exact::Subtract(Decimal(room), visit.Fraction), visit.PerSecond);
    // Rounded up to the second in which the last whole unit is complete: room 3 at 0.4 per second
    // takes 7.5, so 8 seconds. At least 1, so that Settle moves forward each time round its loop.
    const int64_t s = std::max<int64_t>(1, Exact::Ceiling(seconds));
    // Compared as time remaining, so the sum is made only when it falls before the present result.
    if (s < Exact::Subtract(result, field.SettledAt)) result = Exact::Add(field.SettledAt, s);
  }
  return result;
}

void HarvestRules::Settle(HarvestField& field, int64_t until) {
  // Checked before anything else, so even a closed field refuses an earlier time.
  if (until < field.SettledAt) throw Engine::InvalidOperationError("Hasat zamanı geriye gidemez.");
  if (field.Closed) return;
  // A field read already past its end would step back in time: it ends where it stands.
  if (field.SettledAt >= field.ExpiresAt) {
    Close(field, field.SettledAt, ExpiredText);
    return;
  }
  while (field.SettledAt < until) {
    // Each step ends where a visit may fill, so rates and places are constant within it. If a
    // visit fills after 8 seconds of 100, the next in the queue gathers for the other 92.
    const int64_t step = std::min(until, NextAt(field));
    const Decimal span(step - field.SettledAt);
    for (HarvestVisit& visit : field.Visits) {
      if (!IsPhase(visit, HarvestVisit::Gathering)) continue;
      HarvestShare* share = ShareOf(field, visit.Owner);
      if (share == nullptr) {
        End(visit, step, NoShareText);
        continue;
      }
      if (visit.PerSecond <= Decimal()) {
        End(visit, step, NeedsRateText);
        continue;
      }
      // std::clamp below needs an upper bound no lower than 0.
      const int64_t room = std::max<int64_t>(0, Room(visit, *share));
      const Decimal amount = Exact::Add(visit.Fraction, Exact::Multiply(span, visit.PerSecond));
      const int64_t take = std::clamp<int64_t>(Exact::Floor(amount), 0, room);
      visit.Cargo += take;
      share->Extracted += take;
      // The part below a whole unit is carried to the next step, so many short settlings yield as
      // much as one long one. At 0.4 per second, 8 seconds give 3.2: 3 units are taken and 0.2 is
      // kept.
      visit.Fraction = Exact::Subtract(amount, Decimal(take));
      // Full, or no room from the start. The leftover is dropped because it can no longer become a
      // unit.
      if (take == room) {
        visit.Fraction = Decimal();
        End(visit, step, FullText);
      }
    }
    field.SettledAt = step;
    // Closing comes after extraction, so the last span before expiry still counts, and visits that
    // just filled keep their own reason.
    if (step >= field.ExpiresAt) {
      Close(field, step, ExpiredText);
      return;
    }
    // Done after SettledAt has moved, so promoted visits gather from this second on and not for
    // the step just counted.
    Promote(field);
  }
}

// Marks the visit only; it stays in the field's list with its cargo.
void HarvestRules::End(HarvestVisit& visit, int64_t now, std::string_view reason) {
  visit.Phase = HarvestVisit::Returning;
  visit.Reason = std::string(reason);
  visit.EndedAt = now;
}

void HarvestRules::Close(HarvestField& field, int64_t now, std::string_view reason) {
  field.CloseReason = std::string(reason);
  field.Closed = true;
  // Visits already returning keep the reason and time they ended with.
  for (HarvestVisit& visit : field.Visits) {
    if (!IsPhase(visit, HarvestVisit::Returning)) End(visit, now, reason);
  }
}

void HarvestRules::Recall(HarvestField& field, std::string_view fleet, int64_t now, std::string_view reason) {
  Settle(field, now);
  const auto found = std::find_if(field.Visits.begin(), field.Visits.end(),
                                  [fleet](const HarvestVisit& visit) { return visit.Fleet == fleet; });
  // Settle has credited the cargo up to `now` and may itself have ended the visit, in which case
  // that first reason stands. An unknown fleet ends nothing.
  if (found != field.Visits.end() && !IsPhase(*found, HarvestVisit::Returning)) End(*found, now, reason);
  Promote(field);
}

void HarvestRules::Observe(HarvestField& field, int64_t now, bool owned, bool connected) {
  Settle(field, now);
  if (field.Closed) return;
  if (!owned) {
    Close(field, now, OwnerChangedText);
    return;
  }
  // While paused, CanVisit refuses arrivals and Promote does nothing. Waiting fleets are sent back
  // as well as gathering ones, so the queue is empty when the connection returns.
  field.Paused = !connected;
  if (connected) return;
  for (HarvestVisit& visit : field.Visits) {
    if (!IsPhase(visit, HarvestVisit::Returning)) End(visit, now, DisconnectedText);
  }
}

Decimal HarvestRules::PerHour(int64_t quota, double tonnage, double referenceTonnage, double multiplier) {
  // The constants stand first because std::max returns its first argument when the other is NaN.
  // The floor of 1 prevents a division by zero. For quota 4'000, tonnage 50 of 200 and multiplier
  // 2, the result is 1'000 × 0.25 × 2 = 500 per hour; tonnage above the reference adds nothing.
  const double share = std::min(1.0, std::max(0.0, tonnage) / std::max(1.0, referenceTonnage));
  const double boost = std::max(0.0, multiplier);
  const Decimal quarter = Exact::Divide(Decimal(quota), Decimal(4));
  return Exact::Multiply(Exact::Multiply(quarter, FactorOf(share)), FactorOf(boost));
}

}  // namespace QuarnHalvane::Frontier
