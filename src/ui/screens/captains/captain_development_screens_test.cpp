// The captain growth and development sheets over an offline colony: the growth picker with its
// legacy and empty rosters, the fall-back of an id that cannot be developed, the hero's rank, the
// Level tab at the pool's edge and the cap, the Rank tab's steps, the server gates, and a level
// and a rank step paid, saved and still there after a restart.
#include "ui/screens/captains/captain_development_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "captains/captain_growth.h"
#include "core/save/arena_remote_view.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/captains/captain_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Captains::CaptainGrowth;
using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Engine::GameObject;

// Only the named fields are set, and the others keep their CaptainSaveData defaults. The default
// arguments describe a fresh captain of rank 1 with no steps and no bottle XP, so a test spells
// out just what it varies.
CaptainSaveData Captain(const char* id, int32_t level, int32_t rank = 1, int32_t steps = 0, int64_t bottle = 0) {
  CaptainSaveData captain;
  captain.CaptainId = id;
  captain.Level = level;
  captain.Rank = rank;
  captain.RankSteps = steps;
  captain.BottleExperience208 = bottle;
  return captain;
}

// Each test calls Start() first, because Screens() and Roster() dereference hud and session
// without a check. It then fills the roster through Own() and opens a sheet, since changing the
// roster does not itself redraw anything here.
class CaptainDevelopmentScreensTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  CaptainDevelopmentScreensTest() : OfflineHud(CaptainScreens::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(frames);
  }
  void Start(bool english = true) {
    // A fatal assertion inside a helper returns from the helper alone, so after a failed start the
    // calling test runs on with cc and cap as they were.
    ASSERT_TRUE(StartHud(frames, english));
    // The Command Centre level comes from the screens themselves, so the prices and the cap that
    // the tests work out match those the sheets use.
    cc = Screens().CommandCentre();
    cap = CaptainGrowth::LevelCap(cc);
  }
  CaptainDevelopmentScreens& Screens() { return hud->Feature<CaptainDevelopmentScreens>(); }
  CaptainRosterSaveData& Roster() { return *session->Captains(); }
  // Replaces the owned captains and the shared XP pool together. Shards and the growth revision
  // stay as they were, so a test that depends on them sets them separately.
  void Own(std::vector<CaptainSaveData> captains, int64_t pool = 0) {
    Roster().Owned = std::move(captains);
    Roster().TacticalReports = pool;
  }
  // The frame step lets the deferred removal of the previous drawing finish. Without it a lookup
  // by name could still meet objects of the sheet just replaced.
  void Open(const std::string& id, int32_t tab) {
    Screens().OpenCaptainDevelopment(id, tab);
    frames.Step(0.05);
  }
  GameObject* Find(const std::string& name) { return Page().Find(name); }
  Engine::UI::Button* ButtonOf(const std::string& name) {
    GameObject* found = Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // False stands for a missing button as well as for a disabled one. Where the difference matters,
  // a test also checks Find().
  bool Enabled(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    return button && button->IsInteractable();
  }
  // Acts like a player's click: a missing or disabled button raises nothing and gives false. The
  // frame step afterwards lets the redraw settle before the test reads the sheet again.
  bool Press(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  std::string TextIn(const std::string& parent, const std::string& child) {
    GameObject* found = Find(parent);
    GameObject* text = found ? Testing::SheetPage::FindUnder(*found, child) : nullptr;
    auto* label = text ? text->GetComponent<Engine::UI::Text>() : nullptr;
    return label ? label->GetText() : "<none>";
  }
  // Looks at the direct children of the sheet's content and needs the whole text to match. Rows
  // waiting for destruction are skipped, or a notice from the drawing before would count as still
  // shown.
  bool Paragraph(const std::string& text) {
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
      GameObject* child = rows->GetGameObject().Child(i);
      if (child->IsDestroyPending() || child->Name() != "Paragraph") continue;
      if (child->GetComponent<Engine::UI::Text>()->GetText() == text) return true;
    }
    return false;
  }
  // The reference points into the owned list, so it must not be kept over Own() or Restart().
  const CaptainSaveData& Saved(const char* id) {
    for (const CaptainSaveData& captain : Roster().Owned)
      if (captain.CaptainId == id) return captain;
    // The static entry gives the reference something lasting to point at. The failure is a
    // non-fatal one because fatal gtest assertions need a function returning void.
    static const CaptainSaveData none;
    ADD_FAILURE() << id << " is not in the roster";
    return none;
  }
  // An id without an entry counts as 0, so a stock spent to nothing reads the same whether its
  // entry is kept at 0 or removed.
  int32_t ShardsOf(const char* id) {
    for (const Core::CaptainShardSaveData& shard : Roster().Shards)
      if (shard.CaptainId == id) return shard.Count;
    return 0;
  }
  // The HUD ends before the session it draws from is destroyed, and the frame step lets that
  // destruction happen before Start() builds anew. What a test reads afterwards therefore no
  // longer comes from the old session's memory.
  void Restart(bool english = true) {
    End(frames);
    Engine::Object::Destroy(&session->GetGameObject());
    frames.Step(0.05);
    Start(english);
  }

  Testing::FrameDriver frames;
  // The Command Centre level and the captain level cap that follows from it. Both are placeholders
  // until Start() reads the real ones.
  int32_t cc = 1;
  int32_t cap = 0;
};

