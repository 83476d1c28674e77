/*
 * Maps a task's server-side state to JSON; the task's id is not among the members, as the window's
 * Tasks object uses it as the key.
 */
#include "core/save/first_call_task_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallTask207>& JsonFields(Engine::Json::Tag<FirstCallTask207>) {
  using D = FirstCallTask207;
  // Route and BlockedReason are optional and become null in the server profile when unset.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("OpenedAt", &D::OpenedAt)
                                 .Field("Route", &D::Route)
                                 .Field("BlockedReason", &D::BlockedReason)
                                 .Field("Completed", &D::Completed);
  return fields;
}

}  // namespace QuarnHalvane::Core
