/*
 * Maps an arena profile and its alliance memberships to JSON, with the membership table describing
 * the elements of AllianceHistory.
 */
#include "core/save/arena_profile.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaMembership>& JsonFields(Engine::Json::Tag<ArenaMembership>) {
  using R = ArenaMembership;
  // An open membership carries 9223372036854775807 in LeftAt. A consumer that parses numbers as
  // doubles gets 9223372036854775808, which no longer fits int64_t, so this key needs a 64-bit
  // integer reader.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("AllianceId", &R::AllianceId)
                                 .Field("JoinedAt", &R::JoinedAt)
                                 .Field("LeftAt", &R::LeftAt);
  return fields;
}

const Engine::Json::RecordFields<ArenaProfile>& JsonFields(Engine::Json::Tag<ArenaProfile>) {
  using R = ArenaProfile;
  // AllianceId and AllianceHistory are separate keys, and the table does not derive one from the
  // other; code that fills a profile has to keep them in step. Attack and Defense are separate
  // optional teams, so either can be absent while the other is set.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("RuleVersion", &R::RuleVersion)
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("ServerId", &R::ServerId)
                                 .Field("DisplayName", &R::DisplayName)
                                 .Field("AllianceId", &R::AllianceId)
                                 .Field("AllianceHistory", &R::AllianceHistory)
                                 .Field("CommandCentre", &R::CommandCentre)
                                 .Field("Attack", &R::Attack)
                                 .Field("Defense", &R::Defense)
                                 .Field("StrongestPower", &R::StrongestPower)
                                 .Field("Version", &R::Version)
                                 .Field("SourceRevision", &R::SourceRevision)
                                 .Field("PublishedWeek", &R::PublishedWeek)
                                 .Field("HasEnteredPool", &R::HasEnteredPool)
                                 .Field("LastParticipation", &R::LastParticipation)
                                 .Field("AllowAlliancePractice", &R::AllowAlliancePractice);
  return fields;
}

}  // namespace QuarnHalvane::Core
