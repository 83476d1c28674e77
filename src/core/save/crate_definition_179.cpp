/*
 * Gives the JSON form of one crate definition. The same table covers all modes, so a definition
 * carries the members of every mode and Mode tells which of them matter. It is built once and
 * shared by all later calls.
 */
#include "core/save/crate_definition_179.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CrateDefinition179>& JsonFields(Engine::Json::Tag<CrateDefinition179>) {
  // An absent Resources keeps the default, a present but empty map, while a null one leaves the
  // optional without a value. Missing contents and null contents therefore stay distinguishable
  // after reading.
  static const auto fields = Engine::Json::RecordFields<CrateDefinition179>()
                                 .Field("TypeId", &CrateDefinition179::TypeId)
                                 .Field("Version", &CrateDefinition179::Version)
                                 .Field("NameTr", &CrateDefinition179::NameTr)
                                 .Field("NameEn", &CrateDefinition179::NameEn)
                                 .Field("IconKey", &CrateDefinition179::IconKey)
                                 .Field("Mode", &CrateDefinition179::Mode)
                                 .Field("BudgetShare", &CrateDefinition179::BudgetShare)
                                 .Field("MinimumPerResource", &CrateDefinition179::MinimumPerResource)
                                 .Field("QuestMaterialMultiplier207", &CrateDefinition179::QuestMaterialMultiplier207)
                                 .Field("ProductionMinutes", &CrateDefinition179::ProductionMinutes)
                                 .Field("Resources", &CrateDefinition179::Resources)
                                 // A null member reads as none, so that Validate can refuse null contents.
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