TEST_F(CaptainDevelopmentScreensTest, TheTwoHooksOpenTheGrowthSheetAndADevelopmentSheet) {
  Start();
  Own({Captain("CAP_B01", 3)});
  // The sheets are opened through the hook tables here, not through Screens(), which proves that
  // the feature filled both slots.
  const auto& growth = hud->Context().HooksOf<DrawerHooks>().OpenCaptainGrowth;
  const auto& development = hud->Context().HooksOf<HubHooks>().OpenCaptainDevelopment;
  ASSERT_TRUE(growth);
  ASSERT_TRUE(development);
  growth();
  frames.Step(0.05);
  EXPECT_EQ(Title(), "Captain Hall");
  EXPECT_NE(Find("HallTabs"), nullptr);
  // Tab 1 is the rank tab, which is why RankProgress is expected below; tab 0 would draw the level
  // summary.
  development("CAP_B01", 1);
  frames.Step(0.05);
  EXPECT_NE(Find("CaptainGrowthTabs"), nullptr);
  EXPECT_NE(Find("RankProgress"), nullptr);
}

TEST_F(CaptainDevelopmentScreensTest, AnEmptyRosterShowsTheHintAndNoCardsAndTheCatalogueStillOpens) {
  Start();
  Own({});
  int catalogue = 0;
  // A counter takes the place of the chrome's action, so the press can be checked without opening
  // the catalogue itself.
  hud->Chrome().GetActions().OpenCaptains = [&catalogue] { ++catalogue; };
  Screens().OpenCaptainGrowth();
  frames.Step(0.05);
  EXPECT_TRUE(Paragraph("Your roster is empty. Recruit your first captain in the Recruit tab."));
  EXPECT_EQ(TextIn("RosterSummary", "Subtitle"), "0 captains · 0 XP");
  EXPECT_NE(Find("Empty"), nullptr);
  ASSERT_TRUE(Press("GrowthCatalogue"));
  EXPECT_EQ(catalogue, 1);
}

TEST_F(CaptainDevelopmentScreensTest, ALegacyCaptainIsListedUnavailableAndItsSheetFallsBackToTheGrowthSheet) {
  Start();
  // The pool of -50 is shown as 0 XP in the summary, and the legacy captain still counts as one of
  // the two owned.
  Own({Captain("CAP_B01", 2), Captain("CAP_LEGACY_9", 4)}, -50);
  Roster().Shards = {{"CAP_B01", 12}};
  Screens().OpenCaptainGrowth();
  frames.Step(0.05);
  EXPECT_EQ(TextIn("RosterSummary", "Subtitle"), "2 captains · 0 XP");
  EXPECT_TRUE(Enabled("GrowthCaptain207Roster:CAP_B01"));
  EXPECT_FALSE(Enabled("GrowthCaptain207Roster:CAP_LEGACY_9"));
  EXPECT_EQ(TextIn("GrowthCaptain207Roster:CAP_B01", "Availability"), "12 Shard");
  EXPECT_EQ(TextIn("GrowthCaptain207Roster:CAP_LEGACY_9", "Availability"), "Legacy record");

  // Not known, not owned, or no id at all: the growth sheet instead.
  for (const char* id : {"CAP_LEGACY_9", "CAP_P01", ""}) {
    // A valid captain is opened first so that a hero is on the sheet. Its absence after the second
    // call then proves that the sheet was replaced, not that nothing had been drawn yet.
    Open("CAP_B01", 0);
    ASSERT_NE(Find("CaptainHero"), nullptr);
    Open(id, 0);
    EXPECT_EQ(Title(), "Captain Hall") << id;
    EXPECT_EQ(Find("CaptainHero"), nullptr) << id;
  }
}

