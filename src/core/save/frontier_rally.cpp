/*
 * Maps a rally of the shared world to JSON through one table, built once and returned by
 * reference.
 */
#include "core/save/frontier_rally.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FrontierRally>& JsonFields(Engine::Json::Tag<FrontierRally>) {
  using D = FrontierRally;
  // DefaultCapacity is a static constant and has no entry; the rally's own Capacity is listed
  // instead. With the default of 5, five Orders make the rally full, and no separate flag records
  // that.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Target", &D::Target)
                                 .Field("OpenedAt", &D::OpenedAt)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("LaunchedAt", &D::LaunchedAt)
                                 .Field("BattleAt", &D::BattleAt)
                                 .Field("FinishAt", &D::FinishAt)
                                 .Field("Resolved", &D::Resolved)
                                 .Field("Success", &D::Success)
                                 .Field("Error", &D::Error)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Orders", &D::Orders)
                                 .Field("GiftRecipients", &D::GiftRecipients)
                                 .Field("Participants", &D::Participants)
                                 .OnNull(Engine::Json::NullRule::Clear);
  // The reference stays valid until the program ends, because the table is a static local.
  return fields;
}

}  // namespace QuarnHalvane::Core
