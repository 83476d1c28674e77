#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

class IProductionSource;
class ModifierService;

// What the building manager needs of the colony's production system: settling production
// before stock is spent or rates change, registering buildings as sources (which also
// registers them with the energy grid), the colony's modifiers and the boundary at which the
// other lazily settled services must be brought up to date.
class IBuildingProduction {
 public:
  virtual ~IBuildingProduction() = default;

  // Produces up to now.
  virtual void Tick() = 0;
  virtual void Register(IProductionSource* source) = 0;
  // Whether the source was registered.
  virtual bool Unregister(IProductionSource* source) = 0;
  virtual ModifierService& ColonyModifiers() = 0;
  // Raised with a window boundary before production reaches it.
  virtual Engine::Event<int64_t>& EconomyBoundaryReached() = 0;
};

}  // namespace QuarnHalvane::Economy
