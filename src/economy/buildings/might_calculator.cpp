/*
 * Adds up the buildings' might afresh on each change event and keeps the research share beside it,
 * so the total is a sum of two stored numbers. Listeners get the new total, not the difference.
 */
#include "economy/buildings/might_calculator.h"

#include <algorithm>
#include <limits>

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {

MightCalculator::MightCalculator(BuildingManager* buildings) : buildings(buildings) {
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  // The lambda holds this, so the subscription must end before the object does; the destructor's
  // Detach sees to that.
  token = buildings->BuildingChanged().Subscribe([this](BuildingInstance&) { Recalculate(); });
  attached = true;
  Recalculate();
}

int64_t MightCalculator::TotalMight() const {
  // Comparing with the room left avoids the signed overflow that adding first could cause.
  const int64_t room = std::numeric_limits<int64_t>::max() - buildingMight;
  return researchMight > room ? std::numeric_limits<int64_t>::max() : buildingMight + researchMight;
}

int64_t MightCalculator::MightOf(const BuildingInstance* building) {
  if (building == nullptr || !building->IsBuilt()) return 0;
  const Core::BuildingLevelData* current = building->CurrentLevelData();
  return current != nullptr ? current->mightValue : 0;
}

void MightCalculator::Recalculate() {
  // Must be read before buildingMight is overwritten, because the total is computed from it.
  const int64_t before = TotalMight();
  int64_t sum = 0;
  for (const BuildingInstance* building : buildings->GetAll()) sum += MightOf(building);
  buildingMight = sum;
  if (TotalMight() != before) mightChanged.Raise(TotalMight());
}

void MightCalculator::SetResearchMight(int64_t value) {
  value = std::max<int64_t>(0, value);
  if (value == researchMight) return;
  researchMight = value;
  mightChanged.Raise(TotalMight());
}

void MightCalculator::Detach() {
  // Lets the destructor run after an explicit Detach without touching the manager again.
  if (!attached) return;
  buildings->BuildingChanged().Unsubscribe(token);
  attached = false;
}

}  // namespace QuarnHalvane::Economy
