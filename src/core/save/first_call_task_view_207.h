#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// One task of the player's First Call period as the server reports it.
struct FirstCallTaskView207 {
  std::optional<std::string> Id;
  // The unlock group; locked while above the view's UnlockedGroups.
  int32_t Group = 0;
  int64_t OpensAt = 0;
  // "primary" (Thresholds of Kind), "alternative" (AlternateThresholds of Alternative) or "either".
  std::optional<std::string> Route;
  // Set when the task's evidence cannot be verified; no progress is shown then.
  std::optional<std::string> BlockedReason;
  // The measure of the primary targets.
  std::optional<std::string> Kind;
  // The measure of the alternative targets.
  std::optional<std::string> Alternative;
  std::vector<Engine::Decimal> Thresholds;
  std::vector<Engine::Decimal> AlternateThresholds;
  // Indexes into the thresholds that are completed.
  std::vector<int32_t> Completed;

  bool operator==(const FirstCallTaskView207&) const = default;
};

const Engine::Json::RecordFields<FirstCallTaskView207>& JsonFields(Engine::Json::Tag<FirstCallTaskView207>);

}  // namespace QuarnHalvane::Core
