/*
 * Draws the speed-up screens over a fake server client and checks what a player would see: row
 * names, captions, button states and colours. A test calls Start for a HUD and session, sets the
 * held items through client.EditView(), opens a screen through a hook or directly, then finds
 * objects by name. Start has to come first, because the jobs, the hooks and the view are reached
 * through what it sets up. Colony spends are read back from client.colonyCommands and shared item
 * uses from client.uses. Shared uses are routines, so those tests call Step to let them run and
 * AnswerNext to give the server's reply.
 */
#include "ui/screens/speedups/speedup_screens.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "economy/research/research_manager.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/artifacts.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/server_colony_economy_seam.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/screens/speedups/speedups_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// Shared by all the tests here. Its sheet is opened through DrawerHooks rather than on the screens
// object, so the wiring of that hook is exercised along with the sheet.
class SpeedupScreensTest : public Testing::SpeedupsHud {
 public:
  // The title is the same whichever job is passed, so a check of SpeedupTarget proves that the
  // title is carried through, not that it fits the job.
  void Open(const std::string& job, bool review = false) {
    hud->Context().HooksOf<DrawerHooks>().OpenJobSpeedups(
        job, "Komuta Merkezi 1 → 2", [this] { ++backs; }, review);
  }
  // A research lane running for ten minutes.
  std::string RunResearch() {
    // Jobs() hands out const jobs, so the cast lets the test fill the first one in place instead
    // of starting research by the rules. It needs at least one job slot and one research in the
    // database.
    auto& job = const_cast<Economy::ResearchJob&>(session->Research()->Jobs()[0]);
    const int64_t now = session->Clock()->Now();
    job.Research = session->Database()->Research().front();
    job.TargetLevel = 1;
    // Both ends are on the session's clock: the countdown starts now and ends 600 seconds later,
    // so the job counts as running at once.
    job.Countdown = Core::Countdown(now, now + 600);
    return job.Id();
  }
  // How often a sheet was left through its `back`. Start does not reset it within this fixture, so
  // a test that opens two sheets reads it as a running total.
  int backs = 0;
};

