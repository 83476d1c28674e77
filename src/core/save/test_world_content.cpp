/*
 * Maps the definition of a shared world to JSON, from the outer content record down to its sites
 * and building levels. Buildings leads from a building id to a list of levels, each handled by the
 * level table here. Nodes uses the TestResourceNode table, which is shared with the world state,
 * so a change to that record's format reaches both documents.
 */
#include "core/save/test_world_content.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<TestSite>& JsonFields(Engine::Json::Tag<TestSite>) {
  using D = TestSite;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("X", &D::X).Field("Y", &D::Y).OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

// Prerequisites holds whole levels, while Cost, Production and Storage hold fractional amounts;
// the member pointers carry that difference into the table.
const Engine::Json::RecordFields<TestBuildingLevel>& JsonFields(Engine::Json::Tag<TestBuildingLevel>) {
  using D = TestBuildingLevel;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Level", &D::Level)
                                 .Field("Seconds", &D::Seconds)
                                 .Field("RequiredCC", &D::RequiredCC)
                                 .Field("Prerequisites", &D::Prerequisites)
                                 .Field("Cost", &D::Cost)
                                 .Field("Production", &D::Production)
                                 .Field("Storage", &D::Storage)
                                 .Field("Demand", &D::Demand)
                                 .Field("Output", &D::Output)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

// One table serves the whole program, built on the first call.
const Engine::Json::RecordFields<TestWorldContent>& JsonFields(Engine::Json::Tag<TestWorldContent>) {
  using D = TestWorldContent;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("StartingResources", &D::StartingResources)
                                 .Field("Buildings", &D::Buildings)
                                 .Field("Sites", &D::Sites)
                                 .Field("Nodes", &D::Nodes)
                                 .Field("GatherPerHour", &D::GatherPerHour)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
