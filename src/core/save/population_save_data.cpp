/*
 * Sums, checks and addresses the five role shares by number, and lists the members of the three
 * population records for the JSON layer. An allocation holds two sets of shares and the population
 * record holds one allocation, so the three field lists nest in that order. Each bound concerns a
 * single member; whether a split adds up to 100 is a separate question, which IsValid answers.
 */
#include "core/save/population_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Widening the first term is enough: + groups from the left, so each later addition is 64-bit too.
// Converting only the result would come after an int32_t overflow.
int64_t PopulationShares::Total() const { return int64_t{Workers} + Engineers + Scientists + Nurses + Military; }

bool PopulationShares::IsValid() const {
  // The sum alone does not decide: 120, -20, 0, 0, 0 adds up to 100 and is still no split.
  for (int32_t share : {Workers, Engineers, Scientists, Nurses, Military})
    if (share < 0 || share > 100) return false;
  return Total() == 100;
}

int32_t PopulationShares::Get(int32_t role) const {
  switch (role) {
    case 0:
      return Workers;
    case 1:
      return Engineers;
    case 2:
      return Scientists;
    case 3:
      return Nurses;
    default:
      return Military;
  }
}

void PopulationShares::Set(int32_t role, int32_t value) {
  switch (role) {
    case 0:
      Workers = value;
      return;
    case 1:
      Engineers = value;
      return;
    case 2:
      Scientists = value;
      return;
    case 3:
      Nurses = value;
      return;
    case 4:
      Military = value;
      return;
    // Get maps a stray number to Military, but a write must not land there by mistake, so it
    // throws before any share changes.
    default:
      throw Engine::ArgumentOutOfRangeError("role", "Specified argument was out of the range of valid values.");
  }
}

const Engine::Json::RecordFields<PopulationShares>& JsonFields(Engine::Json::Tag<PopulationShares>) {
  using D = PopulationShares;
  // Built once, on the first call, and kept from then on, which is what allows returning a
  // reference.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Workers", &D::Workers, SaveBounds::Percent)
                                 .Field("Engineers", &D::Engineers, SaveBounds::Percent)
                                 .Field("Scientists", &D::Scientists, SaveBounds::Percent)
                                 .Field("Nurses", &D::Nurses, SaveBounds::Percent)
                                 .Field("Military", &D::Military, SaveBounds::Percent);
  return fields;
}

const Engine::Json::RecordFields<PopulationAllocationSave>& JsonFields(Engine::Json::Tag<PopulationAllocationSave>) {
  using D = PopulationAllocationSave;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Active", &D::Active)
                                 .Field("Draft", &D::Draft)
                                 .Field("Confirmed", &D::Confirmed)
                                 .Field("ReadyAt", &D::ReadyAt, SaveBounds::Time);
  return fields;
}

const Engine::Json::RecordFields<PopulationSaveData>& JsonFields(Engine::Json::Tag<PopulationSaveData>) {
  using D = PopulationSaveData;
  // The role members here are bounded as counts, unlike the percentages of the same names in
  // PopulationShares. Nurses have a share but no count of their own.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Population", &D::Population, SaveBounds::Amount)
                                 .Field("Capacity", &D::Capacity, SaveBounds::Amount)
                                 .Field("LastSettledTimestamp", &D::LastSettledTimestamp, SaveBounds::Time)
                                 .Field("RoleAllocation", &D::RoleAllocation)
                                 .Field("Workers", &D::Workers, SaveBounds::Count)
                                 .Field("Engineers", &D::Engineers, SaveBounds::Count)
                                 .Field("Scientists", &D::Scientists, SaveBounds::Count)
                                 .Field("Military", &D::Military, SaveBounds::Count);
  return fields;
}

}  // namespace QuarnHalvane::Core