// The price is one Velix per started 300 seconds: 300 s cost 1, 301 s already cost 2, and a day
// costs 86,400 / 300 = 288. The caption shows the price even where the button is off.
TEST_F(SpeedupScreensTest, TheSplitFinishPricesTheTimeLeftAndFollowsTheGate) {
  struct Case {
    const char* name;
    int64_t seconds;  // negative: no job
    // Copied into allianceEconomyBusy, which turns the finish off but leaves the button to the
    // sheet on.
    bool editBusy;
    const char* caption;
    bool velix;
    bool speedups;
    // The store a wallet short of the price is sent to has joined.
    bool store = true;
  };
  // The two buttons are judged apart. At 0 s there is nothing left to finish, yet the sheet can be
  // opened; with no job both are off. Without a store only the 288 Velix finish goes off, since
  // the wallet of 100 still covers a price of 1.
  const std::vector<Case> cases = {
      {"no job", -1, false, "Velix ile bitir\n0 Velix", false, false},
      {"0 s", 0, false, "Velix ile bitir\n0 Velix", false, true},
      {"1 s", 1, false, "Velix ile bitir\n1 Velix", true, true},
      {"300 s", 300, false, "Velix ile bitir\n1 Velix", true, true},
      {"301 s", 301, false, "Velix ile bitir\n2 Velix", true, true},
      {"a day", 86'400, false, "Velix ile bitir\n288 Velix", true, true},
      // 100 Velix do not pay for a day, and without the store the finish would do nothing.
      {"a day, no store", 86'400, false, "Velix ile bitir\n288 Velix", false, true, false},
      {"300 s, no store", 300, false, "Velix ile bitir\n1 Velix", true, true, false},
      {"gate closed", 301, true, "Velix ile bitir\n2 Velix", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows without a store follow rows that set OpenShopPage, so they rely on Start bringing a
    // HUD on which that hook is unset.
    Start(false, true, c.seconds < 0 ? -1 : c.seconds);
    // An empty function is enough: the finish only asks whether the hook is set, and this test
    // does not click it.
    if (c.store) hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [](const std::string&, std::function<void()>) {};
    hud->Sheets().OpenSheet("Dock");
    const ActionDock dock = hud->Sheet().CreateActionDock(
        "Test", "", "", [] {}, std::nullopt, false);
    ASSERT_NE(dock.Button, nullptr);
    const std::string job = c.seconds < 0 ? "building:nobody:2:0" : CentreJob();
    std::function<void()> refresh = hud->Context().HooksOf<BuildingHooks>().SplitFinishAction(dock.Button, job, {});
    ASSERT_TRUE(refresh);
    // The flag changes after the split and before refresh, so the new state can reach the buttons
    // only through the step that SplitFinishAction returned.
    hud->Context().Busy().allianceEconomyBusy = c.editBusy;
    refresh();
    GameObject* row = Find("FinishActions");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->ChildCount(), 2u);
    EXPECT_EQ(row->Child(0)->Name(), "VelixFinish");
    // Compared by address: the dock's own button is moved into the row behind the finish, not
    // replaced by a copy, so pointers to it held elsewhere stay good.
    EXPECT_EQ(row->Child(1), &dock.Button->GetGameObject());
    EXPECT_EQ(TextOf(row->Child(0)), c.caption);
    EXPECT_EQ(On(row->Child(0)), c.velix);
    EXPECT_EQ(TextOf(row->Child(1)), "Hızlandırma");
    EXPECT_EQ(On(row->Child(1)), c.speedups);
    EXPECT_EQ(row->Child(0)->GetComponent<Engine::UI::Image>()->GetColor(),
              c.velix ? SpeedupScreens::VelixColour : SpeedupScreens::OffColour);
    hud->Context().Busy().allianceEconomyBusy = false;
  }
}

// Several notes can fit one job, and the cases fix which one wins. The same paused lane reads as
// paused with a server and as offline without one, so the offline note comes before the pause.
TEST_F(SpeedupScreensTest, TheNoteSaysTheFirstThatHolds) {
  struct Case {
    const char* name;
    // A function rather than an id, because lanes, upgrades and items can be set up only after
    // this case's Start has run.
    std::function<std::string(SpeedupScreensTest&)> job;
    const char* note;
    bool configured = true;
    bool playtest = false;
    bool english = false;
  };
  const auto centre = [](SpeedupScreensTest& t) { return t.CentreJob(); };
  // With the playtest gate open the offline note gives way, although no server is configured, and
  // the sheet falls through to the note about too few items.
  const std::vector<Case> cases = {
      {"an id no job has", [](SpeedupScreensTest&) { return std::string("building:nobody:2:0"); },
       "İş tamamlandı. Başka eşya harcanmaz."},
      {"a paused lane",
       [](SpeedupScreensTest& t) {
         Economy::ProductionLane& lane = t.RunLane();
         lane.SetPlayerPaused(true);
         return ColonySpeedupRoad::LaneKey(lane);
       },
       "İş duraklatıldı veya enerji bekliyor."},
      {"items that finish it, longest first",
       [](SpeedupScreensTest& t) {
         // 65 minutes are covered exactly by one 60 and one 5 minute item. The shorter one is put
         // in the stock first, so the expected text shows that the plan sorts by length.
         t.Upgrade(t.Centre(), 65 * 60);
         t.client.EditView().Items = {{"ConstructionSpeedup5Minutes", 1}, {"GeneralSpeedup60Minutes", 1}};
         return t.CentreJob();
       },
       "Hızlı Kullan: 1 × 60 dk + 1 × 5 dk"},
      {"too few items",
       [](SpeedupScreensTest& t) {
         // Two items of 5 minutes cover 10 of the 60 minutes that the centre's job has after a
         // plain Start.
         t.client.EditView().Items = {{"GeneralSpeedup5Minutes", 2}};
         return t.CentreJob();
       },
       "Bitirecek hızlandırma yok. Tek tek kullanabilirsin."},
      // Offline nothing holds items or finishes: the wallet of 100 is not what is short.
      {"offline", centre, "Çevrimdışı: eşyalarını ve bitirmeleri tutan bir sunucu yok. Bağlanınca hızlandırabilirsin.",
       false},
      {"offline in English", centre, "Offline: no server holds your items or finishes. Connect to speed this up.",
       false, false, true},
      {"offline, a paused lane",
       [](SpeedupScreensTest& t) {
         Economy::ProductionLane& lane = t.RunLane();
         lane.SetPlayerPaused(true);
         return ColonySpeedupRoad::LaneKey(lane);
       },
       "Çevrimdışı: eşyalarını ve bitirmeleri tutan bir sunucu yok. Bağlanınca hızlandırabilirsin.", false},
      {"offline with the playtest gate open", centre, "Not enough to finish. You can use individual items.", false,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The gate is set on the seam's class, not on the session, so it is set anew for each case and
    // closed at the end of the pass to keep it from reaching later tests.
    Testing::LocalPlaytestToolsSeam::Open(c.playtest);
    Start(c.english, c.configured);
    Open(c.job(*this));
    EXPECT_EQ(TextOf(Find("SpeedupPlan")), c.note);
    Testing::LocalPlaytestToolsSeam::Open(false);
  }
}

TEST_F(SpeedupScreensTest, TheSheetListsTheJobsKindAndGeneralOnceAndFollowsTheCounts) {
  Start();
  // The stock is out of order on purpose: the sheet must put the job's own kind before the general
  // items, sort each section by length, and drop the research item that a construction job cannot
  // use.
  client.EditView().Items = {{"GeneralSpeedup60Minutes", 1},
                             {"ConstructionSpeedup5Minutes", 3},
                             {"GeneralSpeedup5Minutes", 2},
                             {"ResearchSpeedup5Minutes", 9}};
  Open(CentreJob());
  EXPECT_EQ(Title(), "Hızlandırma");
  EXPECT_EQ(TextOf(Find("SpeedupTarget")), "Komuta Merkezi 1 → 2");
  EXPECT_EQ(TextOf(Find("SpeedupRemaining")), "1h 00m");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Section", "SpeedupItem:Construction:5", "Section",
                                                  "SpeedupItem:General:5", "SpeedupItem:General:60"}));
  // Each card has an ItemOwned text and the one found belongs to the first card. The counts 3, 2
  // and 1 differ, so a wrong order would show here as well.
  EXPECT_EQ(TextOf(Find("ItemOwned")), "Sahip olunan: 3");
  EXPECT_TRUE(On(Find("QuestSpeedup:General:5")));
  EXPECT_EQ(TextOf(Find("SpeedupBalance")), "Bakiyen: 100 Velix");

  // The items run out while the sheet shows: the card stays, its button goes off.
  client.EditView().Items = {
      {"GeneralSpeedup60Minutes", 1}, {"ConstructionSpeedup5Minutes", 3}, {"GeneralSpeedup5Minutes", 0}};
  hud->RefreshNow();
  ASSERT_NE(Find("QuestSpeedup:General:5"), nullptr);
  EXPECT_FALSE(On(Find("QuestSpeedup:General:5")));
  EXPECT_TRUE(On(Find("QuestSpeedup:General:60")));
  EXPECT_EQ(Find("QuestSpeedup:General:5")->GetComponent<Engine::UI::Image>()->GetColor(), SpeedupScreens::OffColour);

  // A use sends the card's own item.
  ASSERT_TRUE(Testing::UiDriver(*frames).Click(*Find("QuestSpeedup:Construction:5")));
  // The button is named by kind and minutes, while the command carries the item's full key.
  // Exactly one command also shows that the refresh before it sent nothing.
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].values.Find("item")->AsString(), "ConstructionSpeedup5Minutes");
}

