#include "colony_scene/colony_built_types.h"

#include <gtest/gtest.h>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Session::GameSession;

GameSession* NewColony() { return GameSession::Create(Testing::ShippedDatabase(), true, "debug"); }

void BuildMine(GameSession& session) {
  Economy::BuildingManager& manager = *session.Buildings();
  manager.Create(session.Database()->GetBuilding("MetalMine"), Core::GridCell{20, 20}, 1,
                 Core::ConstructionState::Idle);
}

// One answerer asked all along, as a scene building asks it: the session it keeps must never
// outlive the one the scene holds.
TEST(ColonyBuiltTypesTest, FollowsTheScenesSessionAsItComesIsReplacedAndIsSwitchedOff) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  ColonyBuiltTypes types;

  EXPECT_FALSE(types.IsBuilt("CommandCenter")) << "no session";
  GameSession* first = NewColony();
  EXPECT_TRUE(types.IsBuilt("CommandCenter")) << "a session that came after a question";
  EXPECT_FALSE(types.IsBuilt("MetalMine"));
  BuildMine(*first);
  EXPECT_TRUE(types.IsBuilt("MetalMine")) << "a building built later";

  // Replaced within one frame: the old one still stands in the tree, waiting to be destroyed.
  Engine::Object::Destroy(&first->GetGameObject());
  GameSession* second = NewColony();
  EXPECT_FALSE(types.IsBuilt("MetalMine")) << "the replaced session answered";
  driver.Step();
  EXPECT_FALSE(types.IsBuilt("MetalMine"));
  EXPECT_TRUE(types.IsBuilt("CommandCenter"));

  second->GetGameObject().SetActive(false);
  EXPECT_FALSE(types.IsBuilt("CommandCenter")) << "a switched-off session answered";
  second->GetGameObject().SetActive(true);
  BuildMine(*second);
  EXPECT_TRUE(types.IsBuilt("MetalMine"));

  Engine::Object::Destroy(second);
  EXPECT_FALSE(types.IsBuilt("MetalMine")) << "a session component waiting to be destroyed answered";
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
