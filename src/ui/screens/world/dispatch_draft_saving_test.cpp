/*
 * Runs the save and retry routines frame by frame against a HUD whose remote client is a fake, and
 * checks the commands sent, the slot's contents, the HUD's error text and the busy flag. Start
 * resets the colony and has to come before Choice, which builds a selection over the live session;
 * Save then starts the routine, and RunToEnd answers requests and steps frames until it ends. The
 * fake's success callback plays the server by changing the same fleet slots the routine looks at
 * afterwards. Tests steer an outcome through the shared fields open, applyOnServer and
 * applyCaptain, which the callbacks read at the moment they are called.
 */
#include "ui/screens/world/dispatch_draft_saving.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "testing/offline_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/dispatch_selection.h"

namespace QuarnHalvane::UI {
namespace {

using Fleets::FleetUnitRequest;

// A colony with raiders and guardians in reserve and two captains on the active roster; the
// sheet is stood in for by a selection whose callbacks read the live slot, as the drawn sheet's
// do, and which a test can close.
struct DispatchSavingTest : ::testing::Test, Testing::OfflineHud {
  void Start(bool server) {
    ASSERT_TRUE(StartHud(frames, true, server));
    // The HUD's own first requests are answered before the sheet's save begins.
    for (int frame = 0; frame < 10 && client.InFlight() > 0; ++frame) {
      // Ten rounds at most, so a HUD that kept asking fails the check below and does not hang the
      // test.
      client.AnswerNext();
      frames.Step(0.05);
    }
    // A request left over from startup would keep the road busy for the save, and RunToEnd could
    // answer it in place of a colony command.
    ASSERT_EQ(client.InFlight(), 0);
    // A case before this one saved the game into the same data folder: start from empty slots.
    for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i) {
      // The slots are emptied before the inventory is rewritten, so whatever a release puts back
      // into the reserve is replaced and the counts below start at exactly 40 and 20.
      Fleets().TryRelease(i);
      // The captain is cleared as well as the units, because a slot with only a captain does not
      // count as empty and would turn expectEmpty to false.
      Fleets().Slot(i)->AssignedCaptainId.reset();
    }
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 40, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Guardian", 1, 20, 0, std::nullopt});
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    roster.ActiveRoster.clear();
    for (const char* id : {"CAP_B01", "CAP_B02"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      roster.Owned.push_back(captain);
      roster.ActiveRoster.push_back(id);
    }
    client.connection.PlayerId = "p-1";
    // The server's answer, as the client would apply it: the slot takes what was asked.
    client.onColonySuccess = [this](const Testing::FakeArenaRemoteClient::ColonyCommandCall& call) {
      // With applyOnServer off the command still succeeds, but the slot stays as it was; that is
      // how a test gets a good reply without the change. A command without a values object, such
      // as a re-sent pending one, is left alone too.
      if (!applyOnServer || !call.values.IsObject()) return;
      const Engine::Json::Object& body = call.values.AsObject();
      const int32_t slot = static_cast<int32_t>(*body.Find("slot")->TryGetInt64());
      if (call.action == "fleet-composition") {
        std::vector<FleetUnitRequest> lines;
        for (const Engine::Json::Value& entry : body.Find("entries")->AsArray())
          lines.push_back({entry.AsObject().Find("unit")->AsString(),
                           static_cast<int32_t>(*entry.AsObject().Find("tier")->TryGetInt64()),
                           static_cast<int32_t>(*entry.AsObject().Find("count")->TryGetInt64())});
        Fleets().TrySetComposition(slot, lines);
      } else if (call.action == "fleet-captain" && applyCaptain) {
        // A JSON null gives no string here and becomes the empty id, which takes the captain off
        // the slot.
        const std::string* id = body.Find("captain")->TryGetString();
        Fleets().TryAssignCaptain(slot, id ? *id : "");
      }
    };
  }

