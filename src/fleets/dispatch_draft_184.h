#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fleets/dispatch_draft_row_184.h"
#include "fleets/fleet_unit_request.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// The editable selection of a march slot's units before it is sent: counts bounded by each
// row's stock and, together, by the tonnage the slot may carry. No operation can leave it
// above either bound, so it refuses nothing; a request that does not fit is cut to what does.
// Rows are ships before robots, then tier descending, then unit id (ordinal), and are fixed
// once built. Rebuilt, not edited, when the slot or the colony's units change.
class DispatchDraft184 {
 public:
  static constexpr int32_t MaxCount = 2'147'483'647;

  // Builds one row per known unit and tier of `available` (merged, capped at MaxCount), then
  // applies `selected` in row order, so that a selection that no longer fits loses hulls from
  // its last rows first. A capacity that is negative or not finite is 0.
  DispatchDraft184(const Core::GameDatabase& database, double capacity, std::span<const FleetUnitRequest> available,
                   std::span<const FleetUnitRequest> selected);

  double Capacity() const { return capacity; }
  std::span<const DispatchDraftRow184> Rows() const { return rows; }
  double UsedTonnage() const { return UsedWith(nullptr, 0); }
  // The used tonnage with `replacement` (a row of this draft, or none) holding `count`.
  double UsedWith(const DispatchDraftRow184* replacement, int32_t count) const;
  int64_t TotalCount() const;
  // One request per row with hulls, in row order.
  std::vector<FleetUnitRequest> Requests() const;

  // The row's count becomes the most of `desired` (held to 0..Available) that fits. A row of
  // another draft is ignored.
  void Select(const DispatchDraftRow184& row, int32_t desired);
  bool Fits(const DispatchDraftRow184& row, int32_t count) const;
  // On the first row of that id (ordinal) and tier; nothing without one.
  void SetCount(std::string_view unitId, int32_t tier, int32_t count);
  // Each row takes that share (0..100) of its stock, rounded down, in row order.
  void SetAvailablePercent(int32_t percent);
  void Clear();
  // Every row's whole stock in row order: earlier rows take the capacity first.
  void Fill();
  // The capacity shared evenly between unit kinds; a kind that holds less than its share is
  // filled and leaves the rest to the others.
  void Equalize();

  // The largest k in 0..maximum with k × tonnage ≤ budget; 0 when maximum < 1.
  static int32_t Affordable(double budget, double tonnage, int32_t maximum);
  // What the rows could still add, or the capacity as soon as they could add that much.
  double RemainingTonnage(std::span<const DispatchDraftRow184* const> group) const;
  static bool IsFinite(double value);

  // Equalize's working record: one unit kind's rows, what they could still add, and its share.
  struct Share {
    std::vector<const DispatchDraftRow184*> Rows;
    double Maximum = 0;
    double Quota = 0;
  };

 private:
  DispatchDraftRow184* Own(const DispatchDraftRow184& row);
  int32_t Largest(const DispatchDraftRow184& row, int32_t upTo) const;

  double capacity = 0;
  std::vector<DispatchDraftRow184> rows;
};

}  // namespace QuarnHalvane::Fleets
