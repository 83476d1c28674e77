// The quests sheet over an offline colony: its tabs and titles, the ready count, the daily summary
// with its chests and its live reset across midnight UTC, the tab orders, the completed toggle,
// the mission cards and their routes, the reward strip, the chest sheet, and the three claims
// offline and over a configured fake client (payloads, a moved crate revision, a late return).
#include "ui/screens/quests/quest_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_reset_calendar.h"
#include "core/save/quest_progress_save.h"
#include "core/time_provider.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "quests/quest_row.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Core::GameResetCalendar;
using Engine::GameObject;
using Quests::QuestRow;

// Checks the quests sheet by driving a HUD over an offline session: a fixture test starts the HUD,
// writes quest state straight into the journal, opens a tab or chest sheet, presses buttons by
// name, then reads back texts, colours and the journal. Start() has to come first, because the
// other helpers reach through the hud and session it sets up. A test that edits the journal opens
// the tab again before reading it, so that the sheet is drawn from the new state. The plain TESTs
// need no HUD and feed hand-made rows to the static ordering, caption and routing functions.
class QuestScreensTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  QuestScreensTest() : OfflineHud(QuestScreens::Rows()) {}
  void TearDown() override {
    // A test may end the HUD itself and set hud to null, as the pictures test does after each
    // language; the check keeps it from being ended a second time. It also covers a Start() that
    // failed before a HUD existed.
    if (hud != nullptr) End(frames);
  }

  // With configured false the claims apply to the local journal at once; with true they go to the
  // fake client as colony commands and wait for Answer(). The service and the runtime are asserted
  // here because the helpers below dereference both without a check.
  void Start(bool english = true, bool configured = false) {
    ASSERT_TRUE(StartHud(frames, english, configured));
    ASSERT_NE(session->Quests(), nullptr);
    ASSERT_NE(session->QuestRuntime(), nullptr);
  }
  QuestScreens& Screens() { return hud->Feature<QuestScreens>(); }
  Quests::QuestService& Quests() { return *session->Quests(); }
  // Returned by reference so that tests can write completed, claimed and milestone sets directly
  // instead of playing through the missions.
  Core::QuestJournal& Journal() { return Quests().Journal(); }
  int64_t Now() { return session->Clock()->Now(); }
  // Worked out from the session clock on each call, so the result changes once Advance() crosses
  // midnight UTC. A test that compares days across that point has to keep the earlier value in a
  // variable.
  int64_t Today() { return GameResetCalendar::Day(Now()); }
  // Works only while the session runs on the fake time provider: the cast is to a reference, so
  // another provider would throw std::bad_cast. It moves the clock alone; a Step() is still needed
  // before the HUD reacts.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }

  // Today unlocked with 10 points a completed row: a login, then hunts (1 completes one row, 3
  // three, 8 eight) and three returns.
  void Points(int32_t points) {
    // The tick runs before the counters are written, and the counters are cleared below, so
    // nothing the tick may have counted adds to the score.
    session->SimulationTick();
    Core::QuestDay& day = Journal().Days[Today()];
    // Day and Unlocked are written each time, so the helper also works on a day that has no record
    // yet. Claimed is left alone: chests claimed earlier in a test stay claimed after a second
    // call.
    day.Day = Today();
    day.Unlocked = true;
    day.Counters.clear();
    if (points >= 10) day.Counters["login"] = 1;
    if (points >= 20) day.Counters["hunt"] = 1;
    // Each later line overwrites the hunt count rather than adding to it. Points(40) ends with one
    // login and hunt 3, which is 10 for the login plus three hunt rows at 10 each.
    if (points >= 40) day.Counters["hunt"] = 3;
    if (points >= 90) day.Counters["hunt"] = 8;
    if (points >= 100) day.Counters["return"] = 3;
    // Only totals the steps above can reach pass: 0, 10, 20, 40, 90 and 100. Points(30), for
    // example, would set login 1 and hunt 1, score 20 and fail here.
    ASSERT_EQ(Quests().DailyPoints(Today()), points);
  }
  std::vector<std::string> GrowthIds() {
    std::vector<std::string> ids;
    for (const QuestRow& row : session->QuestRuntime()->GrowthRows()) ids.push_back(row.Id);
    return ids;
  }

  GameObject* Find(const std::string& name) { return Page().Find(name); }
  // Reads the object's own Text component first, then falls back to the first text found beneath
  // it, which is how a button's caption is read by the button's name. An absent object gives a
  // marker with its name, so a failed comparison tells a missing object from an empty text.
  std::string Text(const std::string& name) {
    GameObject* found = Find(name);
    if (!found) return "<missing " + name + ">";
    if (auto* text = found->GetComponent<Engine::UI::Text>()) return text->GetText();
    Testing::UiDriver ui{frames};
    const std::vector<std::string> texts = ui.TextsOf(*found);
    return texts.empty() ? "" : texts.front();
  }
  // Gives null both when the object is absent and when it carries no Button, so callers that
  // dereference the result rely on the button being drawn.
  Engine::UI::Button* Button(const std::string& name) {
    GameObject* found = Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  bool Press(const std::string& name) {
    Engine::UI::Button* button = Button(name);
    // The click event is raised directly below, not through a pointer, so the interactable state
    // has to be checked here. A disabled or missing button returns false and leaves the HUD
    // untouched, which lets tests assert that a press really happened.
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  // The names of the open sheet's rows, in order.
  std::vector<std::string> RowNames() {
    // Stays empty when no sheet content exists, since the loop condition tests the pointer before
    // each use.
    std::vector<std::string> names;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
      GameObject* child = rows->GetGameObject().Child(i);
      // After a redraw the replaced rows can still hang under the content until their destruction
      // is carried out. Counting them would list old and new rows together and spoil the order
      // checks.
      if (!child->IsDestroyPending()) names.push_back(child->Name());
    }
    return names;
  }
  // Answers every request in flight, the colony command last, and lets the routines finish.
  void Answer(std::optional<std::string> failure = std::nullopt) {
    while (client.InFlight() > 1) client.AnswerNext();
    client.AnswerNext(std::move(failure));
    frames.Step(0.05);
    frames.Step(0.05);
  }
  void Open(const std::string& tab) {
    Screens().OpenQuests(tab);
    frames.Step(0.05);
  }

  Testing::FrameDriver frames;
};

