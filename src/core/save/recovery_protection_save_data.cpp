/*
 * Maps the saved end of protection to JSON and turns a loaded value into one the recovery service
 * can start from.
 */
#include "core/save/recovery_protection_save_data.h"

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

int64_t RestoredProtectedUntil(const RecoveryProtectionSaveData& saved) {
  // A saved -5 gives 0, while 1767000000 stays as it is.
  return std::max<int64_t>(saved.ProtectedUntil, 0);
}

const Engine::Json::RecordFields<RecoveryProtectionSaveData>& JsonFields(
    Engine::Json::Tag<RecoveryProtectionSaveData>) {
  static const auto fields = Engine::Json::RecordFields<RecoveryProtectionSaveData>().Field(
      "ProtectedUntil", &RecoveryProtectionSaveData::ProtectedUntil, SaveBounds::Time);
  return fields;
}

}  // namespace QuarnHalvane::Core
