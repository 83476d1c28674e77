/*
 * Runs the arsenal through whole sessions: crafting, dismantling, equipping, drawing and what a
 * save brings back. The first group works on a bare colony with a clock moved by hand, and hands
 * the captured save to the next colony to stand in for a reload. The second group creates full
 * game sessions in a scoped data folder, where equipping turns into a server command once a remote
 * client is set, and chest and hall draws depend on a process-wide gate. Within a test the order
 * matters, because each later block builds on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "arsenal/captain_equipment.h"
#include "arsenal/equipment_session.h"
#include "captains/captain_chest_runtime.h"
#include "captains/captain_hall_runtime.h"
#include "core/beta_recruitment_rules.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/resource_spending.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_draw_port.h"
#include "session/session_equipment_port.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arsenal_wiring.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Arsenal::ArsenalResult;
using Arsenal::ArsenalService;

// A fixed start lets end times be asserted as exact offsets, such as Start + 10'800 for a craft of
// three hours.
constexpr int64_t Start = 1'800'000'000;

// Enum values travel as plain integers. In the craft test slot 2 comes back as
// EquipmentSlot::Gloves, so renumbering the enums changes what these payloads ask for.
Engine::Json::Value CraftPayload(int32_t set, int32_t slot, int32_t rarity) {
  Engine::Json::Object payload;
  payload.Set("set", Engine::Json::Value(set));
  payload.Set("slot", Engine::Json::Value(slot));
  payload.Set("rarity", Engine::Json::Value(rarity));
  return Engine::Json::Value(std::move(payload));
}

// Equipping over a bare session colony, which has no server client.
class ColonyEquipment final : public Arsenal::IEquipmentSession {
 public:
  // Keeps a reference, so the colony has to outlive this object.
  explicit ColonyEquipment(Testing::SessionColony& colony) : colony(colony) {}
  bool IsSaveBlocked() const override { return false; }
  const GameDatabase* Database() const override { return colony.services.database; }
  ArsenalService* Arsenal() const override { return ArsenalOf(colony.services); }
  const CaptainRosterSaveData* Captains() const override { return colony.services.captains.get(); }
  // With no server state the equip has to be applied locally; reaching SendEquip instead fails the
  // test.
  const Captains::IRosterServerState* ServerState() const override { return nullptr; }
  void SendEquip(std::string_view, std::optional<std::string_view>) override { ADD_FAILURE() << "no server"; }
  // Does nothing, since the test captures the state itself through the colony's Save.
  void SaveNow() override {}

 private:
  Testing::SessionColony& colony;
};

class ArsenalSessionTest : public ::testing::Test {
 protected:
  ArsenalSessionTest() { Engine::Log::SetEchoToStderr(false); }

  // Command Centre 10, Ore Processing 1 and the three craft resources.
  static void OpenArsenal(Testing::SessionColony& colony, const GameDatabase& database) {
    Economy::BuildingManager& buildings = colony.Buildings();
    Economy::BuildingInstance* seeded = buildings.CommandCenterInstance();
    // Copied before Remove, because the level 10 centre goes back into the same place and the old
    // instance is not used after it is removed.
    const GridCell slot = seeded->SlotPosition();
    // A failed ASSERT returns from this helper alone, not from the calling test, and needs the
    // helper to return void.
    ASSERT_TRUE(buildings.Remove(seeded));
    buildings.Create(database.CommandCenter(), slot, 10, ConstructionState::Idle);
    const BuildingDefinition* ore = database.GetBuilding(ArsenalService::ArsenalBuildingId);
    ASSERT_NE(ore, nullptr);
    buildings.Create(ore, buildings.NextFixedSlot(ore).value(), 1, ConstructionState::Idle);
    for (const char* resource : {"Metal", "Ionex", "EnergyCrystal"})
      colony.Inventory().ForceAdd(database.GetResource(resource), 100'000);
  }

  // Called after a craft has stalled: a level 5 reactor and a million more of each tracked
  // resource let the grid carry it again.
  static void Power(Testing::SessionColony& colony, const GameDatabase& database) {
    const BuildingDefinition* reactor = database.GetBuilding("VoidReactor");
    colony.Buildings().Create(reactor, colony.Buildings().NextFixedSlot(reactor).value(), 5, ConstructionState::Idle);
    for (const ResourceDefinition* resource : colony.Inventory().TrackedResources())
      colony.Inventory().ForceAdd(resource, 1e6);
  }

  // Colonies take the database by reference. As a fixture member it outlives the ones a test body
  // creates.
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(ArsenalSessionTest, ACraftStallsOnEnergySurvivesAReloadAndFinishesOnce) {
  Testing::SessionColony first(*database, Start);
  OpenArsenal(first, *database);
  ArsenalService& arsenal = *ArsenalOf(first.services);
  arsenal.AddBlueprints(EquipmentSetFamily::HuntingSeason, EquipmentRarity::Blue, 1);

  // The shipped data has no Credits: the craft costs the other three resources.
  Economy::ResourceSpending spending = first.services.Spending();
  // Asks for a piece of the set and rarity whose single blueprint was just added.
  const Engine::Json::Value payload = CraftPayload(3, 2, 0);
  const std::optional<std::vector<ResourceAmount>> cost = spending.Cost("craft", payload);
  ASSERT_TRUE(cost.has_value());
  EXPECT_EQ(cost->size(), 3u);
  // Read before the spending, so the check holds whatever Metal the colony had besides the amount
  // added.
  const double metal = first.Inventory().Get(database->GetResource("Metal"));
  ASSERT_TRUE(spending.ExecuteLocal("craft", payload));
  EXPECT_EQ(first.Inventory().Get(database->GetResource("Metal")), metal - 20'000);
  ASSERT_TRUE(arsenal.IsCrafting());
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, Start + 10'800);

  // No reactor stands: the grid cannot cover the craft, and its end slides by every second.
  for (int second = 0; second < 120; ++second) {
    // The clock and the tick move together one second at a time, so the stall is counted 120 times
    // and the end moves from Start + 10'800 to Start + 10'920.
    first.clock.Advance(1);
    first.Tick();
  }
  EXPECT_TRUE(arsenal.CraftStalled());
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, Start + 10'800 + 120);

  const GameSaveData saved = first.Save();
  ASSERT_TRUE(saved.Arsenal.has_value());
  // Starts at the moment the save was taken, so no time away is mixed into the comparison of the
  // two jobs.
  Testing::SessionColony second(*database, Start + 120, saved);
  ArsenalService& restored = *ArsenalOf(second.services);
  ASSERT_TRUE(restored.IsCrafting());
  EXPECT_EQ(*restored.CraftJob(), *arsenal.CraftJob());
  std::vector<EquipmentItem> crafted;
  // Subscribed before the craft can finish. Collecting into a list makes a repeated completion
  // visible as a second entry.
  restored.Crafted().Subscribe([&crafted](const EquipmentItem& piece, int64_t) { crafted.push_back(piece); });

  Power(second, *database);
  // One powered second has to clear the stall before the long jump below; a craft still stalled
  // would move its end again.
  second.clock.Advance(1);
  second.Tick();
  EXPECT_FALSE(restored.CraftStalled());
  // Jumps to the end as it was saved, Start + 10'920. The tick a minute later gives a second
  // completion the chance to show up.
  second.clock.SetNow(Start + 10'800 + 120);
  second.Tick();
  second.clock.Advance(60);
  second.Tick();
  ASSERT_EQ(crafted.size(), 1u);
  EXPECT_EQ(crafted[0].Slot, EquipmentSlot::Gloves);
  EXPECT_EQ(restored.Items().size(), 1u);
  EXPECT_FALSE(restored.IsCrafting());

  // Dismantle a second piece, put the crafted one on the captain, and keep both over a reload.
  restored.Add(EquipmentItem{"old", EquipmentSetFamily::StormVanguard, EquipmentSlot::Boots, EquipmentRarity::Blue, 1,
                             0, false, std::nullopt});
  // The dismantled piece leaves the list and turns into 100 equipment XP, which has to come
  // through the reload below without it.
  ASSERT_EQ(restored.TryDismantle(std::string("old"), false), ArsenalResult::Success);
  EXPECT_DOUBLE_EQ(restored.EquipmentXp(), 100);
  ASSERT_FALSE(second.services.captains->Owned.empty());
  // Takes the id of a captain the roster already owns; the assertion above guards the index.
  const std::string captain = *second.services.captains->Owned[0].CaptainId;
  ColonyEquipment equipment(second);
  ASSERT_TRUE(Arsenal::CaptainEquipment::Assign(&equipment, *crafted[0].Id, captain));

  // Loads the second colony's save at that colony's own current time. The wearer and the XP must
  // survive, and the finished craft must not come back.
  Testing::SessionColony third(*database, second.clock.Clock().Now(), second.Save());
  const ArsenalService& reloaded = *ArsenalOf(third.services);
  ASSERT_EQ(reloaded.Items().size(), 1u);
  EXPECT_EQ(reloaded.Items()[0].EquippedBy, captain);
  EXPECT_DOUBLE_EQ(reloaded.EquipmentXp(), 100);
  EXPECT_FALSE(reloaded.IsCrafting());
}

TEST_F(ArsenalSessionTest, ANewColonyStartsAnEmptyArsenalAndSavesIt) {
  Testing::SessionColony colony(*database, Start);
  EXPECT_EQ(ArsenalOf(colony.services)->Capture(), ArsenalSaveData{});
  // The saved section is optional, and an empty optional does not equal a default value. The check
  // therefore fails if the section is left out, not just if it has content.
  EXPECT_EQ(colony.Save().Arsenal, ArsenalSaveData{});
  // No arsenal building has been placed in this colony, which is what the refusal reports.
  EXPECT_EQ(ArsenalOf(colony.services)->CheckOpen(), ArsenalResult::ArsenalMissing);
  // Without Credits in the data an upgrade has no price the crates could cover.
  ArsenalOf(colony.services)
      ->Add(EquipmentItem{"a", EquipmentSetFamily::StormVanguard, EquipmentSlot::Helmet, EquipmentRarity::Blue, 1, 0,
                          false, std::nullopt});
  Engine::Json::Object item;
  item.Set("item", Engine::Json::Value("a"));
  EXPECT_EQ(colony.services.Spending().Cost("equipment-upgrade", Engine::Json::Value(std::move(item))), std::nullopt);
}

class ArsenalGameSessionTest : public ::testing::Test {
 protected:
  ArsenalGameSessionTest() { Engine::Log::SetEchoToStderr(false); }
  // Puts back the state that outlives a test: the gate and the pending cloud profile are static.
  // The remote client is a local of the test body and is gone by now, so the session has to drop
  // its pointer to it.
  ~ArsenalGameSessionTest() override {
    Testing::LocalPlaytestToolsSeam::Open(false);
    if (session != nullptr) session->SetRemote(nullptr);
    GameSession::PendingCloudProfile().reset();
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  // Null until a test creates a session, which the destructor checks. The fixture does not delete
  // it.
  GameSession* session = nullptr;
};

TEST_F(ArsenalGameSessionTest, WithAConfiguredServerEquippingIsTheEquipCommand) {
  session = GameSession::Create(database, true, "arsenal");
  ASSERT_NE(session->Arsenal(), nullptr);
  Economy::BuildingManager& buildings = *session->Buildings();
  Economy::BuildingInstance* seeded = buildings.CommandCenterInstance();
  const GridCell slot = seeded->SlotPosition();
  ASSERT_TRUE(buildings.Remove(seeded));
  buildings.Create(database->CommandCenter(), slot, 10, ConstructionState::Idle);
  const BuildingDefinition* ore = database->GetBuilding(ArsenalService::ArsenalBuildingId);
  buildings.Create(ore, buildings.NextFixedSlot(ore).value(), 1, ConstructionState::Idle);
  session->Arsenal()->Add(EquipmentItem{"eq-1", EquipmentSetFamily::IronFortress, EquipmentSlot::Chest,
                                        EquipmentRarity::Blue, 1, 0, false, std::nullopt});

  Testing::FakeArenaRemoteClient client;
  session->SetRemote(&client);
  SessionEquipmentPort port(*session);
  // True here means that the command was accepted for sending, not that the piece is worn.
  ASSERT_TRUE(Arsenal::CaptainEquipment::Assign(&port, "eq-1", "CAP_B02"));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "equip");
  EXPECT_EQ(client.colonyCommands[0].operation, "colony");
  // Compares the exact text, so the order of the keys counts as well: the item first, then the
  // captain.
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values), R"({"item":"eq-1","captain":"CAP_B02"})");
  // The server's "Arsenal" section brings the result; here nothing moved.
  EXPECT_FALSE(session->Arsenal()->Find("eq-1")->IsEquipped());
  // A client behind its latest view refuses before anything goes out.
  client.EditView().WorldRevision = 3;
  SessionEquipmentPort behind(*session);
  // A nullopt captain asks to take the piece off. The count below stays at one, so the refusal
  // sent nothing.
  EXPECT_FALSE(Arsenal::CaptainEquipment::Assign(&behind, "eq-1", std::nullopt));
  EXPECT_EQ(client.colonyCommands.size(), 1u);
  // Settles the outstanding equip and runs a frame while the client still exists.
  client.AnswerNext();
  frames.Step(0.1);
}

TEST_F(ArsenalGameSessionTest, DrawsRefuseWithTheGateClosedAndRunThroughTheSessionWhenOpened) {
  session = GameSession::Create(database, true, "draws");
  CaptainRosterSaveData& roster = *session->Captains();
  // Three keys to follow: the refused calls leave 3, and the chest draw and the hall draw then
  // take one each, leaving 1.
  roster.Hall.Keys = 3;
  SessionDrawPort port(*session);
  std::vector<Captains::ChestReward> rewards;
  // A constant roll keeps the draws free of chance.
  const auto roll = [](int32_t) { return 0; };
  EXPECT_FALSE(Captains::CaptainChestRuntime::DrawMany(&port, Captains::CaptainChest::Platinum, 0, 1, rewards, roll));
  EXPECT_FALSE(Captains::CaptainHallRuntime::Draw(&port, 0, &BetaRecruitmentRules::Approved(), roll));
  EXPECT_FALSE(Captains::CaptainHallRuntime::GrantKey(&port));
  // Also covers the refused key grant, which would have made it 4.
  EXPECT_EQ(roster.Hall.Keys, 3);
  EXPECT_EQ(roster.Hall.Draws, 0);

  // The gate is process-wide and stays open until the fixture's destructor closes it.
  Testing::LocalPlaytestToolsSeam::Open(true);
  ASSERT_TRUE(Captains::CaptainChestRuntime::DrawMany(&port, Captains::CaptainChest::Platinum, 0, 1, rewards, roll));
  // Passes 1 where the refused call passed 0, since the chest draw just before it has already
  // counted in Hall.Draws.
  ASSERT_TRUE(Captains::CaptainHallRuntime::Draw(&port, 1, &BetaRecruitmentRules::Approved(), roll));
  EXPECT_EQ(roster.Hall.Keys, 1);
  EXPECT_EQ(roster.Hall.Draws, 2);
  // Both draws were saved: a new session reads them back.
  GameSession* reloaded = GameSession::Create(database, true, "draws");
  EXPECT_EQ(reloaded->Captains()->Hall.Draws, 2);
  // Lets the destructor work on the latest session instead of the one it replaced.
  session = reloaded;
}

}  // namespace
}  // namespace QuarnHalvane::Session