// Five keys lead to three tabs: "chapter" and "weekly" both land on the story tab, so they expect
// its title, its hero part and its button marked.
TEST_F(QuestScreensTest, EachTabKeyOpensItsTabUnderItsTitleAndMarksItsButton) {
  Start();
  struct Case {
    const char* key;
    const char* title;
    const char* selected;
    const char* part;
  };
  const Case cases[] = {
      {"daily", "Daily Missions", "daily", "DailyChests"},    {"growth", "Growth Missions", "growth", "GrowthSummary"},
      {"story", "Chapter Missions", "story", "ChapterHero"},  {"chapter", "Chapter Missions", "story", "ChapterHero"},
      {"weekly", "Chapter Missions", "story", "ChapterHero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Open(c.key);
    EXPECT_EQ(Title(), c.title);
    EXPECT_NE(Find(c.part), nullptr);
    for (const char* tab : {"story", "growth", "daily"}) {
      Engine::UI::Button* button = Button(tab);
      ASSERT_NE(button, nullptr) << tab;
      const Engine::Color colour = button->GetGameObject().GetComponent<Engine::UI::Image>()->GetColor();
      // Comparing two booleans checks both directions at once: the chosen tab must have the
      // selected colour and the other two must not. For "weekly", story has to match while growth
      // and daily have to differ.
      EXPECT_EQ(colour == QuestScreens::SelectedTab, std::string(tab) == c.selected) << tab;
    }
  }
  // The summary and the bars stay outside the scrolling rows, the summary above them.
  GameObject* sheet = Page().Sheet();
  ASSERT_NE(sheet, nullptr);
  const int viewport = sheet->FindChild("Viewport")->SiblingIndex();
  EXPECT_LT(sheet->FindChild("QuestSummary")->SiblingIndex(), viewport);
  EXPECT_GT(sheet->FindChild("QuestClaimBar")->SiblingIndex(), viewport);
  EXPECT_GT(sheet->FindChild("QuestTabs")->SiblingIndex(), sheet->FindChild("QuestClaimBar")->SiblingIndex());
}

TEST_F(QuestScreensTest, TheReadyCountAddsReadyGrowthRowsChestsOfEveryDayAndMilestones) {
  Start();
  const std::vector<std::string> ids = GrowthIds();
  // The cases below complete up to 60 missions by index, and their expected sums assume that this
  // is the whole list. A changed number of growth missions stops the test here, before an index
  // runs past the end.
  ASSERT_EQ(ids.size(), 60u);
  struct Case {
    const char* name;
    int completed;
    int claimed;
    int milestones;
    int32_t todayPoints;
    int32_t expected;
  };
  // Milestones count completed missions, not claimed ones: 60 completed and none claimed gives 60
  // rewards plus 6 milestones, 66. With 12 completed and 10 claimed, 2 rewards and the one
  // milestone reached so far make 3. A score of 40 readies the 20 and 40 chests, which makes 2.
  const Case cases[] = {
      {"nothing ready", 0, 0, 0, 0, 0},
      {"60 completed and claimed, no milestone", 60, 60, 0, 0, 6},
      {"60 completed, none claimed", 60, 0, 0, 0, 66},
      {"every milestone claimed", 60, 60, 6, 0, 0},
      {"12 completed, 2 unclaimed", 12, 10, 0, 0, 3},
      {"40 points today", 0, 0, 0, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one session, so the sets are emptied each round. Points() does the same for
    // the score, because a call with 0 clears the counters a former case left.
    Journal().GrowthCompleted = {};
    Journal().GrowthClaimed = {};
    Journal().Milestones = {};
    for (int i = 0; i < c.completed; ++i) Journal().GrowthCompleted.Insert(ids[i]);
    for (int i = 0; i < c.claimed; ++i) Journal().GrowthClaimed.Insert(ids[i]);
    for (int i = 0; i < c.milestones; ++i) Journal().Milestones.Insert(QuestScreens::Milestones[i]);
    Points(c.todayPoints);
    EXPECT_EQ(Screens().ReadyQuestRewards(), c.expected);
    Open("growth");
    EXPECT_EQ(Text("QuestClaimAll"), "Claim all · " + std::to_string(c.expected));
    // The bar keeps its caption at a count of zero, "Claim all · 0", and only the button's state
    // changes.
    EXPECT_EQ(Button("QuestClaimAll")->IsInteractable(), c.expected > 0);
  }
}

TEST_F(QuestScreensTest, DailyChestsShowClaimedReadyAndLockedAndADayWithoutRecordHasNoneClaimed) {
  Start();
  Points(40);
  // Written into the record after Points() has scored 40, so one drawing shows all three states:
  // 20 claimed, 40 reached but unclaimed, 60 and 100 out of reach.
  Journal().Days[Today()].Claimed.Insert(20);
  Open("daily");
  struct Case {
    int32_t threshold;
    const char* caption;
    Engine::Color face;
  };
  // Only a chest out of reach shows its number; a claimed or ready one replaces it with a tick or
  // "Claim".
  const Case cases[] = {
      {20, "✓", QuestScreens::ChestClaimed},
      {40, "Claim", QuestScreens::ChestReady},
      {60, "60", ColonyHudTables::Raised},
      {100, "100", ColonyHudTables::Raised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    GameObject* chest = Find("DailyChest:" + std::to_string(c.threshold));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->FindChild("ChestThreshold")->GetComponent<Engine::UI::Text>()->GetText(), c.caption);
    EXPECT_EQ(chest->GetComponent<Engine::UI::Image>()->GetColor(), c.face);
    // The shipped chest sheet: the plain left half, the gold right half for the 100-point chest.
    auto* art = chest->FindChild("ChestArt")->GetComponent<Engine::UI::Image>();
    ASSERT_NE(art->GetSprite(), nullptr);
    EXPECT_TRUE(art->Enabled());
    EXPECT_EQ(art->GetSprite()->rect.x > 0, c.threshold == 100);
  }
  // Only the two ends are compared, because the time left until the reset depends on where the
  // session clock stands in its day.
  EXPECT_TRUE(Text("DailyReset").starts_with("40 / 100 · Reset ")) << Text("DailyReset");
  EXPECT_TRUE(Text("DailyReset").ends_with(" UTC"));

  // A claimed chest's sheet: "Collected", disabled.
  ASSERT_TRUE(Press("DailyChest:20"));
  EXPECT_EQ(Title(), "20 point chest");
  EXPECT_EQ(Text("ClaimChest"), "Collected");
  EXPECT_FALSE(Button("ClaimChest")->IsInteractable());
  EXPECT_EQ(Text("ItemStock"), "Collected");

  // A day the journal never held: nothing claimed, nothing ready.
  Screens().OpenDailyChest(Today() - 20, 20);
  frames.Step(0.05);
  EXPECT_EQ(Text("ClaimChest"), "Collect");
  EXPECT_FALSE(Button("ClaimChest")->IsInteractable());
  EXPECT_EQ(Text("ItemStock"), "0 / 20");
  // No crate to show: the portrait is the chest's own art, the gold one for 100 points.
  for (const int32_t threshold : {20, 100}) {
    Screens().OpenDailyChest(Today() - 20, threshold);
    frames.Step(0.05);
    ASSERT_NE(Find("ItemArt"), nullptr) << threshold;
    auto* portrait = Find("ItemArt")->GetComponent<Engine::UI::Image>();
    ASSERT_NE(portrait, nullptr) << threshold;
    EXPECT_EQ(portrait->GetSprite(), HudReferenceArt::Chest(threshold == 100)) << threshold;
    EXPECT_NE(portrait->GetSprite(), nullptr) << threshold;
  }
  // The loop above ended on the 100 point chest, so the 20 point chest is opened once more before
  // the texts of a locked sheet are gathered.
  Screens().OpenDailyChest(Today() - 20, 20);
  frames.Step(0.05);
  std::vector<std::string> notes;
  Testing::UiDriver ui{frames};
  for (const std::string& text : ui.TextsOf(*Page().Sheet())) notes.push_back(text);
  EXPECT_NE(std::find(notes.begin(), notes.end(), "Reach the required daily score."), notes.end());
}

TEST_F(QuestScreensTest, CrossingMidnightUtcRedrawsTheDailyTabOnTheNewDay) {
  Start();
  // Start(Today() + 1) is the next midnight UTC, so the target lies two seconds before it, still
  // inside the current day. The label below therefore reads exactly 00:00:02.
  const int64_t target = GameResetCalendar::Start(Today() + 1) - 2;
  Advance(target - Now());
  Points(20);
  Open("daily");
  const int64_t drawnDay = Today();
  EXPECT_EQ(Text("DailyReset"), "20 / 100 · Reset 00:00:02 UTC");
  // Kept only to compare addresses; it must not be dereferenced after the redraw, when that sheet
  // may be gone.
  GameObject* before = Page().Sheet();

  // Three seconds on from two before midnight is one second into the new day. That leaves 86,400 -
  // 1 = 86,399 seconds, shown as 23:59:59. No tab is opened in between: the frame step alone has
  // to bring the redraw.
  Advance(3);
  frames.Step(0.3);
  EXPECT_EQ(Today(), drawnDay + 1);
  EXPECT_NE(Page().Sheet(), before) << "the tab was drawn again";
  EXPECT_EQ(Title(), "Daily Missions");
  EXPECT_TRUE(Text("DailyReset").ends_with("Reset 23:59:59 UTC")) << Text("DailyReset");
}

TEST_F(QuestScreensTest, TheResetClockReadsTwoDigitsAndNeverGoesBelowZero) {
  // 3,661 is one hour, one minute and one second, which puts a padded digit in each place. -5
  // stands for a reset time already passed and reads as zero, while 86,399 is the largest value
  // within one day.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"}, {-5, "00:00:00"}, {59, "00:00:59"}, {3'661, "01:01:01"}, {86'399, "23:59:59"},
  };
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(QuestScreens::ResetClock(seconds), shown) << seconds;
}

// Fills only the fields that ordering, captions and routes are tested on and leaves the rest at
// their defaults. For an unavailable row it matters that a reason is set, not what it says: the
// card shows "Soon" in its place.
QuestRow Row(std::string id, bool complete, bool unavailable = false, int32_t level = 1, bool claimed = false,
             bool locked = false) {
  QuestRow row;
  row.Id = std::move(id);
  row.Complete = complete;
  if (unavailable) row.Unavailable = "Bina tanımı henüz bağlı değil.";
  row.CommandLevel = level;
  row.Claimed = claimed;
  row.Locked = locked;
  return row;
}

std::vector<std::string> Ids(const std::vector<QuestRow>& rows) {
  std::vector<std::string> ids;
  for (const QuestRow& row : rows) ids.push_back(row.Id);
  return ids;
}

TEST(QuestScreensOrder, DailyRowsPutIncompleteThenAvailableFirstAndKeepTheirOrderOtherwise) {
  // Completion outranks availability: "soon" is unavailable but incomplete, so it still comes
  // before "done". Rows equal on both keep their input order, as open1 and open2 do although
  // others stand between them.
  const std::vector<QuestRow> rows = {Row("done", true), Row("soon", false, true), Row("open1", false),
                                      Row("done-soon", true, true), Row("open2", false)};
  EXPECT_EQ(Ids(QuestScreens::DailyOrder(rows)),
            (std::vector<std::string>{"open1", "open2", "soon", "done", "done-soon"}));
}

TEST(QuestScreensOrder, GrowthRowsLeaveOutClaimedAndLockedAndSortCompleteAvailableThenByLevel) {
  // Being complete comes first, then being available, and the level decides last. So ready-l9
  // leads despite level 9 and soon-l1 ends the list despite level 1. The two level 2 rows tie and
  // keep their input order, so the sort has to be stable.
  const std::vector<QuestRow> rows = {Row("open-l3", false, false, 3), Row("claimed", true, false, 1, true),
                                      Row("soon-l1", false, true, 1),  Row("open-l2", false, false, 2),
                                      Row("ready-l9", true, false, 9), Row("locked", false, false, 12, false, true),
                                      Row("open-l2b", false, false, 2)};
  EXPECT_EQ(Ids(QuestScreens::GrowthOrder(rows)),
            (std::vector<std::string>{"ready-l9", "open-l2", "open-l2b", "open-l3", "soon-l1"}));
}

TEST(QuestScreensCard, TheActionCaptionAndItsStateFollowTheFirstConditionThatHolds) {
  struct Case {
    const char* name;
    QuestRow row;
    bool daily;
    const char* en;
    const char* tr;
    bool enabled;
  };
  // The first row is both complete and claimed, and its tick shows that claimed is tested before
  // complete. A complete daily row also gets a disabled tick instead of "Collect", because its
  // points are paid out through the chests. A locked row shows the level it waits for, so level 7
  // reads "CC7" in both languages.
  const Case cases[] = {
      {"claimed", Row("g", true, false, 4, true), false, "✓", "✓", false},
      {"complete daily", Row("daily:3", true), true, "✓", "✓", false},
      {"locked", Row("g", false, false, 7, false, true), false, "CC7", "CC7", false},
      {"unavailable", Row("g", false, true), false, "Soon", "Yakında", false},
      {"complete growth", Row("g", true), false, "Collect", "Topla", true},
      {"open", Row("g", false), false, "Go", "Git", true},
      {"open daily", Row("daily:4", false), true, "Go", "Git", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuestScreens::ActionCaption(c.row, c.daily, true), c.en);
    EXPECT_EQ(QuestScreens::ActionCaption(c.row, c.daily, false), c.tr);
    EXPECT_EQ(QuestScreens::ActionEnabled(c.row, c.daily), c.enabled);
  }
}

TEST(QuestScreensRoute, EachTargetKeyLeadsWhereTheMissionIsDone) {
  using Kind = QuestScreens::Destination::Kind;
  struct Case {
    const char* id;
    std::optional<std::string> key;
    Kind kind;
    const char* building;
  };
  // A row with a target key is routed by that key; the daily rows here have none and are told
  // apart by id. "building:" hands on the rest of the key as the building type, while "produced:"
  // and "earned:" are mapped to the building that makes the thing. A growth row without a key goes
  // to the world map.
  const Case cases[] = {
      {"growth:1:a", "building:CommandCenter", Kind::BuildingType, "CommandCenter"},
      {"growth:2:a", "research-levels", Kind::BuildingType, "ResearchCenter"},
      {"daily:9", std::nullopt, Kind::BuildingType, "ResearchCenter"},
      {"growth:3:a", "equipment-crafted", Kind::Arsenal, ""},
      {"growth:3:b", "orange-level", Kind::Arsenal, ""},
      {"growth:4:a", "captain-level", Kind::Captains, ""},
      {"growth:5:a", "earned:Metal", Kind::BuildingType, "MetalMine"},
      {"growth:6:a", "reactor-level", Kind::BuildingType, "VoidReactor"},
      {"growth:7:a", "dssa-clears", Kind::BuildingType, "DeepSpaceSimulationArray"},
      {"daily:10", std::nullopt, Kind::BuildingType, "SpaceShipyard"},
      {"growth:8:a", "produced:Unit_Robot", Kind::BuildingType, "RobotFoundry"},
      {"growth:8:b", "produced:Unit_Hauler", Kind::BuildingType, "CivilianShipyard"},
      {"daily:8", std::nullopt, Kind::Buildings, ""},
      {"growth:9:a", std::nullopt, Kind::WorldMap, ""},
      {"growth:9:b", "hunt", Kind::WorldMap, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key.value_or("<none>"));
    QuestRow row = Row(c.id, false);
    row.TargetKey = c.key;
    // The whole destination is compared, so a kind that needs no building must also leave the
    // building name empty.
    EXPECT_EQ(QuestScreens::RouteOf(row), (QuestScreens::Destination{c.kind, c.building}));
  }
}

TEST_F(QuestScreensTest, GoingToAMissionCallsTheSlotOfItsRuleAndTheArsenalAfterClosingTheSheet) {
  Start();
  std::vector<std::string> opened;
  // Starts as true so that the check at the end fails both when the arsenal slot was never called
  // and when the sheet was still open at the call.
  bool sheetOpenAtArsenal = true;
  // The slots are replaced by recorders that append to one list. It shows which slot was called
  // and, since the whole list is compared, that no second one was called with it.
  hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&](const std::string& type) { opened.push_back(type); };
  hud->Context().HooksOf<BuildingHooks>().OpenBuildings = [&] { opened.push_back("<buildings>"); };
  hud->Context().HooksOf<ReopenHooks>().ShowWorldMap = [&] { opened.push_back("<map>"); };
  hud->Chrome().GetActions().OpenCaptains = [&] { opened.push_back("<captains>"); };
  hud->Context().HooksOf<BuildingRouteHooks>().ShowArsenal = [&](std::function<void()>) {
    sheetOpenAtArsenal = hud->Sheets().Modal() != nullptr;
    opened.push_back("<arsenal>");
  };
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {"building:VoidReactor", "VoidReactor"},
      {"research-levels", "ResearchCenter"},
      {"craft-count", "<arsenal>"},
      {"captain-level", "<captains>"},
      {"subunit-level", "MetalMine"},
      {"reactor-level", "VoidReactor"},
      {"dssa-clears", "DeepSpaceSimulationArray"},
      {"combat-produced", "SpaceShipyard"},
      {"produced:Unit_Robot", "RobotFoundry"},
      {"produced:Unit_Hauler", "CivilianShipyard"},
      {std::nullopt, "<map>"},
  };
  for (const auto& [key, slot] : cases) {
    SCOPED_TRACE(key.value_or("<none>"));
    // Opened again for each case because going to a mission can close the sheet, and the arsenal
    // check needs a sheet that was open beforehand.
    Open("growth");
    opened.clear();
    QuestRow row = Row("growth:1:a", false);
    row.TargetKey = key;
    Screens().GoToQuest(row);
    EXPECT_EQ(opened, std::vector<std::string>{slot});
  }
  EXPECT_FALSE(sheetOpenAtArsenal) << "the quests sheet closes before the arsenal opens";
  opened.clear();
  // This row has no target key, so its id alone selects the list of buildings rather than one
  // building.
  Screens().GoToQuest(Row("daily:8", false));
  EXPECT_EQ(opened, std::vector<std::string>{"<buildings>"});
}

