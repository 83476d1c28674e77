/*
 * Builds rows of selectable stock, then lets callers change how many hulls of each row are taken
 * without passing the row's stock or the shared capacity. Apart from the zeroing in Clear, each
 * change of a count goes through Select, which clamps to the stock and searches for the largest
 * count that Fits accepts. Used tonnage is summed afresh from the rows instead of being cached, so
 * there is no total to keep in step. The bulk operations start from Clear and then visit rows in
 * their sorted order, which decides who gets scarce capacity.
 */
#include "fleets/dispatch_draft_184.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "core/game_database.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Fleets {

namespace {

constexpr int32_t HighestTier = 10;

bool DraftOrder(const DispatchDraftRow184& a, const DispatchDraftRow184& b) {
  if (a.IsRobot() != b.IsRobot()) return !a.IsRobot();
  if (a.Tier() != b.Tier()) return a.Tier() > b.Tier();
  return a.UnitId() < b.UnitId();
}

// Above the middle of lo..hi; in 64 bits, since hi − lo + 1 passes the 32-bit range at 0..MaxCount.
int32_t Middle(int32_t lo, int32_t hi) { return static_cast<int32_t>(lo + (int64_t{hi} - lo + 1) / 2); }

int32_t Capped(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, DispatchDraft184::MaxCount)); }

}  // namespace

bool DispatchDraft184::IsFinite(double value) { return std::isfinite(value); }

DispatchDraft184::DispatchDraft184(const Core::GameDatabase& database, double capacity,
                                   std::span<const FleetUnitRequest> available,
                                   std::span<const FleetUnitRequest> selected)
    : capacity(IsFinite(capacity) && capacity >= 0 ? capacity : 0) {
  for (const FleetUnitRequest& request : available) {
    if (request.Count <= 0) continue;
    const Core::UnitDefinition* unit = database.GetUnit(request.UnitId);
    if (unit == nullptr || request.Tier < 1 || request.Tier > HighestTier || unit->GetTier(request.Tier) == nullptr)
      continue;
    // Positive, finite tonnage is what makes a larger count never lighter; the binary searches in
    // Largest and Affordable depend on that.
    if (!IsFinite(unit->tonnage) || unit->tonnage <= 0) continue;
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const DispatchDraftRow184& row) {
      return row.UnitId() == unit->id && row.Tier() == request.Tier;
    });
    // Replacing the whole row is harmless here because no count has been selected yet. The sum is
    // widened before Capped brings it back into the 32-bit range.
    if (same != rows.end()) {
      *same = DispatchDraftRow184(unit->id, request.Tier, Capped(int64_t{same->Available()} + request.Count),
                                  unit->tonnage, unit->IsRobot());
    } else {
      rows.emplace_back(unit->id, request.Tier, request.Count, unit->tonnage, unit->IsRobot());
    }
  }
  // Sorting has to precede the selection below, since Select hands out capacity in the order it is
  // called.
  std::stable_sort(rows.begin(), rows.end(), DraftOrder);

  // Lines with the same key are summed before they are applied, because Select sets a count and
  // does not add to it: two lines of 6 must ask for 12, not for 6 twice.
  std::map<std::pair<std::string_view, int32_t>, int64_t> sums;
  for (const DispatchDraftRow184& row : rows)
    sums.emplace(std::pair<std::string_view, int32_t>{row.UnitId(), row.Tier()}, 0);
  for (const FleetUnitRequest& request : selected) {
    if (request.Count <= 0) continue;
    const auto found = sums.find({request.UnitId, request.Tier});
    // Capping after each addition keeps the running sum within MaxCount, so the narrowing cast
    // below loses nothing.
    if (found != sums.end()) found->second = std::min<int64_t>(found->second + request.Count, MaxCount);
  }
  for (DispatchDraftRow184& row : rows) {
    const int64_t sum = sums.at({row.UnitId(), row.Tier()});
    if (sum > 0) Select(row, static_cast<int32_t>(sum));
  }
}

// The replaced row is recognised by address, so a null replacement matches no row and yields the
// plain total.
double DispatchDraft184::UsedWith(const DispatchDraftRow184* replacement, int32_t count) const {
  double used = 0;
  for (const DispatchDraftRow184& row : rows) used += row.Tonnage() * (&row == replacement ? count : row.Count());
  return used;
}

int64_t DispatchDraft184::TotalCount() const {
  int64_t total = 0;
  for (const DispatchDraftRow184& row : rows) total += row.Count();
  return total;
}

std::vector<FleetUnitRequest> DispatchDraft184::Requests() const {
  std::vector<FleetUnitRequest> requests;
  for (const DispatchDraftRow184& row : rows)
    if (row.Count() > 0) requests.push_back({row.UnitId(), row.Tier(), row.Count()});
  return requests;
}

// Finds the row by its position in this draft's array and returns it as mutable. A copy of a row
// lies outside the array and gives null, even if its fields are equal.
DispatchDraftRow184* DispatchDraft184::Own(const DispatchDraftRow184& row) {
  if (rows.empty() || &row < rows.data() || &row >= rows.data() + rows.size()) return nullptr;
  return &rows[static_cast<size_t>(&row - rows.data())];
}

// Both tests leave out the row's present count. The second one adds up the same sum, in the same
// order, that UsedTonnage reports once the count is stored, so rounding in the first cannot push
// the draft over its capacity.
bool DispatchDraft184::Fits(const DispatchDraftRow184& row, int32_t count) const {
  return std::max(0.0, capacity - UsedWith(&row, 0)) >= row.Tonnage() * count && UsedWith(&row, count) <= capacity;
}