// Items are held here, so the empty list comes from the missing job and not from an empty stock.
TEST_F(SpeedupScreensTest, AJobNoneHasReadsCompleteWithNothingToSpend) {
  Start();
  client.EditView().Items = {{"GeneralSpeedup5Minutes", 2}};
  Open("building:nobody:2:0");
  EXPECT_EQ(TextOf(Find("SpeedupRemaining")), "Tamamlandı");
  // The fill is sized by its right anchor, so 1 means a full bar for a job that counts as done.
  EXPECT_EQ(Find("Fill")->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x, 1);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Notice"});
  EXPECT_FALSE(On(Find("VelixFinish")));
  EXPECT_FALSE(On(Find("QuickUse")));
}

// The second argument of Start says whether a server is configured. Without one the price is still
// worked out, 3,600 / 300 = 12, but nothing can be spent.
TEST_F(SpeedupScreensTest, OfflineEveryFinishIsOffAndTheSharedCardsFindNoView) {
  Start(false, false);
  Open(CentreJob());
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Notice"});
  EXPECT_EQ(TextOf(Find("Message")), "Bu işe uygun hızlandırman yok. Kazandığın eşyalar burada görünür.");
  EXPECT_EQ(TextOf(Find("VelixFinish")), "Velix ile bitir\n12 Velix");
  EXPECT_FALSE(On(Find("VelixFinish")));
  EXPECT_FALSE(On(Find("QuickUse")));
  // Raised on the button directly, since a button that is off would not take a player's click. The
  // handler itself must therefore refuse: the balance stays at 100 and the job goes on.
  Find("VelixFinish")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  EXPECT_EQ(session->Diamond()->Balance(), 100);
  EXPECT_TRUE(Centre().IsBusy());
}

