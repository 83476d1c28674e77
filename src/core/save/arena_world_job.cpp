/*
 * Pairs the members of a world job with their JSON keys in one static table, which is built on the
 * first call and returned by reference from then on.
 */
#include "core/save/arena_world_job.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaWorldJob>& JsonFields(Engine::Json::Tag<ArenaWorldJob>) {
  using R = ArenaWorldJob;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Label", &R::Label)
                                 .Field("CompletesAt", &R::CompletesAt)
                                 .Field("Paused", &R::Paused);
  return fields;
}

}  // namespace QuarnHalvane::Core
