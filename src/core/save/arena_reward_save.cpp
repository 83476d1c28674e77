/*
 * Defines equality and the JSON member table for the reward inventory, the two places that spell
 * out its members one by one. A field added to the struct has to be added to both: without the
 * comparison, two inventories differing only there count as equal, and without the table it is
 * neither written nor read back.
 */
#include "core/save/arena_reward_save.h"

#include <limits>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

bool ArenaRewardSave::operator==(const ArenaRewardSave& other) const {
  return Items == other.Items && Deliveries == other.Deliveries && Notices == other.Notices &&
         Participation == other.Participation && Uses == other.Uses && Cosmetics == other.Cosmetics;
}

const Engine::Json::RecordFields<ArenaRewardSave>& JsonFields(Engine::Json::Tag<ArenaRewardSave>) {
  using R = ArenaRewardSave;
  // A count below zero is one no game writes: it reads as none held.
  static constexpr Engine::Json::Range<int64_t> Held{0, std::numeric_limits<int64_t>::max()};
  // Built on the first call and shared by later ones. The range guards Items alone: a stored count
  // of -3 reads as none held, while a Participation day may be negative.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Items", &R::Items, Held)
                                 .Field("Deliveries", &R::Deliveries)
                                 .Field("Notices", &R::Notices)
                                 .Field("Participation", &R::Participation)
                                 .Field("Uses", &R::Uses)
                                 .Field("Cosmetics", &R::Cosmetics);
  return fields;
}

}  // namespace QuarnHalvane::Core
