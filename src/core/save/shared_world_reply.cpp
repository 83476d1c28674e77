/*
 * Gives the JSON mapping of SharedWorldReply as a table pairing each member name with the member
 * it fills.
 */
#include "core/save/shared_world_reply.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<SharedWorldReply>& JsonFields(Engine::Json::Tag<SharedWorldReply>) {
  using D = SharedWorldReply;
  // Built on the first call and shared by later ones, so the returned reference stays valid. The
  // names are what the server's text carries: renaming a C++ member is free, renaming its string
  // is not.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("State", &D::State)
                                 .Field("ColonyId", &D::ColonyId)
                                 .Field("CreatureSearchRevision208", &D::CreatureSearchRevision208)
                                 .Field("CreatureSearch208", &D::CreatureSearch208)
                                 .Field("ResourceSearchRevision208", &D::ResourceSearchRevision208)
                                 .Field("ResourceSearch208", &D::ResourceSearch208)
                                 .Field("ResourceSearchStatus208", &D::ResourceSearchStatus208)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
