#pragma once

#include <cstdint>
#include <string>

#include "core/save/mini_state.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One weekly run as the server records it.
struct MiniRun {
  std::string Id;  // chosen by the client, 1 to 64 characters
  MiniKind Kind = MiniKind::SealProtocol;
  std::int64_t Week = 0;
  std::int64_t StartedAt = 0;
  std::int64_t LastContact = 0;  // of the last accepted batch
  std::int32_t Ordinal = 0;      // the run's number in its week for its game, 1 to 50
  std::int32_t AcceptedInputs = 0;
  std::int32_t RewardMultiplier = 1;  // 2 for a double-token run
  std::int32_t Earned = 0;            // PaidTokens × RewardMultiplier credited so far
  std::int32_t LifetimeAward = 0;
  // Carried with the record; no rule reads them.
  std::string LastBatchHash;
  std::int32_t LastBatchStart = -1;
  MiniState State;
};

// The name of a kind as the maps keyed by kind and the requests spell it.
const char* MiniKindName(MiniKind kind);

const Engine::Json::RecordFields<MiniRun>& JsonFields(Engine::Json::Tag<MiniRun>);

}  // namespace QuarnHalvane::Core