// A wallet short of the price sends the player to the store: while no store has joined, the finish
// would do nothing and is drawn off; once one joins, the sheet's refresh turns it on and it opens
// the store, which comes back to this sheet.
TEST_F(SpeedupScreensTest, TheFinishOfAShortWalletWaitsForTheStore) {
  Start(false, true, 3'600);
  Economy::DiamondWallet& wallet = *session->Diamond();
  // Leaves 5 Velix against a price of 12, so the finish can only lead to the store.
  ASSERT_TRUE(wallet.TrySpend(wallet.Available() - 5));
  Open(CentreJob());
  EXPECT_EQ(TextOf(Find("VelixFinish")), "Velix ile bitir\n12 Velix");
  EXPECT_FALSE(On(Find("VelixFinish")));
  EXPECT_EQ(Find("VelixFinish")->GetComponent<Engine::UI::Image>()->GetColor(), SpeedupScreens::OffColour);

  std::vector<std::string> stores;
  std::function<void()> storeBack;
  // Keeps the job and the way back instead of drawing a store, so the test can choose when the
  // player returns.
  hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [&](const std::string& job, std::function<void()> back) {
    stores.push_back(job);
    storeBack = std::move(back);
  };
  // The sheet was drawn before the hook was set. Only the refresh looks at the hook again, and
  // without it the button would stay off.
  hud->RefreshNow();
  ASSERT_TRUE(On(Find("VelixFinish")));
  ASSERT_TRUE(Testing::UiDriver(*frames).Click(*Find("VelixFinish")));
  EXPECT_EQ(stores, std::vector<std::string>{CentreJob()});
  EXPECT_TRUE(client.colonyCommands.empty()) << "nothing is sent";
  EXPECT_EQ(wallet.Balance(), 5);
  ASSERT_TRUE(storeBack);
  // Another sheet is opened first, so the title check below proves that `back` reopens the
  // speed-ups rather than that they were still showing.
  hud->Sheets().OpenSheet("Store");
  storeBack();
  EXPECT_EQ(Title(), "Hızlandırma");
}

TEST_F(SpeedupScreensTest, AFinishThatEndsTheJobLeavesAndOneThatDoesNotStays) {
  // With the gate open a finish works although no server is configured. It ends the job within the
  // click, which is why backs is read straight after Raise, without a Step.
  Testing::LocalPlaytestToolsSeam::Open(true);
  Start(false, false);
  RunLane();
  Economy::BuildingInstance& centre = Centre();
  const std::string lane = ColonySpeedupRoad::LaneKey(RunLane());
  Open(lane);
  Find("VelixFinish")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  EXPECT_EQ(backs, 1) << "the lane's job is done";
  Open(Economy::BuildingJobKey(centre));
  // Opening the second sheet must not leave it: the count still comes from the lane alone.
  EXPECT_EQ(backs, 1);
  Find("VelixFinish")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  EXPECT_EQ(backs, 2);
  Testing::LocalPlaytestToolsSeam::Open(false);
}

TEST_F(SpeedupScreensTest, FiveSharedCardsLieInTwoRows) {
  Start(false, false);
  // Seven entries give five cards: NotAnItem names no known item and the construction item has a
  // count of 0. Keys are compared as text, so GeneralSpeedup10Minutes comes before
  // GeneralSpeedup5Minutes.
  client.EditView().Items = {{"GeneralSpeedup5Minutes", 2},     {"GeneralSpeedup10Minutes", 1},
                             {"ResearchSpeedup5Minutes", 1},    {"NotAnItem", 7},
                             {"RepairSpeedup15Minutes", 3},     {"ProductionSpeedup60Minutes", 1'234},
                             {"ConstructionSpeedup5Minutes", 0}};
  // The cards are drawn into the sheet that is open, so a new frame precedes each draw; otherwise
  // the rows of earlier draws would be counted too.
  InventoryWidgets(hud->Context(), hud->Widgets()).InventoryFrame("Envanter", {});
  EXPECT_EQ(Screens().DrawSharedSpeedupCards(std::nullopt, "", {}), 5);
  // A row holds four cards and is named after the index of its first one, so the fifth card starts
  // SharedSpeedupRow:4.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"SharedSpeedupRow:0", "SharedSpeedupRow:4"}));
  EXPECT_EQ(Find("SharedSpeedupRow:0")->ChildCount(), 4u);
  EXPECT_EQ(Find("SharedSpeedupRow:4")->ChildCount(), 1u);
  // Ordered by key.
  EXPECT_EQ(Find("SharedSpeedupRow:0")->Child(0)->Name(), "SharedSpeedup:GeneralSpeedup10Minutes");
  // Turkish groups thousands with a dot, so 1,234 items read ×1.234.
  EXPECT_EQ(TextOf(Find("SharedSpeedup:ProductionSpeedup60Minutes")->FindChild("Count")), "×1.234");
  EXPECT_EQ(TextOf(Find("SharedSpeedup:RepairSpeedup15Minutes")->FindChild("Name")), "15 dk Onarım");

  // For one construction job only what fits it stays: the general items.
  InventoryWidgets(hud->Context(), hud->Widgets()).InventoryFrame("Envanter", {});
  // The construction item would fit this job too, but none is held, which leaves the two general
  // items.
  EXPECT_EQ(Screens().DrawSharedSpeedupCards(std::nullopt, CentreJob(), {}), 2);
  InventoryWidgets(hud->Context(), hud->Widgets()).InventoryFrame("Envanter", {});
  EXPECT_EQ(Screens().DrawSharedSpeedupCards(Economy::SpeedupKind::Repair, "", {}), 1);

  // With no view at all there is nothing to read the items from, and the count must be 0 rather
  // than a failure.
  client.view.reset();
  InventoryWidgets(hud->Context(), hud->Widgets()).InventoryFrame("Envanter", {});
  EXPECT_EQ(Screens().DrawSharedSpeedupCards(std::nullopt, "", {}), 0);
}

// Three jobs run at once, a building's, a research and a production lane, and are offered in that
// order. Passing a job narrows the list to it, and an item's kind narrows it to the jobs it fits.
TEST_F(SpeedupScreensTest, ThePickerListsTheJobsAnItemFits) {
  Start(false, false);
  const std::string research = RunResearch();
  const std::string centre = CentreJob();
  const std::string lane = ColonySpeedupRoad::LaneKey(RunLane());
  auto listed = [this] {
    std::vector<std::string> names;
    for (const std::string& name : RowNames()) names.push_back(name);
    return names;
  };
  struct Case {
    const char* name;
    const char* item;
    std::string job;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"a general item from the inventory",
       "GeneralSpeedup5Minutes",
       "",
       {"UseSharedItem:" + centre, "UseSharedItem:" + research, "UseSharedItem:" + lane}},
      {"a general item from one job's sheet", "GeneralSpeedup5Minutes", centre, {"UseSharedItem:" + centre}},
      {"a research item", "ResearchSpeedup5Minutes", "", {"UseSharedItem:" + research}},
      {"a repair item with no repair running", "RepairSpeedup5Minutes", "", {"Paragraph"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screens().OpenSharedSpeedupPicker(c.item, c.job, {});
    EXPECT_EQ(listed(), c.rows);
  }
  // Reads the sheet left open by the last case, so the repair case has to stay at the end of the
  // table. The lane runs production, which a repair item does not fit.
  EXPECT_EQ(Title(), "Onarım · 5 dakika");
  EXPECT_EQ(TextOf(Find("Paragraph")), "Uygun aktif iş yok. Eşyan korundu.");
  // Only the end of the caption is checked here; the job's name in front of it is covered by the
  // next test.
  Screens().OpenSharedSpeedupPicker("GeneralSpeedup5Minutes", centre, {});
  EXPECT_TRUE(TextOf(Find("UseSharedItem:" + centre)).ends_with(" · 1 adet kullan"));
}

// The service lists its jobs in Turkish; the picker names them in the HUD's language.
TEST_F(SpeedupScreensTest, ThePickerNamesEachJobInTheHudsLanguage) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english, false);
    const std::string research = RunResearch();
    // The research and the lane are named by their ids, which are the same in both languages; only
    // the words around them change.
    const std::string researchId = session->Database()->Research().front()->id;
    const Economy::ProductionLane& lane = RunLane();
    const std::string laneId = lane.LaneId();
    const std::string laneKey = ColonySpeedupRoad::LaneKey(lane);
    Screens().OpenSharedSpeedupPicker("GeneralSpeedup5Minutes", "", {});
    const auto L = [english](const std::string& tr, const std::string& en) { return english ? en : tr; };
    const std::string use = L(" · 1 adet kullan", " · Use 1");
    EXPECT_EQ(TextOf(Find("UseSharedItem:" + CentreJob())), L("Komuta Merkezi Lv2", "Command Centre Lv2") + use);
    EXPECT_EQ(TextOf(Find("UseSharedItem:" + research)), L("Araştırma: ", "Research: ") + researchId + use);
    EXPECT_EQ(TextOf(Find("UseSharedItem:" + laneKey)), L("Üretim/onarım: ", "Production/repair: ") + laneId + use);
  }
}

