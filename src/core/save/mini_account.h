#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/mini_run.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A player's mini-game account as the server keeps it. The maps by kind are keyed by the
// kind's name ("SealProtocol", "ShieldRicochet"), as on the wire.
struct MiniAccount {
  std::int64_t Week = -1;           // the week the counters belong to
  std::int64_t TicketAt = 0;        // from when the next natural ticket counts; 0: not started
  std::int64_t ExtraEntryDay = -1;  // UTC day the daily extra entry was last used
  std::int32_t NaturalTickets = 0;
  std::int64_t Tokens = 0;
  std::map<std::string, std::int32_t> Used;      // runs started this week
  std::map<std::string, std::int32_t> Lifetime;  // runs ever started
  std::map<std::string, MiniRun> Best;           // the best finished run of this week
  std::map<std::string, MiniRun> Runs;           // by id: this and last week's, and any active
  // Every id ever started, ascending, each once. It only grows, by design: it is what refuses
  // a pruned id, so it keeps every one.
  std::vector<std::string> StartedIds;
  std::optional<std::string> ActiveId;

  bool HasStarted(const std::string& id) const;
  // Keeps the set ascending.
  void AddStarted(const std::string& id);
  // The active run ActiveId names, or none.
  MiniRun* ActiveRun();
};

const Engine::Json::RecordFields<MiniAccount>& JsonFields(Engine::Json::Tag<MiniAccount>);

}  // namespace QuarnHalvane::Core
