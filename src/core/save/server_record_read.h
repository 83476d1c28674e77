#pragma once

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

// Reads one record of a server reply by its field table and applies its load rules (its
// Repair, when it has one): what does not fit is left out with one log line each under
// `name`, the rest kept. Absent for a null member; a member that is no record at all is absent
// too, with a log line.
template <typename T>
std::optional<T> ReadServerRecord(const Engine::Json::Value& json, std::string_view name) {
  if (json.IsNull()) return std::nullopt;
  T record;
  Engine::Json::ReadContext context;
  if (!Engine::Json::FromJson(json, record, context)) {
    Engine::Log::Warning(fmt::format("[{}] expected an object; the record is left absent.", name));
    return std::nullopt;
  }
  for (const Engine::Json::ReadIssue& issue : context.Issues())
    Engine::Log::Warning(fmt::format("[{}] {}: {}.", name, issue.Path, issue.Message));
  if constexpr (requires { record.Repair(); }) record.Repair();
  return record;
}

}  // namespace QuarnHalvane::Core
