#pragma once

#include <cstdint>

#include "core/save/wallet_save_data.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The server's receipt for Flux it debited for an order: the colony's Flux before and after.
struct ColonyFluxDebit207 {
  int64_t AcceptedAt = 0;
  int32_t Amount = 0;
  FluxSaveData Before;
  FluxSaveData After;
};

const Engine::Json::RecordFields<ColonyFluxDebit207>& JsonFields(Engine::Json::Tag<ColonyFluxDebit207>);

}  // namespace QuarnHalvane::Core