TEST_F(QuestScreensTest, AMissionCardGoesThroughItsSlotAndStaysDisabledWithoutOne) {
  Start();
  Open("growth");
  const std::vector<std::string> names = RowNames();
  // The scrolling rows hold more than cards, so the first name with the card prefix is taken and
  // the mission id is cut from the rest of that name.
  const auto card =
      std::find_if(names.begin(), names.end(), [](const std::string& name) { return name.starts_with("QuestCard:"); });
  ASSERT_NE(card, names.end());
  const std::string id = card->substr(std::string("QuestCard:").size());
  QuestRow shown;
  for (const QuestRow& row : session->QuestRuntime()->GrowthRows())
    if (row.Id == id) shown = row;
  // A completed card would offer to collect its reward instead of leading somewhere, and the route
  // checks below would not apply to it.
  ASSERT_FALSE(shown.Complete);
  // No screen has joined: the card cannot go anywhere.
  EXPECT_FALSE(Button("QuestAction:" + id)->IsInteractable());

  std::vector<std::string> opened;
  hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&](const std::string& type) { opened.push_back(type); };
  hud->Context().HooksOf<BuildingHooks>().OpenBuildings = [&] { opened.push_back("<buildings>"); };
  hud->Context().HooksOf<ReopenHooks>().ShowWorldMap = [&] { opened.push_back("<map>"); };
  hud->Context().HooksOf<BuildingRouteHooks>().ShowArsenal = [&](std::function<void()>) {
    opened.push_back("<arsenal>");
  };
  // Drawn again after the slots are filled, so that the button's state is worked out with them in
  // place.
  Open("growth");
  // An unavailable or locked mission keeps its button disabled whatever the slots hold, so
  // pressing applies only to an open one.
  if (!shown.Unavailable && !shown.Locked) {
    ASSERT_TRUE(Press("QuestAction:" + id));
    const QuestScreens::Destination to = QuestScreens::RouteOf(shown);
    ASSERT_EQ(opened.size(), 1u);
    // Only a building destination passes a name on to compare. For the others it is enough that
    // exactly one slot was called.
    if (to.kind == QuestScreens::Destination::Kind::BuildingType) {
      EXPECT_EQ(opened[0], to.building);
    }
  }
  // Every daily row routes, complete or not; the arena button opens the arena task panel.
  opened.clear();
  bool arena = false;
  hud->Context().HooksOf<QuestHooks>().ShowQuestPanel = [&] { arena = true; };
  Open("daily");
  ASSERT_TRUE(Press("ArenaQuests"));
  EXPECT_TRUE(arena);
  EXPECT_EQ(hud->Sheets().Modal(), nullptr) << "the sheet closes first";
}

