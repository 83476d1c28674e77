#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "economy/production/energy_cut_order.h"

namespace QuarnHalvane::Economy {

// What a building offers to production and to the energy grid. Production reads the first two
// operations on every window of every span, so the lists are lent, not copied: they stay valid
// until the source changes. The energy grid reads the rest. Entries without a resource are
// ignored.
class IProductionSource {
 public:
  virtual ~IProductionSource() = default;

  // Gross output per hour.
  virtual const std::vector<Core::ResourceAmount>& GetProductionPerHour() const = 0;
  // Input per hour; empty when the source consumes nothing.
  virtual const std::vector<Core::ResourceAmount>& GetConsumptionPerHour() const = 0;
  virtual float GetEnergyConsumption() const = 0;
  virtual float GetEnergyOutput() const = 0;
  // The building's unique id.
  virtual std::string EnergyConsumerId() const = 0;
  virtual EnergyCutOrder EnergyCut() const = 0;
  // Fuel burnt per hour; empty for a source that burns none.
  virtual std::vector<Core::ResourceAmount> EnergyFuelPerHour() const = 0;
  // The key of the player's energy share; empty for none.
  virtual std::string EnergyAllocationId() const = 0;
};

// A source whose base output sizes the production buffer.
class IProductionBufferSource {
 public:
  virtual ~IProductionBufferSource() = default;

  virtual std::vector<Core::ResourceAmount> GetBufferBaseProductionPerHour() const = 0;
};

// A lazily advanced service that can be brought to a time. Settling to a time earlier than the
// last settled one does nothing.
class ISettleParticipant {
 public:
  virtual ~ISettleParticipant() = default;

  virtual void SettleUpTo(int64_t timestamp) = 0;
};

}  // namespace QuarnHalvane::Economy