TEST_F(CaptainDevelopmentScreensTest, TheHeroReadsARankOutsideOneToFiveAsTheNearest) {
  struct Case {
    int32_t rank;
    const char* shown;
  };
  const Case cases[] = {{0, "RANK I"}, {-1, "RANK I"}, {1, "RANK I"}, {3, "RANK III"}, {5, "RANK V"}, {7, "RANK V"}};
  Start();
  for (const Case& c : cases) {
    Own({Captain("CAP_B01", 2, c.rank)});
    Open("CAP_B01", 3);
    EXPECT_EQ(TextIn("CaptainHero", "Rank"), c.shown) << c.rank;
    EXPECT_EQ(TextIn("CaptainHero", "CurrentLevel"), "Level 2");
  }
}

TEST_F(CaptainDevelopmentScreensTest, ThePlusOneButtonFollowsThePoolAtTheSharedCost) {
  Start();
  // The case with two affordable levels aims at level 3, which a lower cap would rule out.
  ASSERT_GE(cap, 3);
  // Prices come from the shared rules and not from literals, so a change of balance leaves the
  // cases valid: one pays for level 1 to 2, two for level 1 to 3.
  const int64_t one = CaptainGrowth::UpgradeXp("CAP_B01", 1, 2, cc, 1);
  const int64_t two = CaptainGrowth::UpgradeXp("CAP_B01", 1, 3, cc, 1);
  struct Case {
    int64_t pool;
    int64_t bottle;
    bool plusOne;
    bool max;
    const char* dock;
  };
  // The pools sit on the exact edges. With one - 1 the next level is a single XP short, with one
  // it is just paid for, and with two the second button appears, aimed at level 3.
  const Case cases[] = {
      {one - 1, 0, false, false, "Not enough Captain XP. Earn more in DSSA."},
      {one, 0, true, false, "Choose target level"},
      {two, 0, true, true, "Choose target level"},
      // Bottle XP that covers the next level enables it with an empty pool.
      {0, one, true, false, "Choose target level"},
  };
  for (const Case& c : cases) {
    Own({Captain("CAP_B01", 1, 1, 0, c.bottle)}, c.pool);
    Open("CAP_B01", 0);
    EXPECT_EQ(Enabled("GrowthLevel:2"), c.plusOne) << c.pool;
    // The button for the next level is drawn even when it cannot be paid for, merely disabled. The
    // one for level 3 is left out until the pool reaches it.
    EXPECT_NE(Find("GrowthLevel:2"), nullptr) << c.pool;
    EXPECT_EQ(Find("GrowthLevel:3") != nullptr, c.max) << c.pool;
    EXPECT_EQ(TextIn("CaptainUpgradeDock", "DetailCopy"), c.dock) << c.pool;
    EXPECT_EQ(TextIn("CaptainLevelSummary", "LevelTarget"), "1  →  2");
  }
  // The sheet of the last case is still open: its bottle XP covers the whole price, so nothing is
  // asked of the shared pool.
  EXPECT_EQ(TextIn("GrowthLevel:2", "Cost"), "0 shared XP");
  EXPECT_EQ(TextIn("GrowthLevel:2", "Choice"), "+1 LEVEL");
}

TEST_F(CaptainDevelopmentScreensTest, ACaptainAtTheCapShowsMaxAndNoDock) {
  Start();
  // The large pool rules out a shortage of XP, which leaves the cap as the reason for the missing
  // dock.
  Own({Captain("CAP_B01", cap)}, 1'000'000);
  Open("CAP_B01", 0);
  EXPECT_EQ(TextIn("CaptainLevelSummary", "NextLevel"), "LEVEL CAP REACHED");
  EXPECT_EQ(TextIn("CaptainLevelSummary", "LevelTarget"), "MAX");
  EXPECT_EQ(TextIn("CaptainLevelSummary", "RequiredXp"), "Command Centre " + std::to_string(cc));
  EXPECT_EQ(TextIn("ATK", "Next"), "MAX");
  EXPECT_EQ(Find("CaptainUpgradeDock"), nullptr);
  EXPECT_NE(Find("Notice"), nullptr);
}