// The growth tab drawn again over itself takes its cards over: each must show the row as it is
// now and act on the new drawing, whatever the drawing before showed.
TEST_F(QuestScreensTest, ARedrawnGrowthTabShowsEachCardAsItsRowIsNowAndActsOnTheNewDrawing) {
  Start();
  const std::vector<std::string> ids = GrowthIds();
  Open("growth");
  const std::string id = ids[0];
  ASSERT_NE(Find("QuestCard:" + id), nullptr);
  EXPECT_EQ(Text("QuestAction:" + id), "Go");

  // Completed since: the same card reads "Collect" in the ready colours, and its tap claims.
  Journal().GrowthCompleted.Insert(id);
  Open("growth");
  GameObject* card = Find("QuestCard:" + id);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetComponent<Engine::UI::Image>()->GetColor(), QuestScreens::ReadyCard);
  EXPECT_EQ(Text("QuestAction:" + id), "Collect");
  EXPECT_EQ(Button("QuestAction:" + id)->GetGameObject().GetComponent<Engine::UI::Image>()->GetColor(),
            QuestScreens::ActionComplete);
  // Rows are fetched anew because the progress text changes with completion; a row taken before
  // the insert would hold the old one.
  for (const QuestRow& row : session->QuestRuntime()->GrowthRows()) {
    if (row.Id == id) {
      EXPECT_EQ(card->FindChild("Goal")->GetComponent<Engine::UI::Text>()->GetText(),
                row.TitleEn + "  (" + row.Progress + ")");
    }
  }
  ASSERT_TRUE(Press("QuestAction:" + id));
  EXPECT_TRUE(Journal().GrowthClaimed.Contains(id)) << "the tap reached the new drawing";
  EXPECT_EQ(Text("QuestNotice"), "Reward added to Items.");

  // Claimed: gone from the open list, and back with "✓" once the toggle lists it.
  EXPECT_EQ(Find("QuestCard:" + id), nullptr);
  ASSERT_TRUE(Press("QuestCompletedToggle"));
  EXPECT_EQ(Text("QuestAction:" + id), "✓");
  EXPECT_FALSE(Button("QuestAction:" + id)->IsInteractable());
  // Switched back off for the comparison below: GrowthOrder leaves out claimed and locked rows, so
  // it matches the content only while the toggle is not listing them.
  ASSERT_TRUE(Press("QuestCompletedToggle"));
  EXPECT_EQ(Find("QuestCard:" + id), nullptr);

  // Each card is in the content once, in the tab's order.
  std::vector<std::string> cards;
  for (const std::string& name : RowNames())
    if (name.starts_with("QuestCard:")) cards.push_back(name);
  std::vector<std::string> expected;
  for (const QuestRow& row : QuestScreens::GrowthOrder(session->QuestRuntime()->GrowthRows()))
    expected.push_back("QuestCard:" + row.Id);
  EXPECT_EQ(cards, expected);

  // Another language: the goals and the reward strips follow.
  const std::string other = ids[1];
  ASSERT_NE(Find("QuestCard:" + other), nullptr);
  ASSERT_NE(Find("QuestCard:" + other)->Find("Rewards/RewardIcons"), nullptr);
  Testing::UiDriver ui{frames};
  // The texts are copied as strings before the switch, since the card is redrawn in the other
  // language afterwards.
  const std::vector<std::string> english = ui.TextsOf(*Find("QuestCard:" + other));
  hud->SetEnglish(false);
  frames.Step(0.05);
  Open("growth");
  ASSERT_NE(Find("QuestCard:" + other), nullptr);
  EXPECT_EQ(Text("QuestAction:" + other), "Git");
  QuestRow row;
  for (const QuestRow& candidate : session->QuestRuntime()->GrowthRows())
    if (candidate.Id == other) row = candidate;
  EXPECT_EQ(Find("QuestCard:" + other)->FindChild("Goal")->GetComponent<Engine::UI::Text>()->GetText(),
            row.TitleTr + "  (" + row.Progress + ")");
  const std::vector<std::string> turkish = ui.TextsOf(*Find("QuestCard:" + other));
  // Whether this mission has a recorded reward depends on its row, so the Turkish note is required
  // only if the English card showed its counterpart.
  if (std::find(english.begin(), english.end(), "Historical amount unavailable.") != english.end()) {
    EXPECT_NE(std::find(turkish.begin(), turkish.end(), "Geçmiş tutar kaydı yok."), turkish.end());
  }
  // The unit of speedup amounts is part of the text, and the English " min" must not survive on a
  // card that was taken over from the earlier drawing.
  for (const std::string& text : turkish) EXPECT_FALSE(text.ends_with(" min")) << text;
}

