/*
 * Maps the device's view of a reward to JSON; it shares names such as Id, EarnedAt and Tokens with
 * the server's own reward record but has a table of its own.
 */
#include "core/save/first_call_reward_view_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallRewardView207>& JsonFields(Engine::Json::Tag<FirstCallRewardView207>) {
  using D = FirstCallRewardView207;
  // A member without a Field call here would be neither written nor read and would keep its
  // default, so a new member of the view needs a line.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("EarnedAt", &D::EarnedAt)
                                 .Field("DeliveredAt", &D::DeliveredAt)
                                 .Field("DeliveryBlocked", &D::DeliveryBlocked)
                                 .Field("Bags", &D::Bags)
                                 .Field("Tokens", &D::Tokens)
                                 .Field("PlatinumKeys", &D::PlatinumKeys)
                                 .Field("Velix", &D::Velix)
                                 .Field("EpicShardChoice", &D::EpicShardChoice);
  return fields;
}

}  // namespace QuarnHalvane::Core
