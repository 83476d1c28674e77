#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The save's "Flux".
struct FluxSaveData {
  int32_t Current = 0;
  int64_t LastRegenAt = 0;
  // Paid packets bought on the UTC day PaidPacketDayKey.
  int32_t PaidPacketsToday = 0;
  int64_t PaidPacketDayKey = 0;

  // A new flux state at `now`: 500 flux, regenerating from now, no packets bought today.
  static FluxSaveData Fresh(int64_t now);
};

// The save's "Diamond": the premium-currency balance.
struct DiamondSaveData {
  int64_t Balance = 0;
};

const Engine::Json::RecordFields<FluxSaveData>& JsonFields(Engine::Json::Tag<FluxSaveData>);
const Engine::Json::RecordFields<DiamondSaveData>& JsonFields(Engine::Json::Tag<DiamondSaveData>);

}  // namespace QuarnHalvane::Core
