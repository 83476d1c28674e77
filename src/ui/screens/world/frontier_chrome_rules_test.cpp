/*
 * Checks the frontier chrome's texts, link test, slot count and poll timing by calling the static
 * rules with hand-made values, so no HUD or widget is built. Larger tests walk a table of cases,
 * and SCOPED_TRACE puts the row's label into a failure message. Poll and expiry tests pass the
 * clock in as a plain number, which makes the edges of each time window exact. Tests that expect
 * formatted numbers first pin a culture for their scope, because the same balance reads
 * differently under another one.
 */
#include "ui/screens/world/frontier_chrome_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "engine/text/culture.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::UI {
namespace {

using Core::FrontierSpawn;
using Core::TestColony;

TEST(FrontierChromeRulesTest, CoordinatesReadTheEdgeSectorOutsideTheMap) {
  const Engine::ScopedCulture culture(Engine::Culture::EnUS);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Engine::Vector2 centre;
    const char* english;
  };
  // Both axes are rounded and kept within 0 to 999: 130.4 reads 130, 0.6 reads 1, and 999.95 reads
  // 999 instead of 1000. A NaN axis reads 0 while the other axis keeps its value. In the sector
  // name the digit follows X and the letter follows Y, so X 999 gives A8 at Y 0 and H8 at Y 999.
  const Case cases[] = {
      {{0, 0}, "Frontier / A1  ·  X:0 Y:0"},           {{-40, -3}, "Frontier / A1  ·  X:0 Y:0"},
      {{2000, -5}, "Frontier / A8  ·  X:999 Y:0"},     {{999.95f, 999.95f}, "Frontier / H8  ·  X:999 Y:999"},
      {{130.4f, 0.6f}, "Frontier / A2  ·  X:130 Y:1"}, {{nan, 12}, "Frontier / A1  ·  X:0 Y:12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(FrontierChromeRules::Coordinates(c.centre, true), c.english);
  }
  // The expected ring and sector names come from FrontierLayout itself, so this part checks how
  // the line is put together and that the Turkish ring name is used, not where the sectors lie.
  const int32_t middle = Frontier::FrontierLayout::SectorAt(500, 500);
  EXPECT_EQ(FrontierChromeRules::Coordinates({500, 500}, false),
            std::string(Frontier::FrontierLayout::RingName(Frontier::FrontierLayout::RingOf(middle), false)) + " / " +
                Frontier::FrontierLayout::SectorName(middle) + "  ·  X:500 Y:500");
}

TEST(FrontierChromeRulesTest, TheMapButtonShowsBelowZoom14) {
  // The limit is exclusive: 13.9 still shows the button and exactly 14 hides it. The values 22 and
  // 6 equal FocusZoom and SectorZoom, so the button is hidden at the first and shown at the
  // second.
  EXPECT_TRUE(FrontierChromeRules::MiniMapShown(13.9f));
  EXPECT_FALSE(FrontierChromeRules::MiniMapShown(14));
  EXPECT_FALSE(FrontierChromeRules::MiniMapShown(22));
  EXPECT_TRUE(FrontierChromeRules::MiniMapShown(6));
}

TEST(FrontierChromeRulesTest, WhenAPollStartsAndWhatItAsks) {
  // The baseline is a player whose regular poll is due right now: `homePollAt` equals `now`, and
  // equality counts as due. Each row below changes this state just enough to show one rule.
  FrontierPollInputs ready;
  ready.playerReady = true;
  ready.now = 100;
  ready.homePollAt = 100;
  ready.boundaryPollAt = 0;
  struct Case {
    const char* what;
    std::function<void(FrontierPollInputs&)> change;
    std::optional<FrontierPoll> poll;
  };
  // The expected number is the next boundary, `now` plus a spacing: 100 + 5 = 105 normally and 100
  // + 30 = 130 while an error shows. An expiry lets a poll start before `homePollAt`, here 160,
  // but it still has to wait for `boundaryPollAt`, so a boundary of 101 blocks it at 100.
  const Case cases[] = {
      {"the first poll of a player joins", [](FrontierPollInputs&) {}, FrontierPoll{"join", 105}},
      {"an operator asks for the state", [](FrontierPollInputs& in) { in.playerReady = false, in.operatorMode = true; },
       FrontierPoll{"state", 105}},
      {"with a document a player asks for the state", [](FrontierPollInputs& in) { in.hasDocument = true; },
       FrontierPoll{"state", 105}},
      {"an error spaces the next early poll by 30 s", [](FrontierPollInputs& in) { in.hasError = true; },
       FrontierPoll{"join", 130}},
      {"not before the regular time", [](FrontierPollInputs& in) { in.homePollAt = 100.5; }, std::nullopt},
      {"an expiry brings it forward", [](FrontierPollInputs& in) { in.homePollAt = 160, in.expiryDue = true; },
       FrontierPoll{"join", 105}},
      {"but not sooner than the boundary",
       [](FrontierPollInputs& in) { in.homePollAt = 160, in.expiryDue = true, in.boundaryPollAt = 101; }, std::nullopt},
      {"while a request runs", [](FrontierPollInputs& in) { in.homeBusy = true; }, std::nullopt},
      {"while a dispatch is prepared", [](FrontierPollInputs& in) { in.dispatchPreparing = true; }, std::nullopt},
      {"while PvP synchronises", [](FrontierPollInputs& in) { in.pvpSyncBusy = true; }, std::nullopt},
      {"while the entry gate holds play", [](FrontierPollInputs& in) { in.entryGateHolds = true; }, std::nullopt},
      {"without any connection", [](FrontierPollInputs& in) { in.playerReady = false; }, std::nullopt},
      {"link protocol 1 waits for background work",
       [](FrontierPollInputs& in) { in.linkProtocol1 = true, in.canStartBackground = false; }, std::nullopt},
      {"link protocol 1 polls when it may", [](FrontierPollInputs& in) { in.linkProtocol1 = true; },
       FrontierPoll{"join", 105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row keeps one row's changes out of the next.
    FrontierPollInputs inputs = ready;
    c.change(inputs);
    // The defaulted comparison covers both the operation and the boundary, and an empty optional
    // matches only a rule that starts no poll.
    EXPECT_EQ(FrontierChromeRules::Poll(inputs), c.poll);
  }
}

// A part-gathered resource, 40 of 100, which is what the emptied rule needs: the cases below show
// that neither a full nor a drained one counts. No search owner is set here, so the search rule
// stays out of the result.
FrontierSpawn Emptied(int64_t emptySince) {
  FrontierSpawn spawn;
  spawn.Id = "frontier-resource-1";
  spawn.Kind = "resource";
  spawn.Remaining = 40;
  spawn.Capacity = 100;
  spawn.EmptySince = emptySince;
  return spawn;
}

// A spawn under search protection, kept full so that the emptied rule cannot be what makes it due.
FrontierSpawn Searched(std::string kind, int64_t idleAt) {
  FrontierSpawn spawn;
  // The id is built from `kind` before the next line moves the string away, so these two lines
  // must keep their order.
  spawn.Id = "frontier-" + kind + "-2";
  spawn.Kind = std::move(kind);
  spawn.SearchOwner208 = "p1";
  spawn.SearchIdleAt208 = idleAt;
  spawn.Remaining = 100;
  spawn.Capacity = 100;
  return spawn;
}

TEST(FrontierChromeRulesTest, ExpiryRefreshIsDueOnceAnIdleTimeLapsesUntilTheWorldSettlesPastIt) {
  // Well above zero, because an `EmptySince` of 0 means never emptied, and large enough that T -
  // 100 is still a valid earlier time.
  constexpr int64_t T = 50'000;
  struct Case {
    const char* what;
    FrontierSpawn spawn;
    int64_t settledAt, now;
    bool due;
  };
  // Each variant starts from a spawn that would be due and changes one property that must stop it.
  FrontierSpawn occupied = Emptied(T);
  occupied.Occupant = "fleet-1";
  FrontierSpawn fighting = Searched("creature", T);
  fighting.InCombat = true;
  FrontierSpawn spent = Emptied(T);
  spent.Spent = true;
  // At 60 of 100 the search rule no longer applies to a resource, and `EmptySince` is not set by
  // the helper, so nothing is due at T.
  FrontierSpawn partResource = Searched("resource", T);
  partResource.Remaining = 60;
  FrontierSpawn unsearched = Searched("creature", T);
  unsearched.SearchOwner208.reset();
  // An emptied resource becomes due at T + 120 (EmptiedResourceIdle) and stays due until the world
  // has settled at T + 125, which adds SettleGrace. So settled at T + 124 still asks for a
  // refresh, and T + 125 ends it. A searched spawn is due from its own idle time: T is due, T - 1
  // is not.
  const Case cases[] = {
      {"an emptied resource before T + 120", Emptied(T), T, T + 119, false},
      {"an emptied resource at T + 120", Emptied(T), T, T + 120, true},
      {"still due while settled before T + 125", Emptied(T), T + 124, T + 200, true},
      {"no more once settled at T + 125", Emptied(T), T + 125, T + 200, false},
      {"a resource never emptied", Emptied(0), 0, T + 200, false},
      {"a full resource is not emptied",
       [] {
         // Remaining equals Capacity here, so a set `EmptySince` alone does not make a resource
         // due.
         auto s = Emptied(T);
         s.Remaining = 100;
         return s;
       }(),
       T, T + 200, false},
      {"a drained resource is not emptied",
       [] {
         // The other end of the range: with nothing remaining, the emptied rule does not apply
         // either.
         auto s = Emptied(T);
         s.Remaining = 0;
         return s;
       }(),
       T, T + 200, false},
      {"a searched creature at its idle time", Searched("creature", T), T - 100, T, true},
      {"a searched creature before it", Searched("creature", T), T - 100, T - 1, false},
      {"a searched full resource", Searched("resource", T), T - 100, T, true},
      {"a searched part-gathered resource waits for its emptied time", partResource, T - 100, T, false},
      {"a creature without a search owner", unsearched, T - 100, T, false},
      {"an occupied resource", occupied, T, T + 200, false},
      {"a creature in combat", fighting, T - 100, T, false},
      {"a spent spawn", spent, T, T + 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The spawn stands alone in the list, so the result can come from no other spawn.
    const std::vector<FrontierSpawn> spawns = {c.spawn};
    EXPECT_EQ(FrontierChromeRules::ExpiryRefreshDue(spawns, c.settledAt, c.now), c.due);
  }
  // With no spawns nothing can lapse, whatever the times are.
  EXPECT_FALSE(FrontierChromeRules::ExpiryRefreshDue({}, 0, T));
  // The top of the range does not wrap into a false "due".
  EXPECT_FALSE(FrontierChromeRules::ExpiryRefreshDue(std::vector<FrontierSpawn>{Searched("creature", T)},
                                                     std::numeric_limits<int64_t>::max(), T));
}

TEST(FrontierChromeRulesTest, NeutralTextsWithoutADocument) {
  const Engine::ScopedCulture culture(Engine::Culture::EnUS);
  EXPECT_EQ(FrontierChromeRules::CommanderName(nullptr, true), "Commander");
  EXPECT_EQ(FrontierChromeRules::CommanderName(nullptr, false), "Komutan");
  EXPECT_EQ(FrontierChromeRules::Balance(nullptr, "Metal"), "—");
  // Without a document the line is empty, even though a world name and war state are passed in.
  EXPECT_EQ(FrontierChromeRules::ConnectionLine(std::nullopt, false, "Aster", true, true), "");
  EXPECT_EQ(FrontierChromeRules::FleetCaption(std::nullopt, nullptr, true), "Fleet · Ready");
  EXPECT_EQ(FrontierChromeRules::FleetCaption(std::nullopt, nullptr, false), "Filo · Hazır");
}

TEST(FrontierChromeRulesTest, ChromeTextsOfAPlayer) {
  TestColony player;
  player.Id = "p1";
  player.Name = "Nova";
  player.Resources.insert_or_assign("Metal", 12345);
  player.Resources.insert_or_assign("Water", 950.7);
  // NaN stands for a stored but unusable balance; it must read like a missing entry.
  player.Resources.insert_or_assign("Ionex", std::numeric_limits<double>::quiet_NaN());
  {
    const Engine::ScopedCulture culture(Engine::Culture::EnUS);
    EXPECT_EQ(FrontierChromeRules::CommanderName(&player, true), "Nova");
    EXPECT_EQ(FrontierChromeRules::Balance(&player, "Metal"), "12.3K");
    // The fraction is cut, not rounded: 950.7 reads 950, not 951.
    EXPECT_EQ(FrontierChromeRules::Balance(&player, "Water"), "950");
    EXPECT_EQ(FrontierChromeRules::Balance(&player, "Ionex"), "—");
    EXPECT_EQ(FrontierChromeRules::Balance(&player, "EnergyCrystal"), "—");
  }
  {
    const Engine::ScopedCulture culture(Engine::Culture::TrTR);
    // The decimal comma comes from the current culture, since Balance takes no language flag. The
    // other texts choose their language by the flag they are given.
    EXPECT_EQ(FrontierChromeRules::Balance(&player, "Metal"), "12,3K");
  }
  EXPECT_EQ(FrontierChromeRules::ConnectionLine(std::nullopt, true, "Aster", true, true), "Aster · War enabled");
  EXPECT_EQ(FrontierChromeRules::ConnectionLine(std::nullopt, true, "Aster", false, false), "Aster · Savaş kapalı");
  // A badge replaces the whole line; neither the world name nor the war state is kept beside it.
  EXPECT_EQ(FrontierChromeRules::ConnectionLine(std::string("Connection lost"), true, "Aster", true, true),
            "Connection lost");

  EXPECT_EQ(FrontierChromeRules::FleetCaption(3, &player, true), "Fleet · 3 / 5");
  // Zero busy slots is still a linked count and reads 0 / 5; only an empty optional falls through
  // to the march or to Ready.
  EXPECT_EQ(FrontierChromeRules::FleetCaption(0, &player, false), "Filo · 0 / 5");
  player.March.emplace();
  player.March->Kind = "gather";
  player.March->Phase = "gathering";
  EXPECT_EQ(FrontierChromeRules::FleetCaption(std::nullopt, &player, true), "Gathering resources");
  EXPECT_EQ(FrontierChromeRules::FleetCaption(2, &player, true), "Fleet · 2 / 5") << "linked counts the slots";
}

TEST(FrontierChromeRulesTest, ALinkNeedsTheSameNonEmptyProfile) {
  struct Case {
    const char* what;
    std::optional<std::string> linkedProfile;
    const char* local;
    bool linked;
  };
  // Equality alone is not enough: two empty profiles are equal and still give no link, so a save
  // without a profile is not tied to a colony without one.
  const Case cases[] = {
      {"the same profile", "5f0c", "5f0c", true},
      {"another colony save", "5f0c", "77aa", false},
      {"a colony without one", std::nullopt, "5f0c", false},
      {"both empty link nothing", "", "", false},
      {"an empty local profile", "5f0c", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestColony player;
    player.LinkedProfile = c.linkedProfile;
    EXPECT_EQ(FrontierChromeRules::ColonyLinked(&player, c.local), c.linked);
  }
  EXPECT_FALSE(FrontierChromeRules::ColonyLinked(nullptr, "5f0c")) << "no frontier player";
}

TEST(FrontierChromeRulesTest, BusySlotsAreThosePastAllocated) {
  using State = Core::FleetSlotState;
  // One slot for each state listed below, so the expected 5 is the seven slots less Empty and
  // Allocated.
  std::vector<Core::FleetSlotSaveData> slots(7);
  const State states[] = {State::Empty,     State::Allocated, State::Outbound,   State::AtTarget,
                          State::Returning, State::Unloading, State::SharedWorld};
  for (size_t i = 0; i < slots.size(); ++i) slots[i].State = states[i];
  EXPECT_EQ(FrontierChromeRules::BusyMarchSlots(slots), 5);
  // The first two slots are exactly Empty and Allocated, which shows that neither is counted.
  EXPECT_EQ(FrontierChromeRules::BusyMarchSlots(std::span(slots).first(2)), 0);
  EXPECT_EQ(FrontierChromeRules::BusyMarchSlots({}), 0);
}

}  // namespace
}  // namespace QuarnHalvane::UI
