/*
 * Gives the JSON form of the crate catalogue: its revision and its list of definitions, each of
 * which is read and written through CrateDefinition179's own table.
 */
#include "core/save/crate_catalog_state_179.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CrateCatalogState179>& JsonFields(Engine::Json::Tag<CrateCatalogState179>) {
  static const auto fields = Engine::Json::RecordFields<CrateCatalogState179>()
                                 .Field("Revision", &CrateCatalogState179::Revision)
                                 .Field("Definitions", &CrateCatalogState179::Definitions);
  return fields;
}

}  // namespace QuarnHalvane::Core
