#pragma once

#include <cstdint>
#include <vector>

#include "core/save/crate_definition_179.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A crate catalogue: every version of every crate type. Its holders keep a validated one and
// hand out copies.
struct CrateCatalogState179 {
  // Screens compare it to notice a new catalogue; the built-in one is revision 2.
  int64_t Revision = 1;
  // Read from JSON, the list replaces what was there.
  std::vector<CrateDefinition179> Definitions;

  bool operator==(const CrateCatalogState179&) const = default;
};

const Engine::Json::RecordFields<CrateCatalogState179>& JsonFields(Engine::Json::Tag<CrateCatalogState179>);

}  // namespace QuarnHalvane::Core
