/*
 * Maps the members of an item use to JSON fields of the same names, in a table built on the first
 * call.
 */
#include "core/save/arena_item_use.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaItemUse>& JsonFields(Engine::Json::Tag<ArenaItemUse>) {
  using R = ArenaItemUse;
  // Static, so the reference handed out stays valid after the call and later calls share one
  // table.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Device", &R::Device)
                                 .Field("Item", &R::Item)
                                 .Field("Target", &R::Target)
                                 .Field("Completed", &R::Completed)
                                 .Field("Cancelled", &R::Cancelled);
  return fields;
}

}  // namespace QuarnHalvane::Core