  Fleets::FleetAllocationService& Fleets() { return *session->Fleets(); }
  HudContext& C() { return hud->Context(); }
  std::optional<std::string> HomeError() { return C().SharedWorld().HomeError(); }

  // Builds the selection for one slot: the selected lines become the draft, and no captain id
  // means the slot should end up without one. Needs a started session, since the draft is built
  // from the live inventory and slot at once.
  std::shared_ptr<DispatchSelection> Choice(int32_t slot, std::vector<FleetUnitRequest> selected,
                                            std::optional<std::string> captain) {
    auto choice = std::make_shared<DispatchSelection>();
    choice->Slot = slot;
    choice->CaptainId = std::move(captain);
    // What a draft may use is the ready reserve plus the healthy units already in this slot. With
    // 5 of the 40 raiders in the slot, the list gets one line of 35 and one of 5; without the
    // second, the slot's own units would be missing from its draft.
    const auto build = [this, slot](std::span<const FleetUnitRequest> counts) {
      std::vector<FleetUnitRequest> available;
      for (const Core::UnitInventoryEntry& entry : session->Fleet()->Inventory)
        if (entry.ReadyCount > 0) available.push_back({*entry.UnitId, entry.Tier, entry.ReadyCount});
      for (const Core::FleetUnitEntry& entry : Fleets().Slot(slot)->Entries)
        if (entry.HealthyCount > 0) available.push_back({*entry.UnitId, entry.Tier, entry.HealthyCount});
      return Fleets::DispatchDraft184(*session->Database(), Fleets().MarchCapacity(), available, counts);
    };
    choice->Draft.emplace(build(selected));
    // The callbacks are stored inside the selection, so they hold a plain pointer to it. A
    // shared_ptr captured here would make the selection own itself and never be freed.
    DispatchSelection* raw = choice.get();
    // Reads the fixture's flag at each call, so setting open to false in the middle of a save acts
    // as closing the sheet.
    choice->IsCurrent = [this] { return open; };
    choice->CanApply = [this, raw] { return open && raw->Draft.has_value(); };
    // Keeps the draft's counts but takes the available units anew from the live slot and reserve.
    // The new draft is complete before emplace destroys the old one, whose requests it was built
    // from.
    choice->Rebase = [this, raw, build] {
      ++rebases;
      raw->Draft.emplace(build(raw->Draft->Requests()));
    };
    // Records the status at each refresh, with an empty string for a cleared one, so a test can
    // check texts that are gone by the time the routine ends.
    choice->Refresh = [this, raw] { statuses.push_back(raw->PreparationStatus.value_or("")); };
    choice->OnChanged = [this] { ++changes; };
    return choice;
  }

