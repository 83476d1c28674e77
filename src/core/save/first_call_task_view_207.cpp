/*
 * Maps one task of the player's view to JSON, with its two threshold lists and the indexes already
 * completed.
 */
#include "core/save/first_call_task_view_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallTaskView207>& JsonFields(Engine::Json::Tag<FirstCallTaskView207>) {
  using D = FirstCallTaskView207;
  // BlockedReason stands between Route and Kind, and the server text shows it there as null when
  // unset; moving a line moves the member in the text. The thresholds are Decimals, so 3.50 keeps
  // its last zero.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Group", &D::Group)
                                 .Field("OpensAt", &D::OpensAt)
                                 .Field("Route", &D::Route)
                                 .Field("BlockedReason", &D::BlockedReason)
                                 .Field("Kind", &D::Kind)
                                 .Field("Alternative", &D::Alternative)
                                 .Field("Thresholds", &D::Thresholds)
                                 .Field("AlternateThresholds", &D::AlternateThresholds)
                                 .Field("Completed", &D::Completed);
  return fields;
}

}  // namespace QuarnHalvane::Core
