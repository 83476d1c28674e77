/*
 * Maps a chest reward to and from JSON through one table, built on the first call and then shared;
 * the quoted strings are the names in the text, whatever the members are called.
 */
#include "core/save/chest_reward.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ChestReward>& JsonFields(Engine::Json::Tag<ChestReward>) {
  using D = ChestReward;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CaptainId", &D::CaptainId)
                                 .Field("Seal", &D::Seal)
                                 .Field("Shards", &D::Shards)
                                 .Field("Percent", &D::Percent);
  return fields;
}

}  // namespace QuarnHalvane::Core
