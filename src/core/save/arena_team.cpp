/*
 * Gives an arena lineup its JSON form through one static table of keys and member pointers; the
 * squads in Groups rely on the JSON support of their own type, so changes there alter this record
 * too.
 */
#include "core/save/arena_team.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaTeam>& JsonFields(Engine::Json::Tag<ArenaTeam>) {
  using R = ArenaTeam;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Groups", &R::Groups)
                                 .Field("RobotTier", &R::RobotTier)
                                 .Field("EquipmentIds", &R::EquipmentIds)
                                 .Field("ScopeNotes", &R::ScopeNotes)
                                 .Field("Power", &R::Power)
                                 .Field("Fingerprint", &R::Fingerprint);
  return fields;
}

}  // namespace QuarnHalvane::Core
