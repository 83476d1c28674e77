/*
 * Describes the colony-link reply to the JSON code through one table that pairs keys with member
 * pointers. The caller passes a tag of the record type and gets a reference to the same table on
 * each call. No value is checked here: protocol numbers, the account and the optional parts stay
 * in the struct as they were read.
 */
#include "core/save/colony_link_reply.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The tag is unnamed because its value is never used; its type alone picks this overload among the
// JsonFields functions of the namespace.
const Engine::Json::RecordFields<ColonyLinkReply>& JsonFields(Engine::Json::Tag<ColonyLinkReply>) {
  using D = ColonyLinkReply;
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid. The strings are the JSON keys and do not follow the member names: renaming a member
  // must leave its string alone, or the keys no longer match what the server sends.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("GatherReturnProtocol208", &D::GatherReturnProtocol208)
                                 .Field("GatherTravelProtocol208", &D::GatherTravelProtocol208)
                                 .Field("CreatureHuntTravelProtocol208", &D::CreatureHuntTravelProtocol208)
                                 .Field("RallyLeaveProtocol208", &D::RallyLeaveProtocol208)
                                 .Field("RallyFluxProtocol207", &D::RallyFluxProtocol207)
                                 .Field("FluxProtocol207", &D::FluxProtocol207)
                                 .Field("TerritoryProtocol207", &D::TerritoryProtocol207)
                                 .Field("RallyProtocol207", &D::RallyProtocol207)
                                 .Field("HarvestProtocol207", &D::HarvestProtocol207)
                                 .Field("HuntProtocol207", &D::HuntProtocol207)
                                 .Field("Account", &D::Account)
                                 .Field("World", &D::World)
                                 .Field("Expeditions", &D::Expeditions)
                                 .Field("Membership", &D::Membership)
                                 .Field("Rallies", &D::Rallies)
                                 .Field("Rewards", &D::Rewards)
                                 .Field("ClaimError", &D::ClaimError)
                                 .Field("Insignia", &D::Insignia)
                                 .Field("AutoRally", &D::AutoRally)
                                 .Field("AutoRallyReceipt", &D::AutoRallyReceipt)
                                 .Field("AllianceProtocol", &D::AllianceProtocol)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
