/*
 * Checks how ruins and construction work come to stand under a building view, with a model source
 * that records each path asked of it. The tests set up plots, stock models where one is wanted,
 * call Ensure or Apply, then read the object tree and the recorded paths. The paths count as much
 * as the result: an empty list proves that the answer came without a load.
 */
#include "colony_scene/colony_ruin_visual.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "colony_scene/colony_construction_visual_196.h"
#include "colony_scene/colony_models.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::ColonyScene {
namespace {

// Models by path, recording every path asked for.
class ModelShelf {
 public:
  // The source is static state of ColonyModels and the lambda holds this shelf's address, so the
  // destructor has to reset it before the shelf is gone.
  ModelShelf() {
    ColonyModels::SetSource([this](std::string_view path) -> std::shared_ptr<const ColonyModel> {
      asked.emplace_back(path);
      // A stocked path gives a default-made model and any other path null, which is how a test
      // says that a model does not exist.
      return stocked.count(std::string(path)) ? std::make_shared<ColonyModel>() : nullptr;
    });
  }
  ~ModelShelf() { ColonyModels::ResetSource(); }
  void Stock(const std::string& path) { stocked[path] = true; }

  std::vector<std::string> asked;

 private:
  std::map<std::string, bool> stocked;
};

class ColonyRuinVisualTest : public ::testing::Test {
 protected:
  GroundPilotBuilding* Plot(const std::string& id) {
    Engine::GameObject* object = Engine::GameObject::Create(id);
    auto* building = object->AddComponent<GroundPilotBuilding>();
    building->Configure(id, id, 8, nullptr);
    return building;
  }
  // Members are destroyed in reverse order, so the shelf takes its source back before the driver
  // goes.
  QuarnHalvane::Testing::FrameDriver driver;
  ModelShelf shelf;
};

TEST_F(ColonyRuinVisualTest, ACurrentRuinIsKeptWithoutLoadingAnything) {
  GroundPilotBuilding* plot = Plot("MetalMine");
  // The names are spelled out here, so a change to the class's constants fails this test.
  Engine::GameObject* ruin = Engine::GameObject::Create("Unbuilt ruins", &plot->GetGameObject());
  Engine::GameObject::Create("Native fractured structure196", ruin);
  EXPECT_EQ(ColonyRuinVisual::Ensure(plot), ruin);
  EXPECT_TRUE(shelf.asked.empty());
}

TEST_F(ColonyRuinVisualTest, AnOlderRuinMakesWayForACurrentModel) {
  shelf.Stock("ColonyRuins196/MetalMine");
  GroundPilotBuilding* plot = Plot("MetalMine");
  Engine::GameObject* older = Engine::GameObject::Create("Unbuilt ruins", &plot->GetGameObject());
  Engine::GameObject* ruin = ColonyRuinVisual::Ensure(plot);
  ASSERT_NE(ruin, nullptr);
  EXPECT_NE(ruin, older);
  EXPECT_EQ(ruin->Name(), "Unbuilt ruins");
  EXPECT_NE(ruin->FindChild("Native fractured structure196"), nullptr);
  EXPECT_EQ(older->Name(), "Replaced legacy ruin196");
  EXPECT_FALSE(older->ActiveSelf());
  EXPECT_TRUE(older->IsDestroyPending());
  // The older object still awaits destruction here; its new name keeps it out of this lookup.
  EXPECT_EQ(plot->GetGameObject().FindChild("Unbuilt ruins"), ruin);
  // The next refresh keeps it.
  shelf.asked.clear();
  // The marker checked above is what ends this second call early, before a path is asked for.
  EXPECT_EQ(ColonyRuinVisual::Ensure(plot), ruin);
  EXPECT_TRUE(shelf.asked.empty());
}

TEST_F(ColonyRuinVisualTest, WithoutACurrentModelAnOlderRuinStaysOrTheOlderModelIsUsed) {
  GroundPilotBuilding* kept = Plot("WaterFacility");
  Engine::GameObject* older = Engine::GameObject::Create("Unbuilt ruins", &kept->GetGameObject());
  EXPECT_EQ(ColonyRuinVisual::Ensure(kept), older);
  // One path only: while an unmarked ruin stands, the older folder is not tried.
  EXPECT_EQ(shelf.asked, (std::vector<std::string>{"ColonyRuins196/WaterFacility"}));

  shelf.Stock("ColonyRuins122/CrystalMine");
  GroundPilotBuilding* bare = Plot("CrystalMine");
  Engine::GameObject* ruin = ColonyRuinVisual::Ensure(bare);
  ASSERT_NE(ruin, nullptr);
  EXPECT_EQ(ruin->Name(), "Unbuilt ruins");
  EXPECT_EQ(ruin->FindChild("Native fractured structure196"), nullptr);  // older generation

  // Nothing is stocked for this id in either folder and no ruin stands, so both loads fail and the
  // result is null.
  EXPECT_EQ(ColonyRuinVisual::Ensure(Plot("OreProcessing")), nullptr);
  EXPECT_EQ(ColonyRuinVisual::Ensure(nullptr), nullptr);
}

TEST_F(ColonyRuinVisualTest, ConstructionWorkIsMadeOnFirstNeedAndThenOnlyShownOrHidden) {
  shelf.Stock("ColonyConstruction196/RobotFoundry");
  GroundPilotBuilding* plot = Plot("RobotFoundry");
  ColonyConstructionVisual196::Apply(plot, false);
  // Hiding work that was never made must neither load a model nor create an object.
  EXPECT_TRUE(shelf.asked.empty());
  EXPECT_EQ(plot->GetGameObject().FindChild("Construction work196"), nullptr);

  ColonyConstructionVisual196::Apply(plot, true);
  Engine::GameObject* work = plot->GetGameObject().FindChild("Construction work196");
  ASSERT_NE(work, nullptr);
  EXPECT_TRUE(work->ActiveSelf());
  ColonyConstructionVisual196::Apply(plot, false);
  EXPECT_FALSE(work->ActiveSelf());
  ColonyConstructionVisual196::Apply(plot, true);
  EXPECT_TRUE(work->ActiveSelf());
  // Four calls, one load: the first Apply with true makes the object, and the two after it switch
  // that same object.
  EXPECT_EQ(shelf.asked.size(), 1u);

  // No model: no work, and nothing to complain about.
  GroundPilotBuilding* other = Plot("MetalMine");
  ColonyConstructionVisual196::Apply(other, true);
  EXPECT_EQ(other->GetGameObject().FindChild("Construction work196"), nullptr);
}

TEST_F(ColonyRuinVisualTest, IdsThatAreNoSafePathPartAreRefusedBeforeAnythingIsOpened) {
  Engine::LogCapture log;
  for (const char* id : {"../MetalMine", "Metal/Mine", "Metal Mine", "Metal\\Mine", "", "Maden·"}) {
    // The plot starts with a plain id and is configured again, so the object's name stays plain
    // and only the id under test is bad.
    GroundPilotBuilding* plot = Plot("x");
    plot->Configure(id, id, 8, nullptr);
    EXPECT_EQ(ColonyRuinVisual::Ensure(plot), nullptr) << id;
    ColonyConstructionVisual196::Apply(plot, true);
  }
  // Neither the ruin nor the construction path reached the source, and the two messages below show
  // that both folders go through the check.
  EXPECT_TRUE(shelf.asked.empty());
  EXPECT_TRUE(log.Contains("Refusing the building id '../MetalMine' under 'ColonyRuins196/'"));
  EXPECT_TRUE(log.Contains("Refusing the building id 'Metal/Mine' under 'ColonyConstruction196/'"));
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