  // Starts the routine without answering anything; a test that wants to step in halfway moves the
  // frames itself and does without RunToEnd at first.
  void Save(const std::shared_ptr<DispatchSelection>& choice) {
    handle = C().StartRoutine(DispatchDraftSaving::SaveDispatchOnly184(C(), choice));
  }
  // Answers every command the routine sends until it ends.
  void RunToEnd(std::vector<std::optional<std::string>> failures = {}) {
    // Forty frames of 0.05 s are 2 s of game time, far below the 25 s a save may wait for a free
    // road, so a routine stuck waiting fails the check after the loop.
    for (int frame = 0; frame < 40 && handle.IsRunning(); ++frame) {
      if (client.InFlight() > 0) {
        // The newest command picks its answer: failures[0] belongs to the first command,
        // failures[1] to the second, and commands past the end of the list succeed. If no colony
        // command was sent yet, the unsigned subtraction wraps to a huge index, which also means
        // success.
        const std::size_t at = client.colonyCommands.size() - 1;
        client.AnswerNext(at < failures.size() ? failures[at] : std::nullopt);
      }
      frames.Step(0.05);
    }
    ASSERT_FALSE(handle.IsRunning());
  }
  // Gives each command as its action, a space and its compact JSON. Comparing text also pins the
  // order of the members and tells a null captain from a missing one.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const auto& call : client.colonyCommands)
      sent.push_back(call.action + " " + Engine::Json::WriteCompact(call.values));
    return sent;
  }
  Testing::FrameDriver frames;
  Engine::RoutineHandle handle;
  bool open = true;
  bool applyOnServer = true;
  bool applyCaptain = true;
  int rebases = 0;
  int changes = 0;
  std::vector<std::string> statuses;
};

TEST(DispatchCompositionTest, TheKeyIgnoresZeroLinesAndOrder) {
  struct Case {
    const char* what;
    std::vector<FleetUnitRequest> requests;
    const char* key;
  };
  // In the mixed row the raider line of 0 drops out while the tier 1 line of 5 stays; guardians
  // sort before raiders, and raiders of tier 1 before those of tier 2.
  const std::vector<Case> cases = {
      {"empty", {}, ""},
      {"only zero lines", {{"Unit_Raider", 1, 0}}, ""},
      {"ordered by unit then tier",
       {{"Unit_Raider", 2, 3}, {"Unit_Guardian", 1, 4}, {"Unit_Raider", 1, 0}, {"Unit_Raider", 1, 5}},
       "Unit_Guardian:1:4|Unit_Raider:1:5|Unit_Raider:2:3"},
      // Ordinal: upper case before lower case.
      {"ordinal", {{"Unit_b", 1, 1}, {"Unit_B", 1, 2}}, "Unit_B:1:2|Unit_b:1:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(c.requests), c.key) << c.what;

  Core::FleetSlotSaveData slot;
  // The third value is the healthy count. The guardian line has 0 there and 2 in the count after
  // it, so it must not appear in the key.
  slot.Entries = {{"Unit_Raider", 1, 5, 3, std::nullopt}, {"Unit_Guardian", 1, 0, 2, std::nullopt}};
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(&slot), "Unit_Raider:1:5") << "healthy counts only";
  // No slot at all gives the same key as an empty one.
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(static_cast<const Core::FleetSlotSaveData*>(nullptr)), "");
}

TEST_F(DispatchSavingTest, OnlyAFleetSaveOfTheSlotIsItsPendingSave) {
  Start(true);
  struct Case {
    const char* pending;
    bool isSaveOfSlot2;
  };
  // Slot 2 is asked for in every row. Both fleet actions count, while a slot given as text or as a
  // fraction, a missing slot and a value that is no object must all be turned down without
  // failing.
  const Case cases[] = {
      {R"({"action":"fleet-composition","slot":2,"requestId":"r-1"})", true},
      {R"({"action":"fleet-captain","slot":2,"requestId":"r-1"})", true},
      {R"({"action":"fleet-composition","slot":3,"requestId":"r-1"})", false},
      {R"({"action":"build","slot":2,"requestId":"r-1"})", false},
      {R"({"action":"fleet-composition","slot":"2","requestId":"r-1"})", false},
      {R"({"action":"fleet-composition","slot":2.5,"requestId":"r-1"})", false},
      {R"({"action":"fleet-composition","requestId":"r-1"})", false},
      {R"([1,2])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    client.connection.PendingColony = Engine::Json::Parse(c.pending).Value;
    EXPECT_EQ(DispatchDraftSaving::PendingDispatchSave184(C(), 2).has_value(), c.isSaveOfSlot2);
  }
  client.connection.PendingColony.reset();
  EXPECT_FALSE(DispatchDraftSaving::PendingDispatchSave184(C(), 2));
}

// Units and captain both match the slot, so no command is needed, yet the rest of a successful
// save still runs: the draft is rebased once and the old error goes away.
TEST_F(DispatchSavingTest, ADraftEqualToTheSlotSendsNothingAndSaves) {
  Start(true);
  ASSERT_EQ(Fleets().TrySetComposition(1, std::vector<FleetUnitRequest>{{"Unit_Raider", 1, 5}}),
            Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(Fleets().TryAssignCaptain(1, "CAP_B01"), Fleets::FleetAllocationResult::Success);
  // An error is planted first; otherwise finding none at the end would prove nothing.
  C().SharedWorld().SetHomeError("old failure");
  auto choice = Choice(1, {{"Unit_Raider", 1, 5}}, "CAP_B01");
  Save(choice);
  RunToEnd();
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_EQ(HomeError(), std::nullopt) << "a successful save clears the error";
  EXPECT_FALSE(C().Busy().dispatchPreparing);
  EXPECT_FALSE(choice->PreparationStatus);
  EXPECT_EQ(rebases, 1);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(statuses.front(), "Preparing fleet…");
}

// One slot state and the commands it must lead to. The before step runs after Start has emptied
// the slots and ahead of building the draft; sent lists the commands in the order they must leave.
struct CommandCase {
  const char* what;
  std::function<void(DispatchSavingTest&)> before;
  std::optional<std::string> captain;
  std::vector<std::string> sent;
};

const std::vector<CommandCase>& CommandCases() {
  // The three rows separate the two decisions. Units or a captain on the slot make expectEmpty
  // false, and a captain command follows only where the wanted captain differs: the second row
  // wants none and has none, so one command is enough, while the third must send null to remove
  // CAP_B01.
  static const std::vector<CommandCase> cases = {
      {"an empty slot",
       [](DispatchSavingTest&) {},
       "CAP_B02",
       {R"(fleet-composition {"slot":0,"expectEmpty":true,"entries":[{"unit":"Unit_Raider","tier":1,"count":7}]})",
        R"(fleet-captain {"slot":0,"captain":"CAP_B02"})"}},
      {"a slot with units",
       [](DispatchSavingTest& t) {
         t.Fleets().TrySetComposition(0, std::vector<FleetUnitRequest>{{"Unit_Guardian", 1, 2}});
       },
       std::nullopt,
       {R"(fleet-composition {"slot":0,"expectEmpty":false,"entries":[{"unit":"Unit_Raider","tier":1,"count":7}]})"}},
      {"a slot with only a captain, removed",
       [](DispatchSavingTest& t) { t.Fleets().TryAssignCaptain(0, "CAP_B01"); },
       std::nullopt,
       {R"(fleet-composition {"slot":0,"expectEmpty":false,"entries":[{"unit":"Unit_Raider","tier":1,"count":7}]})",
        R"(fleet-captain {"slot":0,"captain":null})"}},
  };
  return cases;
}

// The parameter is an index into CommandCases.
struct ServerCommandsTest : DispatchSavingTest, ::testing::WithParamInterface<std::size_t> {};

TEST_P(ServerCommandsTest, TheCommandsCarryTheDraftAndExpectEmptyOnlyForAnEmptySlot) {
  const CommandCase& c = CommandCases()[GetParam()];
  SCOPED_TRACE(c.what);
  Start(true);
  c.before(*this);
  // The guardian line of 0 is there to show that zero lines do not reach the entries sent.
  auto choice = Choice(0, {{"Unit_Raider", 1, 7}, {"Unit_Guardian", 1, 0}}, c.captain);
  Save(choice);
  RunToEnd();
  EXPECT_EQ(Sent(), c.sent);
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(0)), "Unit_Raider:1:7");
  EXPECT_EQ(Fleets().Slot(0)->AssignedCaptainId.value_or(""), c.captain.value_or(""));
  EXPECT_EQ(HomeError(), std::nullopt);
  EXPECT_FALSE(C().Busy().dispatchPreparing);
}

// The end of the range is exclusive and has to equal the number of rows in CommandCases; a row
// added there does not run until it is raised.
INSTANTIATE_TEST_SUITE_P(Slots, ServerCommandsTest, ::testing::Range<std::size_t>(0, 3));

// One way for a save to fail. The two flags decide whether the fake server carries out what it
// accepts, failures holds the answers by command, and units is the key the slot must have
// afterwards.
struct FailureCase {
  const char* what;
  bool applyUnits;
  bool applyCaptain;
  std::vector<std::optional<std::string>> failures;
  std::size_t commands;
  const char* error;
  const char* units;
};

const std::vector<FailureCase>& FailureCases() {
  // A step can fail by a refusal, whose text is shown as it came, or by a good reply after which
  // the slot does not hold what was asked, which gets the routine's own text. Failing on the units
  // means 1 command, as the captain is not tried; failing on the captain means 2, and the 7
  // raiders stay in the slot.
  static const std::vector<FailureCase> cases = {
      {"the composition still differs", false, true, {}, 1, "Fleet could not be saved. Try again.", ""},
      {"the composition refused", true, true, {"Slot busy."}, 1, "Slot busy.", ""},
      {"the captain not on the slot after",
       true,
       false,
       {},
       2,
       "Captain could not be assigned. Your fleet is at home.",
       "Unit_Raider:1:7"},
      {"the captain refused", true, true, {std::nullopt, "No captain."}, 2, "No captain.", "Unit_Raider:1:7"},
  };
  return cases;
}

struct FailedStepTest : DispatchSavingTest, ::testing::WithParamInterface<std::size_t> {};

TEST_P(FailedStepTest, AFailedStepStopsWithItsTextAndKeepsWhatTheServerSaved) {
  const FailureCase& c = FailureCases()[GetParam()];
  SCOPED_TRACE(c.what);
  Start(true);
  applyOnServer = c.applyUnits;
  applyCaptain = c.applyCaptain;
  auto choice = Choice(0, {{"Unit_Raider", 1, 7}}, "CAP_B01");
  Save(choice);
  RunToEnd(c.failures);
  EXPECT_EQ(client.colonyCommands.size(), c.commands);
  EXPECT_EQ(HomeError(), std::optional<std::string>(c.error));
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(0)), c.units);
  EXPECT_FALSE(C().Busy().dispatchPreparing);
  EXPECT_FALSE(choice->PreparationStatus);
}

