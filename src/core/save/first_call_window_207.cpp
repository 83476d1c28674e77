/*
 * Maps the whole First Call period of an account to JSON. It is the outermost of these server
 * records: facts, production spans, task states and rewards are nested in it as objects with their
 * own tables, keyed by text such as "f-1", "Metal" or "login-days".
 */
#include "core/save/first_call_window_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallWindow207>& JsonFields(Engine::Json::Tag<FirstCallWindow207>) {
  using D = FirstCallWindow207;
  // The calls set the order of the written members, which the round-trip test compares as text. A
  // missing or null collection reads as empty, and the version and protocol numbers default to 0,
  // so an empty object gives a record with Version 0.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Version", &D::Version)
                                 .Field("AccountId", &D::AccountId)
                                 .Field("ServerColonyProfile", &D::ServerColonyProfile)
                                 .Field("RegisteredAt", &D::RegisteredAt)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("ObservedAt", &D::ObservedAt)
                                 .Field("StartReceipt", &D::StartReceipt)
                                 .Field("GroupUnlockAt", &D::GroupUnlockAt)
                                 .Field("InitialPoints", &D::InitialPoints)
                                 .Field("HighestCommandCentre", &D::HighestCommandCentre)
                                 .Field("LoginUtcDays", &D::LoginUtcDays)
                                 .Field("Facts", &D::Facts)
                                 .Field("Totals", &D::Totals)
                                 .Field("Production", &D::Production)
                                 .Field("Work", &D::Work)
                                 .Field("TaskProtocol", &D::TaskProtocol)
                                 .Field("Tasks", &D::Tasks)
                                 .Field("ResourceReference207", &D::ResourceReference207)
                                 .Field("RewardProtocol", &D::RewardProtocol)
                                 .Field("Rewards", &D::Rewards);
  return fields;
}

}  // namespace QuarnHalvane::Core
