/*
 * Maps the chat reply and the three record types nested in it to JSON. The mapping for a type is
 * chosen by the Tag argument, so the reply's table names its lists and the entries in them bring
 * their own tables. All four tables set NullRule::Clear, which the other records in this folder's
 * neighbouring tables leave unset; a new record for this reply needs the same line to treat null
 * alike.
 */
#include "core/save/world_chat_reply.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

using Engine::Json::NullRule;
using Engine::Json::RecordFields;
using Engine::Json::Tag;

// Serves both the World and the Alliance channel, so a change to a key here affects the two lists
// at once.
const RecordFields<WorldChatMessage>& JsonFields(Tag<WorldChatMessage>) {
  using D = WorldChatMessage;
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("At", &D::At)
                                 .Field("Sender", &D::Sender)
                                 .Field("Name", &D::Name)
                                 .Field("Text", &D::Text)
                                 .Field("RequestId", &D::RequestId)
                                 .Field("ModeratedAt164", &D::ModeratedAt164)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// Shared by Roster and Applications: an applicant is carried with the same keys as a member, Rank
// and JoinedAt included.
const RecordFields<WorldAllianceMember>& JsonFields(Tag<WorldAllianceMember>) {
  using D = WorldAllianceMember;
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("Rank", &D::Rank)
                                 .Field("JoinedAt", &D::JoinedAt)
                                 .Field("LastSeenAt", &D::LastSeenAt)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// Members is a head count here, an int32_t, and not a list of people. Capacity starts at 0 in this
// record, while the reply's own starts at 50.
const RecordFields<WorldAllianceSummary>& JsonFields(Tag<WorldAllianceSummary>) {
  using D = WorldAllianceSummary;
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("Members", &D::Members)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Recruitment", &D::Recruitment)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// The top-level record. AllianceId to Recruitment describe the player's own alliance, while
// Directory lists alliances as summaries.
const RecordFields<WorldChatReply>& JsonFields(Tag<WorldChatReply>) {
  using D = WorldChatReply;
  // "Members" and "Roster" are separate keys: the first is a number, the second the list.
  // "Alliance" holds chat messages, not alliance data.
  static const auto fields = RecordFields<D>()
                                 .Field("PlayerId", &D::PlayerId)
                                 .Field("AllianceId", &D::AllianceId)
                                 .Field("AllianceName", &D::AllianceName)
                                 .Field("Invite", &D::Invite)
                                 .Field("Rank", &D::Rank)
                                 .Field("Members", &D::Members)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("AllianceProtocol", &D::AllianceProtocol)
                                 .Field("Recruitment", &D::Recruitment)
                                 .Field("Directory", &D::Directory)
                                 .Field("Applications", &D::Applications)
                                 .Field("AppliedTo", &D::AppliedTo)
                                 .Field("DirectoryNext", &D::DirectoryNext)
                                 .Field("Roster", &D::Roster)
                                 .Field("Permissions", &D::Permissions)
                                 .Field("World", &D::World)
                                 .Field("Alliance", &D::Alliance)
                                 .OnNull(NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
