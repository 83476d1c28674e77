/*
 * Runs the population sheet inside a live HUD and checks what the player reads and presses against
 * the allocation, the saved game and the command sent to a server. The usual path is to start a
 * session, set a draft, open the sheet, find widgets by their path and press them, then compare
 * captions with the allocation's state. The draft is set before the sheet opens, so the first
 * drawing already shows it. Loops over cases give each one its own data folder and driver, so that
 * nothing saved by one case is loaded by the next.
 */
#include "ui/screens/colony/population_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/save/game_save_data.h"
#include "core/save/population_save_data.h"
#include "economy/population/population_allocation.h"
#include "economy/population/population_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/rect_transform.h"
#include "session/save_service.h"
#include "testing/artifacts.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/colony/colony_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::PopulationApplyResult;

// The arguments stand in role order, 0 to 4, so the fourth is the nurses' share that the sheet
// does not show. The sum is not checked here, which lets a case build a draft of 95 on purpose.
Core::PopulationShares Shares(int32_t workers, int32_t engineers, int32_t scientists, int32_t nurses,
                              int32_t military) {
  Core::PopulationShares shares;
  shares.Workers = workers;
  shares.Engineers = engineers;
  shares.Scientists = scientists;
  shares.Nurses = nurses;
  shares.Military = military;
  return shares;
}

// The helpers look their widget up by path on every call. That matters after an apply, which draws
// a new sheet: a button fetched before it belongs to the old one.
class PopulationScreenTest : public ColonyScreensTest {
 public:
  PopulationScreen& Screen() { return hud->Feature<PopulationScreen>(); }
  Economy::PopulationAllocation& Allocation() { return *session->PopulationAllocation(); }
  static std::string Role(int32_t role, const std::string& child) {
    return Rows("PopulationRole_" + std::to_string(role) + "/" + child);
  }
  std::string Caption() { return Read("PopulationActions/PopulationConfirm/Caption"); }
  Engine::UI::Button* Confirm() { return ButtonAt("PopulationActions/PopulationConfirm"); }
  // The sum line: the paragraph after the role cards.
  std::string Sum() { return Read(Rows("Paragraph")); }
  // Reads the draft back through the save service instead of the allocation, so a match proves
  // that the step was written out. A failed load is recorded as a test failure and gives default
  // shares, so the empty optional is never dereferenced.
  Core::PopulationShares SavedDraft() {
    std::optional<Core::GameSaveData> saved;
    EXPECT_TRUE(session->Saves()->TryLoad(saved) && saved);
    return saved ? saved->Population.RoleAllocation.Draft : Core::PopulationShares{};
  }
};