TEST_F(CaptainDevelopmentScreensTest, ACaptainBelowLevelOneShowsItsSummaryAndNoTargetsWithoutThrowing) {
  Start();
  for (int32_t level : {0, -4}) {
    Own({Captain("CAP_B01", level)}, 1'000'000);
    Open("CAP_B01", 0);
    EXPECT_NE(Find("CaptainLevelSummary"), nullptr) << level;
    EXPECT_EQ(TextIn("CaptainLevelSummary", "LevelNumber"), std::to_string(level));
    EXPECT_EQ(Find("CaptainUpgradeDock"), nullptr) << level;
    EXPECT_NE(Find("GrowthFooter"), nullptr) << level;
  }
  // The level that has no price is reported in the log while the sheet is still drawn down to its
  // footer. The log is read once, after both levels.
  EXPECT_TRUE(log.Contains("cannot be priced"));
}

TEST_F(CaptainDevelopmentScreensTest, PlusOneConfirmedIsPaidNoticedSavedAndStillThereAfterARestart) {
  Start();
  const int64_t one = CaptainGrowth::UpgradeXp("CAP_B01", 1, 2, cc, 1);
  // The 7 XP on top show that exactly the price is taken: a pool emptied by mistake would read 0
  // below, not 7.
  Own({Captain("CAP_B01", 1)}, one + 7);
  Open("CAP_B01", 0);
  // This press only leads to the confirmation sheet; the payment waits for GrowthConfirm.
  ASSERT_TRUE(Press("GrowthLevel:2"));
  EXPECT_EQ(Title(), "Confirm development");
  EXPECT_NE(Find("Recruitment:CAP_B01"), nullptr);
  EXPECT_NE(TextIn("Recruitment:CAP_B01", "Identity").find("Lv2 · " + std::to_string(one) + " shared XP"),
            std::string::npos);
  // Nothing is spent before the confirmation.
  EXPECT_EQ(Saved("CAP_B01").Level, 1);
  ASSERT_TRUE(Press("GrowthConfirm"));
  EXPECT_NE(Find("CaptainHero"), nullptr);
  EXPECT_TRUE(Paragraph("Captain upgraded."));
  EXPECT_EQ(Saved("CAP_B01").Level, 2);
  EXPECT_EQ(Roster().TacticalReports, 7);
  EXPECT_EQ(TextIn("CaptainHero", "CurrentLevel"), "Level 2");

  // The notice stays over tab changes and goes once the growth sheet opens.
  Open("CAP_B01", 1);
  EXPECT_TRUE(Paragraph("Captain upgraded."));
  Screens().OpenCaptainGrowth();
  frames.Step(0.05);
  Open("CAP_B01", 0);
  EXPECT_FALSE(Paragraph("Captain upgraded."));

  // The test makes no save call of its own, so level 2 and the remaining 7 XP must have been
  // written by the upgrade or by the shutdown.
  Restart();
  EXPECT_EQ(Saved("CAP_B01").Level, 2);
  EXPECT_EQ(Roster().TacticalReports, 7);
}

TEST_F(CaptainDevelopmentScreensTest, ARankStepIsPaidWithUniversalShardsOnceAndSaved) {
  Start();
  const int32_t cost = CaptainGrowth::RankStepCost(1);
  // With a cost of 1 the single personal shard would pay for the step alone, and no universal
  // shards would be needed.
  ASSERT_GT(cost, 1);
  Own({Captain("CAP_B01", 5)});
  // Personal shards go first and universal ones fill the gap. At a cost of 10, for example, 1
  // personal and 9 of the 10 universal shards are spent, leaving 0 and 1 as checked below.
  Roster().Shards = {{"CAP_B01", 1}, {"SHARD_UNIVERSAL_RARE", cost}};
  Open("CAP_B01", 1);
  // The plain step button takes personal shards alone, so it stays disabled here although the
  // universal stock would cover the gap.
  EXPECT_FALSE(Enabled("GrowthRankStep"));
  EXPECT_EQ(TextIn("CaptainUpgradeDock", "DetailCopy"), "Missing personal Shards: " + std::to_string(cost - 1));
  // The pointer is used for both presses without a new lookup. That works because the replaced
  // button lives on until the next frame step.
  Engine::UI::Button* universal = ButtonOf("GrowthUniversal");
  ASSERT_NE(universal, nullptr);
  ASSERT_TRUE(universal->IsInteractable());
  // A second press on the drawing the first one replaced, before the frame takes it away, sends
  // nothing more.
  universal->OnClick().Raise();
  universal->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_EQ(Saved("CAP_B01").RankSteps, 1);
  EXPECT_EQ(ShardsOf("CAP_B01"), 0);
  EXPECT_EQ(ShardsOf("SHARD_UNIVERSAL_RARE"), 1);
  EXPECT_TRUE(Paragraph("Captain upgraded."));

  Restart();
  EXPECT_EQ(Saved("CAP_B01").RankSteps, 1);
  EXPECT_EQ(ShardsOf("SHARD_UNIVERSAL_RARE"), 1);
}

