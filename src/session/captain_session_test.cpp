/*
 * Checks how a captain roster lives through real sessions: the milestone captain granted at
 * Command Centre 10, the active roster, and the production passive an active captain brings. A
 * reload is played by creating another session under the same name, which reads what the previous
 * one saved, so a change has to be saved before the next session is created. The milestone is
 * approached from three sides: a construction finished by a tick, one finished during time away,
 * and a restored save that is already past the level. In each of them the roster, the granted flag
 * and the receipts together must show one grant and no more. The last tests cover a save conflict,
 * a busy server client and modifiers read back from a save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "captains/active_captain_roster.h"
#include "captains/captain_acquisition.h"
#include "captains/captain_allocation_service.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/captain_roster_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_roster_port.h"
#include "session/session_vocabulary.h"
#include "testing/fake_roster_server_state.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// Keeps the roster's order, so comparisons are sensitive to it. A captain without an id shows up
// as "?" and fails the comparison instead of throwing.
std::vector<std::string> OwnedIds(const CaptainRosterSaveData& roster) {
  std::vector<std::string> ids;
  for (const CaptainSaveData& captain : roster.Owned) ids.push_back(captain.CaptainId.value_or("?"));
  return ids;
}

// Sessions on the shipped game data, in a fresh data folder, on a fake clock.
class CaptainSessionTest : public ::testing::Test {
 protected:
  CaptainSessionTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  // The pending profile is static and would otherwise carry over into the next test.
  ~CaptainSessionTest() override { GameSession::PendingCloudProfile().reset(); }

  // The fixed name is what makes a second call a reload: it opens the save the earlier session
  // wrote to the current data folder.
  GameSession* NewSession() { return GameSession::Create(database, true, "captains"); }
  // Requires a session that runs on a FakeTimeProvider; for another provider the cast yields null
  // and there is nothing to dereference. Each session is advanced through its own provider.
  static FakeTimeProvider& Fake(GameSession* session) {
    return *dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  }

  // A Command Centre at 9 with what its next level asks for (the barrier at 9, the shipyard at 7)
  // standing and paid for.
  Economy::BuildingInstance* CommandCentreReadyForTen(GameSession* session) {
    Economy::BuildingManager& buildings = *session->Buildings();
    const BuildingDefinition* centre = database->CommandCenter();
    Economy::BuildingInstance* seeded = buildings.CommandCenterInstance();
    const GridCell slot = seeded->SlotPosition();
    // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
    EXPECT_TRUE(buildings.Remove(seeded));
    Economy::BuildingInstance& nine = buildings.Create(centre, slot, 9, ConstructionState::Idle);
    const BuildingDefinition* yard = database->GetBuilding("SpaceShipyard");
    buildings.Create(yard, buildings.NextFixedSlot(yard).value(), 7, ConstructionState::Idle);
    const BuildingDefinition* barrier = database->GetBuilding("VoidBarrier");
    buildings.Create(barrier, buildings.NextFixedSlot(barrier).value(), 9, ConstructionState::Idle);
    buildings.RefreshStorageCapacity();
    for (const ResourceDefinition* resource : database->Resources())
      session->Inventory()->ForceAdd(resource, 10'000'000);
    // Points at the instance the building manager holds, so it must not be used once that centre
    // has been removed. Tests that replace the centre look it up again.
    return &nine;
  }

  std::shared_ptr<const GameDatabase> database;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(CaptainSessionTest, ANewColonyHasItsRosterAtTheCurrentModelAndOneAllocationService) {
  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  ASSERT_NE(session->Captains(), nullptr);
  // A new roster starts at the current growth model, so there is nothing to migrate.
  EXPECT_EQ(session->Captains()->GrowthVersion, 1);
  EXPECT_TRUE(session->Captains()->Owned.empty());
  ASSERT_NE(session->CaptainAllocation(), nullptr);
  EXPECT_TRUE(session->CaptainAllocation()->IsFree("CAP_B01"));
}

// The milestone captain comes from the construction itself, once, and neither later building
// changes nor a save and reload bring it again.
TEST_F(CaptainSessionTest, TheCommandCentreReachingTenByConstructionGrantsItsCaptainOnce) {
  GameSession* first = NewSession();
  Economy::BuildingInstance* centre = CommandCentreReadyForTen(first);
  EXPECT_TRUE(first->Captains()->Owned.empty());
  // Asked first because it returns a reason, while a failed TryStartUpgrade would just say no.
  ASSERT_EQ(first->Buildings()->CanUpgrade(centre), Economy::BuildingActionResult::Success);
  ASSERT_TRUE(first->Buildings()->TryStartUpgrade(centre));
  // Starting the upgrade is not enough; the grant waits for the level itself.
  EXPECT_TRUE(first->Captains()->Owned.empty());
  // Advances by exactly the construction's length, so the next tick is the one that completes it.
  Fake(first).Advance(centre->ConstructionCountdown().DurationSeconds());
  first->SimulationTick();
  ASSERT_EQ(first->Buildings()->CommandCenterLevel(), 10);
  EXPECT_EQ(OwnedIds(*first->Captains()), (std::vector<std::string>{"CAP_B01"}));
  EXPECT_TRUE(first->Captains()->DemirCommandCentreGranted);

  // Later building changes find the milestone spent.
  const BuildingDefinition* mine = database->GetBuilding("MetalMine");
  // Starting a mine is another building change after the grant, and the roster must still hold one
  // captain.
  ASSERT_NE(first->Buildings()->TryStartConstruction(mine), nullptr);
  EXPECT_EQ(first->Captains()->Owned.size(), 1u);
  first->SaveNow();

  GameSession* second = NewSession();
  ASSERT_TRUE(second->IsReady());
  EXPECT_EQ(second->Buildings()->CommandCenterLevel(), 10);
  EXPECT_EQ(OwnedIds(*second->Captains()), (std::vector<std::string>{"CAP_B01"}));
  // The receipt's key names the milestone and its captain, the value what was handed over. It is
  // saved with the roster and so marks the grant as done after a reload.
  EXPECT_EQ(second->Captains()->AcquisitionReceipts,
            (std::map<std::string, std::string>{{"command-centre-10:CAP_B01", "captain:CAP_B01"}}));
}

TEST_F(CaptainSessionTest, ARestoredColonyPastTenReceivesTheCaptainItNeverGot) {
  GameSession* first = NewSession();
  CommandCentreReadyForTen(first);
  // Placed at 10 without a construction: no building change reports the level.
  Economy::BuildingManager& buildings = *first->Buildings();
  Economy::BuildingInstance* nine = buildings.CommandCenterInstance();
  const GridCell slot = nine->SlotPosition();
  ASSERT_TRUE(buildings.Remove(nine));
  // Level 12 also shows that the restore looks for ten or more, not for exactly ten.
  buildings.Create(database->CommandCenter(), slot, 12, ConstructionState::Idle);
  // Captain, flag and receipts are cleared together, after the centre is placed, so that the save
  // shows no trace of a grant.
  first->Captains()->Owned.clear();
  first->Captains()->DemirCommandCentreGranted = false;
  first->Captains()->AcquisitionReceipts.clear();
  first->SaveNow();

  GameSession* second = NewSession();
  EXPECT_EQ(OwnedIds(*second->Captains()), (std::vector<std::string>{"CAP_B01"}));
  EXPECT_TRUE(second->Captains()->DemirCommandCentreGranted);
}

// The restore's milestone check over saves that already hold what it would give: the captain
// keeps its growth, nothing is granted twice, and a second reload finds the roster as the first.
TEST_F(CaptainSessionTest, ARestoredRosterHoldingTheMilestoneKeepsItsCaptainAsItIs) {
  const std::string receipt = "command-centre-10:CAP_B01";
  using Receipts = std::map<std::string, std::string>;
  // One saved roster and what a reload must make of it. The table below fills the fields by
  // position, so their order matters.
  struct Case {
    const char* name;
    int32_t centreLevel;
    // Whether the save holds the captain, grown to level 7 and rank 2.
    bool owned;
    // The milestone flag as written into the save, which may disagree with the centre's level.
    bool granted;
    Receipts saved;
    // Receipts expected after the reload. Where the milestone applies, its receipt is added if
    // absent and the others stay.
    Receipts restored;
  };
  // In the third case the flag is set but captain and receipt are gone: the reload writes the
  // receipt again and does not hand the captain out a second time. In the fourth, level 9 is short
  // of ten and nothing changes.
  const Case cases[] = {
      {"owned from a chest before the milestone was seen",
       12,
       true,
       false,
       {{"chest:1:1", "chest:CAP_B01"}},
       {{"chest:1:1", "chest:CAP_B01"}, {receipt, "captain:CAP_B01"}}},
      {"granted by the milestone and grown since",
       10,
       true,
       true,
       {{receipt, "captain:CAP_B01"}},
       {{receipt, "captain:CAP_B01"}}},
      {"the milestone spent, its receipt lost", 11, false, true, {}, {{receipt, "captain:CAP_B01"}}},
      {"below the milestone", 9, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a folder of its own, since the sessions share one name and would otherwise
    // load the save of the case before.
    Testing::ScopedDataFolder caseFolder;
    GameSession* first = NewSession();
    CommandCentreReadyForTen(first);
    Economy::BuildingManager& buildings = *first->Buildings();
    Economy::BuildingInstance* nine = buildings.CommandCenterInstance();
    const GridCell slot = nine->SlotPosition();
    ASSERT_TRUE(buildings.Remove(nine));
    buildings.Create(database->CommandCenter(), slot, c.centreLevel, ConstructionState::Idle);
    CaptainRosterSaveData& roster = *first->Captains();
    // Emptied after the centre is placed, so that the roster saved is the one the case describes.
    roster.Owned.clear();
    if (c.owned) {
      ASSERT_TRUE(Captains::CaptainAcquisition::GrantOwned(roster, "CAP_B01"));
      // Growth that a newly granted captain would not have, so a replacement would fail the
      // comparison with the saved roster.
      roster.Owned.back().Level = 7;
      roster.Owned.back().Rank = 2;
    }
    // Written after GrantOwned, so the case's own flag and receipts are what gets saved.
    roster.DemirCommandCentreGranted = c.granted;
    roster.AcquisitionReceipts = c.saved;
    // A copy taken before the save; both reloads are held against it.
    const std::vector<CaptainSaveData> owned = roster.Owned;
    first->SaveNow();

    GameSession* second = NewSession();
    ASSERT_TRUE(second->IsReady());
    EXPECT_EQ(second->Captains()->Owned, owned);
    // The flag ends up set if it was saved so or the level reaches ten. The first case gives false
    // or 12 >= 10, so true; the last gives false or 9 >= 10, so false.
    EXPECT_EQ(second->Captains()->DemirCommandCentreGranted, c.granted || c.centreLevel >= 10);
    EXPECT_EQ(second->Captains()->AcquisitionReceipts, c.restored);
    // Saves the settled roster, so the third session starts from a state where the check has
    // nothing left to add.
    second->SaveNow();

    GameSession* third = NewSession();
    EXPECT_EQ(third->Captains()->Owned, owned);
    EXPECT_EQ(third->Captains()->AcquisitionReceipts, c.restored);
  }
}

// Time away completes the upgrade without a tick: the return grants the captain, once.
TEST_F(CaptainSessionTest, TheCommandCentreReachingTenWhileAwayGrantsItsCaptainOnTheReturn) {
  GameSession* first = NewSession();
  Economy::BuildingInstance* centre = CommandCentreReadyForTen(first);
  ASSERT_TRUE(first->Buildings()->TryStartUpgrade(centre));
  // Read from the running countdown before the save, because the second session needs it to know
  // how far to advance.
  const int64_t duration = centre->ConstructionCountdown().DurationSeconds();
  first->SaveNow();

  GameSession* second = NewSession();
  ASSERT_EQ(second->Buildings()->CommandCenterLevel(), 9);
  EXPECT_TRUE(second->Captains()->Owned.empty());
  // Sixty seconds past the end, so the construction has finished within the absence.
  Fake(second).Advance(duration + 60);
  second->SettleAbsence();
  ASSERT_EQ(second->Buildings()->CommandCenterLevel(), 10);
  EXPECT_EQ(OwnedIds(*second->Captains()), (std::vector<std::string>{"CAP_B01"}));
  // An ordinary tick after the settlement must not grant again; the third session confirms it from
  // the save.
  second->SimulationTick();
  second->SaveNow();

  GameSession* third = NewSession();
  EXPECT_EQ(OwnedIds(*third->Captains()), (std::vector<std::string>{"CAP_B01"}));
  EXPECT_TRUE(third->Captains()->DemirCommandCentreGranted);
}

TEST_F(CaptainSessionTest, RosterChangesSaveAndAConflictIsLatchedNotThrown) {
  GameSession* session = NewSession();
  Captains::CaptainAcquisition::GrantOwned(*session->Captains(), "CAP_B02");
  SessionRosterPort port(*session);
  // The test makes no save of its own before the reload below, so finding CAP_B02 active there
  // shows that Set saved the change.
  ASSERT_EQ(Captains::ActiveCaptainRoster::Set(&port, "CAP_B02", true), Captains::ActiveRosterResult::Success);
  GameSession* reloaded = NewSession();
  EXPECT_EQ(reloaded->Captains()->ActiveRoster, (std::vector<std::string>{"CAP_B02"}));

  // Another writer changed the profile under the reloaded session.
  const std::filesystem::path file = dataFolder.Path() / GameSession::SavesFolder / "captains.json";
  // The temporary stream is closed at the end of this statement, so the new content is on disk
  // before the next save looks at it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"ResourceModelVersion\": 79}";
  SessionRosterPort reloadedPort(*reloaded);
  // Starts from a value the test does not expect, so Success has to come from the call.
  Captains::ActiveRosterResult result = Captains::ActiveRosterResult::Unavailable;
  EXPECT_NO_THROW(result = Captains::ActiveCaptainRoster::Set(&reloadedPort, "CAP_B02", false));
  EXPECT_EQ(result, Captains::ActiveRosterResult::Success);
  // The change itself succeeded and the failed save shows up here instead. From then on the port
  // refuses further changes, as the next call shows.
  EXPECT_TRUE(reloaded->IsSaveBlocked());
  EXPECT_EQ(Captains::ActiveCaptainRoster::Set(&reloadedPort, "CAP_B02", true),
            Captains::ActiveRosterResult::Unavailable);

  // A busy server client holds every change back.
  Testing::FakeRosterServerState server;
  server.busy = true;
  // Goes back to the first session, because the reloaded one refuses changes anyway and would
  // prove nothing about a busy client.
  SessionRosterPort busy(*session, &server);
  EXPECT_EQ(Captains::ActiveCaptainRoster::Set(&busy, "CAP_B02", false), Captains::ActiveRosterResult::Unavailable);
}

// A captain's production passive on the real session: it acts while the captain is active, a
// save keeps one entry of it, and a save's entry of a captain the colony does not own is dropped.
TEST_F(CaptainSessionTest, AnActiveCaptainsProductionPassiveRaisesTheMineUntilItLeaves) {
  GameSession* session = NewSession();
  Economy::BuildingManager& buildings = *session->Buildings();
  for (const char* kind : {"FusionReactor", "MetalMine"}) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    Economy::BuildingInstance& placed =
        buildings.Create(definition, buildings.NextFixedSlot(definition).value(), 1, ConstructionState::Idle);
    if (std::string(kind) == "MetalMine") {
      // The mine gets a sub-unit at level 1 set directly on the instance, which is why it is
      // marked dirty afterwards.
      placed.AddSubUnit().RestoreLevel(1);
      placed.MarkDirty();
    }
  }
  session->SimulationTick();
  const ResourceDefinition* metal = database->GetResource("Metal");
  const double plain = session->ProductionSystem()->NetPerHourFor(metal);
  // The comparisons below are relative to this rate. At zero they would hold with or without the
  // passive.
  ASSERT_GT(plain, 0);

  ASSERT_TRUE(Captains::CaptainAcquisition::GrantOwned(*session->Captains(), "CAP_B01"));
  // Its first passive, +2 % to 10 % Metal, at ability level 1.
  session->Captains()->Owned.back().PassiveAbilityLevels = {1, 0, 0};
  SessionRosterPort port(*session);
  ASSERT_EQ(Captains::ActiveCaptainRoster::Set(&port, "CAP_B01", true), Captains::ActiveRosterResult::Success);
  // No tick lies between activation and this reading, so the modifier has to be in place as soon
  // as Set returns. For a plain rate of 100 the check expects 102, give or take 0.0001.
  EXPECT_NEAR(session->ProductionSystem()->NetPerHourFor(metal), plain * 1.02, plain * 1e-6);

  // Counts the entries for each captain source. A save's entry added again on restore would show
  // as 2, which a plain set of ids would hide.
  auto captainEntries = [](GameSession* on) {
    std::map<std::string, int> sources;
    for (const ProductionModifier& modifier : on->ProductionSystem()->Modifiers())
      if (modifier.SourceId().starts_with("captain:")) ++sources[modifier.SourceId()];
    return sources;
  };
  // A stray entry of a captain the colony does not own goes into the save with the real one.
  session->ProductionSystem()->ModifierService().Add(ProductionModifier::Permanent(
      "captain:CAP_O02", 1.5f, ModifierTarget::ResourceProduction, "Metal", ModifierOperation::Multiplicative));
  session->SaveNow();

  GameSession* reloaded = NewSession();
  EXPECT_EQ(captainEntries(reloaded), (std::map<std::string, int>{{"captain:CAP_B01", 1}}));
  reloaded->SimulationTick();
  // A doubled passive would give 1.02 * 1.02 = 1.0404 times the plain rate, and the stray entry
  // 1.5 * 1.02 = 1.53 times, both far outside the tolerance.
  EXPECT_NEAR(reloaded->ProductionSystem()->NetPerHourFor(metal), plain * 1.02, plain * 1e-6);

  SessionRosterPort reloadedPort(*reloaded);
  // Deactivating takes the entry out altogether, so the rate returns to the plain one within a
  // tighter tolerance.
  ASSERT_EQ(Captains::ActiveCaptainRoster::Set(&reloadedPort, "CAP_B01", false), Captains::ActiveRosterResult::Success);
  EXPECT_TRUE(captainEntries(reloaded).empty());
  EXPECT_NEAR(reloaded->ProductionSystem()->NetPerHourFor(metal), plain, plain * 1e-9);
}

}  // namespace
}  // namespace QuarnHalvane::Session
