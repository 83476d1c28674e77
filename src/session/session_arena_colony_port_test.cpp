/*
 * Checks that the arena's view of a colony follows the running session. One port is created at the
 * start and kept while the test adds buildings, a modifier, a captain with a weapon and a piece of
 * equipment through the session. The same port must then report each addition, which would fail if
 * it had copied the colony when it was created.
 */
#include "session/session_arena_colony_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "arsenal/arsenal_service.h"
#include "core/building_definition.h"
#include "core/captain_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

class SessionArenaColonyPortTest : public ::testing::Test {
 protected:
  SessionArenaColonyPortTest() { Engine::Log::SetEchoToStderr(false); }
  // The pending profile is static, so one left behind could reach the session of a later test.
  ~SessionArenaColonyPortTest() override { GameSession::PendingCloudProfile().reset(); }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
};

TEST_F(SessionArenaColonyPortTest, ReadsTheLiveColonyAtEveryCall) {
  GameSession* session = GameSession::Create(database, true, "arena-colony");
  ASSERT_TRUE(session->IsReady());
  const SessionArenaColonyPort port(*session);

  ASSERT_NE(port.RobotUnit(), nullptr);
  EXPECT_TRUE(port.RobotUnit()->IsRobot());
  EXPECT_EQ(port.CommandCenterLevel(), session->Buildings()->CommandCenterLevel());
  EXPECT_EQ(port.Now(), session->Clock()->Now());
  ASSERT_NE(port.Captain("CAP_B01"), nullptr);
  EXPECT_EQ(port.Captain("CAP_B01")->id, "CAP_B01");
  // An unknown id and an empty one both give null rather than a failure.
  EXPECT_EQ(port.Captain("CAP_UNKNOWN"), nullptr);
  EXPECT_EQ(port.Captain(""), nullptr);

  // Only built foundries count: a level the data has no record for is not built.
  const BuildingDefinition* foundry = database->GetBuilding(std::string(SessionArenaColonyPort::RobotFoundryId));
  ASSERT_NE(foundry, nullptr);
  EXPECT_EQ(port.RobotFoundryLevel(), 0);
  Economy::BuildingManager& buildings = *session->Buildings();
  // Different cells keep the two foundries apart. If the unbuilt one were counted, its level 999
  // would win over 7, since the port takes the highest level.
  buildings.Create(foundry, GridCell{40, 40}, 7, ConstructionState::Idle);
  buildings.Create(foundry, GridCell{44, 44}, 999, ConstructionState::Idle);
  EXPECT_EQ(port.RobotFoundryLevel(), 7);

  session->ProductionSystem()->ModifierService().Add(ProductionModifier::Permanent(
      "research:arena-port", 1.1f, ModifierTarget::UnitAttack, "", ModifierOperation::Additive));
  ASSERT_FALSE(port.Modifiers().empty());
  // The new modifier is looked for at the end because the session may already hold others.
  EXPECT_EQ(port.Modifiers().back().SourceId(), "research:arena-port");

  CaptainRosterSaveData& roster = *session->Captains();
  CaptainSaveData owned;
  owned.CaptainId = "CAP_O01";
  roster.Owned.push_back(owned);
  // The weapon is stored under the captain's id, the key the port searches by.
  roster.Weapons.Owned["CAP_O01"] = Combat::ExclusiveWeapon{"CAP_O01", 3, 0};
  ASSERT_FALSE(port.OwnedCaptains().empty());
  EXPECT_EQ(port.OwnedCaptains().back().CaptainId, "CAP_O01");
  ASSERT_NE(port.Weapon("CAP_O01"), nullptr);
  EXPECT_EQ(port.Weapon("CAP_O01")->Level, 3);
  // CAP_B01 is a captain the data knows, yet it has no weapon here, so null speaks of the weapon
  // and not of the id.
  EXPECT_EQ(port.Weapon("CAP_B01"), nullptr);

  session->Arsenal()->Add(EquipmentItem{"arena-gloves", EquipmentSetFamily::IronFortress, EquipmentSlot::Gloves,
                                        EquipmentRarity::Purple, 4, 0, false, std::string("CAP_O01")});
  ASSERT_FALSE(port.ArsenalItems().empty());
  EXPECT_EQ(port.ArsenalItems().back().Id, "arena-gloves");
}

}  // namespace
}  // namespace QuarnHalvane::Session
