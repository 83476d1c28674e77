/*
 * Drives the dispatch sheet on an offline HUD and checks what the player would see and what a save
 * would leave behind. Two plain tests feed the status line and the slot rule from tables of facts;
 * the rest share a fixture that boots the HUD, resets the colony to a known stock before each
 * table case and draws the sheet into a newly opened one. Tests then act through buttons, through
 * the returned selection, or by changing the colony behind the sheet's back followed by a refresh.
 * The longest path places the sheet in a scrolling card, clicks through a whole local save, and
 * measures the rendered layout in both languages.
 */
#include "ui/screens/world/dispatch_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/json/json_parse.h"
#include "engine/render/renderer.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "testing/artifacts.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/world/dispatch_draft_saving.h"
#include "ui/screens/world/dispatch_selection.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Fleets::FleetUnitRequest;
using P = DispatchPreparation;

// The object must exist and carry a Text itself; children are not searched. Where a name may be
// missing, the fixture's TextOf is the one that copes.
std::string TextIn(GameObject& object) { return object.GetComponent<Engine::UI::Text>()->GetText(); }

TEST(DispatchPreparationRulesTest, TheStatusLineIsTheFirstThatAppliesInBothLanguages) {
  using Facts = P::StatusFacts;
  // Starting point for the cases: baseline intact, ready, same as the slot, captain valid by
  // default. Unchanged it yields "Fleet ready", so any other expected text comes from the fields a
  // case overrides.
  const auto ready = [] {
    Facts f;
    f.baselineMatches = true;
    f.ready = true;
    return f;
  };
  struct Case {
    const char* what;
    std::function<Facts()> facts;
    std::string tr;
    std::string en;
  };
  // The cases run in order of precedence. Most of them also set a fact that belongs to a later
  // line, so a reordering inside StatusLine shows up as the wrong text, not just as a missing one.
  const std::vector<Case> cases = {
      {"a running save's progress wins over everything",
       [&] {
         // The broken baseline and the error would each give a line of their own; the progress
         // text hides both while `preparing` is set. It is passed through as it stands, hence the
         // same text in both languages.
         Facts f = ready();
         f.preparing = true;
         f.preparationStatus = "Preparing fleet…";
         f.baselineMatches = false;
         f.homeError = "boom";
         return f;
       },
       "Preparing fleet…", "Preparing fleet…"},
      {"progress left behind by a finished routine is not shown",
       [&] {
         // The status text alone is not enough: with `preparing` false it is ignored, and the line
         // falls through to the ready text.
         Facts f = ready();
         f.preparationStatus = "stale";
         return f;
       },
       "Filo hazır", "Fleet ready"},
      {"a broken baseline comes before the caller's reason",
       [&] {
         Facts f = ready();
         f.baselineMatches = false;
         f.reason = "caller";
         return f;
       },
       "Filo veya rezerv değişti. Seçimini güncelle.", "Fleet or reserve changed. Reload your selection."},
      {"the caller's reason before the shared-world error",
       [&] {
         Facts f = ready();
         f.reason = "Target expired.";
         f.homeError = "boom";
         return f;
       },
       "Target expired.", "Target expired."},
      {"an empty reason is no reason",
       [&] {
         // The optional is engaged but holds an empty string. Testing only has_value() would
         // return a blank status line here; instead the choice moves on to the error.
         Facts f = ready();
         f.reason = "";
         f.homeError = "boom";
         return f;
       },
       "boom", "boom"},
      {"the open captain panel",
       [&] {
         // Both the ready flag and the invalid captain would lead to other texts. While the panel
         // is open its own instruction wins, since the captain shown there is not settled yet.
         Facts f = ready();
         f.choosingCaptain = true;
         f.captainValid = false;
         return f;
       },
       "Kaptan seçimini kullan veya vazgeç.", "Use or cancel your captain selection."},
      {"a captain serving elsewhere",
       [&] {
         // Not being ready would otherwise give the "Select a valid fleet" text, which would send
         // the player to the units when it is the captain that blocks.
         Facts f = ready();
         f.ready = false;
         f.captainValid = false;
         return f;
       },
       "Kaptan başka görevde.", "Captain is on another duty."},
      {"ready and different from the slot",
       [&] {
         Facts f = ready();
         f.differs = true;
         return f;
       },
       "Seçim hazır · Kaydet veya gönder", "Selection ready · Save or send"},
      {"ready as the slot is", ready, "Filo hazır", "Fleet ready"},
      {"a gathering mission not ready",
       [&] {
         // `differs` is set to show that it counts only for a ready fleet; an unready one gets the
         // mission's hint whatever the slot holds.
         Facts f = ready();
         f.ready = false;
         f.differs = true;
         f.gather = true;
         return f;
       },
       "Toplama için uygun bir Hauler filosu seç.", "Select a suitable Hauler fleet for gathering."},
      {"any other mission not ready",
       [&] {
         Facts f = ready();
         f.ready = false;
         return f;
       },
       "Uygun bir filo seç. Robotlar yalnız gönderilemez.", "Select a valid fleet. Robots cannot travel alone."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The facts are built anew for each language, so neither call can see anything the other did.
    EXPECT_EQ(P::StatusLine(c.facts(), false), c.tr);
    EXPECT_EQ(P::StatusLine(c.facts(), true), c.en);
  }
}

TEST(DispatchPreparationRulesTest, OnlyASlotAtHomeWithNothingAboardOrDamagedIsEditable) {
  struct Case {
    const char* what;
    std::function<void(Core::FleetSlotSaveData&)> change;
    bool editable;
  };
  // Each case starts from a default slot, which is editable, and changes just what it names. A
  // false therefore comes from that one change.
  const std::vector<Case> cases = {
      {"empty", [](Core::FleetSlotSaveData&) {}, true},
      {"allocated with healthy units",
       [](Core::FleetSlotSaveData& s) {
         s.State = Core::FleetSlotState::Allocated;
         s.Entries.push_back({"Unit_Raider", 1, 5, 0, std::nullopt});
       },
       true},
      {"a damaged hull aboard",
       [](Core::FleetSlotSaveData& s) {
         // Five healthy hulls do not make up for one damaged: the fourth value is the damaged
         // count, and a single one rules out the whole slot.
         s.State = Core::FleetSlotState::Allocated;
         s.Entries.push_back({"Unit_Raider", 1, 5, 1, std::nullopt});
       },
       false},
      {"cargo aboard",
       [](Core::FleetSlotSaveData& s) {
         s.State = Core::FleetSlotState::Allocated;
         s.Cargo = Core::FleetCargo{10, 0, 0, 0};
       },
       false},
      {"legacy cargo aboard",
       [](Core::FleetSlotSaveData& s) {
         // The amount sits in another field than in the case before, so a rule that looked only at
         // the first kind of cargo would fail here. The default FleetCargo in the next case leaves
         // the slot editable: it is the amounts that count.
         s.State = Core::FleetSlotState::Allocated;
         s.LegacyCargo = Core::FleetCargo{0, 0, 3, 0};
       },
       false},
      {"empty legacy cargo", [](Core::FleetSlotSaveData& s) { s.LegacyCargo = Core::FleetCargo{}; }, true},
      {"travelling", [](Core::FleetSlotSaveData& s) { s.State = Core::FleetSlotState::Outbound; }, false},
      {"returning", [](Core::FleetSlotSaveData& s) { s.State = Core::FleetSlotState::Returning; }, false},
      {"in the shared world", [](Core::FleetSlotSaveData& s) { s.State = Core::FleetSlotState::SharedWorld; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Core::FleetSlotSaveData slot;
    c.change(slot);
    EXPECT_EQ(P::Editable(&slot), c.editable);
  }
  // A null slot is answered with false, so a lookup that found nothing can be passed straight in.
  EXPECT_FALSE(P::Editable(nullptr));
}

// A colony with raiders, guardians, a robot, haulers and a spy drone in reserve and two captains
// on the active roster, its march slots emptied; the sheet is drawn into an open sheet of the
// HUD, as the embedding screen's card does.
struct DispatchPreparationTest : ::testing::Test, Testing::OfflineHud {
  // With a server client configured unless `server` is false (the colony then saves locally).
  void Start(bool server = true, bool english = true) {
    // Stored before Reset runs, because Reset puts the HUD back into this language for every case.
    startEnglish = english;
    // A failed ASSERT leaves Start but not the test that called it. The destructor therefore
    // checks `hud` before ending it.
    ASSERT_TRUE(StartHud(frames, english, server));
    // Answers the requests the HUD makes while starting, one per frame, since an answer may lead
    // to another request. The bound of ten keeps a client that goes on asking from hanging the
    // run.
    for (int frame = 0; frame < 10 && client.InFlight() > 0; ++frame) {
      client.AnswerNext();
      frames.Step(0.05);
    }
    client.connection.PlayerId = "p-1";
    Reset();
  }
  // Every case of a table starts from the same colony, its slots empty, in the HUD's language.
  void Reset() {
    C().SetEnglishFlag(startEnglish);
    // A case that left this set would keep the next one's Save, Clear and slot buttons off, as a
    // dispatch routine would seem to be running.
    C().Busy().dispatchPreparing = false;
    C().SharedWorld().SetHomeError(std::nullopt);
    client.connection.PendingColony.reset();
    for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i) {
      // The result is not looked at: the next line replaces the slot's data in any state,
      // travelling ones included. SlotIndex has to be written again because the replacement drops
      // it along with everything else.
      Fleets().TryRelease(i);
      SlotData(i) = Core::FleetSlotSaveData{};
      SlotData(i).SlotIndex = i;
    }
    // The stock is rebuilt after the slots are released, so nothing a release does to the reserve
    // carries over. Tests rely on the amounts and the order: the raiders are entry 0, with 40
    // ready.
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 40, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Guardian", 1, 20, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Robot", 1, 6, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Hauler", 1, 8, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_SpyDrone", 1, 3, 0, std::nullopt});
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    roster.ActiveRoster.clear();
    // Both captains are owned and active, with CAP_B01 first; the captain test removes the first
    // entry and counts on that. Level 7 and rank 2 reappear in the expected captain line.
    for (const char* id : {"CAP_B01", "CAP_B02"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 7;
      captain.Rank = 2;
      roster.Owned.push_back(captain);
      roster.ActiveRoster.push_back(id);
    }
    // Cases replace this rule, so it is put back here. The callback made in Draw reads the member
    // at every call, which means a change also reaches a sheet already drawn.
    accepts = [](const Core::FleetSlotSaveData& slot) { return !slot.Entries.empty(); };
  }
  ~DispatchPreparationTest() override {
    // The HUD has to end in the destructor's body: `frames` is a member of this class and is
    // destroyed before the OfflineHud base, so the base could no longer be given it.
    if (hud) End(frames);
  }

  Fleets::FleetAllocationService& Fleets() { return *session->Fleets(); }
  HudContext& C() { return hud->Context(); }
  // A reference into the live slot. Writing through it goes around the allocation service's own
  // checks, which is how tests produce damaged, loaded or travelling slots at will.
  Core::FleetSlotSaveData& SlotData(int32_t i) { return *Fleets().Slot(i); }

  // Draws the sheet with the given prefix; a fleet is compatible when `accepts` says so.
  std::shared_ptr<DispatchSelection> Draw(const std::string& prefix = "Linked", bool gather = false) {
    // Opening comes first because the sheet draws nothing without an open one. Each call opens it
    // afresh, so a second Draw in the same test replaces the first sheet and `choice` with it.
    hud->Sheets().OpenSheet("Dispatch");
    // The journey text carries the number of unit lines in the slot it is given. The travel line
    // thus tells whether the sheet asked about the draft or about something else.
    choice = P::DrawDispatchPreparation184(
        C(), prefix, gather, [this](const Core::FleetSlotSaveData& slot) { return accepts(slot); },
        [](const Core::FleetSlotSaveData& slot) { return "Journey " + std::to_string(slot.Entries.size()); }, nullptr);
    return choice;
  }
  // Under the HUD's safe area: the sheet and a card in front of it.
  GameObject* Find(const std::string& name) const {
    Engine::UI::RectTransform* safe = hud->Context().Safe();
    return safe ? Live(safe->GetGameObject(), name) : nullptr;
  }
  // A sheet drawn again leaves its old parts until the frame ends: those are passed over whole.
  static GameObject* Live(GameObject& root, const std::string& name) {
    // Skips the entire subtree, not just the object: the children of a sheet being destroyed keep
    // their names, and one of them would otherwise be found ahead of its new namesake.
    if (root.IsDestroyPending()) return nullptr;
    // Depth first, the object before its children, and the first match wins. Names repeated in
    // each unit row, such as "Plus", must be looked up under their row instead.
    if (root.Name() == name) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
      if (GameObject* found = Live(*root.Child(i), name)) return found;
    return nullptr;
  }
  Engine::UI::Button* Button(const std::string& name) const {
    GameObject* object = Find(name);
    return object ? object->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // False both for a missing button and for one that is switched off. It does not tell whether the
  // button is visible; Shown answers that.
  bool Pressable(const std::string& name) const {
    Engine::UI::Button* button = Button(name);
    return button && button->IsInteractable();
  }
  bool Shown(const std::string& name) const {
    GameObject* object = Find(name);
    return object && object->ActiveInHierarchy();
  }
  // Raises the click event directly, past the interactable check, so a test can prove that a
  // handler refuses by itself. The button must exist, as a missing one is dereferenced as null.
  void Press(const std::string& name) { Button(name)->OnClick().Raise(); }
  std::string TextOf(const std::string& name) const {
    GameObject* object = Find(name);
    Engine::UI::Text* text = object ? object->GetComponent<Engine::UI::Text>() : nullptr;
    // A missing line yields a text naming it, so the comparison fails with a readable message
    // instead of a crash.
    return text ? text->GetText() : "<missing " + name + ">";
  }
  std::string Status() const { return TextOf("LinkedStatus"); }
  Engine::Color StatusColour() const { return Find("LinkedStatus")->GetComponent<Engine::UI::Text>()->GetColor(); }
  // The unit rows drawn, by name.
  std::vector<std::string> Rows(const std::string& prefix = "Linked") const {
    std::vector<std::string> names;
    // Without a grid the list is empty. Rows waiting to be destroyed are left out, so the result
    // matches what Find would return.
    GameObject* grid = Find(prefix + "Units");
    for (size_t i = 0; grid && i < grid->ChildCount(); ++i)
      if (GameObject* child = grid->Child(i); child && !child->IsDestroyPending()) names.push_back(child->Name());
    return names;
  }
  std::vector<FleetUnitRequest> Selected() const {
    std::vector<FleetUnitRequest> selected;
    // The draft's requests are filtered by count, so a line at zero does not appear and a cleared
    // draft gives an empty list.
    for (const FleetUnitRequest& request : choice->Draft->Requests())
      if (request.Count > 0) selected.push_back(request);
    return selected;
  }
  // Each line ends in a blank, the last one too: five raiders read "Unit_Raider:5 ". The tier is
  // not part of the key, and the order is that of the requests.
  static std::string Key(const std::vector<FleetUnitRequest>& requests) {
    std::string key;
    for (const FleetUnitRequest& r : requests) key += r.UnitId + ":" + std::to_string(r.Count) + " ";
    return key;
  }

  Testing::FrameDriver frames;
  // Fixes number formatting for the fixture's expected texts, whatever the machine's own setting.
  // DriveAndPicture lays another culture over it for its run.
  Engine::ScopedCulture culture{Engine::Culture::EnUS};
  std::function<bool(const Core::FleetSlotSaveData&)> accepts = [](const Core::FleetSlotSaveData& slot) {
    return !slot.Entries.empty();
  };
  // Shared ownership: the selection stays alive after its sheet is gone.
  std::shared_ptr<DispatchSelection> choice;
  bool startEnglish = true;
};

TEST_F(DispatchPreparationTest, TheFirstSlotIsAPendingSaveThenACompatibleOneThenOneWithUnits) {
  struct Case {
    const char* what;
    std::function<void(DispatchPreparationTest&)> arrange;
    int32_t slot;
  };
  // Takes the raiders from the reserve into the slot, tier 1. Later steps of a case may then
  // damage or load the slot, which needs an entry to be there.
  const auto fill = [](DispatchPreparationTest& t, int32_t slot, int32_t raiders) {
    const std::vector<FleetUnitRequest> lines = {{"Unit_Raider", 1, raiders}};
    t.Fleets().TrySetComposition(slot, lines);
  };
  const std::vector<Case> cases = {
      {"all empty: the first slot with ready units", [](DispatchPreparationTest&) {}, 0},
      {"a compatible slot comes first", [&](DispatchPreparationTest& t) { fill(t, 2, 3); }, 2},
      {"a pending fleet save comes ahead of a compatible slot",
       [&](DispatchPreparationTest& t) {
         fill(t, 1, 3);
         // The save names slot 3 and holds no entries, while slot 1 holds three compatible
         // raiders. Slot 3 still wins: the pending save decides before compatibility is asked.
         t.client.connection.PendingColony =
             Engine::Json::Parse(R"({"action":"fleet-composition","slot":3,"requestId":"r-9","entries":[]})").Value;
       },
       3},
      {"a pending command of another action is no fleet save",
       [&](DispatchPreparationTest& t) {
         fill(t, 1, 3);
         t.client.connection.PendingColony =
             Engine::Json::Parse(R"({"action":"build","slot":3,"requestId":"r-9"})").Value;
       },
       1},
      {"a damaged slot is passed over though compatible",
       [&](DispatchPreparationTest& t) {
         // Slot 0 would be the first compatible one. Its single damaged raider makes it not
         // editable, so the search goes on to slot 1 and its two healthy ones.
         fill(t, 0, 3);
         t.SlotData(0).Entries[0].DamagedCount = 1;
         fill(t, 1, 2);
       },
       1},
      {"a travelling slot is passed over",
       [&](DispatchPreparationTest& t) {
         // The other slots are empty here, so none is compatible. The choice falls to the last
         // rule, the first editable slot with ready units to draw on, which is slot 1.
         fill(t, 0, 3);
         t.SlotData(0).State = Core::FleetSlotState::Outbound;
       },
       1},
      {"a loaded slot is passed over",
       [&](DispatchPreparationTest& t) {
         fill(t, 0, 3);
         t.SlotData(0).Cargo = Core::FleetCargo{5, 0, 0, 0};
       },
       1},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    c.arrange(*this);
    Draw();
    EXPECT_EQ(choice->Slot, c.slot);
    // The index doubles as the mark of the pending-save case, the only one here expecting 3. A new
    // case that reaches slot 3 by another rule would need a flag of its own for these two checks.
    EXPECT_EQ(choice->PendingSaveId.has_value(), c.slot == 3);
    EXPECT_EQ(Shown("LinkedCompletePending"), c.slot == 3);
    EXPECT_TRUE(DispatchSelection::Holds(choice->BaselineMatches));
  }
}

TEST_F(DispatchPreparationTest, WithoutAnEditableSlotNothingIsChosenAndTheReloadChangesNothing) {
  Start();
  // Every slot is travelling, so none passes the slot rule although the reserve is full.
  for (int32_t i = 0; i < Fleets::FleetAllocationService::SlotCount; ++i)
    SlotData(i).State = Core::FleetSlotState::Outbound;
  Draw();
  EXPECT_EQ(choice->Slot, -1);
  // With no slot there is no draft at all, not an empty one, so code holding a selection must test
  // Draft before using it.
  EXPECT_FALSE(choice->Draft);
  EXPECT_EQ(choice->Expected, "");
  // Buttons count from 1 and slots from 0: "Slot1" chooses slot index 0.
  for (int32_t i = 1; i <= Fleets::FleetAllocationService::SlotCount; ++i)
    EXPECT_FALSE(Pressable("Slot" + std::to_string(i))) << i;
  // Having no slot counts as a broken baseline, which is why the player is offered Reload here and
  // not the hint to select a fleet.
  EXPECT_EQ(Status(), "Fleet or reserve changed. Reload your selection.");
  EXPECT_EQ(StatusColour(), ColonyHudTables::Gold);
  ASSERT_TRUE(Shown("LinkedReload"));
  // The slots are still travelling when Reload runs, so it finds nothing to choose and has to
  // leave the sheet as it was.
  Press("LinkedReload");
  EXPECT_EQ(choice->Slot, -1);
  EXPECT_FALSE(Pressable("LinkedSave"));
  EXPECT_FALSE(DispatchSelection::Holds(choice->Ready));
}

TEST_F(DispatchPreparationTest, TheStartingSelectionFollowsTheMissionsTest) {
  struct Case {
    const char* what;
    bool compatible;
    bool slotHoldsUnits;
    std::string selected;
  };
  const std::vector<Case> cases = {
      {"a compatible slot starts with its healthy units", true, true, "Unit_Raider:5 "},
      {"an incompatible slot with units starts with nothing", false, true, ""},
      // The suggestion fills the tonnage with ships before robots, highest tier first.
      {"an incompatible empty slot starts with the suggestion", false, false, "<suggestion>"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // The units go in through the service, so they leave the reserve as a real allocation would.
    // With the check turned down for every slot, slot 0 is then reached by the last rule.
    if (c.slotHoldsUnits) {
      const std::vector<FleetUnitRequest> lines = {{"Unit_Raider", 1, 5}};
      ASSERT_EQ(Fleets().TrySetComposition(0, lines), Fleets::FleetAllocationResult::Success);
    }
    // Answers the same for every slot, so the draft's start depends only on the case's two flags.
    accepts = [&c](const Core::FleetSlotSaveData&) { return c.compatible; };
    Draw();
    ASSERT_EQ(choice->Slot, 0);
    if (c.selected == "<suggestion>") {
      // The suggested fleet depends on the march capacity, so no fixed list is compared: it must
      // hold something and stay within the tonnage.
      EXPECT_FALSE(Selected().empty());
      EXPECT_LE(choice->Draft->UsedTonnage(), choice->Draft->Capacity());
    } else {
      EXPECT_EQ(Key(Selected()), c.selected);
    }
  }
}

TEST_F(DispatchPreparationTest, TheMissionDecidesWhichHullsHaveRows) {
  struct Case {
    std::string prefix;
    bool gather;
    std::vector<std::string> rows;
  };
  // The spy drone is in stock but gets a row in none of the missions. Haulers appear for "Pvp" and
  // for gathering, and gathering leaves out the robot along with the warships.
  const std::vector<Case> cases = {
      {"Linked", false, {"LinkedUnit_Unit_Raider_T1", "LinkedUnit_Unit_Guardian_T1", "LinkedUnit_Unit_Robot_T1"}},
      {"Pvp",
       false,
       {"PvpUnit_Unit_Raider_T1", "PvpUnit_Unit_Guardian_T1", "PvpUnit_Unit_Robot_T1", "PvpUnit_Unit_Hauler_T1"}},
      {"Linked", true, {"LinkedUnit_Unit_Hauler_T1"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + (c.gather ? " gathering" : ""));
    Reset();
    Draw(c.prefix, c.gather);
    std::vector<std::string> rows = Rows(c.prefix);
    // Both lists are sorted before comparing, so the order of the rows on screen is left open
    // here.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> expected = c.rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
  }
}

TEST_F(DispatchPreparationTest, AMissionWithoutReadyHullsSaysWhereToGetThem) {
  struct Case {
    bool english;
    bool gather;
    std::string text;
  };
  const std::vector<Case> cases = {
      {true, true, "No ready Haulers. Produce or repair them at the Civilian Shipyard, then collect."},
      {false, true, "Hazır Hauler yok. Sivil Tersane'de üret veya onar, sonra teslim al."},
      {true, false, "No ready ships for this mission. Complete and collect production or repairs at the shipyard."},
      {false, false, "Bu görev için hazır gemi yok. Tersanede üretim veya onarımı tamamla ve teslim al."},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reset();
    // Has to follow Reset, which sets the HUD back to the starting language, and come before Draw,
    // which writes the text.
    C().SetEnglishFlag(c.english);
    session->Fleet()->Inventory.clear();
    Draw("Linked", c.gather);
    EXPECT_EQ(TextOf("NoUnits"), c.text);
  }
}

TEST_F(DispatchPreparationTest, ThePlusIsOffWhenOneMoreHullWouldPassTheTonnage) {
  Start();
  session->Fleet()->Inventory.clear();
  // Warships of 2 t each, more than the capacity holds: fill all but one ton.
  const double capacity = Fleets().MarchCapacity();
  // From 4 tons up the split below leaves room for at least one warship and one raider, with more
  // of both still in stock.
  ASSERT_GE(capacity, 4);
  // As many hulls of each type as there are tons. The stock therefore never runs out first, and a
  // Plus that is off can only be off because of the tonnage.
  session->Fleet()->Inventory.push_back({"Unit_Warship", 1, static_cast<int32_t>(capacity), 0, std::nullopt});
  session->Fleet()->Inventory.push_back({"Unit_Raider", 1, static_cast<int32_t>(capacity), 0, std::nullopt});
  accepts = [](const Core::FleetSlotSaveData&) { return true; };
  Draw();
  choice->Draft->Clear();
  // Warships take the even part and raiders the rest. With a capacity of 20, 19 tons are to be
  // filled: 19 / 2 is cut to 9 warships, 18 tons, and 19 - 18 leaves 1 raider.
  const int32_t warships = static_cast<int32_t>((capacity - 1) / 2);
  choice->Draft->SetCount("Unit_Warship", 1, warships);
  choice->Draft->SetCount("Unit_Raider", 1, static_cast<int32_t>(capacity - 1) - 2 * warships);
  // The counts were set on the draft directly, not with the row buttons, so the sheet has to be
  // told before its rows and totals are read.
  choice->OnChanged();
  // Guards the setup: between one and two tons must be free, enough for a raider but not for a
  // warship. If the hulls' weights changed, the test would stop here and not mislead below.
  ASSERT_GE(capacity - choice->Draft->UsedTonnage(), 1);
  ASSERT_LT(capacity - choice->Draft->UsedTonnage(), 2);
  GameObject* warshipRow = Find("LinkedUnit_Unit_Warship_T1");
  GameObject* raiderRow = Find("LinkedUnit_Unit_Raider_T1");
  ASSERT_TRUE(warshipRow && raiderRow);
  // Each row has its own "Plus", so the search starts at the row and not at the screen.
  EXPECT_FALSE(Testing::SheetPage::FindUnder(*warshipRow, "Plus")->GetComponent<Engine::UI::Button>()->IsInteractable())
      << "more warships are ready, but one more would pass the tonnage";
  EXPECT_TRUE(Testing::SheetPage::FindUnder(*raiderRow, "Plus")->GetComponent<Engine::UI::Button>()->IsInteractable());
  EXPECT_EQ(TextOf("Tonnage"), "Tonnage  " + std::to_string(static_cast<int>(capacity - 1)) + " / " +
                                   Engine::FormatNumber(capacity, "N0"));
}

TEST_F(DispatchPreparationTest, LinesToolsAndTheTravelFollowTheDraft) {
  Start();
  accepts = [](const Core::FleetSlotSaveData& slot) { return !slot.Entries.empty(); };
  Draw();
  // No slot holds units, so none is compatible and slot 0 comes from the last rule, with a
  // suggested fleet already in the draft. Clear below therefore has something to remove.
  ASSERT_EQ(choice->Slot, 0);
  Press("LinkedClear");
  EXPECT_EQ(TextOf("Units"), "Units  0");
  // An empty draft is not accepted, and the travel line stays blank instead of showing a journey
  // of zero lines.
  EXPECT_EQ(TextOf("LinkedTravel"), "");
  EXPECT_EQ(Status(), "Select a valid fleet. Robots cannot travel alone.");
  EXPECT_EQ(StatusColour(), ColonyHudTables::Muted);
  Press("LinkedMax");
  EXPECT_GT(choice->Draft->TotalCount(), 0);
  EXPECT_EQ(TextOf("Units"), "Units  " + Engine::FormatNumber(choice->Draft->TotalCount(), "N0"));
  // Slot 0 is still empty in the colony, so a filled draft differs from it and the text offers
  // saving as well as sending.
  EXPECT_EQ(Status(), "Selection ready · Save or send");
  EXPECT_EQ(TextOf("LinkedTravel"), "Journey " + std::to_string(Selected().size()));
  EXPECT_TRUE(Pressable("LinkedSave"));
  // A tool does nothing while a dispatch routine runs.
  C().Busy().dispatchPreparing = true;
  choice->Refresh();
  EXPECT_FALSE(Pressable("LinkedSave"));
  EXPECT_FALSE(Pressable("LinkedClear"));
  EXPECT_FALSE(Pressable("Slot2"));
  const int64_t before = choice->Draft->TotalCount();
  // Press fires the handler although the button is off. The unchanged count shows that the handler
  // checks the flag too, which matters for a tap that is already under way when a routine starts.
  Press("LinkedClear");
  EXPECT_EQ(choice->Draft->TotalCount(), before);
  C().Busy().dispatchPreparing = false;
}

TEST_F(DispatchPreparationTest, AChangeOfTheReserveOrOfACaptainBreaksTheBaselineUntilReloaded) {
  struct Case {
    const char* what;
    std::function<void(DispatchPreparationTest&)> change;
  };
  // One case each for the reserve, the captains and the slot itself. The captain goes to slot 4,
  // not the chosen one, so the baseline has to cover more than the draft's own slot.
  const std::vector<Case> cases = {
      {"a unit collected into the reserve",
       [](DispatchPreparationTest& t) { t.session->Fleet()->Inventory[0].ReadyCount += 5; }},
      {"a captain taken by another slot",
       [](DispatchPreparationTest& t) { t.SlotData(4).AssignedCaptainId = "CAP_B02"; }},
      {"the slot changed elsewhere",
       [](DispatchPreparationTest& t) {
         const std::vector<FleetUnitRequest> lines = {{"Unit_Guardian", 1, 2}};
         t.Fleets().TrySetComposition(0, lines);
       }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Draw();
    ASSERT_EQ(choice->Slot, 0);
    ASSERT_TRUE(DispatchSelection::Holds(choice->BaselineMatches));
    EXPECT_FALSE(Shown("LinkedReload"));
    // Made directly in the colony, with no message to the sheet. The refresh then compares the
    // present state with the one the draft was based on.
    c.change(*this);
    choice->Refresh();
    EXPECT_FALSE(DispatchSelection::Holds(choice->BaselineMatches));
    EXPECT_EQ(Status(), "Fleet or reserve changed. Reload your selection.");
    EXPECT_EQ(StatusColour(), ColonyHudTables::Gold);
    EXPECT_FALSE(Pressable("LinkedSave"));
    EXPECT_FALSE(Pressable("LinkedMax"));
    EXPECT_FALSE(DispatchSelection::Holds(choice->CanApply));
    ASSERT_TRUE(Shown("LinkedReload"));
    // An error is put in place just before the reload to show that reloading also clears it.
    // Otherwise the status line would go on showing it once the baseline matches again.
    C().SharedWorld().SetHomeError("old error");
    Press("LinkedReload");
    EXPECT_TRUE(DispatchSelection::Holds(choice->BaselineMatches));
    EXPECT_FALSE(C().SharedWorld().HomeError());
    EXPECT_FALSE(Shown("LinkedReload"));
    EXPECT_EQ(StatusColour(), ColonyHudTables::Muted);
  }
}

TEST_F(DispatchPreparationTest, TheRowsStayAfterARebaseAndReadTheNewDraft) {
  Start();
  accepts = [](const Core::FleetSlotSaveData&) { return true; };
  Draw();
  choice->Draft->Clear();
  // The draft and the slot end up with the same four raiders, which is the state a finished save
  // leaves.
  choice->Draft->SetCount("Unit_Raider", 1, 4);
  choice->OnChanged();
  GameObject* row = Find("LinkedUnit_Unit_Raider_T1");
  ASSERT_TRUE(row);
  const std::vector<FleetUnitRequest> lines = {{"Unit_Raider", 1, 4}};
  ASSERT_EQ(Fleets().TrySetComposition(0, lines), Fleets::FleetAllocationResult::Success);
  // Rebase takes the changed colony as the new baseline. Without it the refresh would report a
  // change, since the slot was filled after the sheet had been drawn.
  choice->Rebase();
  choice->Refresh();
  EXPECT_EQ(Find("LinkedUnit_Unit_Raider_T1"), row) << "a rebase keeps the rows";
  EXPECT_EQ(Key(Selected()), "Unit_Raider:4 ");
  // Four raiders are in the slot and 36 in reserve: the row still offers all 40.
  EXPECT_EQ(TextIn(*Testing::SheetPage::FindUnder(*row, "Count")), "Selected 4");
  EXPECT_EQ(TextIn(*Testing::SheetPage::FindUnder(*row, "Available")), "Ready 40");
  EXPECT_TRUE(DispatchSelection::Holds(choice->BaselineMatches));
  // The draft now equals the slot, so the text drops the offer to save.
  EXPECT_EQ(Status(), "Fleet ready");
}

TEST_F(DispatchPreparationTest, TheCaptainPanelHidesTheUnitsAndBlocksSavingUntilUsedOrCancelled) {
  Start();
  accepts = [](const Core::FleetSlotSaveData&) { return true; };
  Draw();
  EXPECT_EQ(TextOf("CaptainName"), "Select captain");
  EXPECT_EQ(TextOf("CaptainLine"), "Optional · Can send without a captain");
  ASSERT_TRUE(Pressable("LinkedCaptain"));
  Press("LinkedCaptain");
  EXPECT_TRUE(Shown("CaptainChoices"));
  EXPECT_TRUE(Shown("CaptainPicker207"));
  EXPECT_FALSE(Shown("LinkedUnits"));
  EXPECT_FALSE(Shown("Tools"));
  EXPECT_FALSE(Shown("LinkedPercentages"));
  // The status, Save and Ready all follow from the open panel: a fleet cannot be saved or sent
  // while the choice of captain is undecided.
  EXPECT_EQ(Status(), "Use or cancel your captain selection.");
  EXPECT_FALSE(Pressable("LinkedSave"));
  EXPECT_FALSE(DispatchSelection::Holds(choice->Ready));
  // The button again closes the panel without a choice.
  Press("LinkedCaptain");
  EXPECT_FALSE(Shown("CaptainChoices"));
  EXPECT_TRUE(Shown("LinkedUnits"));
  // Closing with the same button counts as cancelling: the captain stays unset and Save comes
  // back.
  EXPECT_FALSE(choice->CaptainId);
  EXPECT_TRUE(Pressable("LinkedSave"));

  // A captain chosen in the sheet, and one no longer owned.
  choice->CaptainId = "CAP_B01";
  choice->Refresh();
  EXPECT_NE(TextOf("CaptainName"), "Select captain");
  EXPECT_EQ(TextOf("CaptainLine"), "Level 7  ·  Rank 2\nTap to change");
  EXPECT_EQ(Status(), "Selection ready · Save or send");
  // Removes CAP_B01, the first entry, from the active roster while Owned still lists it. Being
  // owned is not enough to lead the fleet.
  session->Captains()->ActiveRoster.erase(session->Captains()->ActiveRoster.begin());
  // The roster has changed since the draw, and a broken baseline comes before the captain in the
  // status line. Rebasing first makes sure that the captain's text is the one tested.
  choice->Rebase();
  choice->Refresh();
  EXPECT_EQ(Status(), "Captain is on another duty.");
  EXPECT_FALSE(Pressable("LinkedSave"));
}

TEST_F(DispatchPreparationTest, TheCaptainTextsAreTurkishOnATurkishHud) {
  Start();
  // Set after Start, whose Reset would put the HUD back to English. Number formatting keeps the
  // fixture's culture; only the language of the texts changes.
  C().SetEnglishFlag(false);
  Draw();
  EXPECT_EQ(TextOf("CaptainName"), "Kaptan seç");
  EXPECT_EQ(TextOf("CaptainLine"), "İsteğe bağlı · Kaptansız gönderebilirsin");
  choice->CaptainId = "CAP_B02";
  choice->Refresh();
  EXPECT_EQ(TextOf("CaptainLine"), "Seviye 7  ·  Rütbe 2\nDeğiştirmek için dokun");
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
  // numbers after it open.
  EXPECT_EQ(TextOf("Units").rfind("Birim  ", 0), 0u);
  EXPECT_EQ(TextOf("Tonnage").rfind("Tonaj  ", 0), 0u);
}

TEST_F(DispatchPreparationTest, ASelectionOutlivingItsSheetTouchesNothing) {
  Start();
  Draw();
  // A second owner, as a routine that still waits for an answer would be. It keeps the selection
  // alive whatever becomes of the sheet.
  const std::shared_ptr<DispatchSelection> held = choice;
  ASSERT_TRUE(DispatchSelection::Holds(held->IsCurrent));
  hud->Sheets().OpenSheet("Other");
  // One frame lets the replaced sheet's objects go, so the calls below run with the old widgets no
  // longer there.
  frames.Step(0.05);
  EXPECT_FALSE(DispatchSelection::Holds(held->IsCurrent));
  EXPECT_FALSE(DispatchSelection::Holds(held->CanApply));
  EXPECT_FALSE(DispatchSelection::Holds(held->Ready));
  const int32_t slot = held->Slot;
  // Each of these would normally write to widgets or rebuild the draft. They must return quietly,
  // with the chosen slot left as it was.
  held->Refresh();
  held->OnChanged();
  held->Rebase();
  EXPECT_EQ(held->Slot, slot);
  EXPECT_EQ(held->Preview().SlotIndex, 0) << "a gone sheet previews an empty slot";
}

TEST_F(DispatchPreparationTest, AChangeRunsTheScreensLiveRefreshOnceEvenWhenItCallsBack) {
  Start();
  Draw();
  int refreshes = 0;
  // The embedding screen's live refresh calls the sheet's change again, as a screen may.
  hud->Sheets().SetRefreshDetails([this, &refreshes] {
    // The callback calls OnChanged from inside OnChanged. Without a guard against re-entry the two
    // would call each other without end; one count shows that the inner call does not start
    // another refresh.
    ++refreshes;
    choice->OnChanged();
  });
  Press("LinkedClear");
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(TextOf("Units"), "Units  0");
  // The callback refers to the local counter, which is gone when the test returns, while the HUD
  // lives on until the fixture's destructor.
  hud->Sheets().SetRefreshDetails(nullptr);
}

TEST_F(DispatchPreparationTest, TheRosterHopRunsOnlyWhileTheChoiceMayChange) {
  Start();
  struct Case {
    const char* what;
    bool editable;
    bool replaced;
    int hops;
  };
  const std::vector<Case> cases = {
      {"editable", true, false, 1},
      {"not editable", false, false, 0},
      {"the sheet replaced meanwhile", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetScope& scope = *hud->Sheets().OpenSheet("Dispatch");
    // Counts the calls of the roster action; it reaches 1 only if the picker's button both found
    // the choice editable and its sheet still open.
    int hops = 0;
    std::vector<std::optional<std::string>> applied;
    const std::function<void()> refresh = P::DrawDispatchCaptainChoices207(
        C(), *scope.Rows(), 1, std::nullopt, [&c] { return c.editable; },
        [&applied](const std::optional<std::string>& id) { applied.push_back(id); }, [] {}, [&hops] { ++hops; });
    ASSERT_TRUE(refresh);
    EXPECT_EQ(TextOf("DispatchRosterHint208"),
              "Add an inactive captain to the active roster first. Returning reloads the saved fleet.");
    // The slot passed in is index 1 and the title counts from 1, hence "Fleet 2".
    EXPECT_EQ(TextIn(*Find("CaptainPicker207")->FindChild("Title")), "Fleet 2 · 1 captain");
    // Fetched before the sheet may be replaced: afterwards Button would pass over it, as it skips
    // whatever is waiting to be destroyed.
    Engine::UI::Button* hop = Button("DispatchRoster208");
    ASSERT_NE(hop, nullptr);
    // A tap that lands in the frame the sheet was replaced in: the old button is still there.
    if (c.replaced) hud->Sheets().OpenSheet("Other");
    hop->OnClick().Raise();
    EXPECT_EQ(hops, c.hops);
    // Leaving for the roster must not choose a captain on the way, whether or not the hop was
    // allowed.
    EXPECT_TRUE(applied.empty());
  }
  // Without a roster action there is neither the hint nor the hop.
  SheetScope& scope = *hud->Sheets().OpenSheet("Dispatch");
  P::DrawDispatchCaptainChoices207(
      C(), *scope.Rows(), 0, std::nullopt, [] { return true; }, [](const std::optional<std::string>&) {}, [] {},
      nullptr);
  EXPECT_EQ(Find("DispatchRoster208"), nullptr);
  EXPECT_EQ(TextIn(*Find("CaptainPicker207")->FindChild("Title")), "Fleet 1 · 1 captain");
}

TEST_F(DispatchPreparationTest, APreviewIsTheSlotAsSavingWouldLeaveIt) {
  Start();
  accepts = [](const Core::FleetSlotSaveData&) { return true; };
  Draw();
  choice->Draft->Clear();
  choice->Draft->SetCount("Unit_Guardian", 1, 3);
  // Neither the counts nor the captain are announced through OnChanged. The preview therefore has
  // to read the draft and the selection at the moment it is asked.
  choice->CaptainId = "CAP_B02";
  const Core::FleetSlotSaveData preview = choice->Preview();
  EXPECT_EQ(preview.SlotIndex, 0);
  // Allocated is the state the slot would have once saved; the colony's own slot was empty when
  // the sheet was drawn.
  EXPECT_EQ(preview.State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(preview.AssignedCaptainId, "CAP_B02");
  ASSERT_EQ(preview.Entries.size(), 1u);
  EXPECT_EQ(preview.Entries[0].UnitId, "Unit_Guardian");
  EXPECT_EQ(preview.Entries[0].HealthyCount, 3);
  EXPECT_EQ(preview.Entries[0].DamagedCount, 0);
}

// The frontier card a mission screen opens over the open sheet, as a test caller builds it: a
// panel in front with a masked, scrolling column, which the HUD's content points to while the
// sheet draws into it.
GameObject& OpenTestCard(DispatchPreparationTest& t) {
  using Engine::UI::RectTransform;
  Engine::UI::Image& card = UiBuilder::Panel("FrontierCard", *t.C().Safe(), ColonyHudTables::Surface);
  RectTransform& cardRect = *card.GetRectTransform();
  // A margin of 40 on purpose unlike the 6 the sheet gives its card, so the later check can tell
  // that the sheet really stretched it.
  UiBuilder::Stretch(cardRect, 40);
  auto* canvas = card.GetGameObject().AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(140);
  Engine::UI::Image& viewport = UiBuilder::Panel("Viewport", cardRect, {0, 0, 0, 0});
  UiBuilder::Stretch(*viewport.GetRectTransform(), 10);
  viewport.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect& scroll = UiBuilder::ScrollColumn(viewport.GetGameObject());
  RectTransform& rows = UiBuilder::Create("Content", *viewport.GetRectTransform());
  // Anchored and pivoted at the top edge, so the column grows downwards as rows are added. Its
  // height comes from the size fitter below, and the scroll view needs that height to know how far
  // it can move.
  rows.SetAnchorMin({0, 1});
  rows.SetAnchorMax({1, 1});
  rows.SetPivot({0.5f, 1});
  rows.SetSizeDelta({0, 0});
  rows.SetAnchoredPosition({0, 0});
  UiBuilder::VerticalGroup(rows.GetGameObject(), 12, {0, 0, 0, 8});
  rows.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&rows);
  scroll.SetViewport(viewport.GetRectTransform());
  // Has to happen before the sheet is drawn: rows go to whatever the HUD's content points to at
  // that time.
  t.hud->Sheets().SetContent(&rows);
  GameObject* object = &card.GetGameObject();
  // The hook hands the card to code that looks for it. It captures the pointer by value because
  // the local variable ends with this function.
  t.C().HooksOf<SheetHostHooks>().FrontierCard = [object] { return object; };
  return *object;
}

// The sheet as the player drives it, in a frontier card a test caller opens: slot 2, one more
// guardian, half of each stock, a captain, Save; then the travel line pinned with a warning.
// Each step's picture is kept for review.
void DriveAndPicture(DispatchPreparationTest& t, bool english) {
  // Replaces the fixture's culture until this function returns, so numbers on the Turkish run are
  // written the Turkish way.
  const Engine::ScopedCulture culture(english ? Engine::Culture::EnUS : Engine::Culture::TrTR);
  // Without a server client the save is made locally, so no answers have to be supplied along the
  // way.
  t.Start(false, english);
  t.accepts = [](const Core::FleetSlotSaveData& slot) { return !slot.Entries.empty(); };
  // The fixture's Draw is not used here because it opens the sheet and draws at once. The card has
  // to come in between, after the sheet is open and before anything is drawn.
  t.hud->Sheets().OpenSheet(english ? "Dispatch" : "Sevkiyat");
  GameObject& card = OpenTestCard(t);
  t.choice = P::DrawDispatchPreparation184(
      t.C(), "Linked", false, t.accepts,
      [](const Core::FleetSlotSaveData& slot) { return "Journey " + std::to_string(slot.Entries.size()); }, nullptr);
  EXPECT_EQ(card.GetComponent<Engine::UI::RectTransform>()->OffsetMin().x, 6) << "the card is stretched";
  // The last child of a parent is drawn over its siblings.
  EXPECT_EQ(card.SiblingIndex() + 1, static_cast<int>(card.Parent()->ChildCount())) << "and in front";
  const std::string suffix = english ? "en" : "tr";
  Testing::UiDriver ui{t.frames};
  ui.Frame();
  // Reports a missing object and returns the sheet's root instead, so the callers always have a
  // reference and the run goes on to its later steps.
  const auto must = [&ui](const std::string& name) -> GameObject& {
    GameObject* object = ui.FindByName(name);
    if (!object) ADD_FAILURE() << "missing " << name;
    return object ? *object : *ui.FindByName("LinkedPreparation");
  };
  // Renders a frame, stores it as a PNG with the language in its name, and checks that the parts
  // lie on the 390 by 844 screen without covering each other. Parts must be listed in the order in
  // which they are stacked, as each is compared only with the one before.
  const auto picture = [&](const std::string& name, const std::vector<std::string>& parts) {
    ui.Frame();
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + "_" + suffix + ".png").string()).ok);
    const Engine::Image pixels = ui.RenderPixels();
    EXPECT_EQ(pixels.width, 390);
    EXPECT_EQ(pixels.height, 844);
    std::optional<Engine::Rect> previous;
    for (const std::string& part : parts) {
      SCOPED_TRACE(name + " " + part);
      const Engine::Rect rect = ui.ScreenRect(must(part));
      EXPECT_GT(rect.height, 0);
      EXPECT_GE(rect.x, 0);
      EXPECT_LE(rect.x + rect.width, 390.5f);
      EXPECT_GE(rect.y, 0);
      EXPECT_LE(rect.y + rect.height, 844.5f);
      if (previous)
        EXPECT_TRUE(rect.y >= previous->y + previous->height - 0.5f || rect.y + rect.height <= previous->y + 0.5f)
            << "overlaps the part before";
      previous = rect;
    }
  };

  // Clicks go through the driver on the laid-out screen, unlike Press, which raises the event
  // directly.
  ASSERT_TRUE(ui.Click(must("Slot2")));
  EXPECT_EQ(t.choice->Slot, 1);
  ASSERT_TRUE(ui.Click(must("LinkedClear")));
  EXPECT_EQ(t.choice->Draft->TotalCount(), 0);
  GameObject& guardians = must("LinkedUnit_Unit_Guardian_T1");
  ASSERT_TRUE(ui.Click(*Testing::SheetPage::FindUnder(guardians, "Plus")));
  EXPECT_EQ(t.Key(t.Selected()), "Unit_Guardian:1 ");
  ASSERT_TRUE(ui.Click(must("Percent50")));
  // Kept as the reference for the end: what the sheet showed before saving has to be what the slot
  // holds afterwards.
  const std::vector<FleetUnitRequest> half = t.Selected();
  ASSERT_FALSE(half.empty());
  EXPECT_LE(t.choice->Draft->UsedTonnage(), t.choice->Draft->Capacity());

  ASSERT_TRUE(ui.Click(must("LinkedCaptain")));
  picture("dispatch_captains", {"Slots", "Capacity", "LinkedCaptain", "CaptainPicker207"});
  ASSERT_TRUE(ui.Click(must("CaptainPicker207Roster:CAP_B01")));
  // Choosing a captain in the list is followed by Confirm, and only then is the selection's
  // captain checked.
  ASSERT_TRUE(ui.Click(must("Confirm")));
  EXPECT_EQ(t.choice->CaptainId, std::optional<std::string>("CAP_B01"));
  EXPECT_TRUE(t.Shown("LinkedUnits"));

  ASSERT_TRUE(ui.Click(must("LinkedSave")));
  // The save runs over several frames. The loop waits for its flag to drop, at most 40 frames, and
  // the check below reports a save that never finishes.
  for (int frame = 0; frame < 40 && t.C().Busy().dispatchPreparing; ++frame) ui.Frame();
  EXPECT_FALSE(t.C().Busy().dispatchPreparing);
  // Both sides go through the same composition function, so the saved slot and the list of
  // requests can be compared directly.
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(t.Fleets().Slot(1)),
            DispatchDraftSaving::DispatchComposition184(half))
      << "the slot holds the fleet the sheet showed";
  EXPECT_EQ(t.Fleets().Slot(1)->AssignedCaptainId, std::optional<std::string>("CAP_B01"));
  EXPECT_EQ(t.Key(t.Selected()), t.Key(half)) << "the rebased draft keeps the counts";
  EXPECT_EQ(t.Status(), english ? "Fleet ready" : "Filo hazır");
  picture("dispatch_preparation", {"Slots", "Capacity", "LinkedCaptain", "LinkedPercentages"});

  // The footer has to exist before the lines are pinned; without it pinning moves nothing.
  t.hud->Sheet().CardFooter("LinkedSend", english ? "SEND FLEET" : "FİLOYU GÖNDER", [] {});
  P::PinDispatchTravel184(t.C(), "Linked", english ? "Travel time is an estimate." : "Yol süresi tahminidir.");
  // Refreshing after the move shows that the sheet still writes to the same two lines now that
  // they have another parent.
  t.choice->Refresh();
  GameObject& footer = must("PinnedActions");
  EXPECT_EQ(must("LinkedTravel").Parent(), &footer);
  EXPECT_NE(Testing::SheetPage::FindUnder(footer, "LinkedStatus"), nullptr);
  EXPECT_NE(Testing::SheetPage::FindUnder(footer, "LinkedTravelWarning"), nullptr);
  EXPECT_EQ(TextIn(must("LinkedTravel")), "Journey " + std::to_string(half.size()));
  picture("dispatch_pinned", {"LinkedTravel", "LinkedStatus", "LinkedTravelWarning", "LinkedSend"});
}

TEST_F(DispatchPreparationTest, ThroughTheScreenInEnglish) { DriveAndPicture(*this, true); }
TEST_F(DispatchPreparationTest, ThroughTheScreenInTurkish) { DriveAndPicture(*this, false); }

TEST_F(DispatchPreparationTest, PinningMovesTheLinesIntoTheFooterByTheWarning) {
  struct Case {
    std::optional<std::string> warning;
    float footerTop;
    float statusBottom;
    bool warningLine;
  };
  // The warning line takes 22 units: the footer's top goes from 126 to 148 and the status line's
  // bottom from 56 to 78. An empty text is treated as no warning, while a single blank makes room
  // for one.
  const std::vector<Case> cases = {
      {std::nullopt, 126, 56, false},
      {"", 126, 56, false},
      {" ", 148, 78, true},
      {"Mind the storm", 148, 78, true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning.value_or("<none>"));
    Reset();
    hud->Sheets().OpenSheet("Dispatch");
    GameObject& card = OpenTestCard(*this);
    choice = P::DrawDispatchPreparation184(
        C(), "Linked", false, accepts, [](const Core::FleetSlotSaveData&) { return std::string("Journey"); }, nullptr);
    // Without the footer nothing moves.
    P::PinDispatchTravel184(C(), "Linked", c.warning);
    EXPECT_EQ(Find("LinkedTravel")->Parent(), Find("LinkedPreparation"));
    // Only with this button does the card get its pinned footer, so the same call that did nothing
    // above now moves the lines.
    hud->Sheet().CardFooter("LinkedSend", "SEND", [] {});
    P::PinDispatchTravel184(C(), "Linked", c.warning);
    GameObject* footer = Find("PinnedActions");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->GetComponent<Engine::UI::RectTransform>()->OffsetMax().y, c.footerTop);
    EXPECT_EQ(Find("LinkedTravel")->Parent(), footer);
    EXPECT_EQ(Find("LinkedStatus")->GetComponent<Engine::UI::RectTransform>()->OffsetMin().y, c.statusBottom);
    EXPECT_EQ(Testing::SheetPage::FindUnder(*footer, "LinkedTravelWarning") != nullptr, c.warningLine);
    // The scrolling part ends 8 above the footer, 126 + 8 = 134 or 148 + 8 = 156, so that the last
    // rows are not hidden behind the pinned lines.
    EXPECT_EQ(card.FindChild("Viewport")->GetComponent<Engine::UI::RectTransform>()->OffsetMin().y,
              c.warningLine ? 156 : 134);
    // Hidden at once because destruction waits for the end of the frame, and the next case opens
    // another card of the same name straight away.
    card.SetActive(false);
    Engine::Object::Destroy(&card);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
