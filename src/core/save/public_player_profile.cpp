/*
 * Lists the members of PublicPlayerProfile under their JSON names in one table, which the JSON
 * layer finds through the overload on the record's Tag.
 */
#include "core/save/public_player_profile.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The Tag argument is unnamed because only its type matters: it picks this overload among the
// JsonFields functions of the namespace.
const Engine::Json::RecordFields<PublicPlayerProfile>& JsonFields(Engine::Json::Tag<PublicPlayerProfile>) {
  using D = PublicPlayerProfile;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Plain auto makes the static own the table instead of referring to the temporary the
  // chain starts from.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SocialProtocol", &D::SocialProtocol)
                                 .Field("Likes", &D::Likes)
                                 .Field("LikedToday", &D::LikedToday)
                                 .Field("LikeDay", &D::LikeDay)
                                 .Field("LikeResetAt", &D::LikeResetAt)
                                 .Field("PlayerNumber", &D::PlayerNumber)
                                 .Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("World", &D::World)
                                 .Field("IsBot", &D::IsBot)
                                 .Field("CommandCentre", &D::CommandCentre)
                                 .Field("Vip", &D::Vip)
                                 .Field("ColonyMight", &D::ColonyMight)
                                 .Field("AllianceId", &D::AllianceId)
                                 .Field("AllianceName", &D::AllianceName)
                                 .Field("AllianceRank", &D::AllianceRank)
                                 .Field("ServerTime", &D::ServerTime)
                                 .Field("Appearance", &D::Appearance)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
