/*
 * Maps the frontier's spawns, gather jobs and the state that holds them to JSON, one field table
 * per record. The state's table names two lists, Spawns and Gathering, whose elements the other
 * two tables describe. Each table is a function-local static, built on the first call for its type
 * and then shared. The order of the Field calls is the order of the members in the server's text,
 * which the record tests compare literally.
 */
#include "core/save/frontier_ecology_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The Tag argument is not read; its type alone picks this overload among the JsonFields functions.
const Engine::Json::RecordFields<FrontierSpawn>& JsonFields(Engine::Json::Tag<FrontierSpawn>) {
  using D = FrontierSpawn;
  // A new member needs a line here as well as in the struct: the defaulted == picks it up by
  // itself, this table does not.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Kind", &D::Kind)
                                 .Field("Resource", &D::Resource)
                                 .Field("Occupant", &D::Occupant)
                                 .Field("Sector", &D::Sector)
                                 .Field("Level", &D::Level)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("BornAt", &D::BornAt)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("ReadyAt", &D::ReadyAt)
                                 .Field("EmptySince", &D::EmptySince)
                                 .Field("Remaining", &D::Remaining)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("InCombat", &D::InCombat)
                                 .Field("Spent", &D::Spent)
                                 .Field("ResourceEncounter208", &D::ResourceEncounter208)
                                 .Field("SearchOwner208", &D::SearchOwner208)
                                 .Field("SearchIdleAt208", &D::SearchIdleAt208);
  return fields;
}

const Engine::Json::RecordFields<FrontierGatherJob>& JsonFields(Engine::Json::Tag<FrontierGatherJob>) {
  using D = FrontierGatherJob;
  // PerSecond and Fraction are decimals whose written scale is kept, so 0.250 goes out as 0.250,
  // not 0.25.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Spawn", &D::Spawn)
                                 .Field("Resource", &D::Resource)
                                 .Field("LastAt", &D::LastAt)
                                 .Field("Cargo", &D::Cargo)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("PerSecond", &D::PerSecond)
                                 .Field("Fraction", &D::Fraction)
                                 .Field("Returning", &D::Returning)
                                 .Field("Delivered", &D::Delivered);
  return fields;
}

const Engine::Json::RecordFields<FrontierEcologyState>& JsonFields(Engine::Json::Tag<FrontierEcologyState>) {
  using D = FrontierEcologyState;
  // Seed starts at 1049 in a new state; DefaultSeed, a static constant, is no part of the record.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Seed", &D::Seed)
                                 .Field("Serial", &D::Serial)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("DistributionVersion", &D::DistributionVersion)
                                 .Field("Spawns", &D::Spawns)
                                 .Field("Gathering", &D::Gathering);
  return fields;
}

}  // namespace QuarnHalvane::Core