TEST_F(QuestScreensTest, TheToggleListsClaimedAndLockedMissionsAfterTheOpenOnes) {
  Start();
  const std::vector<std::string> ids = GrowthIds();
  // Both sets are filled, as a claimed mission is one that was completed first. The card is then
  // absent from the open list and appears only through the toggle.
  Journal().GrowthCompleted.Insert(ids[0]);
  Journal().GrowthClaimed.Insert(ids[0]);
  Open("growth");
  EXPECT_EQ(Text("QuestCompletedToggle"), "Completed and locked missions");
  EXPECT_EQ(Find("QuestCard:" + ids[0]), nullptr);

  ASSERT_TRUE(Press("QuestCompletedToggle"));
  EXPECT_TRUE(Screens().showCompletedQuests);
  EXPECT_EQ(Title(), "Growth Missions");
  EXPECT_EQ(Text("QuestCompletedToggle"), "Hide completed");
  const std::vector<std::string> names = RowNames();
  const auto toggle = std::find(names.begin(), names.end(), "QuestCompletedToggle");
  const auto claimed = std::find(names.begin(), names.end(), "QuestCard:" + ids[0]);
  ASSERT_NE(claimed, names.end());
  // Both iterators point into the same vector, so the greater one is the later row. If the toggle
  // were missing, its iterator would be end(), which no found card exceeds, and the check would
  // fail as well.
  EXPECT_GT(claimed, toggle);
  EXPECT_EQ(Text("QuestAction:" + ids[0]), "✓");

  ASSERT_TRUE(Press("QuestCompletedToggle"));
  EXPECT_FALSE(Screens().showCompletedQuests);
  EXPECT_EQ(Find("QuestCard:" + ids[0]), nullptr);
}