TEST_F(PopulationScreenTest, TheApplyButtonTakesOnlyAWholeDraftOfShownRoles) {
  struct Case {
    const char* name;
    Core::PopulationShares draft;
    const char* sum;
    const char* caption;
    bool enabled;
  };
  // The first draft adds up to 35 + 30 + 30 = 95 and the caption asks for 100 %. The nurses' draft
  // reaches 95 + 5 = 100, so its caption says "Apply" although the button is disabled: caption and
  // button state have to be checked separately.
  const Case cases[] = {
      {"95 in all", Shares(35, 30, 30, 0, 0), "Allocation 95 / 100% · Not applied", "Need 100%", false},
      {"whole", Shares(25, 25, 25, 0, 25), "Allocation 100 / 100% · Not applied", "Apply", true},
      // The nurses are never shown: a saved share of theirs cannot be applied, only reverted.
      {"nurses", Shares(95, 0, 0, 5, 0), "Allocation 100 / 100% · Not applied", "Apply", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the driver, so it is destroyed after it and the folder outlasts the running
    // session.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    ASSERT_TRUE(Allocation().SetDraft(c.draft));
    Screen().OpenPopulation();
    EXPECT_EQ(Sum(), c.sum);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(Confirm()->IsInteractable(), c.enabled);
    // Also a press past a disabled button: the rules refuse it and nothing is applied.
    Confirm()->OnClick().Raise();
    EXPECT_EQ(Allocation().Confirmed(), c.enabled);
    if (!c.enabled) {
      EXPECT_EQ(Allocation().Draft(), c.draft);
    }
    // The name is a `const char*`; without the conversion to std::string the comparison would be
    // between two addresses.
    if (std::string(c.name) == "nurses") {
      // Nothing has been applied in this case, so there is no earlier split to return to: revert
      // gives the workers all 100 %, clears the nurses' 5 and saves the result.
      ASSERT_TRUE(ButtonAt("PopulationActions/PopulationRevert")->Press());
      EXPECT_EQ(Allocation().Draft(), Shares(100, 0, 0, 0, 0));
      EXPECT_EQ(SavedDraft(), Shares(100, 0, 0, 0, 0));
      EXPECT_EQ(Caption(), "Apply");
    }
    End(runtime);
  }
}

TEST_F(PopulationScreenTest, StepsOfFiveStayWithinTheirBoundsAndEachIsSaved) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Shares off the grid of 5 reach the bounds in the middle of a step: 97 + 5 = 102 is held at
  // 100, and 3 - 5 = -2 is held at 0.
  ASSERT_TRUE(Allocation().SetDraft(Shares(97, 3, 0, 0, 0)));
  Screen().OpenPopulation();
  ASSERT_TRUE(ButtonAt(Role(0, "Plus"))->Press());
  EXPECT_EQ(Allocation().Draft().Workers, 100);
  EXPECT_EQ(SavedDraft().Workers, 100);
  EXPECT_EQ(Read(Role(0, "Shares")), "Active 0% → 100%");
  EXPECT_FALSE(ButtonAt(Role(0, "Plus"))->IsInteractable());
  // A step moves its own role and leaves the others alone. After the first press the draft stands
  // at 100 + 3 = 103, and only this press brings it back to 100.
  ASSERT_TRUE(ButtonAt(Role(1, "Minus"))->Press());
  EXPECT_EQ(Allocation().Draft().Engineers, 0);
  EXPECT_FALSE(ButtonAt(Role(1, "Minus"))->IsInteractable());
  // Plus stays enabled although the draft already adds up to 100: a role's buttons follow its own
  // bounds, not the sum. The later step for role 4 relies on this and takes the draft to 105.
  EXPECT_TRUE(ButtonAt(Role(1, "Plus"))->IsInteractable());
  // A step that slips past a disabled button still stops at the bound.
  Screen().ChangePopulation(1, -5);
  EXPECT_EQ(Allocation().Draft().Engineers, 0);
  // The bar follows the draft.
  Screen().ChangePopulation(4, 5);
  // The fill's right anchor is the role's share divided by 100, so 5 % gives 0.05 even while the
  // whole draft stands at 105.
  EXPECT_FLOAT_EQ(Find(Role(4, "ShareBar/Fill"))->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x, 0.05f);
  // While edits are blocked nothing moves.
  hud->Context().Busy().allianceEconomyBusy = true;
  // The refresh lets the button take up the blocked state. The direct call below then shows that
  // ChangePopulation refuses by itself and does not depend on the button being disabled.
  Refresh();
  EXPECT_FALSE(ButtonAt(Role(4, "Plus"))->IsInteractable());
  Screen().ChangePopulation(4, 5);
  EXPECT_EQ(Allocation().Draft().Military, 5);
  hud->Context().Busy().allianceEconomyBusy = false;
  End(runtime);
}

TEST_F(PopulationScreenTest, OfflineApplyConfirmsSavesReopensAndCoolsDown) {
  Testing::FrameDriver runtime;
  Start(runtime);
  ASSERT_TRUE(Allocation().SetDraft(Shares(40, 20, 20, 0, 20)));
  Screen().OpenPopulation();
  // Before the first apply every bonus reads +0 %.
  for (int32_t role : PopulationScreen::ShownRoles)
    EXPECT_EQ(Read(Role(role, "Bonus")).substr(Read(Role(role, "Bonus")).find(" +")), " +0%");
  // Kept to compare with the modal after the press; a different object shows that the sheet was
  // built again and not just refreshed.
  Engine::GameObject* drawn = hud->Sheets().Modal();
  ASSERT_TRUE(Confirm()->Press());
  EXPECT_NE(hud->Sheets().Modal(), drawn) << "reopened";
  EXPECT_TRUE(Allocation().Confirmed());
  EXPECT_EQ(Allocation().Active(), Shares(40, 20, 20, 0, 20));
  // Loaded from the save, since the allocation's own flag would also be set if the apply had never
  // been written out.
  std::optional<Core::GameSaveData> saved;
  ASSERT_TRUE(session->Saves()->TryLoad(saved) && saved);
  EXPECT_TRUE(saved->Population.RoleAllocation.Confirmed);
  EXPECT_EQ(Sum(), "Allocation 100 / 100%");
  // The pool at Command Centre 10 is 2 %, shared by the active shares.
  EXPECT_EQ(Read(Role(0, "Bonus")), "Output +0.8%");
  // A role's bonus is the pool times its active share: 2 % × 40 % = 0.8 % for the workers and 2 %
  // × 20 % = 0.4 % for the military.
  EXPECT_EQ(Read(Role(4, "Bonus")), "Base DEF +0.4%");
  EXPECT_EQ(Read(Role(4, "Shares")), "Active 20% → 20%");
  const int64_t now = session->Clock()->Now();
  EXPECT_EQ(Caption(), UiFormat::Duration(Allocation().ReadyAt() - now));
  EXPECT_FALSE(Confirm()->IsInteractable());
  // The draft can still be edited meanwhile, and the bonus stays with the active shares; once the
  // cooldown is over an unchanged draft reads as applied.
  ASSERT_TRUE(ButtonAt(Role(0, "Minus"))->Press());
  // The two steps balance, 40 - 5 = 35 and 20 + 5 = 25, so the draft stays whole while it differs
  // from the active shares.
  ASSERT_TRUE(ButtonAt(Role(4, "Plus"))->Press());
  EXPECT_EQ(Read(Role(0, "Shares")), "Active 40% → 35%");
  EXPECT_EQ(Read(Role(0, "Bonus")), "Output +0.8%");
  EXPECT_EQ(Read(Role(4, "Bonus")), "Base DEF +0.4%");
  // Takes both steps back, to 40 and 20. The draft must equal the active shares again, or the
  // caption after the cooldown would not be "Applied".
  ASSERT_TRUE(ButtonAt(Role(0, "Plus"))->Press());
  ASSERT_TRUE(ButtonAt(Role(4, "Minus"))->Press());
  Advance(Allocation().ReadyAt() - now);
  Refresh();
  EXPECT_EQ(Caption(), "Applied");
  EXPECT_FALSE(Confirm()->IsInteractable());
  End(runtime);
}

