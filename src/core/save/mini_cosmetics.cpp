/*
 * Maps the cosmetics record to its three JSON keys through a table built on the first call and
 * returned by reference from then on.
 */
#include "core/save/mini_cosmetics.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<MiniCosmetics>& JsonFields(Engine::Json::Tag<MiniCosmetics>) {
  static const auto fields = Engine::Json::RecordFields<MiniCosmetics>()
                                 .Field("Coupons", &MiniCosmetics::Coupons)
                                 .Field("Expires", &MiniCosmetics::Expires)
                                 .Field("Equipped", &MiniCosmetics::Equipped);
  return fields;
}

}  // namespace QuarnHalvane::Core
