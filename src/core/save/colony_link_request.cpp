/*
 * Describes the colony-link request to the JSON code as one shared table of keys and members. It
 * enforces none of the rules between members, such as a rally action going without a dispatch, so
 * whoever fills the struct must keep them.
 */
#include "core/save/colony_link_request.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ColonyLinkRequest>& JsonFields(Engine::Json::Tag<ColonyLinkRequest>) {
  using D = ColonyLinkRequest;
  // A member added to the struct takes part in the JSON only once it has a line here; forgetting
  // that line still compiles.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("GatherReturnProtocol208", &D::GatherReturnProtocol208)
                                 .Field("Profile", &D::Profile)
                                 .Field("Buildings", &D::Buildings)
                                 .Field("Resources", &D::Resources)
                                 .Field("Dispatch", &D::Dispatch)
                                 .Field("Recall", &D::Recall)
                                 .Field("RallyAction", &D::RallyAction)
                                 .Field("RallyMemberOrder208", &D::RallyMemberOrder208)
                                 .Field("Rally", &D::Rally)
                                 .Field("Claim", &D::Claim)
                                 .Field("AutoRally", &D::AutoRally)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