TEST_F(PopulationScreenTest, AConfiguredServerGetsTheDraftAsTheCommandsShares) {
  Testing::FrameDriver runtime;
  // The second argument chooses English and the third sets up the server, so the press sends a
  // command where the offline test confirms on the spot.
  Start(runtime, true, true);
  ASSERT_TRUE(Allocation().SetDraft(Shares(40, 20, 20, 0, 20)));
  Screen().OpenPopulation();
  ASSERT_TRUE(Confirm()->Press());
  // An assertion and not an expectation, because the lines below index the first command and must
  // not run on an empty list.
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "population");
  Engine::Json::Object payload;
  // The expected value goes through the same server profile conversion as real shares. The test
  // therefore fixes the action, the "shares" key and the numbers, but not how each share is
  // spelled in the JSON.
  payload.Set("shares", Engine::Json::ToJson(Shares(40, 20, 20, 0, 20), Engine::Json::Profile::Server));
  EXPECT_EQ(client.colonyCommands[0].values, Engine::Json::Value(std::move(payload)));
  EXPECT_FALSE(Allocation().Confirmed()) << "the server confirms";
  End(runtime);
}

TEST_F(PopulationScreenTest, BeforeCommandCentreTenOnlyTheOverviewAndTheUnlockSentenceShow) {
  Testing::FrameDriver runtime;
  // Level 9 is the last one below the unlock at 10. English is off, so the expected title and
  // sentence are the Turkish ones.
  Start(runtime, false, false, 9);
  Screen().OpenPopulation();
  EXPECT_EQ(Title(), "Nüfus");
  EXPECT_EQ(Read(Rows("Paragraph")), "Dağılım Komuta Merkezi 10'da açılır.");
  // A null result means the role cards and the actions were not built at all, as opposed to being
  // drawn disabled.
  EXPECT_EQ(Find(Role(0, "Role")), nullptr);
  EXPECT_EQ(Find("PopulationActions"), nullptr);
  const Economy::PopulationService& population = *session->PopulationService();
  EXPECT_EQ(Read(Rows("PopulationOverview/Count")), Engine::FormatNumber(population.CurrentPopulation(), "N0") + " / " +
                                                        Engine::FormatNumber(population.Capacity(), "N0"));
  End(runtime);
}

