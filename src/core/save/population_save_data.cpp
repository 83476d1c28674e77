#include "core/save/population_save_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<PopulationSaveData>& JsonFields(Engine::Json::Tag<PopulationSaveData>) {
  using D = PopulationSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Population", &D::Population)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("LastSettledTimestamp", &D::LastSettledTimestamp)
                                 .Field("RoleAllocation", &D::RoleAllocation)
                                 .Field("Workers", &D::Workers)
                                 .Field("Engineers", &D::Engineers)
                                 .Field("Scientists", &D::Scientists)
                                 .Field("Military", &D::Military);
  return fields;
}

}  // namespace QuarnHalvane::Core
