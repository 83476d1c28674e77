/*
 * Checks the roster status against states built for one site and one week. The helpers take start,
 * end and key from the real schedule, so a fixture agrees with it unless a test edits the round on
 * purpose. Each case then asks for the summary in both languages at a chosen time, mostly the
 * Monday all fixtures start from.
 */
#include "frontier/war_roster_presentation_207.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/frontier_strategic_state.h"
#include "engine/text/culture.h"
#include "frontier/frontier_site.h"
#include "frontier/frontier_war_schedule.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierStrategicState;
using Core::FrontierWarRound;
using Schedule = FrontierWarSchedule;

// Monday 2023-11-13 00:00 UTC.
constexpr int64_t Monday = 1'699'833'600;

FrontierSite Site(std::string id, std::string kind) {
  FrontierSite site;
  site.Id = std::move(id);
  site.Kind = std::move(kind);
  return site;
}

const FrontierSite Castle = Site("castle-0-1", "castle");
const FrontierSite Centre = Site("centre", "centre");

// The state with the site's round of this week, alpha registered with p1 and p2; `change`
// edits the round.
FrontierStrategicState WithRound(const FrontierSite& site, const std::function<void(FrontierWarRound&)>& change = {}) {
  FrontierStrategicState state;
  FrontierWarRound round;
  round.Site = site.Id;
  round.StartsAt = Schedule::Start(site.Kind, Monday);
  round.EndsAt = Schedule::End(site.Kind, round.StartsAt);
  round.Rosters.insert_or_assign("alpha", {"p1", "p2"});
  // Runs after the round is complete, so an edit has the last word. The check is needed because
  // calling an empty std::function throws.
  if (change) change(round);
  // The key comes from the site and the schedule, not from the round's fields. A round with an
  // altered site or start is therefore still found, and it is the consistency check that rejects
  // it.
  state.Rounds.insert_or_assign(Schedule::Key(site.Id, Schedule::Start(site.Kind, Monday)), round);
  return state;
}

// Leaves the rounds empty, so the summary finds no roster and goes on to the ownership check.
FrontierStrategicState Owned(const FrontierSite& site, std::string owner) {
  FrontierStrategicState state;
  Core::FrontierStronghold fort;
  fort.Site = site.Id;
  fort.Owner = std::move(owner);
  state.Strongholds.insert_or_assign(site.Id, fort);
  return state;
}

TEST(WarRosterPresentation207Test, SummaryTellsThePlayersStandingOnTheWarRoster) {
  const int64_t castleStart = Schedule::Start("castle", Monday);
  const int64_t closes = Schedule::RegistrationCloses(castleStart);
  const FrontierStrategicState registered = WithRound(Castle);
  const FrontierStrategicState centreRound = WithRound(Centre);
  const FrontierStrategicState wrongEnd = WithRound(Castle, [](FrontierWarRound& r) { r.EndsAt += 1; });
  // Moves the start back by 604,800 seconds, which is 7 × 86,400 or one week, while the key still
  // names this week.
  const FrontierStrategicState wrongStart = WithRound(Castle, [](FrontierWarRound& r) { r.StartsAt -= 604'800; });
  const FrontierStrategicState wrongSite = WithRound(Castle, [](FrontierWarRound& r) { r.Site = "castle-9"; });
  const FrontierStrategicState owned = Owned(Castle, "alpha");
  // Only beta is registered, with p1 on its roster. Asked for p1 of alpha, the summary must look
  // at alpha's roster alone and then fall back to ownership.
  FrontierStrategicState ownedAndOther = WithRound(Castle, [](FrontierWarRound& r) {
    r.Rosters.clear();
    r.Rosters.insert_or_assign("beta", {"p1"});
  });
  ownedAndOther.Strongholds = owned.Strongholds;
  // Uses the same owner as the castle state, so the different answer comes from the site kind: the
  // centre never reports a pending defence roster.
  const FrontierStrategicState centreOwned = Owned(Centre, "alpha");
  const FrontierStrategicState empty;
  const FrontierSite node = Site("node-1", "node");

  // The pointers refer to objects that outlive the loop. A null stands for an absent state or
  // site.
  struct Case {
    const char* name;
    const FrontierStrategicState* state;
    const FrontierSite* site;
    std::string alliance;
    std::string player;
    int64_t now;
    const char* turkish;
    const char* english;
  };
  const char* unavailableTr = "Kadro bilgisi alınamadı.";
  const char* unavailableEn = "Roster details unavailable.";
  // The war case asks at 14,399 seconds after the start, one second short of four hours, and must
  // still find the round that began then. The two owner cases sit on either side of the closing
  // second: one second before it the roster is pending, and at that second the alliance is already
  // unregistered.
  const std::vector<Case> cases = {
      {"no state", nullptr, &Castle, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"no site", &registered, nullptr, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"no stronghold", &registered, &node, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"no alliance", &registered, &Castle, " ", "p1", Monday, "Birlik üyeliği yok.", "No alliance membership."},
      {"on the roster", &registered, &Castle, "alpha", "p2", Monday, "Birlik kayıtlı.\nKadrodasın.",
       "Alliance registered.\nYou are on the roster."},
      {"on the centre's roster", &centreRound, &Centre, "alpha", "p1", Monday, "Birlik kayıtlı.\nKadrodasın.",
       "Alliance registered.\nYou are on the roster."},
      {"not on it", &registered, &Castle, "alpha", "p3", Monday, "Birlik kayıtlı.\nKadroda değilsin.",
       "Alliance registered.\nYou are not on the roster."},
      {"no commander", &registered, &Castle, "alpha", "", Monday, "Birlik kayıtlı.\nKomutan kimliği eksik.",
       "Alliance registered.\nCommander identity unavailable."},
      {"during the war", &registered, &Castle, "alpha", "p1", castleStart + 14'399, "Birlik kayıtlı.\nKadrodasın.",
       "Alliance registered.\nYou are on the roster."},
      {"an end off the schedule", &wrongEnd, &Castle, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"a start off the schedule", &wrongStart, &Castle, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"another site's round", &wrongSite, &Castle, "alpha", "p1", Monday, unavailableTr, unavailableEn},
      {"another alliance registered", &registered, &Castle, "beta", "p1", Monday, "Birlik kaydı yok.",
       "Alliance not registered."},
      {"owner before registration closes", &owned, &Castle, "alpha", "p1", closes - 1, "Savunma kadrosu bekleniyor.",
       "Defence roster pending."},
      {"owner when registration closes", &owned, &Castle, "alpha", "p1", closes, "Birlik kaydı yok.",
       "Alliance not registered."},
      {"owner, only others registered", &ownedAndOther, &Castle, "alpha", "p1", Monday, "Savunma kadrosu bekleniyor.",
       "Defence roster pending."},
      {"not the owner", &owned, &Castle, "beta", "p1", Monday, "Birlik kaydı yok.", "Alliance not registered."},
      {"the centre has no defence roster", &centreOwned, &Centre, "alpha", "p1", Monday, "Birlik kaydı yok.",
       "Alliance not registered."},
      {"no round at all", &empty, &Castle, "alpha", "p1", Monday, "Birlik kaydı yok.", "Alliance not registered."},
  };
  // The language flag alone chooses, whatever the culture.
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  // Both languages run on the same inputs, so a case fails if either text or the choice behind it
  // changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WarRosterPresentation207::Summary(c.state, c.site, c.alliance, c.player, c.now, false), c.turkish);
    EXPECT_EQ(WarRosterPresentation207::Summary(c.state, c.site, c.alliance, c.player, c.now, true), c.english);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
