#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"
#include "session/wiring/colony_link_wiring.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// A colony on the shipped game data, saved to a fresh data folder, with haulers ready in slot 0.
class LinkDispatchSessionTest : public ::testing::Test {
 protected:
  LinkDispatchSessionTest() { Engine::Log::SetEchoToStderr(false); }
  ~LinkDispatchSessionTest() override { GameSession::PendingCloudProfile().reset(); }

  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }

  GameSession* ColonyWithHaulers() {
    GameSession* session = NewSession();
    FleetSlotSaveData& slot = session->Fleet()->Slots.at(0);
    slot.State = FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Hauler", 1, 4, 0}};
    session->SaveNow();
    return session;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(LinkDispatchSessionTest, AnOrderIsOnDiskTheMomentItIsPreparedAndItsSlotCannotBeSentTwice) {
  GameSession* first = ColonyWithHaulers();
  std::optional<Core::ColonyDispatch> order;
  ASSERT_EQ(ColonyLinkOf(*first)->Prepare(0, "gather", "node-4", "Metal", order), std::nullopt);
  ASSERT_TRUE(order.has_value());

  // The next session reads the save the preparation wrote.
  GameSession* second = NewSession();
  ColonyLink::ColonyWorldLink* link = ColonyLinkOf(*second);
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->State().Pending->size(), 1u);
  EXPECT_EQ(link->State().Pending->front().Id, order->Id);
  EXPECT_EQ(second->Fleet()->Slots.at(0).State, FleetSlotState::SharedWorld);

  std::optional<Core::ColonyDispatch> again;
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", again), "Hazır ve yükü boş bir filo seç.");
  // Even should the slot show ready again, the order still holds it.
  second->Fleet()->Slots.at(0).State = FleetSlotState::Allocated;
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", again), "Bu filo için sonuç bekleniyor.");
  EXPECT_FALSE(again.has_value());
  EXPECT_EQ(link->State().Pending->size(), 1u);
}

TEST_F(LinkDispatchSessionTest, ASaveThatFailsLeavesSlotOrdersAndFluxAsTheyWere) {
  GameSession* session = ColonyWithHaulers();
  ColonyLink::ColonyWorldLink* link = ColonyLinkOf(*session);
  const int32_t flux = session->Flux()->Balance();
  {
    std::ofstream other(SaveFile(), std::ios::binary | std::ios::trunc);
    other << "{\"ResourceModelVersion\": 79}";  // another writer took the profile
  }
  std::optional<Core::ColonyDispatch> order;
  EXPECT_THROW(link->Prepare(0, "gather", "node-4", "Metal", order), SaveConflictException);
  EXPECT_FALSE(order.has_value());
  EXPECT_TRUE(link->State().Pending->empty());
  EXPECT_EQ(session->Fleet()->Slots.at(0).State, FleetSlotState::Allocated);
  EXPECT_EQ(session->Flux()->Balance(), flux);

  // From then on saving is blocked, and an order is refused before anything is reserved.
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", order), "Kayıt yazılamıyor; filo gönderilemedi.");
  EXPECT_TRUE(link->State().Pending->empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
