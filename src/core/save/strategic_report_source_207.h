#pragma once

#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Where a battle report of the shared world comes from; equal origins are the same report.
struct StrategicReportSource207 {
  std::optional<std::string> Account;
  std::optional<std::string> Profile;
  std::optional<std::string> Mission;
  std::optional<std::string> Target;
  std::optional<std::string> Report;
  std::optional<std::string> Rally;

  bool operator==(const StrategicReportSource207&) const = default;
};

const Engine::Json::RecordFields<StrategicReportSource207>& JsonFields(Engine::Json::Tag<StrategicReportSource207>);

}  // namespace QuarnHalvane::Core
