/*
 * Copies the values that identify a debris field and renders them two ways: as a text key and as
 * the JSON values of a dispatch.
 */
#include "server/salvage_target_207.h"

#include <fmt/format.h>

#include "core/save/debris_save_data.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// What is left in the field is not copied, so salvaging part of it does not change the key.
SalvageTarget207::SalvageTarget207(int32_t mapVersion, const Core::DebrisFieldSaveData& field)
    : mapVersion(mapVersion),
      id(field.Id),
      packed(field.Packed),
      spawnedAt(field.SpawnedAt),
      expiresAt(field.ExpiresAt) {}

std::string SalvageTarget207::Key() const {
  return fmt::format("salvage:{}:{}:{}:{}:{}", mapVersion, id, packed, spawnedAt, expiresAt);
}

Core::WorldCoordinate SalvageTarget207::Coordinate() const { return Core::WorldCoordinate::FromPacked(packed); }

Engine::Json::Value SalvageTarget207::Values(int32_t slot) const {
  // Prepare refuses a dispatch with further keys.
  Engine::Json::Object values;
  values.Set("slot", slot);
  values.Set("mapVersion", mapVersion);
  values.Set("field", id);
  values.Set("packed", packed);
  values.Set("spawnedAt", spawnedAt);
  values.Set("expiresAt", expiresAt);
  return Engine::Json::Value(std::move(values));
}

}  // namespace QuarnHalvane::Server
