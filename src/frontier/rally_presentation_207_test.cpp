/*
 * Checks the rally rules and texts against hand-built records, in English and Turkish. Most tests
 * are tables: each row starts from a fresh `Open()` rally, changes what the row is about, and
 * compares the results with literal strings. The later tests share a fixture with a small world
 * and layout, for lines that need names, sites or spawns. Tests whose lines contain formatted
 * numbers set the culture themselves, since separators depend on it and not on the text language.
 */
#include "frontier/rally_presentation_207.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/frontier_ecology_state.h"
#include "core/save/frontier_rally.h"
#include "core/save/signal_rally.h"
#include "core/save/test_colony.h"
#include "core/save/test_world_state.h"
#include "engine/text/culture.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_site.h"

namespace QuarnHalvane::Frontier {
namespace {

using R = RallyPresentation207;

// The flag is captured by value, so the returned function stays valid after this call ends. It
// stands in for the caller's language choice by returning one of the two texts it is handed.
R::Text Language(bool english) {
  return [english](std::string_view tr, std::string_view en) { return std::string(english ? en : tr); };
}
const R::Text En = Language(true);
const R::Text Tr = Language(false);

constexpr int64_t Launch = 1'772'719'629;  // 05.03 14:07:09 UTC

// A rally of alliance "A" led by "lead", open and with room for two more fleets.
Core::FrontierRally Open() {
  Core::FrontierRally rally;
  rally.Id = "r1";
  rally.Owner = "lead";
  rally.Alliance = "A";
  rally.Target = "frontier-colossal-4";
  rally.Capacity = 3;
  // The leader's own order takes one of the three places, and the same order id keys the
  // participant map below.
  rally.Orders = {"o-lead"};
  rally.Participants.insert_or_assign("o-lead", "lead");
  return rally;
}

TEST(RallyPresentationTest, TheTargetsRallyIsTheFirstOpenOneOfTheAlliance) {
  // Four equal copies, so each row's result depends only on the fields changed below.
  std::vector<Core::FrontierRally> rallies(4, Open());
  rallies[0].Id = "resolved";
  rallies[0].Resolved = true;
  rallies[1].Id = "other alliance";
  rallies[1].Alliance = "B";
  rallies[2].Id = "ours";
  // A second open rally of alliance "A" shows that the first in list order wins, not the last.
  rallies[3].Id = "ours too";
  struct Case {
    const char* name;
    const std::vector<Core::FrontierRally>* list;
    const char* target;
    const char* alliance;
    const char* found;
  };
  // The lowercase "a" row fixes that alliance ids are compared with case. The blank rows use
  // spaces and a tab, so testing only for an empty string would not be enough to describe them.
  const std::vector<Case> cases = {
      {"ours", &rallies, "frontier-colossal-4", "A", "ours"},
      {"another alliance's only", &rallies, "frontier-colossal-4", "B", "other alliance"},
      {"another target", &rallies, "frontier-colossal-5", "A", nullptr},
      {"alliances are ordinal", &rallies, "frontier-colossal-4", "a", nullptr},
      {"a blank alliance", &rallies, "frontier-colossal-4", " \t", nullptr},
      {"a blank target", &rallies, "  ", "A", nullptr},
      {"no list", nullptr, "frontier-colossal-4", "A", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::FrontierRally* rally = R::ForTarget(c.list, c.target, c.alliance);
    // A null result is turned into a visible word, so a mismatch prints rally ids instead of
    // pointers.
    EXPECT_EQ(rally ? rally->Id : std::string("<none>"), c.found ? c.found : "<none>");
  }
  // Resolving the only rally of "B" must leave that alliance with none, although "A" still has
  // open ones on the same target.
  rallies[1].Resolved = true;
  EXPECT_EQ(R::ForTarget(&rallies, "frontier-colossal-4", "B"), nullptr);
}

// Each row checks the button rule and its hint together, so that a change to `CanJoin` which
// `JoinHint` does not follow shows up here.
TEST(RallyPresentationTest, WhoMayJoinAndWhatTheHintSays) {
  struct Case {
    const char* name;
    std::function<void(Core::FrontierRally&)> change;
    const char* player;
    const char* alliance;
    bool canJoin;
    const char* hintEn;
    const char* hintTr;
  };
  // For rows where only the player or the alliance differs and the rally stays as `Open()` built
  // it.
  const auto same = [](Core::FrontierRally&) {};
  // Only the first row may join; each later row breaks one condition. The expected hints also fix
  // the order of reasons, as with the empty player, who is told to wait for participation details.
  const std::vector<Case> cases = {
      {"a member with room", same, "me", "A", true, "Eligibility checked on dispatch",
       "Uygunluk gönderimde doğrulanır"},
      {"another alliance", same, "me", "B", false, "Refresh alliance membership", "Birlik üyeliğini yenile"},
      {"no alliance", same, "me", " ", false, "Refresh alliance membership", "Birlik üyeliğini yenile"},
      {"the leader", same, "lead", "A", false, "Cannot join with a second fleet", "İkinci filo katılamaz"},
      {"already in", [](auto& r) { r.Participants.insert_or_assign("o-me", "me"); }, "me", "A", false,
       "Cannot join with a second fleet", "İkinci filo katılamaz"},
      {"no player", same, "", "A", false, "Waiting for participation details", "Katılım bilgisi bekleniyor"},
      {"participation unknown", [](auto& r) { r.Participants.clear(); }, "me", "A", false,
       "Waiting for participation details", "Katılım bilgisi bekleniyor"},
      {"full",
       [](auto& r) {
         // Three orders against a capacity of 3: the comparison is strict, so 3 < 3 fails and the
         // rally is full. The participant map is left alone, which shows that orders are what
         // counts.
         r.Orders = {"o1", "o2", "o3"};
       },
       "me", "A", false, "Rally full", "Rally dolu"},
      {"capacity 0", [](auto& r) { r.Capacity = 0; }, "me", "A", false, "Capacity unavailable", "Kapasite bilgisi yok"},
      {"a negative capacity", [](auto& r) { r.Capacity = -2; }, "me", "A", false, "Capacity unavailable",
       "Kapasite bilgisi yok"},
      {"launched", [](auto& r) { r.LaunchedAt = Launch; }, "me", "A", false, "Cannot join after departure",
       "Kalkıştan sonra katılım yok"},
      {"ended", [](auto& r) { r.Resolved = true; }, "me", "A", false, "Rally ended", "Rally sona erdi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each row so that one row's change cannot leak into the next.
    Core::FrontierRally rally = Open();
    c.change(rally);
    EXPECT_EQ(R::CanJoin(&rally, c.player, c.alliance), c.canJoin);
    EXPECT_EQ(R::JoinHint(&rally, c.player, c.alliance, En), c.hintEn);
    EXPECT_EQ(R::JoinHint(&rally, c.player, c.alliance, Tr), c.hintTr);
  }
  // A null rally has no row in the table because the rows work by changing a real one.
  EXPECT_FALSE(R::CanJoin(nullptr, "me", "A"));
  EXPECT_EQ(R::JoinHint(nullptr, "me", "A", En), "Waiting for rally details");
  EXPECT_EQ(R::JoinHint(nullptr, "me", "A", Tr), "Rally bilgisi bekleniyor");
}

TEST(RallyPresentationTest, ARewardIsReadyUntilItsExpiryUnlessClaimedOrApplied) {
  Core::SignalRallyReward reward;
  reward.Id = "gift-1";
  reward.ExpiresAt = 1000;
  // Copied before any other change, so the claimed reward has the same expiry and differs only in
  // its id and flag.
  Core::SignalRallyReward claimed = reward;
  claimed.Id = "gift-2";
  claimed.Claimed = true;
  R::AppliedRewards applied;
  // An unrelated id: the set is present and not empty, yet must not block "gift-1".
  applied.Insert("gift-3");
  struct Case {
    const char* name;
    const Core::SignalRallyReward* reward;
    const R::AppliedRewards* applied;
    int64_t now;
    bool ready;
  };
  // 999 and 1000 sit on either side of the expiry, which is itself already too late. The claimed
  // row uses time 10 and no applied set, so only the flag can make it fail.
  const std::vector<Case> cases = {
      {"open", &reward, &applied, 999, true},
      {"the expiry itself", &reward, &applied, 1000, false},
      {"after the expiry", &reward, &applied, 5000, false},
      {"claimed", &claimed, nullptr, 10, false},
      {"no applied set", &reward, nullptr, 10, true},
      {"no reward", nullptr, nullptr, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(R::RewardReady(c.reward, c.applied, c.now), c.ready);
  }
  // The same reward that was ready at 999 is now refused at time 10, so the applied set alone
  // decides.
  applied.Insert("gift-1");
  EXPECT_FALSE(R::RewardReady(&reward, &applied, 10)) << "already applied to the colony";

  Core::SignalRallyReward later = reward;
  later.Id = "gift-4";
  later.ExpiresAt = 2000;
  const std::vector<Core::SignalRallyReward> rewards = {reward, claimed, later};
  // At 1500 "gift-1" has expired and is applied, "gift-2" is claimed, and "gift-4" runs until
  // 2000, which leaves one.
  EXPECT_EQ(R::ReadyRewardCount(&rewards, &applied, 1500), 1);
  // At time 10 with no applied set, "gift-1" and "gift-4" both count and only the claimed one
  // drops out.
  EXPECT_EQ(R::ReadyRewardCount(&rewards, nullptr, 10), 2);
  // An unknown time or list must give no count at all; a 0 here would wrongly say that nothing is
  // waiting.
  EXPECT_EQ(R::ReadyRewardCount(&rewards, nullptr, std::nullopt), std::nullopt);
  EXPECT_EQ(R::ReadyRewardCount(nullptr, nullptr, 10), std::nullopt);
}

// Status and departure are checked side by side because they read the same launch time but rank
// the other fields differently: an error or an outcome replaces the status, while the departure
// line keeps its time.
TEST(RallyPresentationTest, StatusAndDepartureByTheRallysState) {
  struct Case {
    const char* name;
    std::function<void(Core::FrontierRally&)> change;
    const char* statusEn;
    const char* statusTr;
    const char* departureEn;
    const char* departureTr;
  };
  // The rows around `LastDate` fix the limit: that second still prints as a date, one second more
  // gives the "unknown" line, and the status stays "En route" for both. The smallest and largest
  // 64-bit values show that extreme input is caught before any date is calculated.
  const std::vector<Case> cases = {
      {"waiting", [](auto&) {}, "Waiting for participants", "Katılım bekleniyor", "Departure: leader launches",
       "Kalkış: lider başlatır"},
      {"under way", [](auto& r) { r.LaunchedAt = Launch; }, "En route / in battle", "Yolda / çatışmada",
       "Departed: 05.03 14:07:09 UTC", "Kalkış: 05.03 14:07:09 UTC"},
      {"won",
       [](auto& r) {
         r.LaunchedAt = Launch;
         r.Resolved = r.Success = true;
       },
       "Victory", "Zafer", "Departed: 05.03 14:07:09 UTC", "Kalkış: 05.03 14:07:09 UTC"},
      {"lost after launch",
       [](auto& r) {
         r.LaunchedAt = Launch;
         // Success keeps its initial value, so a resolved rally without it reads as a defeat.
         r.Resolved = true;
       },
       "Defeat", "Yenilgi", "Departed: 05.03 14:07:09 UTC", "Kalkış: 05.03 14:07:09 UTC"},
      {"ended before launch", [](auto& r) { r.Resolved = true; }, "Defeat", "Yenilgi", "Did not launch",
       "Kalkış yapılmadı"},
      {"a server error wins over everything",
       [](auto& r) {
         r.LaunchedAt = Launch;
         r.Resolved = r.Success = true;
         // Set on a rally that is also won, to show that the error takes the place of "Victory".
         // The same string is expected in both languages because it is not translated.
         r.Error = "Hedef kayboldu";
       },
       "Hedef kayboldu", "Hedef kayboldu", "Departed: 05.03 14:07:09 UTC", "Kalkış: 05.03 14:07:09 UTC"},
      {"the last second of year 9999", [](auto& r) { r.LaunchedAt = R::LastDate; }, "En route / in battle",
       "Yolda / çatışmada", "Departed: 31.12 23:59:59 UTC", "Kalkış: 31.12 23:59:59 UTC"},
      {"past year 9999", [](auto& r) { r.LaunchedAt = R::LastDate + 1; }, "En route / in battle", "Yolda / çatışmada",
       "Departure time unknown", "Kalkış zamanı bilinmiyor"},
      {"the largest time", [](auto& r) { r.LaunchedAt = std::numeric_limits<int64_t>::max(); }, "En route / in battle",
       "Yolda / çatışmada", "Departure time unknown", "Kalkış zamanı bilinmiyor"},
      {"a negative time is not a launch", [](auto& r) { r.LaunchedAt = std::numeric_limits<int64_t>::min(); },
       "Waiting for participants", "Katılım bekleniyor", "Departure: leader launches", "Kalkış: lider başlatır"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::FrontierRally rally = Open();
    c.change(rally);
    EXPECT_EQ(R::Status(&rally, En), c.statusEn);
    EXPECT_EQ(R::Status(&rally, Tr), c.statusTr);
    EXPECT_EQ(R::Departure(&rally, En), c.departureEn);
    EXPECT_EQ(R::Departure(&rally, Tr), c.departureTr);
  }
  EXPECT_EQ(R::Status(nullptr, En), "Waiting for details");
  EXPECT_EQ(R::Status(nullptr, Tr), "Bilgi bekleniyor");
  EXPECT_EQ(R::Departure(nullptr, En), "Departure unavailable");
  EXPECT_EQ(R::Departure(nullptr, Tr), "Kalkış bilgisi yok");
}

// Sets only the three fields that the target line reads; the rest of the site keeps its defaults.
FrontierSite Site(const char* id, const char* kind, int32_t sector) {
  FrontierSite site;
  site.Id = id;
  site.Kind = kind;
  site.Sector = sector;
  return site;
}

// Holds one world and one layout for the text tests. GoogleTest builds a new fixture object for
// each test, so a change made in one does not reach another.
class RallyTextsTest : public ::testing::Test {
 protected:
  RallyTextsTest() {
    // The frontier part has to exist before its spawn list is assigned through `->` below.
    world.Frontier.emplace();
    Core::FrontierSpawn colossal;
    colossal.Id = "frontier-colossal-4";
    colossal.Kind = "colossal";
    colossal.Level = 12;
    // Two decimals on purpose: the card shows at most one, so this must round to 123.5, while the
    // whole 7 must appear without a decimal point.
    colossal.X = 123.46;
    colossal.Y = 7;
    // Starts as a copy, then every field set above except none is replaced, so the two spawns
    // share no id, kind, level or place.
    Core::FrontierSpawn creature = colossal;
    creature.Id = "frontier-creature-9";
    creature.Kind = "creature";
    creature.Level = 3;
    creature.X = 480;
    // An exact half at the second decimal; the expected "0.3" fixes that it rounds up.
    creature.Y = 0.25;
    world.Frontier->Spawns = {colossal, creature};
    Core::TestColony leader;
    leader.Id = "lead";
    leader.Name = "Vega Hattı";
    Core::TestColony nameless;
    nameless.Id = "ghost";
    // Spaces only, so the name is present but must still be treated as missing.
    nameless.Name = "   ";
    // The nameless colony comes first, so finding "lead" depends on matching the id and not on
    // position.
    world.Colonies = {nameless, leader};
  }

  Core::TestWorldState world;
  // Sectors 0 and 63 are the two ends that the expected texts call A1 and H8, and 27 is D4.
  // "node-1" has a valid sector, so only its kind can keep it off the card.
  FrontierLayout layout{std::vector<FrontierSite>{Site("centre", "centre", 27), Site("castle-0-3", "castle", 0),
                                                  Site("signal-2-7", "signal", 63), Site("node-1", "node", 5)}};
};

TEST_F(RallyTextsTest, TheTargetIsAStrongholdWithItsSectorOrASpawnWithItsPlace) {
  // Fixes the decimal point for the whole table, including the Turkish texts, which therefore read
  // "123.5" too.
  const Engine::ScopedCulture english(Engine::Culture::EnUS);
  struct Case {
    const char* target;
    const char* en;
    const char* tr;
  };
  // The first three rows are found in the layout and the next two among the spawns. The last two
  // fall through both searches: one is a site of a kind that is not shown, the other an id that
  // does not exist.
  const std::vector<Case> cases = {
      {"centre", "Centre · D4", "Merkez · D4"},
      {"castle-0-3", "Fortress · A1", "Kale · A1"},
      {"signal-2-7", "Signal · H8", "Sinyal · H8"},
      {"frontier-colossal-4", "Colossal Lv. 12 · X:123.5 Y:7", "Dev Sv. 12 · X:123.5 Y:7"},
      {"frontier-creature-9", "Target Lv. 3 · X:480 Y:0.3", "Hedef Sv. 3 · X:480 Y:0.3"},
      {"node-1", "Target details unavailable", "Hedef bilgisi yok"},
      {"frontier-colossal-99", "Target details unavailable", "Hedef bilgisi yok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Core::FrontierRally rally = Open();
    rally.Target = c.target;
    EXPECT_EQ(R::Target(&rally, &world, &layout, En), c.en);
    EXPECT_EQ(R::Target(&rally, &world, &layout, Tr), c.tr);
  }
  {
    // The inner scope changes only the culture, and the same Turkish text now has a decimal comma.
    const Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    Core::FrontierRally rally = Open();
    EXPECT_EQ(R::Target(&rally, &world, &layout, Tr), "Dev Sv. 12 · X:123,5 Y:7");
  }
  Core::FrontierRally rally = Open();
  // Each source is removed in turn. The target is a spawn, so losing the world loses the details,
  // while losing the layout changes nothing.
  EXPECT_EQ(R::Target(&rally, nullptr, &layout, En), "Target details unavailable");
  EXPECT_EQ(R::Target(&rally, &world, nullptr, En), "Colossal Lv. 12 · X:123.5 Y:7");
  EXPECT_EQ(R::Target(nullptr, &world, &layout, En), "Target details unavailable");
}

TEST_F(RallyTextsTest, TheCommanderAndTheParticipation) {
  EXPECT_EQ(R::Commander(&world, std::string("lead"), En), "Vega Hattı");
  // Four ways to have no name: a blank one, an id that no colony has, no id at all, and an empty
  // id. The result must be the same for each.
  for (const std::optional<std::string>& id :
       {std::optional<std::string>("ghost"), std::optional<std::string>("nobody"), std::optional<std::string>(),
        std::optional<std::string>("")}) {
    EXPECT_EQ(R::Commander(&world, id, En), "Commander name unknown") << id.value_or("<none>");
    EXPECT_EQ(R::Commander(&world, id, Tr), "Komutan adı bilinmiyor");
  }
  EXPECT_EQ(R::Commander(nullptr, std::string("lead"), En), "Commander name unknown");

  Core::FrontierRally rally = Open();
  // Adds a second participant who is not the leader, so that leading and taking part can be told
  // apart.
  rally.Participants.insert_or_assign("o-me", "me");
  struct Case {
    const Core::FrontierRally* rally;
    const char* player;
    const char* en;
    const char* tr;
  };
  // A rally whose participants are not known. Its leader is still recognised from the owner field,
  // but "you" gets "unknown" instead of "Not participating".
  Core::FrontierRally unknown = Open();
  unknown.Participants.clear();
  const std::vector<Case> cases = {
      {&rally, "", "Participation unknown", "Katılım bilinmiyor"},
      {&rally, "lead", "You lead this rally", "Rally liderisin"},
      {&unknown, "lead", "You lead this rally", "Rally liderisin"},
      {&rally, "me", "Your fleet participates", "Filon katılımcı"},
      {&rally, "you", "Not participating", "Katılmadın"},
      {&unknown, "you", "Participation unknown", "Katılım bilinmiyor"},
      {nullptr, "you", "Participation unknown", "Katılım bilinmiyor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    EXPECT_EQ(R::Participation(c.rally, c.player, En), c.en);
    EXPECT_EQ(R::Participation(c.rally, c.player, Tr), c.tr);
  }
}

TEST_F(RallyTextsTest, TheDetailHasFiveLinesWithCountsInTheHudCulture) {
  Core::FrontierRally rally = Open();
  // Large enough to need a group separator, which is where the two cultures differ: 1,500 and
  // 1.500.
  rally.Capacity = 1500;
  // Two orders but only one participant in the map, so the expected "2" can come only from the
  // orders.
  rally.Orders = {"o-lead", "o-2"};
  {
    const Engine::ScopedCulture english(Engine::Culture::EnUS);
    EXPECT_EQ(R::Detail(&rally, &world, "me", "A", En),
              "Leader · Vega Hattı\nFleets · 2 / 1,500 · Not participating\nWaiting for participants\n"
              "Departure: leader launches\nEligibility checked on dispatch");
  }
  {
    const Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    EXPECT_EQ(R::Detail(&rally, &world, "me", "A", Tr),
              "Lider · Vega Hattı\nFilo · 2 / 1.500 · Katılmadın\nKatılım bekleniyor\n"
              "Kalkış: lider başlatır\nUygunluk gönderimde doğrulanır");
  }
  // With no usable capacity the count becomes a dash. The leader's hint is still about the second
  // fleet, because that reason is tested before the capacity.
  rally.Capacity = 0;
  EXPECT_EQ(R::Detail(&rally, &world, "lead", "A", En),
            "Leader · Vega Hattı\nFleets · — · You lead this rally\nWaiting for participants\n"
            "Departure: leader launches\nCannot join with a second fleet");
  // With nothing known the card keeps its five lines, each with its own fallback, so the layout of
  // the card does not change while data is awaited.
  EXPECT_EQ(R::Detail(nullptr, nullptr, "", "", Tr),
            "Lider · Komutan adı bilinmiyor\nFilo · — · Katılım bilinmiyor\nBilgi bekleniyor\nKalkış bilgisi yok\n"
            "Rally bilgisi bekleniyor");
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
