/*
 * Works out how much a fleet can salvage, how that amount is shared among a field's resources, and
 * how much the colony's store can take. Per-ship cargo is summed as a fraction and becomes a whole
 * number only once, after which the split and the delivery work in whole units. No state is kept
 * between calls; the inventory passed in for delivery is the only thing changed.
 */
#include "fleets/salvage_rules_207.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/game_database.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/rounding.h"
#include "fleets/debris_field.h"

namespace QuarnHalvane::Fleets {

double SalvageRules207::CargoOf(const Core::UnitDefinition* unit, int32_t tier,
                                const Economy::ModifierService* modifiers, int64_t time) {
  if (unit == nullptr || unit->id != SalvagerUnitId) return 0;
  const Core::UnitTierData* data = unit->GetTier(tier);
  if (data == nullptr) return 0;
  double bonus = 0;
  if (modifiers != nullptr) {
    const Core::ModifierQuery query{unit->unitFamily, unit->shipClass, tier};
    // The two shares are added before they raise the cargo: 10 % and 5 % turn 200 into 230, not
    // the 231 that raising it twice would give.
    bonus = static_cast<double>(modifiers->GetAdditive(Core::ModifierTarget::UnitCargo, time, {}, query)) +
            static_cast<double>(modifiers->GetAdditive(Core::ModifierTarget::SalvageCargo, time, {}, query));
    // The shares are single precision: 10 % must count as 0.1, not 0.100000001.
    bonus = Engine::RoundHalfToEven(bonus, 6);
  }
  return data->cargo * (1 + bonus);
}

double SalvageRules207::RawCapacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                                    const Economy::ModifierService* modifiers, int64_t time) {
  if (slot == nullptr || database == nullptr) return 0;
  double sum = 0;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.TotalCount() <= 0 || !entry.UnitId) continue;
    // Nothing is rounded per ship or per line. Three ships of 10.5 add 31.5, which later floors to
    // 31; rounding each ship first would give 30.
    sum += CargoOf(database->GetUnit(*entry.UnitId), entry.Tier, modifiers, time) *
           static_cast<double>(entry.TotalCount());
  }
  return sum;
}

std::optional<int32_t> SalvageRules207::WholeCapacity(double raw) {
  // NaN passes both comparisons, so it needs the test for finite values. These checks must come
  // before the cast, because converting a double outside the int range is undefined behaviour. A
  // valid 99.9 becomes 99.
  if (!std::isfinite(raw) || raw < 0 || raw > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(std::floor(raw));
}

int32_t SalvageRules207::Capacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                                  const Economy::ModifierService* modifiers, int64_t time) {
  const std::optional<int32_t> whole = WholeCapacity(RawCapacity(slot, database, modifiers, time));
  if (!whole) throw Engine::ArgumentError("slot", InvalidCapacityMessage);
  return *whole;
}

void SalvageRules207::Split(const DebrisField& field, int64_t total, int32_t& metal, int32_t& ionex, int32_t& crystal) {
  // Cleared first, so that the early return leaves the caller with zeros and not with old values.
  metal = ionex = crystal = 0;
  const int64_t remainingTotal = field.RemainingTotal();
  if (total < 1 || remainingTotal < 1) return;
  const std::array<int32_t, 3> remaining{field.RemainingMetal(), field.RemainingIonex(), field.RemainingCrystal()};
  // This is already the answer when the hold takes everything; the proportional branch overwrites
  // it.
  std::array<int32_t, 3> share = remaining;
  if (total < remainingTotal) {
    // Exact in unsigned 64 bits: total < 3 × 2^31 and each remaining amount < 2^31. A fraction
    // is compared by its remainder over the common denominator.
    const auto denominator = static_cast<uint64_t>(remainingTotal);
    // With 5, 3 and 2 left and a total of 4, the products 20, 12 and 8 over 10 give shares 2, 1
    // and 0 with remainders 0, 2 and 8. One unit is missing and goes to crystal: 2, 1, 1.
    std::array<int64_t, 3> fraction{};
    int64_t missing = total;
    for (size_t i = 0; i < share.size(); ++i) {
      const uint64_t product = static_cast<uint64_t>(total) * static_cast<uint64_t>(remaining[i]);
      share[i] = static_cast<int32_t>(product / denominator);
      fraction[i] = static_cast<int64_t>(product % denominator);
      missing -= share[i];
    }
    while (missing > 0) {
      int32_t best = -1;
      for (int32_t i = 0; i < 3; ++i)
        if (share[i] < remaining[i] && (best < 0 || fraction[i] > fraction[best])) best = i;
      if (best < 0) break;
      ++share[best];
      // Below every real remainder, so the next missing unit goes to another resource first.
      fraction[best] = -1;
      --missing;
    }
  }
  metal = share[0];
  ionex = share[1];
  crystal = share[2];
}

int32_t SalvageRules207::Deliver(Economy::ResourceInventory& inventory, const Core::ResourceDefinition* resource,
                                 int32_t amount) {
  if (amount < 1) return 0;
  if (resource == nullptr) return amount;
  // A store filled beyond its capacity would give negative room, hence the floor at 0. Room of 0.6
  // counts as none, since only whole units are handed over.
  const double room = std::max(0.0, std::floor(inventory.GetCapacity(resource) - inventory.Get(resource)));
  // Compared as doubles, so a very large room is never cast; the cast runs only when the room is
  // below the amount. With 59 free and 100 aboard, 59 are offered and 41 stay.
  const int32_t part = room >= amount ? amount : static_cast<int32_t>(room);
  if (part < 1) return amount;
  const double refused = inventory.Add(resource, part);
  if (refused > 0) {
    // Settling must not throw: what the store would not take waits aboard for the next settle.
    Engine::Log::Warning(fmt::format("[SalvageRules207] The store took {0} of {1} {2} it had room for.", part - refused,
                                     part, resource->id));
    // A refused fraction is rounded up to a whole unit, and the refusal is capped at what was
    // offered, so the result never exceeds the original amount.
    return amount - part + static_cast<int32_t>(std::ceil(std::min<double>(refused, part)));
  }
  return amount - part;
}

}  // namespace QuarnHalvane::Fleets