TEST_F(QuestScreensTest, TheRewardStripShowsPositiveAmountsInOrderWithSymbolsWhereNoIconExists) {
  Start();
  Open("story");
  Engine::UI::RectTransform* rows = hud->Sheets().Content();
  ASSERT_NE(rows, nullptr);
  Core::QuestReward reward;
  // Only these four amounts are set. The resources left at their defaults must get no token, which
  // the exact list of names below verifies.
  reward.Metal = 12'345;
  reward.SpeedupMinutes = 15;
  reward.FluxTubes = 2;
  reward.Velix = 30;
  // The strip is drawn into a holder of its own inside the open sheet, apart from the strips the
  // story tab may draw itself.
  Engine::UI::RectTransform& holder = UiBuilder::Create("Holder", *rows);
  Screens().DrawRewardIcons(holder, reward, 10);
  GameObject* strip = holder.GetGameObject().FindChild("RewardIcons");
  ASSERT_NE(strip, nullptr);
  std::vector<std::string> tokens;
  std::map<std::string, std::string> amounts;
  for (size_t i = 0; i < strip->ChildCount(); ++i) {
    GameObject* token = strip->Child(i);
    tokens.push_back(token->Name());
    amounts[token->Name()] = token->FindChild("Amount")->GetComponent<Engine::UI::Text>()->GetText();
  }
  // The points passed as a separate argument come first, then the reward's amounts. Each has its
  // own format: 12,345 is cut to 12.3K, minutes carry their unit, tubes a multiplication sign and
  // points a plus sign, while Velix is a bare number under the name "Reward:diamond".
  EXPECT_EQ(tokens, (std::vector<std::string>{"Reward:QuestPoints", "Reward:Metal", "Reward:Speedup", "Reward:Flux",
                                              "Reward:diamond"}));
  EXPECT_EQ(amounts["Reward:QuestPoints"], "+10");
  EXPECT_EQ(amounts["Reward:Metal"], "12.3K");
  EXPECT_EQ(amounts["Reward:Speedup"], "15 min");
  EXPECT_EQ(amounts["Reward:Flux"], "×2");
  EXPECT_EQ(amounts["Reward:diamond"], "30");
  // Points and Flux have no theme icon: the market symbols stand in.
  GameObject* points = strip->FindChild("Reward:QuestPoints")->FindChild("Symbol");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->FindChild("ProductArt")->GetComponent<HudSymbol>()->Symbol(), "status");
  GameObject* flux = strip->FindChild("Reward:Flux")->FindChild("Symbol");
  ASSERT_NE(flux, nullptr);
  EXPECT_EQ(flux->FindChild("ProductArt")->GetComponent<HudSymbol>()->Symbol(), "\u03df");

  // No reward and no points: the note in the language.
  Engine::UI::RectTransform& empty = UiBuilder::Create("Empty", *rows);
  Screens().DrawRewardIcons(empty, std::nullopt, 0);
  GameObject* note = empty.GetGameObject().FindChild("RewardIcons")->FindChild("HistoricalReward");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetComponent<Engine::UI::Text>()->GetText(), "Historical amount unavailable.");
  hud->SetEnglish(false);
  frames.Step(0.05);
  Open("story");
  // The content is asked for again instead of reusing rows, because the story tab has been opened
  // anew since that pointer was taken.
  Engine::UI::RectTransform& turkish = UiBuilder::Create("Empty", *hud->Sheets().Content());
  Screens().DrawRewardIcons(turkish, std::nullopt, 0);
  EXPECT_EQ(turkish.GetGameObject()
                .FindChild("RewardIcons")
                ->FindChild("HistoricalReward")
                ->GetComponent<Engine::UI::Text>()
                ->GetText(),
            "Geçmiş tutar kaydı yok.");
}

