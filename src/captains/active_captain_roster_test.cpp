/*
 * Drives ActiveCaptainRoster::Set against a fake session, a fake march table and a real
 * CaptainAllocationService. The fixture joins them by pointer to one roster, so a change shows
 * both in that roster and in the calls the session recorded. Each recorded call carries the active
 * count at that moment, which lets one comparison check the order of the steps and the point at
 * which the roster changed. A refusal must leave the call list empty.
 */
#include "captains/active_captain_roster.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "captains/active_roster_session.h"
#include "captains/captain_acquisition.h"
#include "captains/captain_allocation_service.h"
#include "captains/captain_allocation_source.h"
#include "core/save/captain_roster_save_data.h"
#include "testing/fake_roster_server_state.h"

namespace QuarnHalvane::Captains {
namespace {

using R = ActiveRosterResult;

// A march slot table: captain id → slot index.
class FakeMarchSlots final : public ICaptainAllocationSource {
 public:
  CaptainOwnerKind OwnerKind() const override { return CaptainOwnerKind::Fleet; }
  // The owner id is written only on a hit; a miss leaves the caller's string as it was.
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override {
    const auto held = slots.find(captainId);
    if (held == slots.end()) return false;
    ownerId = held->second;
    return true;
  }
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> slots;
};

// A session whose state the tests set; it records what the roster asks of it, in order, with
// the active roster each step saw.
class FakeRosterSession final : public IActiveRosterSession {
 public:
  bool ready = true;
  bool saveBlocked = false;
  const IRosterServerState* server = nullptr;
  Core::CaptainRosterSaveData* roster = nullptr;
  const CaptainAllocationService* allocation = nullptr;
  std::vector<std::string> calls;

  bool IsReady() const override { return ready; }
  bool IsSaveBlocked() const override { return saveBlocked; }
  const IRosterServerState* ServerState() const override { return server; }
  Core::CaptainRosterSaveData* Captains() const override { return roster; }
  const CaptainAllocationService* CaptainAllocation() const override { return allocation; }
  void SimulationTick() override { Record("tick"); }
  void RepublishCaptainModifiers() override { Record("republish"); }
  void SaveNow() override { Record("save"); }

 private:
  // Reads through roster, so a session without one must be refused before any step runs. "tick:0"
  // means the tick ran while no captain was active.
  void Record(const std::string& call) { calls.push_back(call + ":" + std::to_string(roster->ActiveRoster.size())); }
};

class ActiveCaptainRosterTest : public ::testing::Test {
 protected:
  ActiveCaptainRosterTest() {
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02"})
      CaptainAcquisition::GrantOwned(roster, id);
    // The service holds a plain pointer to the source. Members are destroyed in reverse order, so
    // marches, declared first, outlives allocation.
    allocation.AddSource(&marches);
    session.roster = &roster;
    session.allocation = &allocation;
  }
  R Set(const std::string& id, bool active) { return ActiveCaptainRoster::Set(&session, id, active); }