// Has to cover the four rows of FailureCases, so it grows with that table.
INSTANTIATE_TEST_SUITE_P(Steps, FailedStepTest, ::testing::Range<std::size_t>(0, 4));

// The connection has room for a single pending colony command. Whether that is another slot's
// fleet save or a building order, the save must end without sending, without an error and with the
// slot untouched.
TEST_F(DispatchSavingTest, AnotherPendingCommandBlocksTheSaveWithoutAWord) {
  Start(true);
  for (const char* pending : {R"({"action":"fleet-composition","slot":3,"requestId":"r-9"})",
                              R"({"action":"build","definition":"CrystalMine","requestId":"r-9"})"}) {
    SCOPED_TRACE(pending);
    client.connection.PendingColony = Engine::Json::Parse(pending).Value;
    auto choice = Choice(0, {{"Unit_Raider", 1, 7}}, std::nullopt);
    Save(choice);
    RunToEnd();
    EXPECT_TRUE(client.colonyCommands.empty());
    EXPECT_EQ(HomeError(), std::nullopt);
    EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(0)), "");
    EXPECT_FALSE(C().Busy().dispatchPreparing);
  }
}

TEST_F(DispatchSavingTest, ClosingTheSheetDuringASaveStopsAtTheNextCheckAndKeepsTheConfirmedUnits) {
  Start(true);
  auto choice = Choice(0, {{"Unit_Raider", 1, 7}}, "CAP_B01");
  Save(choice);
  // One frame is enough for the units command to leave; it is now waiting for its answer.
  frames.Step(0.05);
  ASSERT_EQ(client.InFlight(), 1);
  open = false;  // the player left the sheet while the units were on their way
  // Counted after the sheet closes, because changes reported while it was open are allowed.
  const int changesBefore = changes;
  // The server still carries out the command under way, so the units reach the slot although
  // nobody is looking at the sheet.
  client.AnswerNext();
  RunToEnd();
  EXPECT_EQ(client.colonyCommands.size(), 1u) << "no captain command for a closed sheet";
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(0)), "Unit_Raider:1:7");
  EXPECT_EQ(HomeError(), std::nullopt);
  EXPECT_EQ(changes, changesBefore) << "nothing repaints a sheet that is gone";
  EXPECT_EQ(rebases, 0);
  EXPECT_FALSE(C().Busy().dispatchPreparing);
}

