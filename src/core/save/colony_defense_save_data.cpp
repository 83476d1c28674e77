/*
 * Turns a saved tower list of whatever length into exactly four values and maps the defence
 * section to JSON.
 */
#include "core/save/colony_defense_save_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::array<double, ColonyDefenseSaveData::TowerCount> RestoredTowerHealth(const ColonyDefenseSaveData& saved) {
  // The array starts uninitialised, so the loop has to run over its size and not the saved list's.
  std::array<double, ColonyDefenseSaveData::TowerCount> towers;
  // A saved list of 50 and 80 gives 50, 80, -1, -1; values past the fourth are ignored.
  for (std::size_t i = 0; i < towers.size(); ++i)
    towers[i] = i < saved.TowerCurrentHealth.size() ? saved.TowerCurrentHealth[i] : ColonyDefenseSaveData::FullHealth;
  return towers;
}

const Engine::Json::RecordFields<ColonyDefenseSaveData>& JsonFields(Engine::Json::Tag<ColonyDefenseSaveData>) {
  using D = ColonyDefenseSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CommandCentreCurrentHealth", &D::CommandCentreCurrentHealth)
                                 .Field("BarrierCurrentHealth", &D::BarrierCurrentHealth)
                                 .Field("TowerCurrentHealth", &D::TowerCurrentHealth);
  return fields;
}

}  // namespace QuarnHalvane::Core
