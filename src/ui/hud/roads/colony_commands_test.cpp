/*
 * Checks the colony payloads from two sides: their exact compact JSON text, and whether the
 * spending rules can read them in a running session. The first test needs only plain values, while
 * the second needs a scoped data folder, the shipped database and a stepped frame before the
 * session can be asked for costs.
 */
#include "ui/hud/roads/colony_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/population_save_data.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/items/resource_spending.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::UI {
namespace {

// Compares whole strings, so a renamed, missing, extra or reordered member fails the case, as does
// a number written in another format.
TEST(ColonyCommandsTest, EveryPayloadCarriesItsMembersUnderTheirNames) {
  Core::PopulationShares shares;
  shares.Workers = 60;
  shares.Engineers = 20;
  // Nurses is left unset on purpose of the comparison below, which expects the default to be
  // written as 0 and not dropped.
  shares.Scientists = 10;
  shares.Military = 10;
  // Given out of order, with a building that has no share of its own.
  std::vector<Economy::ResourceEnergyAllocationState> allocations{
      Economy::ResourceEnergyAllocationState("CrystalMine"), Economy::ResourceEnergyAllocationState("CommandCenter"),
      Economy::ResourceEnergyAllocationState("MetalMine")};
  // Each kept row has one changed and one default member: CrystalMine gets 0.25 and stays
  // unlocked, MetalMine keeps 1.0 and becomes locked. Rows mixed up by the sorting would therefore
  // show in the JSON.
  allocations[0].SetAllocation01(0.25);
  allocations[2].SetLocked(true);
  struct Case {
    const char* action;
    Engine::Json::Value payload;
    const char* json;
  };
  const std::vector<Case> cases = {
      {"build", ColonyCommands::Build("CrystalMine"), R"({"definition":"CrystalMine"})"},
      {"upgrade", ColonyCommands::Upgrade("b-7"), R"({"building":"b-7"})"},
      {"overdrive", ColonyCommands::Overdrive("b-9"), R"({"building":"b-9"})"},
      {"defense-repair", ColonyCommands::DefenseRepair(3, 2), R"({"target":3,"tower":2})"},
      {"population", ColonyCommands::Population(shares),
       R"({"shares":{"Workers":60,"Engineers":20,"Scientists":10,"Nurses":0,"Military":10}})"},
      {"collect", ColonyCommands::Collect("job-4"), R"({"job":"job-4"})"},
      {"energy", ColonyCommands::Energy(allocations),
       R"({"allocations":[{"BuildingId":"MetalMine","Allocation01":1.0,"Locked":true},)"
       R"({"BuildingId":"CrystalMine","Allocation01":0.25,"Locked":false}]})"},
      {"research", ColonyCommands::Research("R_Mining"), R"({"research":"R_Mining"})"},
      {"speedup by item", ColonyCommands::Speedup("building:b-7", "item", "speedup-5"),
       R"({"job":"building:b-7","mode":"item","item":"speedup-5"})"},
      {"speedup by Velix", ColonyCommands::Speedup("research:R_Mining", "velix", std::nullopt),
       R"({"job":"research:R_Mining","mode":"velix","item":null})"},
      {"pause a server lane", ColonyCommands::LaneAction("job-4", true, std::nullopt, ""),
       R"({"job":"job-4","paused":true,"item":null,"mode":""})"},
      {"produce", ColonyCommands::Produce("Unit_Raider", 2, 40, true),
       R"({"unit":"Unit_Raider","tier":2,"count":40,"support":true})"},
  };
  for (const Case& c : cases) {
    // Names the action in a failure message, since every case fails on the same line.
    SCOPED_TRACE(c.action);
    EXPECT_EQ(Engine::Json::WriteCompact(c.payload), c.json);
  }
}

// Guards the member names from the reading side: a payload whose names the rules do not know would
// give no cost or a cost that ignores the count.
TEST(ColonyCommandsTest, TheSpendingRulesReadThePayloadsTheScreensSend) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder folder;
  Testing::FrameDriver frames;
  QuarnHalvane::Session::GameSession* session =
      QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  // The session is stepped once before IsReady is asserted; the cost checks below depend on it
  // being ready.
  frames.Step(0.05);
  ASSERT_TRUE(session->IsReady());
  const Economy::ResourceSpending spending = session->Spending();
  EXPECT_TRUE(spending.Cost("build", ColonyCommands::Build("CrystalMine")));
  // An unknown definition must give no cost at all, which shows that the definition in the payload
  // is really looked up.
  EXPECT_FALSE(spending.Cost("build", ColonyCommands::Build("Nowhere")));
  // Same unit and tier with counts 10 and 20, so only the count can make the two costs differ.
  const auto produce = spending.Cost("produce", ColonyCommands::Produce("Unit_Raider", 1, 10, false));
  ASSERT_TRUE(produce);
  const auto more = spending.Cost("produce", ColonyCommands::Produce("Unit_Raider", 1, 20, false));
  ASSERT_TRUE(more);
  // Stops the test before front() is called on an empty cost list, which would be undefined
  // behaviour.
  ASSERT_FALSE(produce->empty());
  EXPECT_GT(more->front().amount, produce->front().amount) << "the count is read";
}

}  // namespace
}  // namespace QuarnHalvane::UI
