/*
 * Maps arena store receipts and the weekly counters to JSON keys, with one field table per struct.
 * The state holds a map of receipts, so its JSON form depends on the receipt table as well, and
 * both overloads must stay in step with the header.
 */
#include "core/save/arena_store_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaStoreReceipt>& JsonFields(Engine::Json::Tag<ArenaStoreReceipt>) {
  using R = ArenaStoreReceipt;
  // Built on the first call and reused afterwards. The quoted names are the stored keys, so
  // changing one cuts it off from data already written.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Product", &R::Product)
                                 .Field("Catalog", &R::Catalog)
                                 .Field("Set", &R::Set)
                                 .Field("Slot", &R::Slot)
                                 .Field("GrantedSet", &R::GrantedSet)
                                 .Field("GrantedSlot", &R::GrantedSlot)
                                 .Field("Week", &R::Week)
                                 .Field("Price", &R::Price)
                                 .Field("BoughtAt", &R::BoughtAt);
  return fields;
}

const Engine::Json::RecordFields<ArenaStoreState>& JsonFields(Engine::Json::Tag<ArenaStoreState>) {
  using R = ArenaStoreState;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Week", &R::Week)
                                 .Field("Bought", &R::Bought)
                                 .Field("Receipts", &R::Receipts);
  return fields;
}

}  // namespace QuarnHalvane::Core
