/*
 * Pairs the members of an upload acknowledgement with their JSON keys in one static table.
 */
#include "core/save/arena_world_save_ack_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaWorldSaveAck207>& JsonFields(Engine::Json::Tag<ArenaWorldSaveAck207>) {
  using R = ArenaWorldSaveAck207;
  // The version and the two digests travel as separate keys, and the table does not tie them
  // together: which digest must be filled for which version is a rule of the struct.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("RequestId", &R::RequestId)
                                 .Field("PayloadHash", &R::PayloadHash)
                                 .Field("CanonicalVersion", &R::CanonicalVersion)
                                 .Field("CanonicalPayloadHash", &R::CanonicalPayloadHash)
                                 .Field("SourceRevision", &R::SourceRevision)
                                 .Field("AcceptedRevision", &R::AcceptedRevision);
  return fields;
}

}  // namespace QuarnHalvane::Core