TEST_F(DispatchSavingTest, ABusyRoadTimesOutAndAStopFromOutsideStillClearsTheFlag) {
  Start(true);
  C().Busy().homeBusy = true;  // a shared-world request of the HUD holds the road
  auto choice = Choice(0, {{"Unit_Raider", 1, 7}}, std::nullopt);
  Save(choice);
  // Twenty frames of 1 s stay under the 25 s limit; the six further down bring the wait to 26 s
  // and end it.
  frames.StepFrames(20, 1.0);
  EXPECT_TRUE(handle.IsRunning()) << "still within 25 s";
  EXPECT_EQ(choice->PreparationStatus, std::optional<std::string>("Waiting for the previous action to finish…"));
  frames.StepFrames(6, 1.0);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(HomeError(), std::optional<std::string>("Waiting for connection. Try again."));
  EXPECT_FALSE(C().Busy().dispatchPreparing);
  EXPECT_FALSE(choice->PreparationStatus);

  Save(choice);
  frames.Step(0.05);
  ASSERT_TRUE(C().Busy().dispatchPreparing);
  // The checks follow with no frame in between, so the flag and the status must be cleared by the
  // stop itself and not by a later step of the routine.
  hud->StopRoutine(handle);
  EXPECT_FALSE(C().Busy().dispatchPreparing);
  EXPECT_FALSE(choice->PreparationStatus);
  EXPECT_TRUE(client.colonyCommands.empty());
}

