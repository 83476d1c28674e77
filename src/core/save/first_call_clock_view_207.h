#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/first_call_reward_view_207.h"
#include "core/save/first_call_task_view_207.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The player's First Call period as the server reports it, read-only on the device. A view whose
// Protocol or DetailsProtocol is not 1 is kept as read; the screen states refuse it.
struct FirstCallClockView207 {
  static constexpr int32_t SupportedProtocol = 1;

  int32_t Protocol = SupportedProtocol;
  // The format of Tasks and Rewards; only 1 is supported.
  int32_t DetailsProtocol = 0;
  int32_t CallPoints = 0;
  std::vector<FirstCallTaskView207> Tasks;
  std::vector<FirstCallRewardView207> Rewards;
  // The server has the event switched on.
  bool RuntimeReady = false;
  // "waiting-prologue", "legacy-unavailable", "active" or "closed".
  std::optional<std::string> Status;
  int64_t StartedAt = 0;
  int64_t EndsAt = 0;
  // Seconds left when the view was made.
  int64_t RemainingSeconds = 0;
  // The highest task group open so far.
  int32_t UnlockedGroups = 0;
  int32_t InitialPoints = 0;
  // UTC days with a login.
  int32_t LoginDays = 0;
  int32_t HighestCommandCentre = 0;

  bool operator==(const FirstCallClockView207&) const = default;
};

const Engine::Json::RecordFields<FirstCallClockView207>& JsonFields(Engine::Json::Tag<FirstCallClockView207>);

}  // namespace QuarnHalvane::Core
