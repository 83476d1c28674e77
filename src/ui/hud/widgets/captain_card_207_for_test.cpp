/*
 * Builds captain cards against a real session on the shipped game data and compares their fields.
 * The roster is replaced by one known captain, and a second record with the same id but other
 * numbers serves as the override. A table covers owned, overridden, not owned and unknown
 * captains, and two calls at the end cover the fields that are passed straight through.
 */
#include "ui/hud/widgets/captain_card_207_for.h"

#include <gtest/gtest.h>

#include <string>

#include "captains/captain_names.h"
#include "core/captain_presentation_catalog.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

TEST(CaptainCard207ForTest, AnOwnedCaptainShowsLevelAndRankInTheHudLanguageAndAStrangerNone) {
  Engine::Log::SetEchoToStderr(false);
  // Declared before the session is created, so the data folder is in place when the session starts
  // and outlasts the test's later objects.
  Testing::ScopedDataFolder folder;
  Testing::FrameDriver frames;
  Session::GameSession* session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  // One frame is run before the session is asked whether it is ready.
  frames.Step(0.05);
  ASSERT_TRUE(session && session->IsReady());
  Core::CaptainSaveData owned;
  owned.CaptainId = "CAP_B01";
  owned.Level = 12;
  owned.Rank = 3;
  // Clearing the roster first makes the "not owned" case certain: CAP_B02 can't be there from the
  // start of the session.
  session->Captains()->Owned.clear();
  session->Captains()->Owned.push_back(owned);
  // Has the same id as the roster's captain but a different level and rank, so the detail line
  // shows which of the two records was read.
  Core::CaptainSaveData other = owned;
  other.Level = 40;
  other.Rank = 5;
  HudProcessState state;
  HudContext context(state);
  context.SetSession(session);
  const Core::CaptainPresentationCatalog* catalog = session->Database()->CaptainPresentation();
  // The loop below calls the catalogue directly, so the test stops here if there is none.
  ASSERT_NE(catalog, nullptr);

  struct Case {
    const char* what;
    const char* id;
    bool english;
    // Null means that the roster is searched.
    const Core::CaptainSaveData* ownedOverride;
    const char* detail;
  };
  const Case cases[] = {
      {"owned, Turkish", "CAP_B01", false, nullptr, "Sv. 12 · R. 3"},
      {"owned, English", "CAP_B01", true, nullptr, "Lv. 12 · R. 3"},
      {"the override wins over the roster", "CAP_B01", true, &other, "Lv. 40 · R. 5"},
      {"not owned", "CAP_B02", true, nullptr, ""},
      {"unknown to the catalogue", "CAP_NOBODY", false, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context.SetEnglishFlag(c.english);
    const CaptainCard207 card = CaptainCard207For(context, c.id, true, std::string("Free"), false, c.ownedOverride);
    EXPECT_EQ(card.Id, c.id);
    EXPECT_EQ(card.Name, Captains::CaptainNames::Full(c.id, c.id));
    // The detail is compared as an optional that holds a text: a captain who isn't owned has an
    // empty string there, not nullopt.
    EXPECT_EQ(card.Detail, std::optional<std::string>(c.detail));
    const Core::CaptainPresentationCatalog::Entry* entry = catalog->Get(c.id);
    // The expected portrait is taken from the same catalogue, so the check holds for ids with and
    // without an entry.
    EXPECT_EQ(card.Portrait, entry ? entry->portrait : nullptr);
  }
  // Here null is written out, so the unknown id is checked without relying on the catalogue's
  // answer.
  EXPECT_EQ(CaptainCard207For(context, "CAP_NOBODY", false, std::nullopt, false).Portrait, nullptr);
  // Availability and selection are the opposite of those in the loop, so a card with fixed values
  // would fail one of the checks.
  const CaptainCard207 passed = CaptainCard207For(context, "CAP_B01", false, std::string("On duty"), true);
  EXPECT_FALSE(passed.Available);
  EXPECT_TRUE(passed.Selected);
  EXPECT_EQ(passed.State, std::optional<std::string>("On duty"));
}

}  // namespace
}  // namespace QuarnHalvane::UI
