#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::Settlements {

class SettlementConstruction;

// The authored raise steps of every settlement building: the Headquarters' five levels, then
// each other kind's ten, in kind order.
struct SettlementBuildingCatalog {
  // Kind, target level, seconds, Metal, Ionex, Water, EnergyCrystal.
  using Row = std::array<int64_t, 7>;
  static constexpr size_t RowCount = 105;

  static std::span<const Row> Rows();
  // Registers every row in table order, its cost as Metal, Ionex, Water and EnergyCrystal of the
  // database, zero amounts included. A resource the database lacks leaves its entry without one,
  // which no raise can pay.
  static void Register(SettlementConstruction& construction, const Core::GameDatabase* database);
};

}  // namespace QuarnHalvane::Settlements