TEST_F(QuestScreensTest, TheHeroCardAndMarketArtFallBackToSymbols) {
  Start();
  Open("story");
  ItemDetailWidgets& items = hud->ItemDetails();
  // The item id matches nothing, so the hero card has no picture to show and has to place a symbol
  // under the same "ItemArt" name.
  ASSERT_NE(items.ItemHero("Title", "Detail", "NoSuchItem", "Owned: 3"), nullptr);
  GameObject* art = Find("ItemArt");
  ASSERT_NE(art, nullptr);
  auto* symbol = art->GetComponent<HudSymbol>();
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->Symbol(), "inventory");
  EXPECT_EQ(symbol->GetColor(), ColonyHudTables::Gold);
  EXPECT_EQ(Text("ItemStock"), "Owned: 3");

  struct Case {
    const char* id;
    std::optional<Engine::Color> accent;
    const char* symbol;
    Engine::Color colour;
  };
  const Engine::Color accent{0.9f, 0.2f, 0.3f, 1};
  // The first two cases share an id and differ only in the accent: without one the symbol is cyan,
  // with one it takes the accent's colour.
  const Case cases[] = {
      {"energy", std::nullopt, "\u03df", ColonyHudTables::Cyan},
      {"energy", accent, "\u03df", accent},
      {"missions", std::nullopt, "status", ColonyHudTables::Cyan},
      {"arena", std::nullopt, "trophy", ColonyHudTables::Cyan},
      {"captains", std::nullopt, "captains", ColonyHudTables::Cyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A fresh holder for each case makes FindChild return the symbol just drawn and not one from
    // an earlier round.
    Engine::UI::RectTransform& parent = UiBuilder::Create("ArtHolder", *hud->Sheets().Content());
    items.MarketArt(parent, c.id, nullptr, c.accent);
    auto* drawn = parent.GetGameObject().FindChild("ProductArt")->GetComponent<HudSymbol>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Symbol(), c.symbol);
    EXPECT_EQ(drawn->GetColor(), c.colour);
  }
}

// --- Claims

TEST_F(QuestScreensTest, OfflineClaimsApplyTheLocalRulesAndReopenWithTheirNotice) {
  Start();
  const std::vector<std::string> ids = GrowthIds();

  // A growth card.
  Journal().GrowthCompleted.Insert(ids[0]);
  Open("growth");
  ASSERT_EQ(Text("QuestAction:" + ids[0]), "Collect");
  ASSERT_TRUE(Press("QuestAction:" + ids[0]));
  // No Answer() is needed here: without a server the claim is written to the journal during the
  // press, and the tab has been redrawn with its notice by the time Press() returns.
  EXPECT_TRUE(Journal().GrowthClaimed.Contains(ids[0]));
  EXPECT_EQ(Title(), "Growth Missions");
  EXPECT_EQ(Text("QuestNotice"), "Reward added to Items.");

  // A tab switch clears the notice.
  ASSERT_TRUE(Press("daily"));
  EXPECT_EQ(Find("QuestNotice"), nullptr);
  EXPECT_TRUE(Screens().questNotice.empty());

  // A daily chest from its sheet.
  Points(40);
  Open("daily");
  ASSERT_TRUE(Press("DailyChest:20"));
  ASSERT_EQ(Text("ClaimChest"), "Collect");
  ASSERT_TRUE(Press("ClaimChest"));
  EXPECT_TRUE(Journal().Days[Today()].Claimed.Contains(20));
  EXPECT_EQ(Title(), "Daily Missions");
  EXPECT_EQ(Text("QuestNotice"), "Chest added to Items.");

  // Claim all: the growth rewards and every ready chest, on the tab it was pressed on.
  Journal().GrowthCompleted.Insert(ids[1]);
  Open("growth");
  ASSERT_TRUE(Press("QuestClaimAll"));
  EXPECT_TRUE(Journal().GrowthClaimed.Contains(ids[1]));
  EXPECT_TRUE(Journal().Days[Today()].Claimed.Contains(40));
  EXPECT_EQ(Screens().ReadyQuestRewards(), 0);
  EXPECT_EQ(Title(), "Growth Missions");
  EXPECT_EQ(Text("QuestNotice"), "Rewards collected. Open resource packs in Items.");
  EXPECT_FALSE(Button("QuestClaimAll")->IsInteractable());
}

