// The arena panel's frame rules over its plain state: which page a draw shows, the lock, the
// status line, the summary texts, tab/back/close with an unsaved lineup, the back table, the
// entry points and the replay clock.
#include "ui/screens/arena/arena_panel_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/culture.h"

namespace QuarnHalvane::UI {
namespace {

using Page = ArenaPanelState::Page;
using BackResult = ArenaPanelState::BackResult;

// Makes a replay with one frame for each time and leaves the other fields at their defaults. Give
// the times in ascending order: the replay clock stops at the first frame that is not yet due, so
// a later one with a smaller time would wait behind it.
Core::ArenaMatch Replay(std::vector<double> times) {
  Core::ArenaMatch match;
  for (double time : times) {
    Core::ArenaFrame frame;
    frame.Time = time;
    match.Frames.push_back(frame);
  }
  return match;
}

// ArenaLocked compares the larger level with 8 and counts a missing server level as 0. The rows
// sit on both sides of that limit: 7 with 8 opens, 7 with 7 stays locked, and 9 with 3 shows that
// a low server level cannot lock a colony that is high enough.
TEST(ArenaPanelStateTest, CommandCentreOfColonyOrServerProfileUnlocks) {
  struct Case {
    int32_t colony;
    std::optional<int32_t> server;
    bool locked;
  };
  const Case cases[] = {
      {7, 8, false},            // the server profile's level counts
      {7, std::nullopt, true},  // no view or profile: the colony alone
      {8, std::nullopt, false},
      {7, 7, true},
      {9, 3, false},
      {0, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArenaPanelState::ArenaLocked(c.colony, c.server), c.locked) << c.colony;
  }
}

// Each row is drawn twice, unlocked and locked. The tab names are written out instead of taken
// from the constants, so changing a constant's text makes its row fail. The unknown tab shows the
// fallback to Home, which the lock still replaces.
TEST(ArenaPanelStateTest, LockCardStandsInForEveryArenaPageButGrowthAndItems) {
  struct Case {
    std::string_view tab;
    Page unlocked;
  };
  const Case cases[] = {
      {"Mücadele", Page::Home},    {"Kadrom", Page::Lineup},      {"Ödüller", Page::Rewards},
      {"Kayıtlar", Page::Records}, {"Sıralama", Page::Standings}, {"Bilgi", Page::Info},
      {"Gelişim", Page::Growth},   {"Eşyalar", Page::Inventory},  {"nonsense", Page::Home},
  };
  for (const Case& c : cases) {
    ArenaPanelState state;
    state.tab = c.tab;
    EXPECT_EQ(state.PageFor(false), c.unlocked) << c.tab;
    // These two tabs are tested before the lock in PageFor, so their page is the same in both
    // draws.
    const bool keepsPage = c.tab == ArenaPanelState::GrowthTab || c.tab == ArenaPanelState::ItemsTab;
    EXPECT_EQ(state.PageFor(true), keepsPage ? c.unlocked : Page::Locked) << c.tab;
  }
}

// The state is built up and never cleared, so each check shows one page winning over what is
// already set. The offer beats the records tab, the lineup tab then beats the offer, and the
// replay finally beats the lineup tab while the offer is still there.
TEST(ArenaPanelStateTest, ReplayThenLineupThenPreparationComeBeforeTheTab) {
  ArenaPanelState state;
  state.tab = ArenaPanelState::RecordsTab;
  state.selectedOffer = Core::ArenaOffer{};
  EXPECT_EQ(state.PageFor(false), Page::Preparation);
  state.tab = ArenaPanelState::LineupTab;
  EXPECT_EQ(state.PageFor(false), Page::Lineup);
  state.playback = Replay({0});
  EXPECT_EQ(state.PageFor(false), Page::Replay);
}

// The first row fills all three sources, and the next ones take away the highest remaining one to
// show what comes through. An empty problem string must behave like a missing one. The last two
// rows keep a problem set in account mode, to show that it is skipped whether or not there is a
// server error.
TEST(ArenaPanelStateTest, StatusLinePutsTheServerErrorFirst) {
  struct Case {
    std::string_view error;
    std::optional<std::string> problem;
    std::string message;
    bool accountMode;
    std::string shown;
  };
  const Case cases[] = {
      {"Sunucu hatası", std::string("Kadro yok"), "Kaydedildi", false, "Sunucu hatası"},
      {"", std::string("Kadro yok"), "Kaydedildi", false, "Kadro yok"},
      {"", std::nullopt, "Kaydedildi", false, "Kaydedildi"},
      {"", std::string(""), "Kaydedildi", false, "Kaydedildi"},
      {"", std::nullopt, "", false, ""},  // hidden
      // Account mode shows the server's error or the page's own text, never the profile build.
      {"", std::string("Kadro yok"), "Giriş yapıldı", true, "Giriş yapıldı"},
      {"Oturum geçersiz", std::string("Kadro yok"), "Giriş yapıldı", true, "Oturum geçersiz"},
  };
  for (const Case& c : cases) {
    ArenaPanelState state;
    state.message = c.message;
    EXPECT_EQ(state.StatusText(c.error, c.problem, c.accountMode), c.shown) << c.shown;
  }
}

// The text is 5 minus the used count, held at zero from below only. For the smallest int32_t the
// sum is 5 + 2147483648 = 2147483653, which no longer fits 32 bits, so this row fails if the
// subtraction is narrowed.
TEST(ArenaPanelStateTest, SummaryAttemptsNeverGoBelowZero) {
  struct Case {
    int32_t used;
    std::string shown;
  };
  const Case cases[] = {{0, "5 / 5"}, {3, "2 / 5"},  {5, "0 / 5"},
                        {9, "0 / 5"}, {-1, "6 / 5"}, {std::numeric_limits<int32_t>::min(), "2147483653 / 5"}};
  for (const Case& c : cases) EXPECT_EQ(ArenaPanelState::AttemptsText(c.used), c.shown) << c.used;
}

// PointsText takes no culture argument, so the test sets one around the call. The inner block ends
// the Turkish object's life before the English one is built, so the two never overlap.
TEST(ArenaPanelStateTest, PointsFollowTheHudCulture) {
  {
    Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    EXPECT_EQ(ArenaPanelState::PointsText(1234567), "1.234.567");
  }
  Engine::ScopedCulture english(Engine::Culture::EnUS);
  EXPECT_EQ(ArenaPanelState::PointsText(1234567), "1,234,567");
  // Three digits form a single group, so no separator appears.
  EXPECT_EQ(ArenaPanelState::PointsText(999), "999");
}

// The caption is looked up from the stripped key, as two calls in a row. The key and its caption
// can differ even in Turkish: "Mücadele" reads "Rakipler". The records row passes through the
// final fallback of TabCaption, not a comparison of its own.
TEST(ArenaPanelStateTest, TabCaptionsAndColours) {
  struct Case {
    std::string_view objectName;
    std::string_view tr;
    std::string_view en;
  };
  const Case cases[] = {
      {"arena_tab_Mücadele", "Rakipler", "Opponents"},
      {"arena_tab_Kadrom", "Kadrom", "Lineup"},
      {"arena_tab_Ödüller", "Ödüller", "Rewards"},
      {"arena_tab_Kayıtlar", "Kayıtlar", "Records"},
  };
  for (const Case& c : cases) {
    const std::string_view key = ArenaPanelState::TabKey(c.objectName);
    EXPECT_EQ(ArenaPanelState::TabCaption(key, false), c.tr);
    EXPECT_EQ(ArenaPanelState::TabCaption(key, true), c.en);
  }
  // The first channel alone tells the two colours apart, 0.42 against 0.13. Exact comparison works
  // because both sides are the same float literal.
  EXPECT_EQ(ArenaPanelState::TabColour("Kadrom", "Kadrom")[0], 0.42f);
  EXPECT_EQ(ArenaPanelState::TabColour("Mücadele", "Kadrom")[0], 0.13f);
}

// With an unsaved lineup a tab tap, back and close each leave the page as it is and say why.
TEST(ArenaPanelStateTest, UnsavedLineupRefusesTabBackAndClose) {
  int ran = 0;
  // Builds a new state for each run, because every refusal overwrites the message. The callback
  // counts into the shared variable, so a run from any copy would show up at the end.
  const auto dirtyLineup = [&] {
    ArenaPanelState state;
    state.tab = ArenaPanelState::LineupTab;
    state.dirty = true;
    state.returnTo = [&] { ++ran; };
    return state;
  };
  struct Case {
    const char* name;
    std::function<void(ArenaPanelState&, bool english)> act;
    std::string tr;
    std::string en;
  };
  const Case cases[] = {
      {"tab", [](ArenaPanelState& s, bool english) { s.Destination("Kayıtlar", english); },
       "Önce kadronu kaydet veya vazgeç.", "Save or discard your formation first."},
      {"back",
       [](ArenaPanelState& s, bool english) { EXPECT_EQ(s.HeaderBack(false, english).Result, BackResult::Redraw); },
       "Kaydedilmemiş kadro var. Kaydet veya Vazgeç kullan.", "Your formation is unsaved. Save or discard it."},
      {"close", [](ArenaPanelState& s, bool english) { EXPECT_FALSE(s.Close(english)); },
       "Kaydedilmemiş kadro var. Alttaki Kaydet veya Vazgeç düğmesini kullan.",
       "Your lineup is unsaved. Use Save or Discard below."},
  };
  for (const Case& c : cases) {
    // Three actions in two languages make six runs, each compared with its own wording. The lineup
    // tab matters for the back case: on an inventory sub-page HeaderBack would step to the
    // inventory's home before it looks at the unsaved flag.
    for (bool english : {false, true}) {
      ArenaPanelState state = dirtyLineup();
      c.act(state, english);
      EXPECT_EQ(state.tab, ArenaPanelState::LineupTab) << c.name;
      EXPECT_TRUE(state.dirty) << c.name;
      EXPECT_TRUE(state.returnTo) << c.name;
      EXPECT_EQ(state.message, english ? c.en : c.tr) << c.name;
    }
  }
  // Checked after all six runs: a refusal must keep the callback as well as not run it.
  EXPECT_EQ(ran, 0);
}

// Sets the offer, the replay and an old message together, so one tap has to clear them all. If the
// replay survived, PageFor would go on showing it over the records tab.
TEST(ArenaPanelStateTest, TabTapLeavesPreparationAndReplay) {
  ArenaPanelState state;
  state.selectedOffer = Core::ArenaOffer{};
  state.playback = Replay({0, 1});
  state.playing = true;
  state.message = "eski";
  state.Destination(ArenaPanelState::RecordsTab, false);
  EXPECT_EQ(state.tab, ArenaPanelState::RecordsTab);
  EXPECT_FALSE(state.selectedOffer);
  EXPECT_FALSE(state.playback);
  EXPECT_FALSE(state.playing);
  EXPECT_EQ(state.message, "");
}

// Every row starts from a default state, on the challenge tab with the inventory at its home, and
// arrange changes only what the row needs. The expected tab is the one after the step. Clearing of
// secrets is false only in the two inventory sub-page rows, because HeaderBack returns from them
// before it sets that flag.
TEST(ArenaPanelStateTest, BackTable) {
  struct Case {
    const char* name;
    std::function<void(ArenaPanelState&)> arrange;
    // Handed to HeaderBack as its own argument, since the state does not store it. The row that
    // sets it leaves accountForm off, because that branch looks only at the argument.
    bool recoveryCode;
    BackResult result;
    std::string tab;
    std::string rewardPage;
    bool hideCode;
    bool clearsSecrets;
  };
  const Case cases[] = {
      {"inventory sub-page goes to its home",
       [](ArenaPanelState& s) {
         s.tab = "Eşyalar";
         s.rewardPage = "frames";
       },
       false, BackResult::Redraw, "Eşyalar", "home", false, false},
      {"inventory weapons goes home even when dirty",
       [](ArenaPanelState& s) {
         s.tab = "Eşyalar";
         s.rewardPage = "weapons";
         // Unsaved changes do not block this row: the step to the inventory's home is taken before
         // the unsaved check.
         s.dirty = true;
       },
       false, BackResult::Redraw, "Eşyalar", "home", false, false},
      {"inventory home closes", [](ArenaPanelState& s) { s.tab = "Eşyalar"; }, false, BackResult::Close, "Eşyalar",
       "home", false, true},
      {"challenge without offer closes", [](ArenaPanelState&) {}, false, BackResult::Close, "Mücadele", "home", false,
       true},
      {"preparation returns to challenge", [](ArenaPanelState& s) { s.selectedOffer = Core::ArenaOffer{}; }, false,
       BackResult::Redraw, "Mücadele", "home", false, true},
      {"records returns to challenge", [](ArenaPanelState& s) { s.tab = "Kayıtlar"; }, false, BackResult::Redraw,
       "Mücadele", "home", false, true},
      {"replay leaves the battle",
       [](ArenaPanelState& s) {
         s.tab = "Kayıtlar";
         // The replay outranks the records tab here, so the result asks to leave the battle and
         // the tab stays where it was.
         s.playback = Replay({0});
       },
       false, BackResult::ReturnFromBattle, "Kayıtlar", "home", false, true},
      {"recovery code is forgotten", [](ArenaPanelState& s) { s.accountPage = "security"; }, true, BackResult::Redraw,
       "Mücadele", "home", true, true},
  };
  for (const Case& c : cases) {
    ArenaPanelState state;
    c.arrange(state);
    const ArenaPanelState::BackStep step = state.HeaderBack(c.recoveryCode, false);
    EXPECT_EQ(step.Result, c.result) << c.name;
    EXPECT_EQ(state.tab, c.tab) << c.name;
    EXPECT_EQ(state.rewardPage, c.rewardPage) << c.name;
    EXPECT_EQ(step.HideRecoveryCode, c.hideCode) << c.name;
    EXPECT_EQ(step.ClearSecrets, c.clearsSecrets) << c.name;
  }
}

// The history works as a stack with the newest page last. From "devices", the first back takes
// "security" and the second takes "home", which empties it. After that the page is home, so the
// next back leaves the account pages instead of looking at the history.
TEST(ArenaPanelStateTest, AccountBackWalksTheHistory) {
  ArenaPanelState state;
  state.accountForm = true;
  state.accountPage = "devices";
  state.accountHistory = {"home", "security"};
  EXPECT_EQ(state.HeaderBack(false, false).Result, BackResult::Redraw);
  EXPECT_EQ(state.accountPage, "security");
  EXPECT_EQ(state.HeaderBack(false, false).Result, BackResult::Redraw);
  EXPECT_EQ(state.accountPage, "home");
  EXPECT_TRUE(state.accountHistory.empty());
  // Home from the main menu closes the window; from the arena it goes back to the arena.
  EXPECT_EQ(state.HeaderBack(false, false).Result, BackResult::Close);
  // Closing leaves the account form on; only the way back to the arena turns it off.
  EXPECT_TRUE(state.accountForm);
  state.accountFromArena = true;
  EXPECT_EQ(state.HeaderBack(false, false).Result, BackResult::Redraw);
  EXPECT_FALSE(state.accountForm);

  // A page other than home with no history must fall back to home, since reading the last entry of
  // an empty vector is undefined.
  ArenaPanelState empty;
  empty.accountForm = true;
  empty.accountPage = "name";
  EXPECT_EQ(empty.HeaderBack(false, false).Result, BackResult::Redraw);
  EXPECT_EQ(empty.accountPage, "home");
}

// Both conditions hold at once, and the deletion form is tested first. The step closes that form
// alone and does not ask for the code to be hidden, so a further back would still find the code
// and deal with it then.
TEST(ArenaPanelStateTest, DeletionFormBackComesBeforeTheRecoveryCode) {
  ArenaPanelState state;
  state.accountForm = true;
  state.deletionForm = true;
  const ArenaPanelState::BackStep step = state.HeaderBack(true, false);
  EXPECT_FALSE(state.deletionForm);
  EXPECT_EQ(state.accountPage, "security");
  EXPECT_FALSE(step.HideRecoveryCode);
  EXPECT_TRUE(step.ClearSecrets);
}

// Back closing from a first page runs returnTo once; the close button never runs it.
TEST(ArenaPanelStateTest, ReturnToRunsOnceByBackNeverByClose) {
  int ran = 0;
  ArenaPanelState byBack;
  // OpenItems puts the inventory on its home page, so a single back is enough to reach Close.
  byBack.OpenItems([&] { ++ran; });
  ASSERT_EQ(byBack.HeaderBack(false, false).Result, BackResult::Close);
  if (auto back = byBack.TakeReturnTo()) back();
  EXPECT_EQ(ran, 1);
  // The first take emptied the state, so the second gets a function that tests false.
  EXPECT_FALSE(byBack.TakeReturnTo());

  ArenaPanelState byClose;
  byClose.OpenArena([&] { ++ran; });
  // Set by hand because OpenArena does not start a replay, and Close has to stop one.
  byClose.playing = true;
  EXPECT_TRUE(byClose.Close(false));
  EXPECT_FALSE(byClose.playing);
  EXPECT_FALSE(byClose.TakeReturnTo());
  // Still 1 from the first half, so the second callback was dropped without running.
  EXPECT_EQ(ran, 1);
}

// The fields are filled first with what OpenArena has to clear. One state then passes through all
// three entry points, so each also starts from what the previous one left. A null callback is
// valid and simply leaves nothing to run on return.
TEST(ArenaPanelStateTest, EntryPointsSetThePage) {
  ArenaPanelState state;
  state.accountForm = true;
  state.selectedOffer = Core::ArenaOffer{};
  state.playback = Replay({0});
  state.tab = "Kayıtlar";
  state.OpenArena(nullptr);
  EXPECT_EQ(state.tab, "Mücadele");
  EXPECT_FALSE(state.accountForm || state.selectedOffer || state.playback);

  state.OpenCaptain("CAP_P07");
  EXPECT_EQ(state.tab, "Gelişim");
  EXPECT_EQ(state.growthCaptain, "CAP_P07");

  // A sub-page left from an earlier visit has to be reset, or the inventory would open there and
  // the first back would not close it.
  state.rewardPage = "weapons";
  state.OpenItems(nullptr);
  EXPECT_EQ(state.tab, "Eşyalar");
  EXPECT_EQ(state.rewardPage, "home");
}

TEST(ArenaPanelStateTest, DraftOfAnotherSizeReadsAsFiveEmptyPlaces) {
  using Formation = std::vector<std::optional<std::string>>;
  ArenaPanelState state;
  // Empty places keep their position: "D" and "E" stay in slots 3 and 4 and do not move up to fill
  // the gaps.
  state.SetDraft(Formation{"A", std::nullopt, "", "D", "E"});
  EXPECT_EQ(state.draft[0], "A");
  EXPECT_FALSE(state.draft[1]);
  EXPECT_FALSE(state.draft[2]);
  EXPECT_EQ(state.draft[4], "E");
  // Covers none, too few and too many ids. The draft still holds values from the good formation on
  // the first pass, so this also shows that a wrong size clears it.
  for (const Formation& odd : {Formation{}, Formation{"A", "B"}, Formation(6, std::string("X"))}) {
    state.SetDraft(odd);
    for (const auto& place : state.draft) EXPECT_FALSE(place) << odd.size();
  }
}

// Each tick adds its seconds times the speed. 0.2 gives 0.4, short of the frame at 0.5; 0.3 more
// gives 1.0, which passes 0.5 and also reaches 1.0, because an equal time counts as due; 0.5 more
// gives 2.0, the last frame.
TEST(ArenaPanelStateTest, ReplayClockAtSpeedTwoStopsOnTheLastFrame) {
  ArenaPanelState state;
  state.playback = Replay({0, 0.5, 1.0, 2.0});
  state.playing = true;
  state.speed = 2;
  EXPECT_TRUE(state.AdvanceReplay(0.2, true));  // 0.4 s
  EXPECT_EQ(state.frame, 0);
  EXPECT_TRUE(state.AdvanceReplay(0.3, true));  // 1.0 s reaches two frames at once
  EXPECT_EQ(state.frame, 2);
  EXPECT_TRUE(state.playing);
  EXPECT_TRUE(state.AdvanceReplay(0.5, true));  // 2.0 s: the last frame
  EXPECT_EQ(state.frame, 3);
  EXPECT_FALSE(state.playing);
  EXPECT_FALSE(state.AdvanceReplay(1, true));
  // The refused call returned before adding its second, so the clock stays at the time where it
  // stopped.
  EXPECT_DOUBLE_EQ(state.replayTime, 2.0);
}

// Each row breaks one condition and expects the time and the frame to stay at zero, so a paused or
// hidden replay does not jump ahead when it resumes. With no frames the last index would be minus
// one, so that case has to stop before the clamp.
TEST(ArenaPanelStateTest, ReplayClockStandsWhenItCannotRun) {
  struct Case {
    const char* name;
    bool playing;
    bool showing;
    std::vector<double> frames;
  };
  const Case cases[] = {
      {"paused", false, true, {0, 0.1}},
      {"hidden", true, false, {0, 0.1}},
      {"no frames", true, true, {}},
  };
  for (const Case& c : cases) {
    ArenaPanelState state;
    state.playback = Replay(c.frames);
    state.playing = c.playing;
    EXPECT_FALSE(state.AdvanceReplay(1, c.showing)) << c.name;
    EXPECT_EQ(state.frame, 0) << c.name;
    EXPECT_EQ(state.replayTime, 0) << c.name;
  }
  // The table always sets a replay, so having none at all is tested separately.
  ArenaPanelState none;
  none.playing = true;
  EXPECT_FALSE(none.AdvanceReplay(1, true));
}

// A weekly frame expiring while the window is open changes the title on the next frame only.
TEST(ArenaPanelStateTest, ExpiringFrameSwitchesTheTitleOnce) {
  ArenaPanelState state;
  state.tab = "Kadrom";
  // The first argument is what the outline shows now and the second is what it should show. The
  // title follows the second, so this call adds the suffix and the next one drops it.
  EXPECT_EQ(state.TitleChange(false, true), "Arena · Kadrom · İlk üç");
  EXPECT_EQ(state.TitleChange(true, false), "Arena · Kadrom");
  EXPECT_FALSE(state.TitleChange(true, true));
  EXPECT_FALSE(state.TitleChange(false, false));
}

TEST(ArenaPanelStateTest, OpenBeforeTheSessionIsReadyChangesNothing) {
  using Formation = std::vector<std::optional<std::string>>;
  const Formation saved{"A", "B", "C", "D", "E"};
  struct Case {
    bool ready;
    bool arena;
  };
  // These are the three combinations with at least one condition missing.
  for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    ArenaPanelState state;
    state.tab = "Kayıtlar";
    state.message = "eski";
    EXPECT_FALSE(state.Open(c.ready, c.arena, saved));
    EXPECT_EQ(state.message, "eski");
    // The saved formation has "A" in this slot, so an empty place shows that the draft was not
    // loaded.
    EXPECT_FALSE(state.draft[0]);
  }
  // A later open, once ready, shows the last page with a fresh draft.
  ArenaPanelState state;
  state.tab = "Kayıtlar";
  state.message = "eski";
  // An old id in the first slot tells a reloaded draft from one that was left alone.
  state.draft[0] = "old";
  EXPECT_TRUE(state.Open(true, true, saved));
  // Open does not touch the tab, which is why the last page comes back.
  EXPECT_EQ(state.tab, "Kayıtlar");
  EXPECT_EQ(state.message, "");
  EXPECT_EQ(state.draft[0], "A");
  EXPECT_EQ(state.draft[4], "E");
}

}  // namespace
}  // namespace QuarnHalvane::UI