TEST_F(PopulationScreenTest, TheCapacityBarIsThePopulationsShareAndEmptyWithoutCapacity) {
  struct Case {
    int32_t capacity;
    double population;
    const char* count;
    const char* growth;
    float fill;
  };
  // With no capacity the share would be 0 / 0, which is not a number in floating point, so the bar
  // has to come out as 0. The second case is the plain ratio, 50 / 200 = 0.25.
  const Case cases[] = {
      {0, 0, "0 / 0", "At capacity", 0},
      {200, 50, "50 / 200", "+0.0 / hour", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    StartOn(runtime, SmallColonyData(c.capacity));
    Economy::PopulationService& population = *session->PopulationService();
    population.Restore(c.population, 0, 0, 0, 0);
    ASSERT_EQ(population.Capacity(), c.capacity);
    Screen().OpenPopulation();
    runtime.StepFrames(2, 0.3);
    EXPECT_EQ(Read(Rows("PopulationOverview/Count")), c.count);
    EXPECT_EQ(Read(Rows("PopulationOverview/Growth")), c.growth);
    EXPECT_FLOAT_EQ(Find(Rows("PopulationOverview/PopulationCapacity/Fill"))
                        ->GetComponent<Engine::UI::RectTransform>()
                        ->AnchorMax()
                        .x,
                    c.fill);
    // The labels could read correctly although something failed while the frames ran, so the log
    // is checked for such errors too.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "threw"), 0);
    End(runtime);
  }
}

TEST_F(PopulationScreenTest, ItsButtonsDoNothingOnASheetNoLongerOpenOrWhileEditsAreBlocked) {
  for (const std::string how : {"replaced", "closed", "blocked"}) {
    SCOPED_TRACE(how);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    ASSERT_TRUE(Allocation().SetDraft(Shares(40, 20, 20, 0, 20)));
    Screen().OpenPopulation();
    // The pointers are taken while the sheet is open and used again after it was closed or
    // replaced. No frame is stepped in between, and the test relies on the old buttons still
    // existing at that point.
    const std::vector<Engine::UI::Button*> stale{ButtonAt(Role(0, "Plus")), ButtonAt(Role(1, "Minus")),
                                                 ButtonAt("PopulationActions/PopulationRevert"), Confirm()};
    // Each button must be usable first. Otherwise the unchanged draft at the end would prove
    // nothing, since the press might have had no effect on the open sheet either.
    for (Engine::UI::Button* button : stale) {
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->IsInteractable());
    }
    if (how == "closed") hud->Sheets().CloseSheet();
    if (how == "replaced") hud->Sheets().OpenSheet("Other");
    hud->Context().Busy().allianceEconomyBusy = how == "blocked";
    // Raising the click event goes past the button's own enabled state, so the refusal has to come
    // from the handler behind it.
    for (Engine::UI::Button* button : stale) button->OnClick().Raise();
    EXPECT_EQ(Allocation().Draft(), Shares(40, 20, 20, 0, 20));
    EXPECT_FALSE(Allocation().Confirmed());
    EXPECT_EQ(Title(), how == "closed" ? "<no sheet>" : how == "replaced" ? "Other" : "Population");
    hud->Context().Busy().allianceEconomyBusy = false;
    End(runtime);
  }
}

TEST_F(PopulationScreenTest, TheInformationSheetNamesThePoolAndLeadsBack) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenPopulation();
  Screen().OpenPopulationInfo();
  EXPECT_EQ(Title(), "Population · Info");
  Testing::UiDriver ui{runtime};
  const std::vector<std::string> texts = ui.TextsOf(*hud->Sheets().Modal());
  // Searches every text on the sheet, so the line may move within the layout without breaking the
  // test.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Bonus pool: " + Engine::FormatNumber(Allocation().Pool(), "P0")),
            texts.end());
  ASSERT_TRUE(ButtonAt("Header/Back")->Press());
  EXPECT_EQ(Title(), "Population");
  End(runtime);
}

TEST_F(PopulationScreenTest, TheTopBarOpensTheSheet) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Checked before the call, so an action that was never connected fails with a clear message
  // here.
  ASSERT_TRUE(static_cast<bool>(hud->Chrome().GetActions().OpenPopulation));
  hud->Chrome().GetActions().OpenPopulation();
  EXPECT_EQ(Title(), "Population");
  End(runtime);
}

TEST_F(PopulationScreenTest, TheSheetDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string name = std::string("population_") + (english ? "en" : "tr");
    SCOPED_TRACE(name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    ASSERT_TRUE(Allocation().SetDraft(Shares(40, 20, 20, 0, 20)));
    // Confirming 40 / 20 and then drafting 35 / 25 gives the picture its fullest state: active and
    // draft shares that differ, bonuses above zero and a running cooldown.
    ASSERT_EQ(Allocation().Confirm(), PopulationApplyResult::Success);
    ASSERT_TRUE(Allocation().SetDraft(Shares(35, 25, 20, 0, 20)));
    Screen().OpenPopulation();
    runtime.StepFrames(2, 0.3);
    Testing::UiDriver ui{runtime};
    // The assertion covers the rendering alone; whether the text is legible is for a person to see
    // in the saved picture.
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
    End(runtime);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