// Covers both outcomes under the local rules: a draft that is taken whole, and one whose units are
// taken while its captain is refused. The refusal does not undo the units.
TEST_F(DispatchSavingTest, WithoutAServerTheLocalRulesSaveOrNameTheRefusal) {
  Start(false);
  auto choice = Choice(2, {{"Unit_Raider", 1, 7}}, "CAP_B01");
  Save(choice);
  RunToEnd();
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(2)), "Unit_Raider:1:7");
  EXPECT_EQ(Fleets().Slot(2)->AssignedCaptainId, std::optional<std::string>("CAP_B01"));
  EXPECT_EQ(HomeError(), std::nullopt);

  // The captain went to another slot meanwhile: the units stay saved, the notice names it.
  ASSERT_EQ(Fleets().TryAssignCaptain(4, "CAP_B02"), Fleets::FleetAllocationResult::Success);
  auto second = Choice(3, {{"Unit_Guardian", 1, 3}}, "CAP_B02");
  Save(second);
  RunToEnd();
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(3)), "Unit_Guardian:1:3");
  EXPECT_EQ(HomeError(), std::optional<std::string>("Captain unavailable or captain slots full."));
  EXPECT_FALSE(C().Busy().dispatchPreparing);
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

TEST_F(DispatchSavingTest, OfflineASavedDraftIsInTheSlotAfterTheGameStartsAgain) {
  Start(false);
  auto choice = Choice(1, {{"Unit_Raider", 1, 6}, {"Unit_Guardian", 1, 2}}, "CAP_B02");
  Save(choice);
  RunToEnd();
  ASSERT_EQ(HomeError(), std::nullopt);
  // The restart below uses StartHud directly, because Start would empty the slots and refill the
  // reserve and so wipe what this test wants to find.
  End(frames);

  // The game again, from what the save wrote to disk.
  ASSERT_TRUE(StartHud(frames, true, false));
  const Core::FleetSlotSaveData* slot = Fleets().Slot(1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(slot), "Unit_Guardian:1:2|Unit_Raider:1:6");
  EXPECT_EQ(slot->AssignedCaptainId, std::optional<std::string>("CAP_B02"));
  // 6 of the 40 raiders went into the slot, so 34 are left in reserve.
  EXPECT_EQ(session->Fleet()->ReadyOf("Unit_Raider", 1), 34);
}

