#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A crate frozen when it was granted: later catalogue changes leave an owned crate as it was.
struct CrateSnapshot179 {
  std::string TypeId;
  // The definition version used.
  int32_t Version = 0;
  // The Command Centre level used, 1 to 30.
  int32_t CommandLevel = 0;
  std::string NameTr;
  std::string NameEn;
  std::string IconKey;
  // What one crate gives.
  std::map<std::string, int64_t> Resources;

  bool operator==(const CrateSnapshot179&) const = default;
};

const Engine::Json::RecordFields<CrateSnapshot179>& JsonFields(Engine::Json::Tag<CrateSnapshot179>);

}  // namespace QuarnHalvane::Core