TEST_F(QuestScreensTest, WithAServerEachClaimSendsItsPayloadAndTheReturnReopensWithTheNotice) {
  Start(true, true);
  const std::vector<std::string> ids = GrowthIds();
  // One ready growth reward and one ready chest serve all three cases. The journal is not marked
  // when a command goes out, so the same rewards are still on offer in the next round.
  Journal().GrowthCompleted.Insert(ids[0]);
  Points(20);
  // Each claim carries the revision of the crate contents the player was shown. It is read once,
  // so the catalog has to stay unchanged through all the cases.
  const int64_t revision = Quests().CrateCatalog().Revision;
  const auto object = [](std::initializer_list<std::pair<const char*, Engine::Json::Value>> members) {
    Engine::Json::Object payload;
    for (const auto& [name, value] : members) payload.Set(name, value);
    return Engine::Json::Value(std::move(payload));
  };
  struct Case {
    const char* name;
    const char* tab;
    std::function<void()> press;
    const char* action;
    Engine::Json::Value payload;
    const char* reopened;
  };
  const Case cases[] = {
      {"claim all", "growth", [&] { ASSERT_TRUE(Press("QuestClaimAll")); }, "quest-all",
       object({{"crateRevision", revision}}), "Growth Missions"},
      {"growth card", "growth", [&] { ASSERT_TRUE(Press("QuestAction:" + ids[0])); }, "quest-growth",
       object({{"quest", ids[0]}, {"crateRevision", revision}}), "Growth Missions"},
      {"daily chest", "daily",
       [&] {
         ASSERT_TRUE(Press("DailyChest:20"));
         ASSERT_TRUE(Press("ClaimChest"));
       },
       "quest-daily", object({{"day", Today()}, {"threshold", 20}, {"crateRevision", revision}}), "Daily Missions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied so that a size of 1 below means this press sent exactly one command. The notice is
    // cleared for a similar reason: the text read after the answer must come from this return and
    // not from the round before.
    client.colonyCommands.clear();
    Screens().questNotice.clear();
    Open(c.tab);
    c.press();
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    EXPECT_EQ(client.colonyCommands[0].action, c.action);
    EXPECT_EQ(client.colonyCommands[0].values, c.payload);
    EXPECT_FALSE(Journal().GrowthClaimed.Contains(ids[0])) << "the server claims";
    // Checks made before this call see the command still in flight; the reopened sheet and its
    // notice exist only after the answer has come back.
    Answer();
    EXPECT_EQ(Title(), c.reopened);
    EXPECT_EQ(Text("QuestNotice"), "Rewards collected. Open resource packs in Items.");
  }
}

TEST_F(QuestScreensTest, AServerFailureOrAChangedAccountLeavesTheNoticeEmpty) {
  Start(true, true);
  const std::vector<std::string> ids = GrowthIds();
  Journal().GrowthCompleted.Insert(ids[0]);

  // A failure: the sheet reopens, with no notice.
  Open("growth");
  ASSERT_TRUE(Press("QuestClaimAll"));
  Answer("offline");
  EXPECT_EQ(Title(), "Growth Missions");
  EXPECT_EQ(Find("QuestNotice"), nullptr);
  EXPECT_TRUE(Screens().questNotice.empty());

  // A sign-in anew while the command was out: the late return does nothing.
  client.error.reset();
  Open("growth");
  GameObject* drawn = Page().Sheet();
  ASSERT_TRUE(Press("QuestClaimAll"));
  // Raised between the tap and the answer, so the command went out under the former generation and
  // its return no longer matches the current one. Raised before the tap, it would test nothing.
  ++client.credentialGeneration;
  Answer();
  EXPECT_TRUE(Screens().questNotice.empty());
  EXPECT_EQ(Page().Sheet(), drawn) << "not drawn again";
}

TEST_F(QuestScreensTest, AMovedCrateRevisionOnlyRedrawsAndABlockedEditSendsNothing) {
  Start(true, true);
  const std::vector<std::string> ids = GrowthIds();
  Journal().GrowthCompleted.Insert(ids[0]);
  Open("growth");
  GameObject* drawn = Page().Sheet();
  // A copy with a higher revision is put in place after the tab was drawn, so the drawing on
  // screen still belongs to the older revision when its button is tapped.
  Core::CrateCatalogState179 catalog = Quests().CrateCatalog();
  ++catalog.Revision;
  ASSERT_TRUE(Quests().SetCrateCatalog(&catalog));
  ASSERT_TRUE(Press("QuestAction:" + ids[0]));
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_NE(Page().Sheet(), drawn) << "drawn again with the current rewards";
  EXPECT_EQ(Title(), "Growth Missions");

  // Tapped again on the new drawing it goes out.
  ASSERT_TRUE(Press("QuestAction:" + ids[0]));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  // While that command runs, editing is blocked and the claim buttons are off.
  frames.Step(0.3);
  // The reward is still unclaimed and the command has not been answered, so something remains to
  // collect: the button is off because of the running command and not because the count is zero.
  EXPECT_FALSE(Button("QuestClaimAll")->IsInteractable());
}

// --- Pictures

// Every tab and a chest sheet in both languages, with a day half done, a claimed chest and a
// ready growth reward: what the player reads stays on the phone's screen.
TEST_F(QuestScreensTest, PicturesOfEachTabAndTheChestSheetInBothLanguages) {
  // Both languages run within one test, so each round starts its own session and has to take it
  // down fully at the end.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english);
    const std::vector<std::string> ids = GrowthIds();
    Journal().GrowthCompleted.Insert(ids[0]);
    Points(40);
    Journal().Days[Today()].Claimed.Insert(20);
    // Set by hand because no claim is made here. It has to be in place before Open(), which draws
    // the notice into the daily tab.
    Screens().questNotice = english ? "Reward added to Items." : "Ödül Eşyalar'a eklendi.";
    const std::string language = english ? "_en" : "_tr";
    Testing::UiDriver ui{frames};
    const auto picture = [&](const std::string& name, const std::vector<const char*>& parts) {
      // Three frames are stepped before measuring, so that rects and picture come from a sheet
      // that has had time to lay itself out.
      frames.StepFrames(3, 0.3);
      for (const char* part : parts) {
        GameObject* object = Find(part);
        ASSERT_NE(object, nullptr) << name << " " << part;
        // All four edges are checked: none may lie below 0, and the far ones may reach 390.5
        // across and 844.5 down, half a unit past 390 by 844.
        const Engine::Rect rect = ui.ScreenRect(*object);
        EXPECT_GE(rect.x, 0) << name << " " << part;
        EXPECT_LE(rect.x + rect.width, 390.5f) << name << " " << part;
        EXPECT_GE(rect.y, 0) << name << " " << part;
        EXPECT_LE(rect.y + rect.height, 844.5f) << name << " " << part;
      }
      // The language suffix keeps the second round from writing over the pictures of the first.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + language + ".png").string()).ok) << name;
    };
    Open("daily");
    picture("quests_daily", {"QuestSummary", "DailyChests", "QuestNotice", "QuestClaimBar", "QuestTabs"});
    Screens().questNotice.clear();
    Open("growth");
    picture("quests_growth", {"GrowthSummary", "GrowthFirstFleet", "QuestClaimBar", "QuestTabs"});
    Open("chapter");
    picture("quests_chapter", {"ChapterHero", "QuestClaimBar", "QuestTabs"});
    Screens().OpenDailyChest(Today(), 40);
    picture("quest_chest", {"ItemHero", "RewardIcons", "ClaimChest"});
    // A day the journal never held: no crate, so the gold chest's own art and no amounts.
    Screens().OpenDailyChest(Today() - 3, 100);
    picture("quest_chest_unrecorded", {"ItemHero", "ItemArt", "HistoricalReward", "ClaimChest"});
    End(frames);
    // Set to null so that neither the next round nor TearDown() works with the HUD that has just
    // ended.
    hud = nullptr;
    Engine::Object::Destroy(&session->GetGameObject());
    // The destroy call only marks the session's object; this frame lets it be removed before the
    // next round starts another session.
    frames.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