TEST_F(SpeedupScreensTest, ASharedUseRunsOnceAtATimeAndShowsTheServersRefusalPlainly) {
  Start(false, false);
  // An account with nothing to prepare.
  hud->Context().HooksOf<PollHooks>().PrepareSharedAccount = nullptr;
  const std::string centre = CentreJob();
  int afters = 0;
  auto after = [&] {
    ++afters;
    hud->Sheets().OpenSheet("After");
  };
  // A busy client or a use already running: nothing starts.
  client.busy = true;
  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
  client.busy = false;
  hud->Context().Busy().committeeLoading = true;
  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
  hud->Context().Busy().committeeLoading = false;
  Step();
  EXPECT_TRUE(client.uses.empty());

  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
  Step();
  ASSERT_EQ(client.uses.size(), 1u);
  // committeeLoading is held from the start of the use until its answer is handled. It is the same
  // flag that turned a start away above, and it is what stops the second use below.
  EXPECT_TRUE(hud->Context().Busy().committeeLoading);
  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup10Minutes", centre, after));
  Step();
  EXPECT_EQ(client.uses.size(), 1u) << "the second waits for nothing: it does not start";
  const Testing::FakeArenaRemoteClient::UseCall& use = client.uses[0];
  EXPECT_EQ(use.item, "GeneralSpeedup5Minutes");
  EXPECT_EQ(use.target, centre);
  // The request id is 32 hexadecimal digits. The end of the test also checks that two uses get
  // different ids, so they can be told apart.
  ASSERT_EQ(use.requestId.size(), 32u);
  for (char digit : use.requestId) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(digit))) << use.requestId;
  client.AnswerNext("Sunucu: <b>iş bitti</b>");
  Step();
  Step();
  EXPECT_FALSE(hud->Context().Busy().committeeLoading);
  // Only the answered use called `after`; the three starts that were turned away did not.
  EXPECT_EQ(afters, 1);
  EXPECT_EQ(Title(), "After");
  // The message stands in the sheet that `after` opened. So `after` has to run first and the
  // message be added second, or the new sheet would wipe it out.
  GameObject* paragraph = Find("Paragraph");
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(TextOf(paragraph), "Sunucu: <b>iş bitti</b>");
  // Rich text is off, so the server's <b> shows as typed and cannot style the sheet.
  EXPECT_FALSE(paragraph->GetComponent<Engine::UI::Text>()->SupportRichText());

  // A client still holding an error sends nothing; after a success a staged world reloads the
  // scene, and nothing runs after it.
  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
  Step();
  EXPECT_EQ(client.uses.size(), 1u);
  // Nothing was sent, yet `after` still ran, so the player gets back to a sheet even when the use
  // fails early.
  EXPECT_EQ(afters, 2);
  client.error.reset();
  // Returning true reports that a world was staged. From there `after` must not run, so afters
  // stays at 2 although this use succeeds.
  hud->Context().HooksOf<PollHooks>().ApplyPvpWorld = [] { return true; };
  hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
  Step();
  client.AnswerNext();
  Step();
  Step();
  ASSERT_EQ(client.uses.size(), 2u);
  EXPECT_EQ(afters, 2);
  EXPECT_NE(client.uses[0].requestId, client.uses[1].requestId);
}