TEST_F(CaptainDevelopmentScreensTest, TheRankTabsCaptionsByRankAndSteps) {
  Start();
  struct Case {
    const char* id;
    int32_t rank;
    int32_t steps;
    int32_t shards;
    const char* next;
    const char* count;
    const char* caption;  // none at the highest rank
    bool universal;
  };
  const int32_t fourth = CaptainGrowth::RankStepCost(4);
  // Both captions are named strings because the cases keep c_str() pointers into them; temporaries
  // would be gone before the loop reads them.
  const std::string promote = "Promote rank · " + std::to_string(fourth) + " Shard";
  const std::string chevron = "Complete chevron · " + std::to_string(fourth) + " Shard";
  // A rank takes five steps. With 4 done the next one completes the rank, so the caption speaks of
  // a promotion; with 3 done it completes a chevron. CAP_O01 gets no universal button from the
  // same stock that gives CAP_B01 one.
  const Case cases[] = {
      {"CAP_B01", 4, 4, 0, "IV  →  V", "Step 4 / 5", promote.c_str(), true},
      {"CAP_B01", 4, 3, 0, "IV  →  V", "Step 3 / 5", chevron.c_str(), true},
      {"CAP_O01", 4, 3, 0, "IV  →  V", "Step 3 / 5", chevron.c_str(), false},
      {"CAP_B01", 5, 0, 0, "Rank V", "MAXIMUM RANK", nullptr, false},
  };
  for (const Case& c : cases) {
    Own({Captain(c.id, 5, c.rank, c.steps)});
    Roster().Shards = {{"SHARD_UNIVERSAL_RARE", 1}};
    Open(c.id, 1);
    EXPECT_EQ(TextIn("RankProgress", "NextRank"), c.next) << c.id << c.rank << c.steps;
    EXPECT_EQ(TextIn("RankProgress", "StepCount"), c.count);
    EXPECT_EQ(ButtonOf("GrowthUniversal") != nullptr, c.universal) << c.id;
    if (c.caption) {
      EXPECT_EQ(TextIn("GrowthRankStep", "Caption"), c.caption);
      // Step panels count from 0, so the number of steps done is also the index of the next one:
      // with 3 done, Step:3 carries the NextStep mark.
      EXPECT_NE(Find("Step:" + std::to_string(c.steps)), nullptr);
      GameObject* next = Find("Step:" + std::to_string(c.steps));
      EXPECT_NE(next ? next->FindChild("NextStep") : nullptr, nullptr);
    } else {
      EXPECT_EQ(Find("CaptainUpgradeDock"), nullptr);
      EXPECT_EQ(Find("ShardSummary"), nullptr);
      // At the highest rank the five panels are still drawn, but none of them is marked as next.
      for (int step = 0; step < 5; ++step) {
        GameObject* panel = Find("Step:" + std::to_string(step));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->FindChild("NextStep"), nullptr) << step;
      }
    }
  }
}

