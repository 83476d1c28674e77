#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct ResourceDefinition;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Fleets {

class DebrisField;

// The rules of salvage that do not depend on a mission. Pure but for the inventory handed in.
struct SalvageRules207 {
  static constexpr std::string_view SalvagerUnitId = "Unit_Salvager";
  static constexpr const char* InvalidCapacityMessage = "Kurtarma kapasitesi geçersiz.";

  // What one hull carries off a debris field: the tier's authored cargo raised by the additive
  // UnitCargo and SalvageCargo shares for its class and tier; 0 for anything but a salvager of a
  // known tier. Without modifiers there is no bonus.
  static double CargoOf(const Core::UnitDefinition* unit, int32_t tier, const Economy::ModifierService* modifiers,
                        int64_t time);
  // The slot's hold summed over its lines, unchecked: 0 for no slot or no lines.
  static double RawCapacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                            const Economy::ModifierService* modifiers, int64_t time);
  // The whole hold of a raw sum; none for a sum that is not finite, is negative or does not fit
  // an int. Settling and checks go through this, so that a damaged hold never throws there.
  static std::optional<int32_t> WholeCapacity(double raw);
  // As WholeCapacity, for callers that treat a bad sum as a broken invariant: throws
  // Engine::ArgumentError with InvalidCapacityMessage.
  static int32_t Capacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                          const Economy::ModifierService* modifiers, int64_t time);

  // What a hold of `total` takes from the field: all that is left when it fits, otherwise each
  // resource's share rounded down, the missing units handed to the largest fractions (ties to
  // Metal, then Ionex), one each while another resource still has a fraction to offer.
  static void Split(const DebrisField& field, int64_t total, int32_t& metal, int32_t& ionex, int32_t& crystal);

  // Hands the colony's store at most its free room of the amount and returns what is left
  // aboard: all of it for a missing resource, nothing for an amount below 1. A store that takes
  // less than its room is logged, and the rest stays aboard.
  static int32_t Deliver(Economy::ResourceInventory& inventory, const Core::ResourceDefinition* resource,
                         int32_t amount);
};

}  // namespace QuarnHalvane::Fleets