TEST_F(SpeedupScreensTest, ASharedUseWhosePreparationFailsSpendsNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::optional<std::string> shown;    // the shared-world notice before the use
    std::optional<std::string> failure;  // what the preparation leaves in homeError
    bool uses;
  };
  // What stops a use is a failure left by the preparation itself, not the mere presence of a
  // notice. The last case keeps its old notice all the way through and still spends the item.
  const std::vector<Case> cases = {
      {"the account is not ready", std::nullopt, "Ortak dünya hesabına giriş yap.", false},
      {"a new failure replaces an old notice", "eski uyarı", "Koloni güncelleniyor…", false},
      {"a notice shown before does not stop the use", "eski uyarı", std::nullopt, true},
  };
  Start(false, false);
  const std::string centre = CentreJob();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start runs once for the whole table, so what the previous case left in the client is cleared
    // by hand.
    client.uses.clear();
    client.error.reset();
    SharedWorldClient& shared = hud->SharedWorld();
    shared.SetHomeError(c.shown);
    hud->Context().HooksOf<PollHooks>().PrepareSharedAccount = [&shared, &c]() -> Engine::Routine {
      // The inner lambda captures nothing and takes its values as parameters, because a coroutine
      // keeps its parameters but not the closure it was called on. A capture would dangle once the
      // temporary lambda is gone.
      return [](SharedWorldClient& world, std::optional<std::string> failure) -> Engine::Routine {
        if (failure) world.SetHomeError(std::move(failure));
        co_return;
      }(shared, c.failure);
    };
    int afters = 0;
    auto after = [&] {
      ++afters;
      hud->Sheets().OpenSheet("After");
    };
    hud->Context().StartRoutine(Screens().UseSharedSpeedup("GeneralSpeedup5Minutes", centre, after));
    Step();
    EXPECT_EQ(client.uses.size(), c.uses ? 1u : 0u);
    if (c.uses) {
      client.AnswerNext();
      Step();
      Step();
    }
    EXPECT_FALSE(hud->Context().Busy().committeeLoading);
    // `after` runs whether the item was spent or not, so a failed preparation also brings the
    // player back.
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(shared.HomeError(), c.failure ? c.failure : c.shown);
    GameObject* paragraph = Find("Paragraph");
    if (c.failure) {
      ASSERT_NE(paragraph, nullptr);
      EXPECT_EQ(TextOf(paragraph), *c.failure);
    } else {
      // An old notice that did not stop the use is not repeated on the sheet either.
      EXPECT_EQ(paragraph, nullptr);
    }
  }
}

