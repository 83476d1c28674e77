/*
 * Gives the JSON layer the member names under which a quest resource pack is read and written.
 */
#include "core/save/quest_resource_pack.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<QuestResourcePack>& JsonFields(Engine::Json::Tag<QuestResourcePack>) {
  // Built on the first call and shared by later ones; members are written in the order listed.
  static const auto fields = Engine::Json::RecordFields<QuestResourcePack>()
                                 .Field("Metal", &QuestResourcePack::Metal)
                                 .Field("Ionex", &QuestResourcePack::Ionex)
                                 .Field("Crate", &QuestResourcePack::Crate);
  return fields;
}

}  // namespace QuarnHalvane::Core
