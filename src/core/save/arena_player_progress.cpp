/*
 * Maps a player's arena progress to JSON: the progress record holds lists of captains and
 * equipment, whose own tables describe the elements.
 */
#include "core/save/arena_player_progress.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaOwnedCaptain>& JsonFields(Engine::Json::Tag<ArenaOwnedCaptain>) {
  using R = ArenaOwnedCaptain;
  // Passives is indexed by slot and keeps its length: [4] means level 4 in slot 0, with slots 1
  // and 2 reading as 0. A default captain writes [0,0,0] instead.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Level", &R::Level)
                                 .Field("Rank", &R::Rank)
                                 .Field("Active", &R::Active)
                                 .Field("Passives", &R::Passives);
  return fields;
}

const Engine::Json::RecordFields<ArenaOwnedEquipment>& JsonFields(Engine::Json::Tag<ArenaOwnedEquipment>) {
  using R = ArenaOwnedEquipment;
  // Captain is optional and is written as null when empty, so the key stays present for a piece
  // without a captain.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Captain", &R::Captain)
                                 .Field("Slot", &R::Slot)
                                 .Field("Rarity", &R::Rarity)
                                 .Field("Level", &R::Level);
  return fields;
}

const Engine::Json::RecordFields<ArenaPlayerProgress>& JsonFields(Engine::Json::Tag<ArenaPlayerProgress>) {
  using R = ArenaPlayerProgress;
  // The order of these calls is the order of keys in the text. The progress test compares whole
  // strings, so moving a line here fails it.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("CommandCentre", &R::CommandCentre)
                                 .Field("RobotFoundry", &R::RobotFoundry)
                                 .Field("Vip", &R::Vip)
                                 .Field("Weapons", &R::Weapons)
                                 .Field("Captains", &R::Captains)
                                 .Field("Equipment", &R::Equipment)
                                 .Field("Research", &R::Research);
  return fields;
}

}  // namespace QuarnHalvane::Core
