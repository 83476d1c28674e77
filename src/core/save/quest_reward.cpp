/*
 * Maps a quest or chest reward to its JSON members, for the chests and growth rewards of the quest
 * journal.
 */
#include "core/save/quest_reward.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<QuestReward>& JsonFields(Engine::Json::Tag<QuestReward>) {
  using D = QuestReward;
  // The order listed is the order written, and the quest section's round-trip test compares it as
  // text.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Metal", &D::Metal)
                                 .Field("Ionex", &D::Ionex)
                                 .Field("SpeedupMinutes", &D::SpeedupMinutes)
                                 .Field("FluxTubes", &D::FluxTubes)
                                 .Field("Velix", &D::Velix)
                                 .Field("Crate", &D::Crate);
  return fields;
}

}  // namespace QuarnHalvane::Core