// A retry needs two matches before it sends: the stored command must be a fleet save of this slot,
// and its request id must be the one the sheet was showing. Success then depends on the id the
// server confirms.
TEST_F(DispatchSavingTest, ARetryResendsOnlyThisSlotsPendingSaveUnchanged) {
  Start(true);
  const char* mine = R"({"action":"fleet-composition","slot":0,"requestId":"r-1","entries":[]})";
  struct Case {
    const char* what;
    const char* pending;
    std::optional<std::string> pendingSaveId;
    bool sends;
    // The server applies the re-sent command and confirms this request id.
    std::optional<std::string> confirms;
  };
  const Case cases[] = {
      {"no pending save", nullptr, "r-1", false, std::nullopt},
      {"another slot's save", R"({"action":"fleet-composition","slot":3,"requestId":"r-1"})", "r-1", false,
       std::nullopt},
      {"a save the sheet did not see", mine, "r-0", false, std::nullopt},
      {"the sheet's own pending save, still pending", mine, "r-1", true, std::nullopt},
      {"the sheet's own pending save, confirmed", mine, "r-1", true, "r-1"},
      {"a confirmation of another request", mine, "r-1", true, "r-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.colonyCommands.clear();
    client.lastColonyRequestId.reset();
    // Takes the place of the callback from Start, so no units are applied here; it only clears the
    // pending command and reports the row's request id. A row without one leaves the command
    // pending.
    client.onColonySuccess = [this, &c](const Testing::FakeArenaRemoteClient::ColonyCommandCall&) {
      if (!c.confirms) return;
      client.connection.PendingColony.reset();
      client.lastColonyRequestId = c.confirms;
    };
    // The rows share one HUD, so the text left by the row before has to go first.
    C().SharedWorld().SetHomeError(std::nullopt);
    if (c.pending)
      client.connection.PendingColony = Engine::Json::Parse(c.pending).Value;
    else
      client.connection.PendingColony.reset();
    auto choice = Choice(0, {}, std::nullopt);
    choice->PendingSaveId = c.pendingSaveId;
    handle = C().StartRoutine(DispatchDraftSaving::RetryDispatchSave184(C(), choice));
    // No frame has passed since the start, so the routine must set the flag and status before its
    // first wait.
    if (c.sends) {
      EXPECT_TRUE(C().Busy().dispatchPreparing);
      EXPECT_EQ(choice->PreparationStatus, std::optional<std::string>("Confirming pending fleet save…"));
    }
    RunToEnd();
    ASSERT_EQ(client.colonyCommands.size(), c.sends ? 1u : 0u);
    EXPECT_FALSE(C().Busy().dispatchPreparing);
    EXPECT_FALSE(choice->PreparationStatus);
    if (!c.sends) {
      EXPECT_EQ(HomeError(), std::nullopt);
      continue;
    }
    // No action and no values: the client sends the stored command as it stands.
    EXPECT_EQ(client.colonyCommands[0].action, "");
    EXPECT_TRUE(client.colonyCommands[0].values.IsNull());
    EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(Fleets().Slot(0)), "") << "the draft is not rebuilt";
    // Only r-1 counts as completion. In the last row the pending command is gone but r-2 was
    // confirmed, so an empty pending place alone is not taken as proof.
    EXPECT_EQ(HomeError(), std::optional<std::string>(c.confirms == c.pendingSaveId
                                                          ? "Pending save completed. Reload the current fleet."
                                                          : "Save is not confirmed yet. Try again."));
  }
  // The callback refers to the local table of cases, so it is dropped before that table goes out
  // of scope.
  client.onColonySuccess = nullptr;
}

}  // namespace
}  // namespace QuarnHalvane::UI
