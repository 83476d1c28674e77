/*
 * Runs fleet orders of the colony link through whole game sessions that share nothing but a
 * profile file in a fresh data folder. Preparing an order reserves the slot, records the order as
 * pending and saves before it returns, so a session created afterwards must find both. Applying a
 * reply settles the returned fleet, its mail, Flux and quest progress, and records the order id so
 * that the same reply has no effect later. The tests therefore save, or let the link save, before
 * they create the next session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "mail/mailbox_service.h"
#include "quests/quest_service.h"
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
  // The pending profile is static and outlives the session, so it is cleared here to keep one test
  // from handing it to the next.
  ~LinkDispatchSessionTest() override { GameSession::PendingCloudProfile().reset(); }

  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  // The file name must match the profile name given to Create in NewSession.
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }

  GameSession* ColonyWithHaulers() {
    GameSession* session = NewSession();
    FleetSlotSaveData& slot = session->Fleet()->Slots.at(0);
    slot.State = FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Hauler", 1, 4, 0}};
    // The slot was edited directly in memory, so it is saved here to make the file agree with it
    // before an order is prepared.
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
  // Prepare returns no value on success and fills in order. On refusal it returns the text for the
  // player and leaves order empty.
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
  // The Turkish text asks for a ready fleet with an empty hold: the slot is refused for its
  // SharedWorld state.
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", again), "Hazır ve yükü boş bir filo seç.");
  // Even should the slot show ready again, the order still holds it.
  second->Fleet()->Slots.at(0).State = FleetSlotState::Allocated;
  // This text says a result is still awaited for the fleet. The refusal comes from the pending
  // order itself, so resetting the slot state does not free the slot.
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", again), "Bu filo için sonuç bekleniyor.");
  EXPECT_FALSE(again.has_value());
  EXPECT_EQ(link->State().Pending->size(), 1u);
}

TEST_F(LinkDispatchSessionTest, ASaveThatFailsLeavesSlotOrdersAndFluxAsTheyWere) {
  GameSession* session = ColonyWithHaulers();
  ColonyLink::ColonyWorldLink* link = ColonyLinkOf(*session);
  const int32_t flux = session->Flux()->Balance();
  {
    // The inner scope closes the stream, so the foreign content is on disk before Prepare tries to
    // save.
    std::ofstream other(SaveFile(), std::ios::binary | std::ios::trunc);
    other << "{\"ResourceModelVersion\": 79}";  // another writer took the profile
  }
  std::optional<Core::ColonyDispatch> order;
  // The save fails after the reservation has begun, so Prepare must undo it before the exception
  // leaves: no pending order, the slot Allocated again and the Flux unchanged.
  EXPECT_THROW(link->Prepare(0, "gather", "node-4", "Metal", order), SaveConflictException);
  EXPECT_FALSE(order.has_value());
  EXPECT_TRUE(link->State().Pending->empty());
  EXPECT_EQ(session->Fleet()->Slots.at(0).State, FleetSlotState::Allocated);
  EXPECT_EQ(session->Flux()->Balance(), flux);

  // From then on saving is blocked, and an order is refused before anything is reserved.
  EXPECT_EQ(link->Prepare(0, "gather", "node-4", "Metal", order), "Kayıt yazılamıyor; filo gönderilemedi.");
  EXPECT_TRUE(link->State().Pending->empty());
}

// A hunt of 10 raiders out from slot 1, paid by the colony, its return in the reply: 6 ready and
// 4 damaged ships, a won battle and 10 Flux back.
TEST_F(LinkDispatchSessionTest, AHuntReturnAppliesOnceAcrossASaveAndAReload) {
  namespace Link = ColonyLink::Testing;
  GameSession* session = NewSession();
  FleetSlotSaveData& slot = session->Fleet()->Slots.at(1);
  slot.State = FleetSlotState::SharedWorld;
  slot.Entries = {{"Unit_Raider", 1, 10, 0}};
  const Core::ColonyDispatch order = Link::HuntOrder();
  // The state is copied, changed and adopted whole, which puts the order in place without calling
  // Prepare.
  Core::ColonyLinkSave state = ColonyLinkOf(*session)->State();
  state.Profile = Link::Profile;
  state.Account = Link::Account;
  state.Pending->push_back(order);
  ColonyLinkOf(*session)->Adopt(state);
  // Since Prepare was bypassed, its cost is paid by hand. The balance noted below is taken after
  // this, so the refund shows as a gain of the full cost.
  ASSERT_TRUE(session->Flux()->TrySpend(order.FluxCost));
  session->SaveNow();

  const int64_t now = session->Clock()->Now();
  // The 6 ready and 4 damaged ships add up to the 10 that left, so none is lost.
  Core::ColonyExpedition hunt = Link::ReturnOf(order, 6, 4);
  Link::FoughtCreature(hunt);
  hunt.Battle->Timestamp = now;
  hunt.CompletedAt = now;
  hunt.FluxRefund = order.FluxCost;
  const Core::ColonyLinkReply reply = Link::ReplyWith({hunt});
  const int32_t flux = session->Flux()->Balance();
  const int32_t ready = session->Fleet()->ReadyOf("Unit_Raider", 1);
  const int32_t damaged = session->Fleet()->DamagedOf("Unit_Raider", 1);
  const int32_t mails = session->Mail()->Count();
  const double hunts = session->Quests()->Total("hunt");

  ColonyLinkOf(*session)->Apply(&reply, std::nullopt);
  EXPECT_EQ(session->Fleet()->Slots.at(1).State, FleetSlotState::Empty);
  EXPECT_TRUE(session->Fleet()->Slots.at(1).Entries.empty());
  // Ships return to the colony's pools, not to the slot, which is left empty for a new fleet.
  EXPECT_EQ(session->Fleet()->ReadyOf("Unit_Raider", 1), ready + 6);
  EXPECT_EQ(session->Fleet()->DamagedOf("Unit_Raider", 1), damaged + 4);
  EXPECT_EQ(session->Mail()->Count(), mails + 1);
  EXPECT_EQ(session->Flux()->Balance(), flux + order.FluxCost);
  EXPECT_EQ(session->Quests()->Total("hunt"), hunts + 1);

  // The next session reads what the apply saved; the same reply then changes and saves nothing.
  GameSession* second = NewSession();
  ASSERT_TRUE(ColonyLinkOf(*second)->State().Applied->Contains(order.Id));
  EXPECT_EQ(second->Fleet()->ReadyOf("Unit_Raider", 1), ready + 6);
  // With the file gone, any save made by the second Apply would create it again, so its absence
  // afterwards proves that nothing was written.
  std::filesystem::remove(SaveFile());
  ColonyLinkOf(*second)->Apply(&reply, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(second->Fleet()->ReadyOf("Unit_Raider", 1), ready + 6);
  EXPECT_EQ(second->Fleet()->DamagedOf("Unit_Raider", 1), damaged + 4);
  EXPECT_EQ(second->Mail()->Count(), mails + 1);
  EXPECT_EQ(second->Flux()->Balance(), flux + order.FluxCost);
  // These totals are compared with the numbers noted in the first session, so a second crediting
  // would show even across the reload.
  EXPECT_EQ(second->Quests()->Total("hunt"), hunts + 1);
}

}  // namespace
}  // namespace QuarnHalvane::Session