  Core::CaptainRosterSaveData roster;
  FakeMarchSlots marches;
  CaptainAllocationService allocation;
  FakeRosterSession session;
  // Not attached by the fixture: session.server stays null until a test sets it.
  Testing::FakeRosterServerState server;
};

TEST_F(ActiveCaptainRosterTest, ActivationSettlesUnderTheOldBonusesThenRepublishesAndSaves) {
  ASSERT_EQ(Set("CAP_B02", true), R::Success);
  EXPECT_EQ(roster.ActiveRoster, (std::vector<std::string>{"CAP_B02"}));
  // The tick sees 0 active captains and the later steps see 1, so the time up to now is settled
  // before the new captain counts.
  EXPECT_EQ(session.calls, (std::vector<std::string>{"tick:0", "republish:1", "save:1"}));

  // Already active: success without a tick or a save.
  session.calls.clear();
  ASSERT_EQ(Set("CAP_B02", true), R::Success);
  EXPECT_TRUE(session.calls.empty());
  // CAP_B04 is owned but was never active, so switching it off is a success with nothing to do.
  ASSERT_EQ(Set("CAP_B04", false), R::Success);
  EXPECT_TRUE(session.calls.empty());
}

TEST_F(ActiveCaptainRosterTest, ASixthCaptainIsRefusedAndUnknownCaptainsToo) {
  for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01"}) ASSERT_EQ(Set(id, true), R::Success);
  session.calls.clear();
  EXPECT_EQ(Set("CAP_P02", true), R::Full);
  // CAP_O01 is not among the owned captains. The roster is full here, so this answer also shows
  // that ownership is judged before the limit of five.
  EXPECT_EQ(Set("CAP_O01", true), R::UnknownCaptain);
  EXPECT_EQ(Set("", true), R::UnknownCaptain);
  EXPECT_EQ(Set("CAP_O01", false), R::UnknownCaptain);
  EXPECT_EQ(roster.ActiveRoster.size(), 5u);
  EXPECT_TRUE(session.calls.empty());
}

TEST_F(ActiveCaptainRosterTest, ACaptainOnDutyStaysActiveUntilReleased) {
  ASSERT_EQ(Set("CAP_P01", true), R::Success);
  // The slot entry alone puts the captain on duty; the service finds it through the source, and
  // the roster data stays untouched.
  marches.slots["CAP_P01"] = "2";
  session.calls.clear();
  EXPECT_EQ(Set("CAP_P01", false), R::Assigned);
  EXPECT_EQ(roster.ActiveRoster, (std::vector<std::string>{"CAP_P01"}));
  EXPECT_TRUE(session.calls.empty());
  marches.slots.clear();
  ASSERT_EQ(Set("CAP_P01", false), R::Success);
  EXPECT_TRUE(roster.ActiveRoster.empty());
  // On release the counts run the other way: the tick still sees 1, the republish and the save see
  // 0.
  EXPECT_EQ(session.calls, (std::vector<std::string>{"tick:1", "republish:0", "save:0"}));
}

TEST_F(ActiveCaptainRosterTest, EveryUnavailableStateRefusesBeforeAnythingElse) {
  struct Row {
    const char* name;
    std::function<void(FakeRosterSession&, Testing::FakeRosterServerState&)> set;
  };
  // Each row spoils one condition of an otherwise usable session. The server rows must attach the
  // server as well, because a null one stands for a game without a server client.
  const Row rows[] = {
      {"not ready", [](auto& s, auto&) { s.ready = false; }},
      {"saving blocked", [](auto& s, auto&) { s.saveBlocked = true; }},
      {"no roster", [](auto& s, auto&) { s.roster = nullptr; }},
      {"no allocation service", [](auto& s, auto&) { s.allocation = nullptr; }},
      {"server busy", [](auto& s, auto& server) { s.server = &server, server.busy = true; }},
      {"progress pending", [](auto& s, auto& server) { s.server = &server, server.pendingProgress = true; }},
      {"view ahead of the save",
       [](auto& s, auto& server) { s.server = &server, server.viewWorldRevision = server.appliedWorldRevision + 1; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A copy per row keeps one spoiled state out of the next. The copy still points to the
    // fixture's roster and allocation, so the final check on the roster covers the rows that kept
    // it.
    FakeRosterSession fresh = session;
    Testing::FakeRosterServerState state;
    row.set(fresh, state);
    // An unknown captain would be refused otherwise: the state is looked at first.
    EXPECT_EQ(ActiveCaptainRoster::Set(&fresh, "CAP_O01", true), R::Unavailable);
    // CAP_B01 is owned and free, so only the spoiled state can explain this refusal.
    EXPECT_EQ(ActiveCaptainRoster::Set(&fresh, "CAP_B01", true), R::Unavailable);
    EXPECT_TRUE(fresh.calls.empty());
  }
  EXPECT_EQ(ActiveCaptainRoster::Set(nullptr, "CAP_B01", true), R::Unavailable);
  EXPECT_TRUE(roster.ActiveRoster.empty());
}

TEST_F(ActiveCaptainRosterTest, AnIdleClientWithItsViewAppliedLetsTheChangeThrough) {
  session.server = &server;
  ASSERT_EQ(Set("CAP_B01", true), R::Success);
  // Without a view there is no revision that could be ahead of the save, so the change is let
  // through.
  server.viewWorldRevision.reset();  // no view yet
  ASSERT_EQ(Set("CAP_B02", true), R::Success);
  EXPECT_EQ(roster.ActiveRoster, (std::vector<std::string>{"CAP_B01", "CAP_B02"}));
}

}  // namespace
}  // namespace QuarnHalvane::Captains
