/*
 * Maps the weekly hunt key counters to their JSON keys, one string per member.
 */
#include "core/save/weekly_hunt_keys_view_208.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<WeeklyHuntKeysView208>& JsonFields(Engine::Json::Tag<WeeklyHuntKeysView208>) {
  using R = WeeklyHuntKeysView208;
  // Built on the first call and kept until the program ends, so the returned reference may be
  // held. Renaming a member is harmless to the JSON as long as its string stays.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Day", &R::Day)
                                 .Field("Week", &R::Week)
                                 .Field("NextReset", &R::NextReset)
                                 .Field("CompletedWins", &R::CompletedWins)
                                 .Field("RewardedDays", &R::RewardedDays)
                                 .Field("KeysEarned", &R::KeysEarned)
                                 .Field("BonusGranted", &R::BonusGranted);
  return fields;
}

}  // namespace QuarnHalvane::Core
