#include "core/save/resource_inventory_snapshot.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ResourceInventorySnapshot>& JsonFields(
    Engine::Json::Tag<ResourceInventorySnapshot>) {
  static const auto fields =
      Engine::Json::RecordFields<ResourceInventorySnapshot>().Field("Amounts", &ResourceInventorySnapshot::Amounts);
  return fields;
}

}  // namespace QuarnHalvane::Core
