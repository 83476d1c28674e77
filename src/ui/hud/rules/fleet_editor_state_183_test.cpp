/*
 * Pins the fingerprint's exact text, its sensitivity to changes, and the notice for each
 * allocation result. The fixture starts a real session, replaces its reserve, adds two captains
 * and connects a fake remote client to the context. Fingerprint tests then change session or
 * client data directly and read the state again through State(). The notice test stands apart and
 * needs no session.
 */
#include "ui/hud/rules/fleet_editor_state_183.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "defence/garrison_service.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

// A new colony with raiders in reserve and two captains on the active roster, read through a
// context with a signed-in player.
struct FleetStateFixture : ::testing::Test {
  // The frame step comes before the readiness check, and the session's data is touched only once
  // that check has passed. Captains go into both Owned and ActiveRoster, since the fingerprint
  // lists those found in both.
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    frames.Step(0.05);
    ASSERT_TRUE(session && session->IsReady());
    Core::FleetSaveData& fleet = *session->Fleet();
    // Clearing the starting inventory makes the expected "ready" text exact.
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 30, 0, std::nullopt});
    // None ready and four damaged: this entry must stay out of the fingerprint, and gives a later
    // case a damaged count to change.
    fleet.Inventory.push_back({"Unit_Guardian", 1, 0, 4, std::nullopt});
    Core::CaptainRosterSaveData& roster = *session->Captains();
    for (const char* id : {"CAP_B01", "CAP_B02"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
      roster.ActiveRoster.push_back(id);
    }
    client.connection.PlayerId = "p-1";
    context.SetSession(session);
    context.SetRemote(&client);
  }
  Fleets::FleetAllocationService& Fleets() { return *session->Fleets(); }
  std::string State(int32_t index = 0, bool garrison = false) { return FleetEditorState183(context, index, garrison); }

  Testing::ScopedDataFolder folder;
  Testing::FrameDriver frames;
  Session::GameSession* session = nullptr;
  Testing::FakeArenaRemoteClient client;
  // Declared before context, which is constructed from it; members are initialised in declaration
  // order and destroyed in reverse.
  HudProcessState processState;
  HudContext context{processState};
};

// The start and the three tail parts are matched as literal text. The capacity and used numbers
// between them are left open, so tuning the march capacity does not break the test.
TEST_F(FleetStateFixture, TheFingerprintIsCompactJsonWithItsMembersInOrder) {
  const std::string state = State(0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(state.rfind(R"({"actor":"p-1","garrison":false,"index":0,"capacity":)", 0), 0u) << state;
  const std::vector<std::string> tail = {
      R"("state":"Empty","loaded":false,"units":[],"assigned":[null],)",
      R"("ready":[{"UnitId":"Unit_Raider","Tier":1,"ReadyCount":30}],)",
      R"("captains":[{"CaptainId":"CAP_B01","free":true},{"CaptainId":"CAP_B02","free":true}]})"};
  // Each search starts where the last part ended, which enforces their order. The final comparison
  // with the size shows that nothing follows the last part.
  std::string::size_type at = 0;
  for (const std::string& part : tail) {
    const auto found = state.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in " << state;
    at = found + part.size();
  }
  EXPECT_EQ(at, state.size());
  // A slot outside the five reads as none; the garrison names no state.
  EXPECT_NE(State(7).find(R"("state":null,"loaded":false,"units":[],"assigned":[],)"), std::string::npos) << State(7);
  EXPECT_NE(State(0, true).find(R"("garrison":true,"index":0,)"), std::string::npos);
  EXPECT_NE(State(0, true).find(R"("state":null,"loaded":false,)"), std::string::npos);
  EXPECT_EQ(State(0), State(0)) << "the fingerprint is stable while nothing changes";
}

// Each case takes a fingerprint of slot 0, applies one change and checks whether the text differs
// as stated. The last two cases are the negative ones: a damaged count and a captain off the
// roster are not part of the text.
TEST_F(FleetStateFixture, EveryOutsideChangeBreaksTheFingerprintAndUnrelatedOnesDoNot) {
  const std::vector<Fleets::FleetUnitRequest> five = {{"Unit_Raider", 1, 5}};
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool breaks;
  };
  // Some changes reach slot 0's fingerprint indirectly. Units put into slot 1 show through the
  // smaller reserve, and a captain given to slot 2 shows through its "free" flag.
  const std::vector<Case> cases = {
      {"units put into the slot", [&] { Fleets().TrySetComposition(0, five); }, true},
      {"units put into another slot take from the reserve", [&] { Fleets().TrySetComposition(1, five); }, true},
      {"a captain assigned to the slot", [&] { Fleets().TryAssignCaptain(0, "CAP_B01"); }, true},
      {"a captain taken by another slot", [&] { Fleets().TryAssignCaptain(2, "CAP_B02"); }, true},
      {"a unit collected into the reserve", [&] { session->Fleet()->Inventory[0].ReadyCount += 1; }, true},
      {"the slot leaves", [&] { Fleets().Slot(0)->State = Core::FleetSlotState::Outbound; }, true},
      {"cargo on board",
       [&] {
         Fleets().Slot(0)->Cargo = Core::FleetCargo{5, 0};
       },
       true},
      {"another player signed in", [&] { client.connection.PlayerId = "p-2"; }, true},
      {"a captain off the active roster", [&] { session->Captains()->ActiveRoster.pop_back(); }, true},
      {"a damaged unit of the reserve", [&] { session->Fleet()->Inventory[1].DamagedCount += 1; }, false},
      {"a captain owned but off the roster",
       [&] {
         Core::CaptainSaveData captain;
         captain.CaptainId = "CAP_B03";
         session->Captains()->Owned.push_back(captain);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each change starts from the same colony.
    for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i) Fleets().TryRelease(i);
    // Fields are also reset by hand because earlier cases write State and Cargo directly, so the
    // reset does not depend on what a release accepts or clears.
    for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i) {
      Fleets().Slot(i)->State = Core::FleetSlotState::Empty;
      Fleets().Slot(i)->Cargo.reset();
      Fleets().Slot(i)->AssignedCaptainId.reset();
    }
    // Set after the releases, so units they hand back cannot leave the count at anything but 30.
    // Entry 0 is the raider and entry 1 the guardian, as SetUp pushed them.
    session->Fleet()->Inventory[0].ReadyCount = 30;
    session->Fleet()->Inventory[1].DamagedCount = 4;
    session->Captains()->ActiveRoster = {"CAP_B01", "CAP_B02"};
    client.connection.PlayerId = "p-1";
    // Taken after the reset and before the change, so a case is compared with its own starting
    // point.
    const std::string before = State(0);
    c.apply();
    EXPECT_EQ(State(0) != before, c.breaks) << before << "\n" << State(0);
  }
}

