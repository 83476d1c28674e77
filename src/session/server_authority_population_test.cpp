#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/game_database.h"
#include "economy/building_manager.h"
#include "economy/flux_service.h"
#include "economy/population_service.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"

// What stands still and what goes on while the server owns the colony economy: population and
// flux. One row per service behaviour, each run on a new colony handed to the server.
namespace QuarnHalvane::Core {
namespace {

constexpr int64_t Start = 1'767'000'000;

struct AuthorityRow {
  const char* name;
  // Acts on the colony with the server owning its economy and checks the outcome.
  void (*run)(Testing::SessionColony& colony);
};

const AuthorityRow PopulationAndFluxRows[] = {
    {"population: the tick keeps growing it",
     [](Testing::SessionColony& colony) {
       Economy::PopulationService& population = *colony.services.populationService;
       colony.clock.Advance(3600);
       colony.Tick();
       EXPECT_GT(population.CurrentPopulation(), 0.0);
       EXPECT_EQ(population.LastSettledTimestamp(), Start + 3600);
     }},
    {"population: the economy's boundaries do not move it",
     [](Testing::SessionColony& colony) {
       Economy::PopulationService& population = *colony.services.populationService;
       colony.clock.Advance(3600);
       colony.Buildings().SettleParticipants(Start + 3600);
       population.SettleUpTo(Start + 3600);
       EXPECT_EQ(population.CurrentPopulation(), 0.0);
       EXPECT_EQ(population.LastSettledTimestamp(), Start);
     }},
    {"flux: regenerates by the tick",
     [](Testing::SessionColony& colony) {
       Economy::FluxService& flux = *colony.services.flux;
       ASSERT_TRUE(flux.TrySpend(100));
       colony.clock.Advance(3 * 240);
       colony.Tick();
       EXPECT_EQ(flux.Balance(), 403);
     }},
};

TEST(ServerAuthorityPopulationTest, WhatMovesWhileTheServerOwnsTheColonyEconomy) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  for (const AuthorityRow& row : PopulationAndFluxRows) {
    SCOPED_TRACE(row.name);
    Testing::SessionColony colony(*database, Start);
    Testing::ServerColonyEconomySeam::Set(colony.services, true);
    row.run(colony);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
