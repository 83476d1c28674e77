/*
 * Gives the JSON form of a granted crate. The names, icon and final amounts are stored in the
 * snapshot itself, so reading one back needs no catalogue lookup. The table is built on the first
 * call and shared afterwards.
 */
#include "core/save/crate_snapshot_179.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CrateSnapshot179>& JsonFields(Engine::Json::Tag<CrateSnapshot179>) {
  static const auto fields = Engine::Json::RecordFields<CrateSnapshot179>()
                                 .Field("TypeId", &CrateSnapshot179::TypeId)
                                 .Field("Version", &CrateSnapshot179::Version)
                                 .Field("CommandLevel", &CrateSnapshot179::CommandLevel)
                                 .Field("NameTr", &CrateSnapshot179::NameTr)
                                 .Field("NameEn", &CrateSnapshot179::NameEn)
                                 .Field("IconKey", &CrateSnapshot179::IconKey)
                                 .Field("Resources", &CrateSnapshot179::Resources);
  return fields;
}

}  // namespace QuarnHalvane::Core
