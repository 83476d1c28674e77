/*
 * Splits a speed-up item id into kind name and minutes; both outputs are cleared first, so that
 * neither failure, parsing or naming, leaves values from an earlier call.
 */
#include "committee/committee_items.h"

#include "economy/items/speedup_kind.h"

namespace QuarnHalvane::Committee {

bool CommitteeItems::Speedup(std::string_view id, std::optional<std::string>& kind, int32_t& minutes) {
  kind.reset();
  minutes = 0;
  const std::optional<Economy::SpeedupItem> item = Economy::ParseSpeedupItem(id);
  if (!item) return false;
  const std::optional<std::string_view> name = Economy::SpeedupKindName(item->kind);
  if (!name) return false;
  kind = std::string(*name);
  minutes = item->minutes;
  return true;
}

}  // namespace QuarnHalvane::Committee
