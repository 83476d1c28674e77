/*
 * Maps the saved shield times to JSON and turns a loaded record into usable state.
 */
#include "core/save/shield_save_data.h"

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Raises negative times to 0 and keeps the rest, so -5 becomes 0 and 900 stays 900. It builds a
// new record, so a member added to the struct but not listed here would be reset to its default.
ShieldSaveData RestoredShield(const ShieldSaveData& saved) {
  return ShieldSaveData{.ExpiresAt = std::max<int64_t>(saved.ExpiresAt, 0),
                        .CooldownUntil = std::max<int64_t>(saved.CooldownUntil, 0),
                        .NewPlayerProtectionUntil = std::max<int64_t>(saved.NewPlayerProtectionUntil, 0)};
}

const Engine::Json::RecordFields<ShieldSaveData>& JsonFields(Engine::Json::Tag<ShieldSaveData>) {
  using D = ShieldSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ExpiresAt", &D::ExpiresAt, SaveBounds::Time)
                                 .Field("CooldownUntil", &D::CooldownUntil, SaveBounds::Time)
                                 .Field("NewPlayerProtectionUntil", &D::NewPlayerProtectionUntil, SaveBounds::Time);
  return fields;
}

}  // namespace QuarnHalvane::Core