// Runs both steps together: the enum value becomes a name, and the name must give the expected
// notice. Swapped entries in a name table are noticed here when they lead to different notices.
TEST(AllocationNoticeTest, EveryFleetAndGarrisonResultHasItsNoticeInBothLanguages) {
  // In these pairs index 0 is the Turkish text and index 1 the English one, matching the two calls
  // in the loop below.
  const std::string saved[] = {"Kaydedildi.", "Saved."};
  const std::string captain[] = {"Kaptan başka görevde, uygun değil veya kaptan yuvaları dolu.",
                                 "Captain unavailable or captain slots full."};
  const std::string tonnage[] = {"Tonaj kapasitesi yetersiz.", "Insufficient tonnage capacity."};
  const std::string generic[] = {"İşlem yapılamadı; hazır birimleri ve görev durumunu kontrol et. Birimler korunuyor.",
                                 "Action unavailable; check ready units and mission state. Units are preserved."};
  using F = Fleets::FleetAllocationResult;
  using G = Defence::GarrisonResult;
  struct Case {
    std::string_view name;
    const std::string* notice;
  };
  std::vector<Case> cases;
  for (F r : {F::Success}) cases.push_back({AllocationResultName(r), saved});
  for (F r : {F::UnknownCaptain, F::CaptainNotOnRoster, F::CaptainAlreadyAllocated})
    cases.push_back({AllocationResultName(r), captain});
  cases.push_back({AllocationResultName(F::ExceedsMarchCapacity), tonnage});
  for (F r : {F::InvalidSlot, F::UnknownUnit, F::InvalidTier, F::InvalidQuantity, F::NotEnoughReady, F::SlotEmpty,
              F::FleetHasDeparted, F::FleetStillLoaded})
    cases.push_back({AllocationResultName(r), generic});
  cases.push_back({AllocationResultName(G::Success), saved});
  for (G r : {G::UnknownCaptain, G::CaptainNotOnRoster, G::CaptainAlreadyAllocated, G::CaptainAlreadyInGarrison,
              G::NoCaptainSlot, G::CaptainNotAssigned})
    cases.push_back({AllocationResultName(r), captain});
  cases.push_back({AllocationResultName(G::ExceedsCapacity), tonnage});
  for (G r :
       {G::UnknownUnit, G::InvalidTier, G::InvalidQuantity, G::UnitNotEligible, G::NotEnoughReady, G::GarrisonEmpty})
    cases.push_back({AllocationResultName(r), generic});
  // Names the enums do not hold: read by their words, else the generic notice.
  cases.push_back({"TonnageExceeded", tonnage});
  cases.push_back({"", generic});
  // 99 lies past the end of the table, so the name is "Unknown", which holds none of the searched
  // words.
  cases.push_back({AllocationResultName(static_cast<F>(99)), generic});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(AllocationNotice(c.name, false), c.notice[0]);
    EXPECT_EQ(AllocationNotice(c.name, true), c.notice[1]);
  }
  // Two names are checked literally, since many results share a notice and a wrong name could
  // otherwise pass.
  EXPECT_EQ(AllocationResultName(F::ExceedsMarchCapacity), "ExceedsMarchCapacity");
  EXPECT_EQ(AllocationResultName(G::CaptainNotAssigned), "CaptainNotAssigned");
}

}  // namespace
}  // namespace QuarnHalvane::UI
