// A signal order in the running game is written at once: its request id must be on disk before
// the next autosave, or a crash in between would let the same order send a second fleet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/exploration_save_data.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

class SignalSaveTest : public ::testing::Test {
 protected:
  SignalSaveTest() { Engine::Log::SetEchoToStderr(false); }
  ~SignalSaveTest() override { GameSession::PendingCloudProfile().reset(); }

  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }
  std::string SavedText() const {
    std::ifstream in(SaveFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::string Offer(GameSession& session, SignalKind kind) {
    Exploration::ExplorationManager& e = *session.Exploration();
    return e.Signals()
        .Add(Exploration::SignalNetwork::Day(session.Clock()->Now()), kind, true, "local", {},
             [&e](SignalMission& m) { e.PrepareSignal(m); })
        .Id;
  }
  static void Load(GameSession& session, int32_t slot) {
    session.UnitProduction()->AddReady("Unit_Raider", 1, 5);
    const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
    ASSERT_EQ(session.Fleets()->TrySetComposition(slot, raiders), Fleets::FleetAllocationResult::Success);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
};

TEST_F(SignalSaveTest, ADispatchedOrderIsOnDiskBeforeTheNextAutosave) {
  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  Load(*session, 0);
  const std::string id = Offer(*session, SignalKind::Solar);

  // A refused order changed nothing, so nothing is written.
  ASSERT_EQ(session->Exploration()->DispatchSignal(id, 3, SignalRoute::Safe, "order-1"), "SlotEmpty");
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));

  ASSERT_EQ(session->Exploration()->DispatchSignal(id, 0, SignalRoute::Safe, "order-1"), std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));

  // The colony played from that file knows the order: the same request sends nothing again.
  GameSession* reloaded = NewSession();
  ASSERT_TRUE(reloaded->IsReady());
  const SignalNetworkSave& network = reloaded->Exploration()->ToSnapshot().Network;
  ASSERT_EQ(network.Commands.count("order-1"), 1u);
  EXPECT_EQ(network.Commands.at("order-1"), id + ":0:Safe");
  const SignalMission* mission = reloaded->Exploration()->Signals().Find(id);
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->Phase, SignalPhase::Outbound);
  EXPECT_EQ(reloaded->Exploration()->DispatchSignal(id, 0, SignalRoute::Safe, "order-1"), std::nullopt);
}

// A save the order asks for and cannot make leaves the order standing and latches the reason,
// as every other save does; nothing is thrown at the order's caller.
TEST_F(SignalSaveTest, AnOrderWhoseSaveConflictsStandsAndTheConflictIsLatched) {
  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  session->SaveNow();
  const std::string other = "{\"ResourceModelVersion\": 79}";
  std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << other;

  Load(*session, 0);
  const std::string id = Offer(*session, SignalKind::Solar);
  EXPECT_EQ(session->Exploration()->DispatchSignal(id, 0, SignalRoute::Safe, "order-2"), std::nullopt);
  EXPECT_EQ(session->Exploration()->Signals().Find(id)->Phase, SignalPhase::Outbound);
  EXPECT_TRUE(session->IsSaveBlocked());
  EXPECT_EQ(SavedText(), other);
}

}  // namespace
}  // namespace QuarnHalvane::Session
