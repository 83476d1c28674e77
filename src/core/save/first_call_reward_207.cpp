/*
 * Maps the event server's reward record to JSON, including the nested pack, through one table of
 * names and members.
 */
#include "core/save/first_call_reward_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallReward207>& JsonFields(Engine::Json::Tag<FirstCallReward207>) {
  using D = FirstCallReward207;
  // DeliveryError and Pack are optional: when unset, the save profile leaves them out and the
  // server profile writes null. The names are literals of their own, so renaming a member in C++
  // leaves the stored name as it was, while changing a literal breaks the reading of existing
  // records.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("AccountId", &D::AccountId)
                                 .Field("Profile", &D::Profile)
                                 .Field("PeriodStart", &D::PeriodStart)
                                 .Field("EarnedAt", &D::EarnedAt)
                                 .Field("DeliveredAt", &D::DeliveredAt)
                                 .Field("DeliveryError", &D::DeliveryError)
                                 .Field("Pack", &D::Pack)
                                 .Field("Tokens", &D::Tokens)
                                 .Field("PlatinumKeys", &D::PlatinumKeys)
                                 .Field("Velix", &D::Velix)
                                 .Field("EpicShardChoice", &D::EpicShardChoice);
  return fields;
}

}  // namespace QuarnHalvane::Core