TEST_F(SpeedupScreensTest, ALanesItemsAreTheGeneralAndItsOwnKind) {
  for (bool english : {true, false}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english);
    hud->Sheets().OpenSheet("Lane");
    Economy::ProductionLane& repair = RunLane(true);
    // Two entries must be left out: the production item, because the lane repairs, and the 5
    // minute repair item, because its count is 0. The lane's own kind is listed before the general
    // one.
    client.EditView().Items = {{"ProductionSpeedup5Minutes", 4},
                               {"RepairSpeedup15Minutes", 2},
                               {"GeneralSpeedup60Minutes", 1},
                               {"RepairSpeedup5Minutes", 0}};
    Screens().MilitarySpeedupItems(repair, {});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"MilitaryItem_RepairSpeedup15Minutes",
                                                    "MilitaryItem_GeneralSpeedup60Minutes"}));
    EXPECT_EQ(TextOf(Find("MilitaryItem_RepairSpeedup15Minutes")),
              english ? "Repair · 15 min · ×2" : "Onarım · 15 dk · ×2");
    EXPECT_EQ(TextOf(Find("MilitaryItem_GeneralSpeedup60Minutes")),
              english ? "General · 60 min · ×1" : "Genel · 60 dk · ×1");
  }
  // Goes on with the HUD of the loop's last pass, which is why the message below is Turkish; the
  // order of the languages in the loop matters.
  hud->Sheets().OpenSheet("Lane");
  Economy::ProductionLane& repair = RunLane(true);
  // An absent item list means that the stock is not known yet, which is different from an empty
  // one: the player is asked to refresh.
  client.EditView().Items.reset();
  Screens().MilitarySpeedupItems(repair, {});
  EXPECT_EQ(TextOf(Find("Message")), "Envanteri görmek için durumu yenile.");

  client.EditView().Items = {{"RepairSpeedup15Minutes", 2}};
  hud->Sheets().OpenSheet("Lane");
  Screens().MilitarySpeedupItems(repair, {});
  EXPECT_TRUE(On(Find("MilitaryItem_RepairSpeedup15Minutes")));

  // A lane waiting for energy keeps its items on show but cannot use them, so the button is there
  // and off.
  repair.SetEnergyStalled(true);
  hud->Sheets().OpenSheet("Lane");
  Screens().MilitarySpeedupItems(repair, {});
  EXPECT_FALSE(On(Find("MilitaryItem_RepairSpeedup15Minutes")));
}

// The offline note takes the paragraph in which the plan would otherwise stand.
TEST_F(SpeedupScreensTest, OfflineQuickActionsSayNothingServesTheFinishes) {
  Start(true, false, 3'600);
  hud->Sheets().OpenSheet("Job");
  Screens().QuickActions(CentreJob(), {});
  EXPECT_EQ(TextOf(Find("Paragraph")), "Offline: no server holds your items or finishes. Connect to speed this up.");
  EXPECT_FALSE(On(Find("QuickUse")));
  EXPECT_FALSE(On(Find("VelixFinish")));
}

TEST_F(SpeedupScreensTest, QuickActionsOfferThePlanAndThePriceAndHandALaneToItsOwnBlock) {
  Start(false, true, 3'600);
  // One 60 minute item covers the 3,600 seconds exactly, so quick use is on. The finish costs
  // 3,600 / 300 = 12, written here on one line and not on two as in the sheet.
  client.EditView().Items = {{"GeneralSpeedup60Minutes", 1}};
  hud->Sheets().OpenSheet("Job");
  Screens().QuickActions(CentreJob(), {});
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Paragraph", "QuickUse", "VelixFinish"}));
  EXPECT_EQ(TextOf(Find("Paragraph")), "1 × 60 dk");
  EXPECT_TRUE(On(Find("QuickUse")));
  EXPECT_EQ(TextOf(Find("VelixFinish")), "Velix ile bitir · 12");
  EXPECT_TRUE(On(Find("VelixFinish")));

  // A server-owned lane gets the lane's block; a paused one cannot be quickened.
  Testing::ServerColonyEconomySeam::Set(*session, true);
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    Economy::ProductionLane& lane = RunLane();
    // Being owned by the server is what sends QuickActions to the lane's block; the kind of job
    // alone does not.
    lane.SetServerOwned(true);
    lane.SetPlayerPaused(paused);
    hud->Sheets().OpenSheet("Lane");
    Screens().QuickActions(ColonySpeedupRoad::LaneKey(lane), {});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Paragraph", "MilitaryQuick", "MilitaryVelix", "MilitaryRefresh"}));
    // A price of 2 means that between 301 and 600 seconds are left. It stays on the button while
    // the lane is paused, and only the button's state changes.
    EXPECT_EQ(TextOf(Find("MilitaryVelix")), "VELIX İLE BİTİR · 2");
    EXPECT_EQ(On(Find("MilitaryQuick")), !paused);
    EXPECT_EQ(On(Find("MilitaryVelix")), !paused);
  }
  ASSERT_TRUE(Testing::UiDriver(*frames).Click(*Find("MilitaryRefresh")));
  Economy::ProductionLane& lane = RunLane();
  // The loop ended on a paused lane, whose quick button would not take the click below.
  lane.SetPlayerPaused(false);
  hud->Sheets().OpenSheet("Lane");
  Screens().QuickActions(ColonySpeedupRoad::LaneKey(lane), {});
  ASSERT_TRUE(Testing::UiDriver(*frames).Click(*Find("MilitaryQuick")));
  // One command in all, so the click on MilitaryRefresh before it sent none.
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "speedup");
  EXPECT_EQ(client.colonyCommands[0].values.Find("mode")->AsString(), "quick");
  EXPECT_EQ(client.colonyCommands[0].values.Find("job")->AsString(), ColonySpeedupRoad::LaneKey(lane));
}