TEST_F(CaptainDevelopmentScreensTest, AConfiguredClientWithoutCurrentDetailsAsksForARefreshAndDrawsNoBody) {
  Start();
  Own({Captain("CAP_B01", 2)}, 1'000);
  client.configured = true;
  struct Case {
    bool view;
    bool progress;
    int64_t revision;
    bool world;
    bool body;
  };
  // The body needs a view with progress, and also the world once the revision is above 0. Revision
  // 3 without a world draws no body, while revision 0 without one does.
  const Case cases[] = {
      {false, false, 0, false, false}, {true, false, 0, false, false}, {true, true, 3, false, false},
      {true, true, 3, true, true},     {true, true, 0, false, true},
  };
  for (const Case& c : cases) {
    // Each case starts from no view at all, so nothing set for the case before can make the
    // details look complete.
    client.view.reset();
    if (c.view) {
      Server::ArenaRemoteView& view = client.EditView();
      if (c.progress) view.Progress.emplace();
      view.WorldRevision = c.revision;
      if (c.world) view.WorldJson = "{}";
    }
    Open("CAP_B01", 0);
    // GrowthAccount stands in for the body: it is there exactly when the summary and the footer
    // are not.
    EXPECT_EQ(Find("GrowthAccount") == nullptr, c.body) << c.view << c.progress << c.revision << c.world;
    EXPECT_EQ(Find("CaptainLevelSummary") != nullptr, c.body);
    EXPECT_EQ(Find("GrowthFooter") != nullptr, c.body);
  }
}

TEST_F(CaptainDevelopmentScreensTest, ARefusedStepShowsTheRulesTextAsPlainTextAndSpendsNothing) {
  Start();
  const int64_t one = CaptainGrowth::UpgradeXp("CAP_B01", 1, 2, cc, 1);
  // The pool holds exactly the price, so the refusal below cannot come from a lack of XP.
  Own({Captain("CAP_B01", 1)}, one);
  Open("CAP_B01", 0);
  ASSERT_TRUE(Press("GrowthLevel:2"));
  // The roster moved on after the drawing: the step priced on the old one is refused.
  ++Roster().GrowthRevision;
  // The button is still enabled and the press goes through; it is the step behind it that is
  // refused.
  ASSERT_TRUE(Press("GrowthConfirm"));
  ASSERT_TRUE(Screens().Notice().has_value());
  EXPECT_FALSE(Screens().Notice()->empty());
  EXPECT_NE(*Screens().Notice(), "Captain upgraded.");
  EXPECT_TRUE(Paragraph(*Screens().Notice()));
  EXPECT_EQ(Saved("CAP_B01").Level, 1);
  EXPECT_EQ(Roster().TacticalReports, one);
  Engine::UI::RectTransform* rows = hud->Sheets().Content();
  for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
    GameObject* child = rows->GetGameObject().Child(i);
    // With rich text off, markup characters in a refusal's text are shown as they are and not read
    // as formatting.
    if (child->Name() == "Paragraph") EXPECT_FALSE(child->GetComponent<Engine::UI::Text>()->SupportRichText());
  }
}

TEST_F(CaptainDevelopmentScreensTest, RefreshFetchesTheWorldAndRedrawsOnlyTheSheetStillOpen) {
  Start();
  Own({Captain("CAP_B01", 2)}, 1'000);
  client.configured = true;
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "the player left for the growth sheet" : "the sheet stayed open");
    // Dropping the view makes the sheet ask for a refresh, which is what puts the GrowthAccount
    // button there in both rounds.
    client.view.reset();
    Open("CAP_B01", 0);
    // Requests are counted from here, since starting the HUD or the round before may have posted
    // some already.
    const size_t before = client.posted.size();
    ASSERT_TRUE(Press("GrowthAccount"));
    ASSERT_EQ(client.posted.size(), before + 1);
    EXPECT_EQ(client.posted.back(), "world");
    // A press while the client is busy sends nothing.
    client.busy = true;
    Press("GrowthAccount");
    EXPECT_EQ(client.posted.size(), before + 1);
    client.busy = false;
    if (leave) Screens().OpenCaptainGrowth();
    // The client now holds the details the level tab needs, so a redraw after the answers can show
    // the summary in place of the refresh button.
    client.EditView().Progress.emplace();
    // The HUD's own refresh may be out too: every request is answered.
    while (client.InFlight() > 0) client.AnswerNext();
    frames.Step(0.05);
    frames.Step(0.05);
    // An answer that arrives after the player has moved on must not pull them back to the
    // captain's sheet.
    EXPECT_EQ(Title(), leave ? "Captain Hall" : "Ece Tan");
    EXPECT_EQ(Find("CaptainLevelSummary") != nullptr, !leave);
  }
}

TEST_F(CaptainDevelopmentScreensTest, APendingCaptainCommandOffersTheRetryAndDisablesTheSteps) {
  Start();
  // XP is plentiful and the progress is present, so the pending command is what disables the step.
  Own({Captain("CAP_B01", 1)}, 1'000'000);
  client.configured = true;
  client.EditView().Progress.emplace();
  client.connection.PendingCaptain = Engine::Json::Value(Engine::Json::Object());
  Open("CAP_B01", 0);
  EXPECT_NE(Find("GrowthRetry"), nullptr);
  EXPECT_FALSE(Enabled("GrowthLevel:2"));
  // While a captain command is on its way the retry is not offered, though the pending one is
  // still recorded.
  client.captainCommandBusy = true;
  Open("CAP_B01", 0);
  EXPECT_EQ(Find("GrowthRetry"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
