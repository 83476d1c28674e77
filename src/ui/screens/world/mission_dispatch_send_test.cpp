/*
 * Tests the routine that saves a selected fleet and then runs the caller's send, and the hop to
 * the captain roster and back. The fixture starts an offline HUD with one known reserve; Choice
 * builds the selection, Send starts the routine and RunToEnd answers its server commands frame by
 * frame. Callbacks record status redraws, sends and failures, so a test can check what ran and in
 * which order. Whatever way the routine ends, the shared preparing flag and the selection's status
 * must be as they were before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/json/json_value.h"
#include "fleets/dispatch_draft_184.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/dispatch_selection.h"
#include "ui/screens/world/mission_dispatch_sheets.h"

namespace QuarnHalvane::UI {
namespace {

using Fleets::FleetUnitRequest;

// A colony with 40 raiders in reserve and a configured server client that takes fleet saves;
// the dispatch card is stood in for by a selection whose callbacks read the live slot and which
// a test can close. The caller's send routine waits until the test lets it end.
struct SendSelectedFleetTest : ::testing::Test, Testing::OfflineHud {
  void SetUp() override {
    ASSERT_TRUE(StartHud(frames, true, true));
    // Answers the requests of the HUD's own start for up to 10 frames, so that they do not mix
    // with the commands a test counts.
    for (int frame = 0; frame < 10 && client.InFlight() > 0; ++frame) {
      client.AnswerNext();
      frames.Step(0.05);
    }
    // Slots and captains are cleared and the inventory is replaced, so the 40 raiders are all a
    // test can draw on.
    for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i) {
      Fleets().TryRelease(i);
      Fleets().Slot(i)->AssignedCaptainId.reset();
    }
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 40, 0, std::nullopt});
    client.connection.PlayerId = "p-1";
    // Plays the server's part after an accepted save: the composition in the command is written to
    // the local slot. Other actions pass through, and a refused command leaves the slot alone.
    client.onColonySuccess = [this](const Testing::FakeArenaRemoteClient::ColonyCommandCall& call) {
      if (call.action != "fleet-composition") return;
      const Engine::Json::Object& body = call.values.AsObject();
      std::vector<FleetUnitRequest> lines;
      for (const Engine::Json::Value& entry : body.Find("entries")->AsArray())
        lines.push_back({entry.AsObject().Find("unit")->AsString(),
                         static_cast<int32_t>(*entry.AsObject().Find("tier")->TryGetInt64()),
                         static_cast<int32_t>(*entry.AsObject().Find("count")->TryGetInt64())});
      Fleets().TrySetComposition(static_cast<int32_t>(*body.Find("slot")->TryGetInt64()), lines);
    };
  }

  Fleets::FleetAllocationService& Fleets() { return *session->Fleets(); }
  HudContext& C() { return hud->Context(); }

  // Each callback reads the fixture or the live slot when it is called, so a test can change the
  // situation while the routine waits.
  std::shared_ptr<DispatchSelection> Choice(int32_t slot, int32_t raiders) {
    auto choice = std::make_shared<DispatchSelection>();
    choice->Slot = slot;
    // Units already in the slot count as available next to the reserve, since a new composition
    // may use them again: 34 in reserve and 6 in the slot allow 40.
    const auto build = [this, slot](std::span<const FleetUnitRequest> counts) {
      std::vector<FleetUnitRequest> available;
      for (const Core::UnitInventoryEntry& entry : session->Fleet()->Inventory)
        if (entry.ReadyCount > 0) available.push_back({*entry.UnitId, entry.Tier, entry.ReadyCount});
      for (const Core::FleetUnitEntry& entry : Fleets().Slot(slot)->Entries)
        if (entry.HealthyCount > 0) available.push_back({*entry.UnitId, entry.Tier, entry.HealthyCount});
      return Fleets::DispatchDraft184(*session->Database(), Fleets().MarchCapacity(), available, counts);
    };
    const std::vector<FleetUnitRequest> selected = {{"Unit_Raider", 1, raiders}};
    choice->Draft.emplace(build(selected));
    // The callbacks are stored inside the selection itself. Capturing the shared pointer would
    // make it own itself and never be freed, so they hold a plain pointer, valid as long as the
    // selection lives.
    DispatchSelection* raw = choice.get();
    choice->IsCurrent = [this] { return open; };
    choice->CanApply = [this, raw] { return open && raw->Draft.has_value(); };
    choice->Ready = [this, raw] { return open && raw->Draft.has_value(); };
    // Builds the draft again from the same requests but with the units available now. The new
    // draft is complete before emplace destroys the old one, whose requests it reads.
    choice->Rebase = [raw, build] { raw->Draft.emplace(build(raw->Draft->Requests())); };
    // Adds one entry per redraw, with an empty text when no status is set, so an empty list means
    // the card was not redrawn.
    choice->Refresh = [this, raw] { statuses.push_back(raw->PreparationStatus.value_or("")); };
    return choice;
  }

  // Stands for the caller's send. It notes slot, flag and latest status before waiting, so the
  // test sees the state at the moment the send began.
  Engine::Routine Sending(int32_t slot) {
    sent.push_back(slot);
    preparingWhileSending = C().Busy().dispatchPreparing;
    statusWhileSending = statuses.empty() ? std::string() : statuses.back();
    co_await Engine::WaitUntil([this] { return release; });
  }
  void Send(const std::shared_ptr<DispatchSelection>& choice) {
    handle = C().StartRoutine(MissionDispatchSheets::SendSelectedFleet(
        C(), choice, [this](int32_t slot) { return Sending(slot); }, [this] { ++failed; }));
  }
  // Answers every command with the failures given, in order, until the routine ends.
  void RunToEnd(std::vector<std::optional<std::string>> failures = {}, std::function<void()> beforeAnswer = {}) {
    // The limit of 40 frames keeps a stuck routine from hanging the test; the caller then finds
    // the handle still running.
    for (int frame = 0; frame < 40 && handle.IsRunning(); ++frame) {
      if (client.InFlight() > 0) {
        // Runs before the answer, so its change is already in place when the routine resumes after
        // the save.
        if (beforeAnswer) beforeAnswer();
        // The newest command's index picks its failure; commands past the end of the list succeed.
        const size_t at = client.colonyCommands.size() - 1;
        client.AnswerNext(at < failures.size() ? failures[at] : std::nullopt);
      }
      frames.Step(0.05);
    }
  }

  Testing::FrameDriver frames;
  Engine::RoutineHandle handle;
  bool open = true;
  bool release = true;
  std::vector<std::string> statuses;
  std::vector<int32_t> sent;
  int failed = 0;
  bool preparingWhileSending = false;
  std::string statusWhileSending;
};

TEST_F(SendSelectedFleetTest, ARefusalAtTheStartSavesNothingAndRedrawsNothing) {
  struct Case {
    const char* what;
    std::function<void(DispatchSelection&)> arrange;
    bool preparing;
  };
  const std::vector<Case> cases = {
      {"the card's own check says no", [](DispatchSelection& c) { c.CanStart = [] { return false; }; }, false},
      {"the selection is not ready", [](DispatchSelection& c) { c.Ready = [] { return false; }; }, false},
      {"another dispatch routine runs", [](DispatchSelection&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<DispatchSelection> choice = Choice(1, 6);
    c.arrange(*choice);
    // In the last row the flag belongs to another routine, so the refused one must leave it set.
    // Clearing it would let a further dispatch start too early.
    C().Busy().dispatchPreparing = c.preparing;
    Send(choice);
    // Not running straight after the start, so the refusal comes before the routine's first wait.
    EXPECT_FALSE(handle.IsRunning());
    RunToEnd();
    EXPECT_TRUE(client.colonyCommands.empty());
    EXPECT_EQ(Fleets().Slot(1)->State, Core::FleetSlotState::Empty);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(C().Busy().dispatchPreparing, c.preparing);
    C().Busy().dispatchPreparing = false;
  }
}

TEST_F(SendSelectedFleetTest, TheSendRunsOnlyAfterASuccessfulSaveAndAFailureRedrawsTheCardOnce) {
  struct Case {
    const char* what;
    std::optional<std::string> failure;
    // Runs as the server's answer arrives.
    std::function<void(SendSelectedFleetTest&, DispatchSelection&)> meanwhile;
    int sends;
    int failures;
  };
  // The last two rows show that the checks are repeated after the save. A card that is still open
  // but may no longer start is redrawn as a failure; a closed card gets neither send nor failure,
  // as there is nothing left to redraw.
  const std::vector<Case> cases = {
      {"saved", std::nullopt, {}, 1, 0},
      {"the server refuses the fleet", "Filo yuvası kilitli.", {}, 0, 1},
      {"the card's check fails after the save", std::nullopt,
       [](SendSelectedFleetTest&, DispatchSelection& c) { c.CanStart = [] { return false; }; }, 0, 1},
      {"the card closed during the save", std::nullopt,
       [](SendSelectedFleetTest& test, DispatchSelection&) { test.open = false; }, 0, 0},
  };
  // Every row takes a fresh slot, so a fleet saved by an earlier row does not count for the next.
  // Four rows of 6 raiders need at most 24 of the 40.
  int32_t slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open = true;
    sent.clear();
    failed = 0;
    statuses.clear();
    client.colonyCommands.clear();
    C().SharedWorld().SetHomeError(std::nullopt);
    const std::shared_ptr<DispatchSelection> choice = Choice(slot, 6);
    Send(choice);
    // Set before the server has answered, so a second dispatch is kept out during the save as
    // well.
    EXPECT_TRUE(C().Busy().dispatchPreparing);
    DispatchSelection* raw = choice.get();
    RunToEnd({c.failure}, [this, &c, raw] {
      if (c.meanwhile) c.meanwhile(*this, *raw);
    });
    EXPECT_FALSE(handle.IsRunning());
    // Exactly one command also for the refused row: a failed save is not repeated.
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    EXPECT_EQ(client.colonyCommands[0].action, "fleet-composition");
    EXPECT_EQ(static_cast<int>(sent.size()), c.sends);
    if (c.sends > 0) {
      EXPECT_EQ(sent[0], slot);
      EXPECT_TRUE(preparingWhileSending);
      EXPECT_EQ(statusWhileSending, "Synchronising account and sending fleet…");
    }
    EXPECT_EQ(failed, c.failures);
    if (c.failure) {
      // The server's own text reaches the shared error unchanged.
      EXPECT_EQ(C().SharedWorld().HomeError(), c.failure);
    }
    EXPECT_FALSE(C().Busy().dispatchPreparing);
    EXPECT_FALSE(choice->PreparationStatus);
    ++slot;
  }
}

TEST_F(SendSelectedFleetTest, AStoppedRoutineStillClearsTheFlagAndTheStatus) {
  for (bool duringSend : {false, true}) {
    SCOPED_TRACE(duringSend ? "stopped while sending" : "stopped while saving");
    const std::shared_ptr<DispatchSelection> choice = Choice(duringSend ? 1 : 2, 4);
    // Holds the caller's send open, so the second pass can stop the routine in the middle of it.
    release = false;
    Send(choice);
    // Answering the save and stepping 3 frames moves the routine on into the send; the other pass
    // stops it with the save unanswered.
    if (duringSend) {
      client.AnswerNext();
      frames.StepFrames(3, 0.05);
      ASSERT_EQ(sent.size(), 1u);
    }
    ASSERT_TRUE(handle.IsRunning());
    EXPECT_TRUE(C().Busy().dispatchPreparing);
    EXPECT_TRUE(choice->PreparationStatus);
    // A stopped routine does not continue after its wait, so a reset written as its last step
    // would never run. The cleanup has to happen when the routine is destroyed.
    hud->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(C().Busy().dispatchPreparing);
    EXPECT_FALSE(choice->PreparationStatus);
    // A stop is no failure the card redraws for.
    EXPECT_EQ(failed, 0);
    while (client.InFlight() > 0) client.AnswerNext();
    release = true;
  }
}

TEST_F(SendSelectedFleetTest, TheRosterHopResumesOnlyFromItsOwnBackUnderTheSamePlayer) {
  std::function<void()> rosterBack;
  C().HooksOf<HubHooks>().OpenDutyRoster = [this, &rosterBack](std::function<void()> back, const std::string&) {
    // The copy is taken before back is moved into the sheet. Rows can then go back through the
    // sheet or call the stored function after the sheet has gone.
    rosterBack = back;
    C().Sheets().OpenSheet("Active captain roster", std::move(back));
  };
  struct Case {
    const char* what;
    std::function<void(SendSelectedFleetTest&, const std::function<void()>&)> back;
    int resumes;
  };
  // One row resumes. The others show that going back is ignored when the player changed, when a
  // different sheet is on top, or when no sheet is open, so an old callback cannot bring the
  // dispatch card up in the wrong place.
  const std::vector<Case> cases = {
      {"back from the roster", [](SendSelectedFleetTest& t, const auto&) { t.hud->Sheets().BackSheet(); }, 1},
      {"another player signed in meanwhile",
       [](SendSelectedFleetTest& t, const auto&) {
         t.client.connection.PlayerId = "p-2";
         t.hud->Sheets().BackSheet();
       },
       0},
      {"another sheet took the roster's place",
       [](SendSelectedFleetTest& t, const std::function<void()>& back) {
         t.hud->Sheets().OpenSheet("Elsewhere", [] {});
         back();
       },
       0},
      {"no sheet open any more",
       [](SendSelectedFleetTest& t, const std::function<void()>& back) {
         t.hud->Sheets().CloseSheet();
         back();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the player that the second row replaces.
    client.connection.PlayerId = "p-1";
    int resumes = 0;
    MissionDispatchSheets::OpenDispatchRoster208(C(), [&resumes] { ++resumes; });
    ASSERT_TRUE(rosterBack);
    ASSERT_NE(C().Sheets().Modal(), nullptr);
    c.back(*this, rosterBack);
    EXPECT_EQ(resumes, c.resumes);
    // A resumed or replaced sheet must not stay open, or the next row would start with it.
    C().Sheets().CloseSheet();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
