#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Brings a parsed save document of an older schema up to GameSaveData::CurrentSchemaVersion.
// The steps work on the JSON tree before it is mapped to GameSaveData, so sections this build
// carries verbatim are migrated too; member names are matched ignoring case, as the mapping
// reads them. Nothing is written to disk here.
class SaveMigration {
 public:
  // The building definitions and research that older saves may still hold.
  static constexpr const char* RetiredBuildingIds[] = {"PopulationCenter"};
  static constexpr const char* RetiredResearchIds[] = {"InfantryDoctrine", "DefenseDoctrine",    "FleetDoctrine",
                                                       "CargoLogistics",   "TransportLogistics", "TradeLogistics"};

  // True when the document is (now) at the current schema. False, with an error logged and the
  // document unchanged, for a newer schema, an unreadable version or a document that is not an
  // object.
  static bool TryMigrate(Engine::Json::Value& document);
  // Runs every step whose boundary lies above `fromVersion`, then the retired research step.
  // Does not change SchemaVersion. `document` must be an object.
  static void Migrate(Engine::Json::Value& document, int32_t fromVersion);
};

}  // namespace QuarnHalvane::Core
