#pragma once

#include <cstdint>

#include "economy/production/offline_report.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

class IProductionSource;
class ModifierService;

// What the building manager needs of the colony's production system: settling production
// before stock is spent or rates change and up to every completion, crediting time away,
// registering buildings as sources (which also registers them with the energy grid), the
// colony's modifiers and the boundary at which the other lazily settled services must be
// brought up to date. The operations carry the production system's own names and signatures.
class IBuildingProduction {
 public:
  virtual ~IBuildingProduction() = default;

  // Produces up to now.
  virtual void Tick() = 0;
  // Produces up to min(timestamp, now) and reports what it credited.
  virtual OfflineReport SettleUpTo(int64_t timestamp) = 0;
  // Credits at most capSeconds of the time since production last ran and moves past all of it.
  virtual OfflineReport ApplyOfflineProgress(int64_t capSeconds) = 0;
  virtual int64_t LastProductionTimestamp() const = 0;
  // The most time away that is credited.
  virtual int64_t OfflineCapSeconds() const = 0;

  virtual void Register(IProductionSource* source) = 0;
  // Whether the source was registered.
  virtual bool Unregister(IProductionSource* source) = 0;
  virtual Economy::ModifierService& ModifierService() = 0;
  // Raised with a window boundary before production reaches it.
  virtual Engine::Event<int64_t>& EconomyBoundaryReached() = 0;
};

}  // namespace QuarnHalvane::Economy
