/*
 * Maps a shared-map colony and its travelling fleet to JSON. The colony's March field holds a
 * TestMarch, so handling a colony leads on to the march table, and from there through LinkedOrder
 * to the dispatch record. Each table is a function-local static: the first call builds it, and the
 * returned reference stays usable until the program's statics are destroyed.
 */
#include "core/save/test_colony.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The strings are the names in the JSON and the member pointers give the types. Renaming a C++
// member leaves the document format alone, while changing a string here changes it, including the
// digits that end the first two names.
const Engine::Json::RecordFields<TestMarch>& JsonFields(Engine::Json::Tag<TestMarch>) {
  using D = TestMarch;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("GatherReturnProtocol208", &D::GatherReturnProtocol208)
                                 .Field("GatherReturnAcceptedAt208", &D::GatherReturnAcceptedAt208)
                                 .Field("Kind", &D::Kind)
                                 .Field("Target", &D::Target)
                                 .Field("Phase", &D::Phase)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("StartsAt", &D::StartsAt)
                                 .Field("NextAt", &D::NextAt)
                                 .Field("TravelSeconds", &D::TravelSeconds)
                                 .Field("Resource", &D::Resource)
                                 .Field("Cargo", &D::Cargo)
                                 .Field("BattleVictory", &D::BattleVictory)
                                 .Field("Rewards", &D::Rewards)
                                 .Field("Units", &D::Units)
                                 .Field("Damaged", &D::Damaged)
                                 .Field("LinkedOrder", &D::LinkedOrder)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

// X, Y and Damaged occur both here and in the march, at different depths: the outer Damaged counts
// ships at home, the one inside March belongs to the fleet that is away. The two tables must not
// be merged or their rows swapped.
const Engine::Json::RecordFields<TestColony>& JsonFields(Engine::Json::Tag<TestColony>) {
  using D = TestColony;
  // March is optional, so a fleet at home is the absence of the record rather than a march with
  // zero fields.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("IsBot", &D::IsBot)
                                 .Field("PvpReady", &D::PvpReady)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("Buildings", &D::Buildings)
                                 .Field("Resources", &D::Resources)
                                 .Field("Ready", &D::Ready)
                                 .Field("Damaged", &D::Damaged)
                                 .Field("Upgrade", &D::Upgrade)
                                 .Field("UpgradeAt", &D::UpgradeAt)
                                 .Field("March", &D::March)
                                 .Field("NextActionAt", &D::NextActionAt)
                                 .Field("ProtectedUntil", &D::ProtectedUntil)
                                 .Field("Gathered", &D::Gathered)
                                 .Field("Upgrades", &D::Upgrades)
                                 .Field("Battles", &D::Battles)
                                 .Field("LastSeenAt", &D::LastSeenAt)
                                 .Field("LinkedProfile", &D::LinkedProfile)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
