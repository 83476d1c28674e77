#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QuarnHalvane::Defence {
enum class GarrisonResult : int32_t;
}  // namespace QuarnHalvane::Defence
namespace QuarnHalvane::Fleets {
enum class FleetAllocationResult : int32_t;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::UI {

class HudContext;

// The fingerprint of what a fleet sheet was drawn from: a march slot (or the garrison), the
// ready reserve and the active captains' availability, as compact JSON. A sheet keeps the one it
// was drawn or rebased with and compares it with a fresh one, so any outside change (a unit
// collected, a captain taken elsewhere, a server update, another account) is noticed. Only
// equality is meaningful.
std::string FleetEditorState183(const HudContext& context, int32_t index, bool garrison);

// The player's text for the result of a fleet or garrison edit, by the result's name.
std::string AllocationNotice(std::string_view resultName, bool english);
// The names AllocationNotice reads; "Unknown" for a value outside the enum.
std::string_view AllocationResultName(Fleets::FleetAllocationResult result);
std::string_view AllocationResultName(Defence::GarrisonResult result);

}  // namespace QuarnHalvane::UI