// Fits is monotone in the count, so the whole request is tried first: most selections fit.
int32_t DispatchDraft184::Largest(const DispatchDraftRow184& row, int32_t upTo) const {
  if (Fits(row, upTo)) return upTo;
  int32_t lo = 0;
  int32_t hi = upTo;
  // Middle rounds up, so lo = mid always advances; with 0 and 1 left it tries 1. If 5 are wanted
  // and 2 fit, the counts tried are 5, 3, 1 and 2. Zero is returned without being tested.
  while (lo < hi) {
    const int32_t mid = Middle(lo, hi);
    if (Fits(row, mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

void DispatchDraft184::Select(const DispatchDraftRow184& row, int32_t desired) {
  DispatchDraftRow184* own = Own(row);
  if (own == nullptr) return;
  const int32_t n = std::clamp(desired, 0, own->Available());
  own->count = n < 1 ? 0 : Largest(*own, n);
}

void DispatchDraft184::SetCount(std::string_view unitId, int32_t tier, int32_t count) {
  for (DispatchDraftRow184& row : rows) {
    if (row.UnitId() == unitId && row.Tier() == tier) {
      Select(row, count);
      return;
    }
  }
}

void DispatchDraft184::SetAvailablePercent(int32_t percent) {
  const int64_t share = std::clamp(percent, 0, 100);
  // Old counts must go first, or those in later rows would still occupy capacity while earlier
  // rows choose.
  Clear();
  // 64 bits: 100 × a stock near MaxCount does not fit in 32.
  for (DispatchDraftRow184& row : rows) Select(row, static_cast<int32_t>(share * row.Available() / 100));
}

void DispatchDraft184::Clear() {
  for (DispatchDraftRow184& row : rows) row.count = 0;
}

void DispatchDraft184::Fill() {
  Clear();
  for (DispatchDraftRow184& row : rows) Select(row, row.Available());
}

int32_t DispatchDraft184::Affordable(double budget, double tonnage, int32_t maximum) {
  if (maximum < 1) return 0;
  int32_t lo = 0;
  int32_t hi = maximum;
  while (lo < hi) {
    const int32_t mid = Middle(lo, hi);
    if (mid * tonnage <= budget) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

double DispatchDraft184::RemainingTonnage(std::span<const DispatchDraftRow184* const> group) const {
  double sum = 0;
  for (const DispatchDraftRow184* row : group) {
    const double term = row->Tonnage() * (int64_t{row->Available()} - row->Count());
    // Stopping here caps the result at the capacity, which is all Equalize needs to know about a
    // large stock.
    if (term >= capacity - sum) return capacity;
    sum += term;
  }
  return sum;
}

void DispatchDraft184::Equalize() {
  Clear();
  std::vector<std::vector<const DispatchDraftRow184*>> groups;
  for (const DispatchDraftRow184& row : rows) {
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front()->UnitId() == row.UnitId(); });
    if (group != groups.end()) {
      group->push_back(&row);
    } else {
      groups.push_back({&row});
    }
  }
  const auto canGrow = [this](const DispatchDraftRow184& row, double remaining) {
    return row.Count() < row.Available() && row.Tonnage() <= remaining && Fits(row, row.Count() + 1);
  };
  std::vector<size_t> open;
  std::vector<Share> shares;
  // Each pass deals out what is still free. It ends when no row can take one more hull; a pass
  // whose quotas buy nothing adds a single hull instead, so the loop cannot stall.
  while (true) {
    const double remaining = std::max(0.0, capacity - UsedTonnage());
    open.clear();
    for (size_t g = 0; g < groups.size(); ++g) {
      if (std::any_of(groups[g].begin(), groups[g].end(), [&](const auto* row) { return canGrow(*row, remaining); }))
        open.push_back(g);
    }
    if (open.empty()) return;
    shares.clear();
    for (const size_t g : open) shares.push_back({groups[g], RemainingTonnage(groups[g]), 0});
    // Kinds that can take least come first, so what they leave raises the share of the rest. With
    // 100 free and maxima of 7 and 100, the quotas are 7 and then 93.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const Share& a, const Share& b) { return a.Maximum < b.Maximum; });
    double budget = remaining;
    const size_t n = shares.size();
    for (size_t i = 0; i < n; ++i) {
      shares[i].Quota = std::min(shares[i].Maximum, budget / static_cast<double>(n - i));
      budget = std::max(0.0, budget - shares[i].Quota);
    }
    const int64_t before = TotalCount();
    for (const Share& share : shares) {
      double quota = share.Quota;
      for (const DispatchDraftRow184* row : share.Rows) {
        const int32_t had = row->Count();
        const int32_t afford = Affordable(quota, row->Tonnage(), row->Available() - had);
        Select(*row, had + afford);
        // Only hulls that Select really granted are charged, and the rest of the quota passes to
        // the kind's next row, one tier lower.
        quota = std::max(0.0, quota - row->Tonnage() * (row->Count() - had));
      }
    }
    if (TotalCount() != before) continue;
    // No quota bought a whole hull: the kind with the least tonnage aboard takes one.
    size_t least = open.front();
    double leastTonnage = -1;
    for (const size_t g : open) {
      double selected = 0;
      for (const DispatchDraftRow184* row : groups[g]) selected += row->Tonnage() * row->Count();
      // The strict comparison leaves a tie with the kind that comes first in row order.
      if (leastTonnage < 0 || selected < leastTonnage) {
        least = g;
        leastTonnage = selected;
      }
    }
    for (const DispatchDraftRow184* row : groups[least]) {
      if (row->Count() < row->Available() && Fits(*row, row->Count() + 1)) {
        Select(*row, row->Count() + 1);
        // One hull per pass, so that the quotas are worked out again from the new remainder.
        break;
      }
    }
  }
}

}  // namespace QuarnHalvane::Fleets
