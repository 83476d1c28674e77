#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_record.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_scenario_test_support.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;
using Engine::Json::Value;

// A long game's world: 120 buildings with their areas, a stocked fleet, 150 mail messages, a
// grown research tree and a bulky map section.
Value LateGameWorld() {
  Core::GameSaveData data;
  data.ResourceModelVersion = Core::GameSaveData::CurrentResourceModelVersion;
  data.SchemaVersion = Core::GameSaveData::CurrentSchemaVersion;
  for (int i = 0; i < 120; ++i) {
    Core::BuildingSaveData building;
    building.UniqueId = "late-" + std::to_string(i);
    building.DefinitionId = "kind-" + std::to_string(i % 12);
    building.Level = 20;
    std::vector<Core::SubUnitSaveData> areas;
    for (int32_t area = 0; area < i % 4; ++area) areas.push_back(Core::SubUnitSaveData{area, 15, {}, 0, 0});
    building.SetSubUnits(std::move(areas));
    data.Buildings.push_back(std::move(building));
  }
  for (int i = 0; i < 40; ++i) {
    Core::UnitInventoryEntry line;
    line.UnitId = "Unit_" + std::to_string(i % 10);
    line.Tier = 1 + i / 10;
    line.ReadyCount = 100 + i;
    line.DamagedCount = i;
    data.Fleet.Inventory.push_back(line);
  }
  for (int i = 0; i < 60; ++i) data.Research.CompletedLevels["tech-" + std::to_string(i)] = 1 + i % 9;
  for (int i = 0; i < 150; ++i) {
    Core::MailMessageSaveData message;
    message.Id = i + 1;
    message.Timestamp = PvpScenario::At - 100'000 + i * 60;
    message.IsRead = i % 3 == 0;
    message.Battle = Core::BattleReportSaveData{};
    message.Battle->RewardMetal = 1'000 + i;
    data.Mail.Messages.push_back(message);
  }
  data.Mail.NextId = 151;
  Engine::Json::Array cells;
  for (int i = 0; i < 2'000; ++i) cells.push_back(Value(i * 7 % 1'000'000));
  data.WorldMap.AsObject().Set("Claimed", Value(std::move(cells)));
  data.Diamond = Core::DiamondSaveData{12'345};
  return data.ToJson(Engine::Json::Profile::Server);
}

TEST(ColonyPvpScenario, AnEveningOfPvpOverALateGameWorldMergesSectionBySection) {
  const PvpScenario::Documents documents = PvpScenario::Make(LateGameWorld(), true);
  const MergeOutcome outcome = MergeDocs(documents.Baseline, documents.Local, documents.Server);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const Engine::Json::Object& local = documents.Local.AsObject();

  // Stock: 300 plundered from the produced 4,100; the 600 delivered credited; 1,000 Ionex fits
  // and 200 rides home on slot 2.
  EXPECT_DOUBLE_EQ(ColonyPvpReconcile::Amount(outcome.merged, "Resources", "Metal"), 3'800);
  EXPECT_DOUBLE_EQ(ColonyPvpReconcile::Amount(outcome.merged, "Resources", "Water"), 4'650);
  EXPECT_DOUBLE_EQ(ColonyPvpReconcile::Amount(outcome.merged, "Resources", "Ionex"), 5'000);
  EXPECT_DOUBLE_EQ(ColonyPvpReconcile::Amount(outcome.merged, "Resources", "EnergyCrystal"), 4'000);

  const Engine::Json::Array& slots = *outcome.At("Fleet")->Find("Slots")->TryGetArray();
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(Text(slots[PvpScenario::HomeSlot].Find("Cargo")), R"({"Metal":0,"Ionex":200,"Crystal":0,"Water":0})");
  EXPECT_EQ(slots[PvpScenario::HomeSlot].Find("State")->TryGetInt64(), 5);
  EXPECT_EQ(Text(slots[PvpScenario::HomeSlot].Find("Entries")), "[]");
  EXPECT_TRUE(ColonyPvpReconcile::Same(outcome.At("Fleet")->Find("Inventory"), local.Find("Fleet")->Find("Inventory")));

  // Help: the construction and the research end earlier by the server's shortening.
  EXPECT_EQ((*outcome.At("Buildings")->TryGetArray())[7].Find("ConstructionEndTimestamp")->TryGetInt64(),
            PvpScenario::At + 9'400);
  EXPECT_EQ(outcome.At("Research")->Find("ActiveEndTimestamp")->TryGetInt64(), PvpScenario::At + 19'000);

  // Mail: the phone's own (all read now) and the two reports, numbered after the phone's.
  const Engine::Json::Array& messages = *outcome.At("Mail")->Find("Messages")->TryGetArray();
  ASSERT_EQ(messages.size(), 152u);
  EXPECT_EQ(*messages[150].Find("Pvp")->Find("ReportId")->TryGetString(), "raid-1");
  EXPECT_EQ(*messages[151].Find("Pvp")->Find("ReportId")->TryGetString(), "raid-2");
  EXPECT_EQ(messages[151].Find("Id")->TryGetInt64(), 152);
  EXPECT_EQ(messages[0].Find("IsRead")->TryGetBool(), true);

  // Convoy: the server's account, its floor lifted to the merged stock the delivery made.
  EXPECT_EQ(outcome.At("Convoy")->Find("Received")->Find("Water")->TryGetInt64(), 1'600);
  EXPECT_EQ(outcome.At("Convoy")->Find("OverflowFloor")->Find("Water")->TryGetDouble(), 4'650.0);

  // Every other section is the phone's, its own changes kept.
  // The stock merge writes the buffer of every resource it merged, here none of them buffered.
  EXPECT_EQ(Text(outcome.At("ProductionBuffer")), R"({"Amounts":{"Metal":0.0,"Water":0.0,"Ionex":0.0}})");
  const std::set<std::string> merged = {"Resources", "ProductionBuffer", "Fleet", "Buildings", "Research", "Mail",
                                        "Convoy"};
  for (const Engine::Json::Member& member : outcome.merged) {
    if (merged.contains(member.Name)) continue;
    EXPECT_TRUE(ColonyPvpReconcile::Same(&member.Value, local.Find(member.Name))) << member.Name;
  }
  EXPECT_EQ(outcome.merged.Size(), local.Size());
  EXPECT_EQ(outcome.At("Flux")->Find("Current")->TryGetInt64(), 250);
  EXPECT_EQ(*outcome.At("WorldMap")->Find("LocalNote")->TryGetString(), "scouted");
}

TEST(ColonyPvpScenario, TheSameEveningWithALocalMoveOfTheFleetIsRefusedWhole) {
  PvpScenario::Documents documents = PvpScenario::Make(LateGameWorld(), true);
  // The phone sent slot 2 out again before the server's world came back.
  (*PvpScenario::Path(documents.Local, {"Fleet", "Slots"}).TryGetArray())[PvpScenario::HomeSlot] =
      PvpScenario::Slot(PvpScenario::HomeSlot, 2, true);
  const MergeOutcome outcome = MergeDocs(documents.Baseline, documents.Local, documents.Server);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, Conflict("Filo 3"));
}

}  // namespace
}  // namespace QuarnHalvane::Server
