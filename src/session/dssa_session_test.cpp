/*
 * Runs the Dssa ladder inside a fully wired session over the shipped game data, checking its saved
 * record, its unlock rule and the captains its battles use. Each test builds its own colony,
 * changes the live services directly, then reads the result through a save and restore or through
 * the port that DssaWiring makes. Both the unlock checks and the battle runtime see the colony
 * only through that port.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/game_save_data.h"
#include "dssa/dssa_runtime.h"
#include "dssa/i_dssa_session.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "session/wiring/dssa_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'767'000'000;

// Swaps the seeded command centre for one of the given level on the same slot. The slot is copied
// out before the removal, so the old instance is not read afterwards.
void CommandCentreAt(SessionServices& s, int32_t level) {
  Economy::BuildingInstance* seeded = s.buildings->CommandCenterInstance();
  ASSERT_NE(seeded, nullptr);
  const Core::GridCell slot = seeded->SlotPosition();
  ASSERT_TRUE(s.buildings->Remove(seeded));
  s.buildings->Create(s.database->CommandCenter(), slot, level, Core::ConstructionState::Idle);
}

class DssaSessionTest : public ::testing::Test {
 protected:
  DssaSessionTest() : database(Testing::ShippedDatabase()) { Engine::Log::SetEchoToStderr(false); }

  // Colonies borrow this by reference, and the fixture outlives the locals of a test body.
  std::shared_ptr<const GameDatabase> database;
};

TEST_F(DssaSessionTest, ANewColonyStartsTheLadderFreshAndASaveAndRestoreKeepTheRecord) {
  Testing::SessionColony colony(*database, Start);
  Core::DssaProgressState* state = DssaOf(colony.services);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(*state, Core::DssaProgressState::Fresh());
  // The pointer leads to the session's own record, so these writes are what Save picks up.
  state->HighestClearedStage = 37;
  state->MaterialRateVersion = 1;
  state->AccruedMetal = 99.5;
  state->LegacyXpDebt208 = Engine::Decimal::FromScaled(1250, 2);
  const Core::GameSaveData saved = colony.Save();
  EXPECT_EQ(saved.Dssa, *state);

  Testing::SessionColony restored(*database, Start, saved);
  ASSERT_NE(DssaOf(restored.services), nullptr);
  EXPECT_EQ(*DssaOf(restored.services), *state);
  // The text pins the scale as well as the value: 1250 with two decimals must come back as 12.50,
  // trailing zero included.
  EXPECT_EQ(DssaOf(restored.services)->LegacyXpDebt208.ToString(), "12.50");
}

TEST_F(DssaSessionTest, TheLadderOpensAtCommandCentreTenOnceABuiltArrayStands) {
  // Each condition is missing once on its own, at level 9 with the array and at level 10 without
  // it, before both hold.
  const struct {
    int32_t commandCentre;
    bool array;
    bool open;
  } cases[] = {{9, true, false}, {10, false, false}, {10, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.commandCentre << (c.array ? " with" : " without") << " the array");
    Testing::SessionColony colony(*database, Start);
    CommandCentreAt(colony.services, c.commandCentre);
    if (c.array) {
      const BuildingDefinition* definition = database->GetBuilding(Dssa::DssaRuntime::BuildingId);
      ASSERT_NE(definition, nullptr);
      colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                                Core::ConstructionState::Idle);
    }
    const std::unique_ptr<Dssa::IDssaSession> port = DssaWiring::Port(colony.services);
    EXPECT_EQ(port->CommandCentreLevel(), c.commandCentre);
    EXPECT_EQ(Dssa::DssaRuntime::Unlocked(*port), c.open);
    EXPECT_EQ(Dssa::DssaRuntime::CanFight(*port), c.open);
  }
}

TEST_F(DssaSessionTest, TheRuntimeFightsWithTheColonysOwnCaptains) {
  Testing::SessionColony colony(*database, Start);
  std::vector<Core::CaptainSaveData>& owned = colony.services.captains->Owned;
  // Dropping an entry of the same id first leaves exactly one CAP_B01, the level 30 one.
  std::erase_if(owned, [](const Core::CaptainSaveData& c) { return c.CaptainId == "CAP_B01"; });
  Core::CaptainSaveData& captain = owned.emplace_back();
  captain.CaptainId = "CAP_B01";
  captain.Level = 30;
  const std::unique_ptr<Dssa::IDssaSession> port = DssaWiring::Port(colony.services);
  // The first seat is empty and yields no squad, so the captain in the second seat becomes squad
  // 0.
  const std::vector<std::optional<std::string>> ids{std::nullopt, std::string("CAP_B01")};
  Dssa::DssaRuntime runtime(*port, 1, ids);
  ASSERT_EQ(runtime.Battle().Player().Squads().size(), 1u);
  EXPECT_EQ(runtime.Battle().Player().Squads()[0]->CaptainId(), "CAP_B01");
  EXPECT_EQ(runtime.Battle().Enemy().Squads().size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Session
