// What the exploration panel reads off a signal network, over a small fixture network: which
// missions each board tab lists, their groups and card lines, the status line, the result banner,
// the results, the archive and the rally lists.
#include "ui/screens/exploration/exploration_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/arena_cosmetics.h"
#include "core/save/signal_rally.h"
#include "engine/text/culture.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"

namespace QuarnHalvane::UI {
namespace {

using Core::SignalKind;
using Core::SignalMission;
using Core::SignalPhase;

// The tests' completion, expiry and launch times are offsets from this one instant, so no result
// depends on the machine's clock.
constexpr int64_t Now = 1'900'000'000;

// Fields without a parameter keep their defaults: unread, no failure text, and the default kind,
// which the results test expects to be captioned "Solar Panel Inspection".
SignalMission Mission(std::string id, int64_t day, SignalPhase phase, bool reserved = false, bool success = false) {
  SignalMission mission;
  mission.Id = std::move(id);
  mission.Day = day;
  mission.Phase = phase;
  mission.Reserved = reserved;
  mission.Success = success;
  return mission;
}

// Turns the returned pointers into ids without sorting them, so a comparison also checks the order
// in which the board lists missions.
std::vector<std::string> Ids(const std::vector<const SignalMission*>& missions) {
  std::vector<std::string> ids;
  for (const SignalMission* mission : missions) ids.push_back(mission->Id);
  return ids;
}

// Takes the day number from the same function as the network code, so the fixtures stay right
// whatever rule turns a time into a day.
int64_t Today() { return Exploration::SignalNetwork::Day(Now); }

TEST(ExplorationBoardTest, EachTabListsItsDaysMissionsAndTheSignalsTabAlsoThoseStillOut) {
  Core::SignalNetworkSave network;
  // Each mission stands for one rule. "yesterday-reserved" belongs to both tabs, "old-returning"
  // is listed for its phase alone, "old-reserved" for its reservation alone, and "old-done" and
  // "tomorrow" must appear nowhere.
  network.Missions = {
      Mission("today", Today(), SignalPhase::Offered),
      Mission("yesterday", Today() - 1, SignalPhase::Offered),
      Mission("yesterday-reserved", Today() - 1, SignalPhase::Outbound, true),
      Mission("old-returning", Today() - 3, SignalPhase::Returning),
      Mission("old-reserved", Today() - 3, SignalPhase::Offered, true),
      Mission("old-done", Today() - 3, SignalPhase::Resolved, false, true),
      Mission("tomorrow", Today() + 1, SignalPhase::Offered),
  };
  struct Case {
    std::string_view tab;
    std::vector<std::string> listed;
  };
  // The expected ids follow the order of the fixture, since the board filters the missions and
  // does not sort them.
  const Case cases[] = {
      {ExplorationBoard::SignalsTab, {"today", "yesterday-reserved", "old-returning", "old-reserved"}},
      {ExplorationBoard::ReserveTab, {"yesterday", "yesterday-reserved"}},
      {ExplorationBoard::ArchiveTab, {}},
      {ExplorationBoard::ResultsTab, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ids(ExplorationBoard::BoardMissions208(network, Now, c.tab)), c.listed) << c.tab;
}

TEST(ExplorationBoardTest, EachMissionFallsInOneGroupWithItsCardsActionLine) {
  struct Case {
    const char* name;
    SignalPhase phase;
    bool reserved;
    bool success;
    bool failure;
    int32_t group;
    const char* action;
    bool rewardLine;
  };
  // The rows fix which property wins. A reservation outranks success, so a resolved and reserved
  // success is still ongoing (0), while success outranks the Offered phase, so the same mission
  // without the reservation is a result (2). Group and action line are separate choices:
  // interacting is ongoing yet says "View details", and expired is a result with no report to
  // read.
  const Case cases[] = {
      {"offered", SignalPhase::Offered, false, false, false, 1, "Prepare fleet →", true},
      {"reserved success", SignalPhase::Resolved, true, true, false, 0, "Follow fleet →", false},
      {"reserved offered success", SignalPhase::Offered, true, true, false, 0, "Follow fleet →", false},
      {"offered success", SignalPhase::Offered, false, true, false, 2, "Read report →", false},
      {"returning", SignalPhase::Returning, false, false, false, 0, "Follow fleet →", false},
      {"interacting", SignalPhase::Interacting, false, false, false, 0, "View details →", false},
      {"failed", SignalPhase::Failed, false, false, true, 2, "Read report →", false},
      {"expired", SignalPhase::Expired, false, false, false, 2, "View details →", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalMission mission = Mission("m", Today(), c.phase, c.reserved, c.success);
    if (c.failure) mission.Failure = "Savaş kaybedildi.";
    EXPECT_EQ(ExplorationBoard::BoardGroup208(mission), c.group);
    // Ongoing208 and group 0 must agree for every row, or a card could sit under one heading and
    // behave as if under another.
    EXPECT_EQ(ExplorationBoard::Ongoing208(mission), c.group == 0);
    const std::string card = ExplorationBoard::CardText(mission, true);
    // The leading line break makes the action the card's whole last line; without it a longer line
    // with the same ending would pass too.
    EXPECT_TRUE(card.ends_with(std::string("\n") + c.action)) << card;
    // Of these rows only the offered mission that is neither reserved nor successful promises the
    // coupons; the cards of missions under way or finished leave the promise out.
    EXPECT_EQ(card.find("On success: 5 Coupons") != std::string::npos, c.rewardLine) << card;
  }
}

TEST(ExplorationBoardTest, GroupsComeOngoingReadyResultsAndEmptyOnesAreLeftOut) {
  Core::SignalNetworkSave network;
  // "paid-out" sits between the two ready missions and is resolved, so the test shows both that
  // its reservation moves it to the ongoing group and that ready-1 and ready-2 keep their board
  // order around it.
  network.Missions = {
      Mission("done", Today(), SignalPhase::Resolved, false, true),
      Mission("ready-1", Today(), SignalPhase::Offered),
      Mission("paid-out", Today(), SignalPhase::Resolved, true, true),
      Mission("ready-2", Today(), SignalPhase::Offered),
  };
  const auto groups = ExplorationBoard::Groups(ExplorationBoard::BoardMissions208(network, Now, "Sinyaller"));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Key, 0);
  EXPECT_EQ(Ids(groups[0].Missions), std::vector<std::string>{"paid-out"});
  EXPECT_EQ(Ids(groups[1].Missions), (std::vector<std::string>{"ready-1", "ready-2"}));
  EXPECT_EQ(Ids(groups[2].Missions), std::vector<std::string>{"done"});
  EXPECT_EQ(ExplorationBoard::GroupHeading(1, 2, false), "HAZIR SİNYALLER · 2");

  // The groups above point into the vector replaced here, so they must not be read after this
  // line.
  network.Missions = {Mission("ready", Today(), SignalPhase::Offered)};
  const auto one = ExplorationBoard::Groups(ExplorationBoard::BoardMissions208(network, Now, "Sinyaller"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Key, 1);
}

TEST(ExplorationBoardTest, CardsNameKindPhaseGuidanceAndBriefInTheLanguageAsked) {
  SignalMission mission = Mission("m", Today(), SignalPhase::Offered);
  mission.Kind = SignalKind::Rescue;
  mission.Guided = true;
  EXPECT_EQ(ExplorationBoard::CardText(mission, false),
            "Sağ Kalan Kurtarma · Hazır · Rehberli\nSağ kalanları kurtar: Hauler ile 60 sn kurtarma; sağ kalanlar "
            "filoyla geri döner.\nBaşarı: 5 Kupon · ayrıntılar gönderimden önce\nFiloyu hazırla →");
  // The same mission is reused, so the second card differs only by language, guidance, phase and
  // reservation. Its reward line stays as an empty line, which is why the expected text has two
  // line breaks before the action.
  mission.Guided = false;
  mission.Phase = SignalPhase::Outbound;
  mission.Reserved = true;
  EXPECT_EQ(ExplorationBoard::CardText(mission, true),
            "Survivor Rescue · Outbound\nFollow the fleet's progress and recorded result in the details.\n\nFollow "
            "fleet →");
}

// The figures use the culture's separators, so the test sets the culture itself: 1234 coupons read
// "1.234" in Turkish and "1,234" in English.
TEST(ExplorationBoardTest, TheStatusLineCountsTodaysUseAgainstTheOpeningDaysSmallerQuota) {
  Engine::ScopedCulture culture(Engine::Culture::TrTR);
  Core::SignalNetworkSave network;
  network.Coupons = 1234;
  network.Seals = 12;
  network.TotalSuccess = 80;
  network.OpenedDay = Today();
  SignalMission deep = Mission("deep", Today(), SignalPhase::Outbound, true);
  deep.Kind = SignalKind::Deep;
  // Today's "won" (successful) and "out" (reserved) make the 2 in 2/3. The deep mission is counted
  // apart as 1/1, yesterday's success belongs to another day, and the offered one has used nothing
  // yet.
  network.Missions = {Mission("won", Today(), SignalPhase::Resolved, false, true),
                      Mission("out", Today(), SignalPhase::Outbound, true), deep,
                      Mission("yesterday", Today() - 1, SignalPhase::Resolved, false, true),
                      Mission("offered", Today(), SignalPhase::Offered)};
  EXPECT_EQ(ExplorationBoard::Status(network, Now, false, "Sunucu kaydı güncellendi.", false),
            "Kupon: 1.234 · Shard: 12/30 · Ustalık 3\nBugün ayrılmış/başarılı: 2/3 · Derin 1/1\nSunucu kaydı "
            "güncellendi.");
  // Moving the opening day back by one makes today an ordinary day, so the quota rises from 3 to 6
  // while the count of 2 stays.
  network.OpenedDay = Today() - 1;
  // This scope lies inside the Turkish one and ends before it, as locals are destroyed in reverse
  // order, so the cultures are restored in the right sequence.
  Engine::ScopedCulture english(Engine::Culture::EnUS);
  // Owning the archive captain replaces the 12/30 shard count with the balance text, and an empty
  // message still leaves the line break before it.
  EXPECT_EQ(ExplorationBoard::Status(network, Now, true, "", true),
            "Coupons: 1,234 · Shards go to the captain balance · Mastery 3\nReserved/completed today: 2/6 · Deep "
            "1/1\n");
}

TEST(ExplorationBoardTest, TheBannerShowsANewSuccessOnceForThreeSecondsAndANewerOneReplacesIt) {
  Core::SignalNetworkSave network;
  SignalMission solar = Mission("solar", Today(), SignalPhase::Resolved, false, true);
  solar.CompletedAt = Now;
  SignalMission older = Mission("older", Today(), SignalPhase::Resolved, false, true);
  older.CompletedAt = Now - 100;
  SignalMission read = Mission("read", Today(), SignalPhase::Resolved, false, true);
  read.CompletedAt = Now + 100;
  read.Read = true;
  // The wanted mission stands in the middle: "older" finished 100 seconds before it, and "read"
  // finished later but is already read. Taking the first, the last or the newest regardless of
  // reading would fail.
  network.Missions = {older, solar, read};

  // The caller keeps the banner's state between calls, as the panel does with its fields.
  // PresentBanner itself remembers nothing.
  std::string presented;
  double until = 0;
  std::string text;
  EXPECT_TRUE(ExplorationBoard::PresentBanner(network, 10.0, true, presented, until, text));
  EXPECT_EQ(presented, "solar");
  EXPECT_EQ(text, "Telemetry decoded · Archive updated");
  EXPECT_TRUE(ExplorationBoard::PresentBanner(network, 12.9, true, presented, until, text));
  // The banner started at 10.0, so it ends at 13.0, and the end itself is already outside: 12.9
  // shows it, 13.0 does not.
  EXPECT_FALSE(ExplorationBoard::PresentBanner(network, 13.0, true, presented, until, text));
  // Drawn again later while it stays the newest unread success: not again.
  EXPECT_FALSE(ExplorationBoard::PresentBanner(network, 60.0, true, presented, until, text));

  SignalMission deep = Mission("deep", Today(), SignalPhase::Resolved, false, true);
  deep.Kind = SignalKind::Deep;
  deep.CompletedAt = Now + 50;
  network.Missions.push_back(deep);
  // A different newest success starts a fresh three seconds even though the earlier mission is
  // still unread: 61.0 + 3 gives 64.0.
  EXPECT_TRUE(ExplorationBoard::PresentBanner(network, 61.0, false, presented, until, text));
  EXPECT_EQ(presented, "deep");
  EXPECT_EQ(text, "Shard çözüldü");
  EXPECT_DOUBLE_EQ(until, 64.0);
}

TEST(ExplorationBoardTest, ResultsListAtMostThirtyFinishedMissionsNewestFirst) {
  Core::SignalNetworkSave network;
  // With 35 successes and one failure there are 36 candidates for 30 places. "lost" is newest and
  // comes first, and the other 29 places run from won-34 down to won-6.
  for (int i = 0; i < 35; ++i) {
    SignalMission mission = Mission("won-" + std::to_string(i), Today(), SignalPhase::Resolved, false, true);
    mission.CompletedAt = Now + i;
    network.Missions.push_back(mission);
  }
  SignalMission lost = Mission("lost", Today(), SignalPhase::Failed);
  lost.Failure = "Savaş kaybedildi.";
  lost.CompletedAt = Now + 1000;
  network.Missions.push_back(lost);
  SignalMission expired = Mission("expired", Today(), SignalPhase::Expired);
  // The expired mission has the latest time of all, so it would head the list if finishing were
  // enough; having neither success nor a failure reason keeps it out.
  expired.CompletedAt = Now + 2000;
  network.Missions.push_back(expired);

  const auto results = ExplorationBoard::Results(network);
  ASSERT_EQ(results.size(), 30u);
  EXPECT_EQ(results[0]->Id, "lost");
  EXPECT_EQ(results[1]->Id, "won-34");
  EXPECT_EQ(results[29]->Id, "won-6");
  EXPECT_EQ(ExplorationBoard::ResultCaption(*results[0], true), "Solar Panel Inspection · Failed · New");
  // Reading changes the caption only by dropping the "New" mark.
  network.Missions[0].Read = true;
  EXPECT_EQ(ExplorationBoard::ResultCaption(network.Missions[0], false), "Solar Panel İncelemesi · Başarılı");
}

TEST(ExplorationBoardTest, TheArchiveShowsOnlyHeldRecordsInsideTheTwentyFour) {
  Core::SignalNetworkSave network;
  // Holding the first and last records tests both ends: -1 and 24 lie just outside, and 1 is in
  // range but not held.
  network.Archive = {0, 23};
  struct Case {
    int32_t record;
    bool english;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {-1, false, std::nullopt},
      {24, false, std::nullopt},
      {1, false, std::nullopt},
      {0, false, std::string(Exploration::SignalArchive::Records[0])},
      {23, true, std::string(ExplorationBoard::ArchiveRecordsEn[23])},
  };
  for (const Case& c : cases) EXPECT_EQ(ExplorationBoard::RecordText(network, c.record, c.english), c.text) << c.record;
  // Records are numbered from 0 in regions of six, with both parts shown from 1: 23 is 3 × 6 + 5,
  // so Region 4, Record 6, and 6 is 1 × 6 + 0, so Region 2, Record 1.
  EXPECT_EQ(ExplorationBoard::RecordEntry(23, true, true), "Region 4 · Record 6 · Read");
  EXPECT_EQ(ExplorationBoard::RecordEntry(6, false, false), "Bölge 2 · Kayıt 1 · Kilitli");
  // A search that may only match at position 0 checks the prefix, leaving the rest of the summary
  // open.
  EXPECT_EQ(ExplorationBoard::ArchiveSummary(network, true).rfind("Exploration Archive 2/24\n", 0), 0u);
}

TEST(ExplorationBoardTest, TheTitleLineAndButtonFollowWhatIsOwnedAndEquipped) {
  Core::ArenaCosmetics cosmetics;
  cosmetics.AddBackgroundPiece("exploration:background-1");
  EXPECT_EQ(ExplorationBoard::CosmeticsSummary(cosmetics, true),
            "Profile background pieces: 1/4\nTitle: Unlocks with 24 records");
  EXPECT_FALSE(ExplorationBoard::TitleOwned(cosmetics));
  cosmetics.AddTitle(Exploration::SignalArchive::TitleId);
  EXPECT_EQ(ExplorationBoard::CosmeticsSummary(cosmetics, false),
            "Profil arka planı parçaları: 1/4\nUnvan: Sessizliğin Haritacısı");
  EXPECT_EQ(ExplorationBoard::TitleButton(cosmetics, true), "Equip title");
  // The equipping must succeed before the caption is worth checking, so a refusal ends the test
  // here.
  ASSERT_TRUE(cosmetics.EquipTitle(Exploration::SignalArchive::TitleId));
  EXPECT_EQ(ExplorationBoard::TitleButton(cosmetics, true), "✓ Title equipped · Remove");
}

TEST(ExplorationBoardTest, OnlyPendingRalliesWithoutThePlayerMayBeJoined) {
  auto rally = [](std::string id) {
    Core::SignalRally r;
    r.Id = std::move(id);
    r.Mission = "colossal";
    r.Members = {Core::SignalRallyMember{"friend"}};
    return r;
  };
  // Each rally after "open" breaks exactly one condition: the player is already a member, it has
  // been launched, or it is resolved.
  std::vector<Core::SignalRally> rallies = {rally("open"), rally("mine"), rally("launched"), rally("resolved")};
  rallies[1].Members.push_back(Core::SignalRallyMember{"me"});
  rallies[2].LaunchedAt = Now;
  rallies[3].Resolved = true;
  const auto joinable = ExplorationBoard::JoinableRallies(rallies, std::string("me"));
  ASSERT_EQ(joinable.size(), 1u);
  EXPECT_EQ(joinable[0]->Id, "open");
  // The slot counts from 0 in code and from 1 on screen, so slot 1 reads "Selected fleet: 2".
  EXPECT_EQ(ExplorationBoard::RallyText(*joinable[0], 1, true),
            "Alliance rally · 1/5\nSelected fleet: 2 — prepare your actual fleet from a signal card first.");
}

TEST(ExplorationBoardTest, RallyRewardsPastTheirTimeOrClaimedAreNotListed) {
  auto reward = [](std::string id, int64_t expires, bool claimed) {
    Core::SignalRallyReward r;
    r.Id = std::move(id);
    r.Item = "Metal";
    r.Count = 500;
    r.ExpiresAt = expires;
    r.Claimed = claimed;
    return r;
  };
  // A reward whose time equals the current time is already closed, so "at-end" drops out along
  // with "past".
  const std::vector<Core::SignalRallyReward> rewards = {reward("open", Now + 150, false),
                                                        reward("claimed", Now + 150, true),
                                                        reward("at-end", Now, false), reward("past", Now - 1, false)};
  const auto open = ExplorationBoard::OpenRewards(rewards, Now);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->Id, "open");
  // 150 seconds are two and a half minutes; the caption shows whole minutes rounded down, hence 2.
  EXPECT_EQ(ExplorationBoard::RewardCaption(*open[0], Now, false), "Rally: 500 Metal · kalan 2 dk");
  EXPECT_EQ(ExplorationBoard::RewardCaption(*open[0], Now, true), "Rally: 500 Metal · 2 min left");
}

TEST(ExplorationBoardTest, ThePhaseFingerprintChangesWithPhaseSuccessAndReturnButNotWithReading) {
  Core::SignalNetworkSave network;
  network.Missions = {Mission("a", Today(), SignalPhase::Outbound, true), Mission("b", Today(), SignalPhase::Offered)};
  const std::string before = ExplorationBoard::Phases(network);
  // The exact text pins the parts: id, phase, success and return time, with a bar between
  // missions.
  EXPECT_EQ(before, "a:Outbound:False:0|b:Offered:False:0");
  network.Missions[1].Read = true;
  EXPECT_EQ(ExplorationBoard::Phases(network), before);
  for (int change = 0; change < 3; ++change) {
    // Each round starts from an unchanged copy, so one altered field alone must account for the
    // difference.
    Core::SignalNetworkSave changed = network;
    if (change == 0) changed.Missions[0].Phase = SignalPhase::Interacting;
    if (change == 1) changed.Missions[0].Success = true;
    if (change == 2) changed.Missions[0].ReturnedAt = Now;
    EXPECT_NE(ExplorationBoard::Phases(changed), before) << change;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
