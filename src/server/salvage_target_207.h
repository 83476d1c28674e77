#pragma once

#include <cstdint>
#include <string>

#include "core/world_geometry.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {
struct DebrisFieldSaveData;
}

namespace QuarnHalvane::Server {

// One debris field of the shared world a fleet may be sent to salvage, as it was when chosen.
// The server accepts a dispatch only for this exact field, so every part of it travels.
class SalvageTarget207 {
 public:
  SalvageTarget207(int32_t mapVersion, const Core::DebrisFieldSaveData& field);

  int32_t MapVersion() const { return mapVersion; }
  int32_t Id() const { return id; }
  int32_t Packed() const { return packed; }
  int64_t SpawnedAt() const { return spawnedAt; }
  int64_t ExpiresAt() const { return expiresAt; }

  // "salvage:<map version>:<id>:<packed>:<spawned at>:<expires at>", the marker identity.
  std::string Key() const;
  Core::WorldCoordinate Coordinate() const;
  // The values of a dispatch command for the given march slot.
  Engine::Json::Value Values(int32_t slot) const;

  bool operator==(const SalvageTarget207&) const = default;

 private:
  int32_t mapVersion;
  int32_t id;
  int32_t packed;
  int64_t spawnedAt;
  int64_t expiresAt;
};

}  // namespace QuarnHalvane::Server