// Writes the screen as a picture for a person to look at, then checks what can be measured. Frames
// are stepped first so that the layout has settled before it is drawn.
void Picture(Testing::SpeedupsHud& test, const std::string& name) {
  Testing::UiDriver ui{*test.frames};
  test.frames->StepFrames(2, 0.3);
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
  const Engine::Image picture = ui.RenderPixels();
  EXPECT_EQ(picture.width, 390);
  EXPECT_EQ(picture.height, 844);
  // Nothing of the sheet reaches past the screen.
  for (const char* part : {"SpeedupActionDock", "SpeedupSummary", "FinishActions"}) {
    // A screen has only some of these parts, so a missing one is passed over. Only the top and
    // bottom edges are checked, with half a pixel allowed for rounding.
    if (GameObject* found = test.Find(part)) {
      const Engine::Rect rect = ui.ScreenRect(*found);
      EXPECT_GE(rect.y, -0.5f) << part;
      EXPECT_LE(rect.y + rect.height, 844.5f) << part;
    }
  }
}

// The pictures are not compared with stored ones: the test fails on a wrong size or on a part
// beyond the screen, and legibility is left to the eye. Each picture begins with its own Start, so
// no sheet or item carries over.
TEST_F(SpeedupScreensTest, TheScreensDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    Start(english, true, 5'000);
    client.EditView().Items = {{"GeneralSpeedup60Minutes", 1},
                               {"ConstructionSpeedup5Minutes", 3},
                               {"ConstructionSpeedup15Minutes", 12},
                               {"GeneralSpeedup5Minutes", 2}};
    // The sub-unit -1 asks for the building's own job instead of one of its sub-units'.
    hud->Context().HooksOf<BuildingHooks>().OpenBuildingSpeedups(&Centre(), -1);
    Picture(*this, "speedups_" + language);

    Start(english, false, 5'000);
    hud->Context().HooksOf<BuildingHooks>().OpenBuildingSpeedups(&Centre(), -1);
    Picture(*this, "speedups_offline_" + language);

    Start(english, false, 5'000);
    RunResearch();
    client.EditView().Items = {{"GeneralSpeedup5Minutes", 2}};
    Screens().OpenSharedSpeedupPicker("GeneralSpeedup5Minutes", "", {});
    Picture(*this, "speedup_picker_" + language);

    Start(english, true, 301);
    hud->Sheets().OpenSheet(hud->Context().BuildingName(Centre().Definition().id));
    const ActionDock dock = hud->Sheet().CreateActionDock(
        "BuildingUpgrade", english ? "UPGRADE  1 → 2" : "YÜKSELTME  1 → 2", "", [] {}, std::nullopt, false);
    std::function<void()> refresh =
        hud->Context().HooksOf<BuildingHooks>().SplitFinishAction(dock.Button, CentreJob(), {});
    // Hands the step to the sheet so that the buttons stay current while Picture steps the frames;
    // the call after it fills them in for the first time.
    hud->Sheets().SetRefreshDetails(refresh);
    refresh();
    Picture(*this, "split_finish_" + language);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
