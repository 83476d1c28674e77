/*
 * Plays the FrontierNetwork rules on the shared layout, mostly as tables of named cases that run
 * one rule per row. Small helpers build a state by hand, and NetworkOf stamps its settling time
 * and refreshes it, so that connections and cut-off deadlines exist before a rule is asked. Times
 * are passed in as offsets from one base, so no clock is read and the last second before a
 * deadline can be told from the deadline itself. Refusals are compared by their whole text. One
 * longer test runs two alliances through a shared history, where a step depends on the state the
 * earlier ones left.
 */
#include "frontier/frontier_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierHeadquarters;
using Core::FrontierNetworkState;
using Engine::Decimal;

// A base well away from zero, because a stored time of 0 means none: CompletedAt 0 is not complete
// and RecoverUntil 0 is no recovery running. An event at offset 0 is stored as T and cannot be
// mistaken for that.
constexpr int64_t T = 1'700'000'000;
const std::string A = "alpha";
const std::string B = "beta";
// HQ sites in outer-ring sectors 0 and 8.
constexpr const char* SiteInSector0 = "hq-0-0--1";
constexpr const char* SiteInSector8 = "hq-0-4--1";

// Covers the price of 600,000 Metal, 240,000 Ionex and 60,000 EnergyCrystal. Metal leaves 100,000
// over, while the other two match exactly, so taking a hundredth off Ionex is enough for a
// refusal. Water is not part of the price and shows that paying leaves other resources alone.
FrontierNetwork::Resources Treasury() {
  return {{"Metal", Decimal(700'000)},
          {"Ionex", Decimal(240'000)},
          {"EnergyCrystal", Decimal(60'000)},
          {"Water", Decimal(5)}};
}

// A complete headquarters of `alliance` rooted in `root`, which it holds with `sectors`.
FrontierHeadquarters Founded(const std::string& alliance, const char* siteId, int32_t root, int64_t at = T) {
  // Work, CompletedAt and Established keep their defaults, so what comes back is a construction
  // site just started and not a finished headquarters. No sector is given to the alliance here.
  // WorkSettledAt starts at the founding, which is the value Build leaves in place when a span
  // counts for nothing.
  FrontierHeadquarters hq;
  hq.Alliance = alliance;
  hq.SiteId = siteId;
  hq.Root = root;
  hq.StartedAt = at;
  hq.WorkSettledAt = at;
  return hq;
}

// Builds a state whose headquarters is complete, with exactly the listed sectors owned. The root
// is owned only if it is listed, so leaving it out gives a network that lost its root or has not
// captured it. Connected, DisconnectedUntil and RecoverUntil are not filled in; they come from
// Refresh.
FrontierNetworkState Holding(const std::string& alliance, int32_t root, const std::vector<int32_t>& sectors,
                             bool established = true) {
  FrontierNetworkState state;
  FrontierHeadquarters hq;
  hq.Alliance = alliance;
  hq.Root = root;
  // The site must be the one lying in the root sector, since Check refuses a headquarters whose
  // site is elsewhere or of another kind. A root without an hq-site would leave SiteId unset, so
  // callers pass 0 or 8.
  for (const FrontierSite& site : FrontierLayout::Shared().Sites()) {
    if (site.Kind == "hq-site" && site.Sector == root) {
      hq.SiteId = site.Id;
      break;
    }
  }
  hq.Work = FrontierNetwork::CompleteWork;
  // The times agree with a build at full support: 1,800 s from the start at T - 7,200 to
  // completion at T - 5,400. The first capture deadline is then T + 81,000, still ahead of the
  // moments the tests use with this state.
  hq.StartedAt = T - 7'200;
  hq.CompletedAt = T - 5'400;
  hq.FirstCaptureDeadline = hq.CompletedAt + 86'400;
  hq.Established = established;
  state.Headquarters.push_back(hq);
  for (const int32_t sector : sectors) state.Sectors[static_cast<std::size_t>(sector)].Owner = alliance;
  return state;
}

// SettledAt is set before construction because Settle throws for a time earlier than the last
// settling. Refresh then derives the connections from the owners; without it a hand-built state
// would show no cut-off deadline.
FrontierNetwork NetworkOf(FrontierNetworkState state, int64_t now = T) {
  state.SettledAt = now;
  FrontierNetwork network(FrontierLayout::Shared(), std::move(state));
  network.Refresh(now);
  return network;
}

// Also used for account ids and spawn ids, which are plain strings in the same way.
std::vector<std::string> Fleets(std::initializer_list<const char*> ids) { return {ids.begin(), ids.end()}; }

// The reference points into the network's own state, so it is read at once and fetched again after
// a rule has changed something.
const Core::FrontierSectorState& SectorOf(const FrontierNetwork& network, int32_t sector) {
  return network.State().Sectors[static_cast<std::size_t>(sector)];
}

// Rows that break several rules at once pin the order of the checks. The first has a low rank, an
// unknown site, 59 insignia and nothing to pay from, and must still be refused for the rank. A
// blank alliance gets that same text, even with rank 5.
TEST(FrontierNetworkTest, CanFoundChecksInOrder) {
  FrontierNetworkState base;
  base.Insignia[A] = 60;
  base.Insignia[B] = 60;
  FrontierNetworkState takenByB = base;
  takenByB.Headquarters.push_back(Founded(B, SiteInSector0, 0));
  FrontierNetworkState removedB = takenByB;
  // The entry stays in the list with only the flag set. The site is free again because of the
  // flag, not because the headquarters is gone from the state.
  removedB.Headquarters[0].Removed = true;
  FrontierNetworkState ownHq = base;
  // The alliance's own site is in sector 8 while the row asks for sector 0, so the refusal comes
  // from already having a headquarters and not from the site being taken.
  ownHq.Headquarters.push_back(Founded(A, SiteInSector8, 8));
  FrontierNetworkState poor = base;
  poor.Insignia[A] = 59;
  FrontierNetworkState none = base;
  none.Insignia.erase(A);
  FrontierNetwork::Resources lowIonex = Treasury();
  // Parsed from text as a Decimal, so the shortfall of 0.01 is exact and is not lost to binary
  // rounding.
  lowIonex["Ionex"] = Decimal::Parse("239999.99").value;
  FrontierNetwork::Resources noCrystal = Treasury();
  noCrystal.erase("EnergyCrystal");
  FrontierNetwork::Resources treasury = Treasury();

  const char* rank = "R4 veya R5 yetkisi gerekiyor.";
  const char* site = "HQ kuruluş alanı uygun değil.";
  const char* insignia = "60 Birlik Nişanı gerekiyor; Colossal rallilerinden kazanılır.";
  const char* price = "600.000 Metal, 240.000 Ionex, 60.000 Kristal gerekiyor.";
  // The rows hold pointers to the states and treasuries above, which therefore have to stay
  // unchanged and alive until the loop ends.
  struct Case {
    const char* name;
    const FrontierNetworkState* state;
    std::string alliance;
    const char* siteId;
    int32_t rank;
    const FrontierNetwork::Resources* available;
    const char* refusal;  // nullptr: allowed
  } cases[] = {
      {"rank 3, before anything else", &poor, A, "nowhere", 3, nullptr, rank},
      {"blank alliance", &base, "  ", SiteInSector0, 5, &treasury, rank},
      {"own HQ standing", &ownHq, A, SiteInSector0, 4, &treasury, "Birliğin bir HQ veya şantiyesi zaten var."},
      {"no such site", &base, A, "hq-9-9-9", 4, &treasury, site},
      {"a site of another kind", &base, A, "web-0-0-0", 4, &treasury, site},
      {"site taken", &takenByB, A, SiteInSector0, 4, &treasury, site},
      {"site of a removed HQ", &removedB, A, SiteInSector0, 4, &treasury, nullptr},
      {"59 insignia", &poor, A, SiteInSector0, 4, &treasury, insignia},
      {"no insignia entry", &none, A, SiteInSector0, 4, &treasury, insignia},
      {"nothing to pay from", &base, A, SiteInSector0, 4, nullptr, price},
      {"a resource missing", &base, A, SiteInSector0, 4, &noCrystal, price},
      {"a hundredth short", &base, A, SiteInSector0, 4, &lowIonex, price},
      {"rank 5 with everything", &base, A, SiteInSector0, 5, &treasury, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without NetworkOf: no sector is owned in these states, so there are no connections to
    // refresh first.
    const FrontierNetwork network(FrontierLayout::Shared(), *c.state);
    const FrontierNetworkResult result = network.CanFound(c.alliance, c.siteId, c.rank, c.available);
    EXPECT_EQ(result.ok, c.refusal == nullptr);
    EXPECT_EQ(result.error, c.refusal == nullptr ? "" : c.refusal);
  }
}

// Sectors are numbered row by row, eight to a row. Edge neighbours therefore differ by 8, or by 1
// within a row: sector 0 touches 1 and 8, while 9 is only diagonal and is refused.
TEST(FrontierNetworkTest, CanAttackSectorChecksInOrder) {
  const char* adjacency = "Hedef, HQ'ya bağlı bir sektörünüze kenardan komşu olmalı.";
  const char* limit = "16 sektör sınırı dolu; bağlantısız sektörler de sayılır.";
  FrontierNetworkState incomplete = Holding(A, 0, {0});
  // One short of the 300,000 that complete a headquarters. CompletedAt is still set from Holding,
  // so the refusal shows that Work decides whether the headquarters counts as complete.
  incomplete.Headquarters[0].Work = 299'999;
  // Fifteen connected sectors along the top two rows, and one far away.
  std::vector<int32_t> fifteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  // Sector 40 touches none of 0 to 14, yet it fills the sixteenth place. Target 15 touches 7 and
  // 14, so adjacency is met in both rows and only the limit separates them: fifteen owned sectors
  // allow the attack, sixteen refuse it.
  std::vector<int32_t> sixteen = fifteen;
  sixteen.push_back(40);
  FrontierNetworkState protectedTarget = Holding(A, 0, {0});
  protectedTarget.Sectors[1].Owner = B;
  // Attacks in the table happen at T, so one second of protection is left and the refusal is due
  // to it alone.
  protectedTarget.Sectors[1].ProtectedUntil = T + 1;
  // Sector 19 holds a signal; sector 11 touches it.
  const std::vector<int32_t> towardsSignal = {0, 1, 2, 3, 11};
  struct Case {
    const char* name;
    FrontierNetworkState state;
    std::string alliance;
    int32_t target;
    bool ringOpen;
    bool signalWindowOpen;
    const char* refusal;
  } cases[] = {
      {"blank alliance", Holding(A, 0, {0}), "", 1, true, true, "Birlik veya hedef geçersiz."},
      {"target past the map", Holding(A, 0, {0}), A, 64, true, true, "Birlik veya hedef geçersiz."},
      {"negative target", Holding(A, 0, {0}), A, -1, true, true, "Birlik veya hedef geçersiz."},
      {"ring closed", Holding(A, 0, {0}), A, 1, false, true, "Bu halka henüz açılmadı."},
      {"no HQ", Holding(A, 0, {0}), B, 1, true, true, "Tamamlanmış Birlik HQ gerekiyor."},
      {"HQ not complete", incomplete, A, 1, true, true, "Tamamlanmış Birlik HQ gerekiyor."},
      {"own sector", Holding(A, 0, {0, 1}), A, 1, true, true, "Sektör zaten Birliğinizde."},
      {"sixteen, one cut off", Holding(A, 0, sixteen), A, 15, true, true, limit},
      {"fifteen", Holding(A, 0, fifteen), A, 15, true, true, nullptr},
      {"conquest protection", protectedTarget, A, 1, true, true, "Fetih koruması sürüyor."},
      {"signal outside its window", Holding(A, 0, towardsSignal), A, 19, true, false,
       "Sinyal savaş kaydı veya zamanı uygun değil."},
      {"signal in its window", Holding(A, 0, towardsSignal), A, 19, true, true, nullptr},
      {"the root, touching nothing owned", Holding(A, 0, {}), A, 0, true, true, nullptr},
      {"next to the network", Holding(A, 0, {0}), A, 8, true, true, nullptr},
      {"diagonal to the network", Holding(A, 0, {0}), A, 9, true, true, adjacency},
      {"next to a sector cut off", Holding(A, 0, {0, 2}), A, 3, true, true, adjacency},
      {"next to an owned sector, root lost", Holding(A, 0, {1}), A, 2, true, true, adjacency},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies the row's state, since NetworkOf changes and then moves what it is given.
    const FrontierNetwork network = NetworkOf(c.state);
    const FrontierNetworkResult result =
        network.CanAttackSector(c.alliance, c.target, T, c.ringOpen, c.signalWindowOpen);
    EXPECT_EQ(result.error, c.refusal == nullptr ? "" : c.refusal);
    EXPECT_EQ(result.ok, c.refusal == nullptr);
  }
  // Protection runs 1,020 s from the capture.
  FrontierNetworkState captured = Holding(A, 0, {0});
  captured.Sectors[1].Owner = B;
  captured.Sectors[1].ProtectedUntil = T + 1'020;
  const FrontierNetwork network = NetworkOf(captured);
  // The end time is exclusive: at 1,019 s the sector is still protected, and at 1,020 s, equal to
  // ProtectedUntil, it can be attacked.
  EXPECT_EQ(network.CanAttackSector(A, 1, T + 1'019, true, true).error, "Fetih koruması sürüyor.");
  EXPECT_TRUE(network.CanAttackSector(A, 1, T + 1'020, true, true).ok);
}

TEST(FrontierNetworkTest, ReachableAndSignalsFollowTheConnectedNetwork) {
  // The path runs 0, 1, 2, 3, then down to 11 and 19. Sector 41 touches none of them, so it is
  // owned but not reachable, and Refresh gives it an hour from T.
  const FrontierNetwork network = NetworkOf(Holding(A, 0, {0, 1, 2, 3, 11, 19, 9 + 32}));
  EXPECT_EQ(network.Reachable(A), (std::set<int32_t>{0, 1, 2, 3, 11, 19}));
  EXPECT_EQ(network.Signals(A), 1);
  EXPECT_TRUE(network.Reachable(B).empty());
  EXPECT_FALSE(SectorOf(network, 41).Connected);
  EXPECT_EQ(SectorOf(network, 41).DisconnectedUntil, T + 3'600);
  // Without the root the network is empty, and so are its signals.
  const FrontierNetwork rootless = NetworkOf(Holding(A, 0, {1, 2, 3, 11, 19}));
  EXPECT_TRUE(rootless.Reachable(A).empty());
  EXPECT_EQ(rootless.Signals(A), 0);
}

// Work grows by a sixtieth of the counted tonnage per second. At 10,000 the 300,000 are reached
// after 1,800 s; at 5,000 the same time gives 150,000. The span from 13,500 to 20,000 is cut at
// 14,400, leaving 900 s and again 150,000. CompletedAt is the moment the work was reached, not the
// end of the span.
TEST(FrontierNetworkTest, BuildCountsSupportWithinTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int64_t>> spans;  // from, until, from the founding
    double tonnage;
    bool inCombat;
    double work;
    int64_t completedAt;  // from the founding; 0: not complete
    int64_t settledAt;    // from the founding
  } cases[] = {
      {"full support", {{0, 3'600}}, 10'000, false, 300'000, 1'800, 3'600},
      {"twice the support counts once", {{0, 3'600}}, 20'000, false, 300'000, 1'800, 3'600},
      {"half the support", {{0, 1'800}}, 5'000, false, 150'000, 0, 1'800},
      {"in two steps", {{0, 900}, {900, 7'200}}, 10'000, false, 300'000, 1'800, 7'200},
      {"in combat", {{0, 3'600}}, 10'000, true, 0, 0, 3'600},
      {"no support", {{0, 3'600}}, 0, false, 0, 0, 3'600},
      {"past the window", {{14'400, 20'000}}, 10'000, false, 0, 0, 0},
      {"cut at the window", {{13'500, 20'000}}, 10'000, false, 150'000, 0, 14'400},
      {"before the founding", {{-3'600, 0}}, 10'000, false, 0, 0, 0},
      {"empty span", {{600, 600}}, 10'000, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierNetworkState state;
    state.Headquarters.push_back(Founded(A, SiteInSector0, 0));
    FrontierNetwork network(FrontierLayout::Shared(), state);
    for (const auto& [from, until] : c.spans) network.Build(A, T + from, T + until, c.tonnage, c.inCombat);
    const FrontierHeadquarters& hq = *network.Hq(A);
    EXPECT_DOUBLE_EQ(hq.Work, c.work);
    EXPECT_EQ(hq.CompletedAt, c.completedAt == 0 ? 0 : T + c.completedAt);
    EXPECT_EQ(hq.FirstCaptureDeadline, c.completedAt == 0 ? 0 : T + c.completedAt + 86'400);
    // Time spent in combat or without support is still settled, so it cannot be counted later.
    // Spans that are empty or outside the construction window leave the settled time where it was.
    EXPECT_EQ(hq.WorkSettledAt, T + c.settledAt);
  }
}

TEST(FrontierNetworkTest, CaptureGarrisonsSixAndSendsTheRestHome) {
  FrontierNetworkState state = Holding(A, 0, {0});
  state.Sectors[1].Owner = B;
  state.Sectors[1].Garrison = Fleets({"b1", "b2"});
  state.ReturnOrders = Fleets({"f7"});
  FrontierNetwork network = NetworkOf(state);
  // Eight distinct fleets, with f1 named twice. The repeat takes no second place, so f1 to f6 fill
  // the garrison and f7 and f8 are left over. Since f7 already has a return order, only f8 is
  // added.
  const std::vector<std::string> survivors = Fleets({"f1", "f2", "f1", "f3", "f4", "f5", "f6", "f7", "f8"});
  ASSERT_TRUE(network.Capture("battle-1", A, 1, T, true, true, survivors).ok);
  EXPECT_EQ(SectorOf(network, 1).Garrison, Fleets({"f1", "f2", "f3", "f4", "f5", "f6"}));
  EXPECT_EQ(SectorOf(network, 1).Owner, A);
  EXPECT_EQ(SectorOf(network, 1).ProtectedUntil, T + 1'020);
  EXPECT_TRUE(SectorOf(network, 1).Connected);
  // The previous garrison first; a fleet sent home before is not listed twice.
  EXPECT_EQ(network.State().ReturnOrders, Fleets({"f7", "b1", "b2", "f8"}));

  // A battle applied again changes nothing, even where it would now be refused.
  const FrontierNetworkState before = network.State();
  // Alpha already owns the sector, so a new battle there would be refused, as battle-2 is below.
  // The known id is answered first with success, and neither the garrison g1 nor a later
  // protection time is stored.
  EXPECT_TRUE(network.Capture("battle-1", A, 1, T + 10, true, true, Fleets({"g1"})).ok);
  EXPECT_EQ(network.State(), before);
  EXPECT_EQ(network.Capture(" ", A, 8, T, true, true, {}).error, "Doğrulanmış savaş kimliği gerekiyor.");
  EXPECT_EQ(network.Capture("battle-2", A, 1, T, true, true, {}).error, "Sektör zaten Birliğinizde.");
  EXPECT_EQ(network.State(), before);
}

// Deadlines are inclusive: a headquarters is removed when the settling time equals its deadline
// and kept one second earlier. Which deadline applies depends on its stage: 14,400 s from the
// founding while unbuilt, FirstCaptureDeadline once built, RecoverUntil once established.
TEST(FrontierNetworkTest, SettleRemovesHeadquartersWhoseTimeRanOut) {
  struct Case {
    const char* name;
    double work;
    bool established;
    int64_t recoverUntil;  // from T; 0 none
    int64_t settle;        // from T
    bool removed;
  } cases[] = {
      {"unbuilt at four hours", 0, false, 0, 14'400, true},
      {"unbuilt a second before", 0, false, 0, 14'399, false},
      {"built, root never captured", 300'000, false, 0, 1'800 + 86'400, true},
      {"built, a second before the deadline", 300'000, false, 0, 1'800 + 86'399, false},
      {"established, root not recovered", 300'000, true, 600, 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierNetworkState state;
    FrontierHeadquarters hq = Founded(A, SiteInSector0, 0);
    hq.Work = c.work;
    hq.CompletedAt = c.work > 0 ? T + 1'800 : 0;
    hq.FirstCaptureDeadline = c.work > 0 ? T + 1'800 + 86'400 : 0;
    hq.Established = c.established;
    hq.RecoverUntil = c.recoverUntil == 0 ? 0 : T + c.recoverUntil;
    state.Headquarters.push_back(hq);
    state.SettledAt = T;
    FrontierNetwork network(FrontierLayout::Shared(), state);
    // No Refresh runs beforehand, so Settle judges the deadlines exactly as the row set them.
    network.Settle(T + c.settle);
    EXPECT_EQ(network.State().Headquarters[0].Removed, c.removed);
    EXPECT_EQ(network.Hq(A) == nullptr, c.removed);
    EXPECT_EQ(network.State().SettledAt, T + c.settle);
  }
  FrontierNetwork network(FrontierLayout::Shared(), [] {
    FrontierNetworkState state;
    state.SettledAt = T;
    return state;
  }());
  EXPECT_THROW(network.Settle(T - 1), Engine::ArgumentOutOfRangeError);
}

TEST(FrontierNetworkTest, RewardColossalCreditsEachSpawnOnce) {
  FrontierNetwork network(FrontierLayout::Shared(), FrontierNetworkState{});
  const std::vector<std::string> two = Fleets({"acc-1", "acc-2"});
  // Holds only one distinct account: the repeat adds nothing, and the empty id does not count as a
  // second participant.
  const std::vector<std::string> oneTwice = Fleets({"acc-1", "acc-1", ""});
  EXPECT_TRUE(network.RewardColossal("spawn-1", A, 10, &two));
  EXPECT_FALSE(network.RewardColossal("spawn-1", A, 10, &two));
  EXPECT_TRUE(network.RewardColossal("spawn-2", A, 1, &two));
  EXPECT_FALSE(network.RewardColossal("spawn-3", A, 5, &oneTwice));
  EXPECT_FALSE(network.RewardColossal("spawn-3", A, 5, nullptr));
  EXPECT_FALSE(network.RewardColossal("", A, 5, &two));
  EXPECT_FALSE(network.RewardColossal("spawn-3", "", 5, &two));
  // Refused before the level is looked at; a bad level raises before anything is recorded.
  EXPECT_FALSE(network.RewardColossal("", A, 11, &two));
  EXPECT_THROW(network.RewardColossal("spawn-4", A, 11, &two), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(network.RewardColossal("spawn-4", A, 0, &two), Engine::ArgumentOutOfRangeError);
  // The sum of the two credited rallies, level 10 and level 1. The repeated spawn and the refused
  // calls added nothing.
  EXPECT_EQ(network.State().Insignia.at(A), 38);
  EXPECT_EQ(network.State().HighestColossal.at(A), 10);
  EXPECT_EQ(network.State().RewardedColossals, Fleets({"spawn-1", "spawn-2"}));
  // Succeeds because the two calls that threw for this spawn did not record it as rewarded. Level
  // 4 then leaves the highest level at 10.
  EXPECT_TRUE(network.RewardColossal("spawn-4", A, 4, &two));
  EXPECT_EQ(network.State().HighestColossal.at(A), 10);
}

// Sector 10 is three steps from root 0, by way of 1 and 9, yet the expected depth is 2, so depth
// is not a count of steps. Beta, holding only its root, is reported with 1.
TEST(FrontierNetworkTest, RefreshTellsTheObserverHowDeepEachNetworkReaches) {
  std::vector<std::pair<std::string, int32_t>> seen;
  FrontierNetworkState state = Holding(A, 0, {0, 1, 9, 10});
  // Only the headquarters is taken from the second state, so the owner of its root has to be set
  // separately on the next line.
  state.Headquarters.push_back(Holding(B, 8, {}).Headquarters[0]);
  state.Sectors[8].Owner = B;
  state.Sectors[20].Owner = "gamma";  // no headquarters: no network, not told
  state.DepthObserved207 = [&seen](const std::string& alliance, int32_t depth) { seen.emplace_back(alliance, depth); };
  FrontierNetwork network(FrontierLayout::Shared(), state);
  network.Refresh(T);
  // Compares the whole list, so order and number of calls matter: construction and Refresh
  // together report each of the two alliances once.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{A, 2}, {B, 1}}));
  // The observer is no data: the state reads back equal without it.
  EXPECT_EQ(
      Engine::Json::ToJson(network.State(), Engine::Json::Profile::Server).TryGetObject()->Find("DepthObserved207"),
      nullptr);
}

// Two alliances on the frontier, from founding to the loss of a headquarters.
TEST(FrontierNetworkTest, HeadquartersFromFoundingToLoss) {
  FrontierNetworkState start;
  start.Insignia[A] = 60;
  start.Insignia[B] = 75;
  start.SettledAt = T;
  FrontierNetwork network(FrontierLayout::Shared(), start);
  FrontierNetwork::Resources treasuryA = Treasury();
  FrontierNetwork::Resources treasuryB = Treasury();

  ASSERT_TRUE(network.Found(A, SiteInSector0, T, 4, &treasuryA).ok);
  EXPECT_EQ(network.State().Insignia.at(A), 0);
  // 700,000 less the 600,000 paid. Resources that are used up stay in the map with 0 and are not
  // erased, which the at calls below rely on.
  EXPECT_EQ(treasuryA.at("Metal"), Decimal(100'000));
  EXPECT_EQ(treasuryA.at("Ionex"), Decimal(0));
  EXPECT_EQ(treasuryA.at("EnergyCrystal"), Decimal(0));
  EXPECT_EQ(treasuryA.at("Water"), Decimal(5));
  EXPECT_EQ(network.Found(A, SiteInSector8, T, 4, &treasuryA).error, "Birliğin bir HQ veya şantiyesi zaten var.");
  // Read only before the next Found, which adds to the list of headquarters and may move its
  // entries. Later checks call Hq again.
  const FrontierHeadquarters& founded = *network.Hq(A);
  EXPECT_EQ(founded.Root, 0);
  EXPECT_EQ(founded.StartedAt, T);
  EXPECT_EQ(founded.WorkSettledAt, T);
  EXPECT_EQ(network.CanAttackSector(A, 0, T, true, true).error, "Tamamlanmış Birlik HQ gerekiyor.");

  network.Build(A, T, T + 3'600, 10'000, false);
  EXPECT_EQ(network.Hq(A)->CompletedAt, T + 1'800);
  EXPECT_EQ(network.Hq(A)->FirstCaptureDeadline, T + 88'200);

  ASSERT_TRUE(network.Capture("a-root", A, 0, T + 2'000, true, true, Fleets({"a1"})).ok);
  EXPECT_TRUE(network.Hq(A)->Established);
  // A victory without surviving fleets still takes the sector; it is simply left without a
  // garrison.
  ASSERT_TRUE(network.Capture("a-1", A, 1, T + 2'100, true, true, {}).ok);
  ASSERT_TRUE(network.Capture("a-2", A, 2, T + 2'200, true, true, Fleets({"a2"})).ok);
  EXPECT_EQ(network.Reachable(A), (std::set<int32_t>{0, 1, 2}));

  // Beta settles next door, in sector 8, and reaches sector 9.
  ASSERT_TRUE(network.Found(B, SiteInSector8, T + 2'300, 5, &treasuryB).ok);
  network.Build(B, T + 2'300, T + 4'100, 10'000, false);
  ASSERT_TRUE(network.Capture("b-root", B, 8, T + 4'200, true, true, {}).ok);
  ASSERT_TRUE(network.Capture("b-9", B, 9, T + 4'300, true, true, {}).ok);

  // Beta takes sector 1: alpha's sector 2 is cut off and its garrison sent home at once.
  const int64_t cut = T + 4'400;
  // Allowed because alpha's protection from T + 2,100 ended at T + 3,120, and because sector 1
  // touches beta's sector 9. Sector 1 was the only link between alpha's 0 and 2.
  ASSERT_TRUE(network.Capture("b-1", B, 1, cut, true, true, {}).ok);
  EXPECT_FALSE(SectorOf(network, 2).Connected);
  EXPECT_EQ(SectorOf(network, 2).DisconnectedUntil, cut + 3'600);
  EXPECT_TRUE(SectorOf(network, 2).Garrison.empty());
  EXPECT_EQ(network.State().ReturnOrders, Fleets({"a2"}));

  {
    // Alpha takes sector 1 back within the hour: sector 2 is kept.
    FrontierNetwork regained = network;
    // The first second at which beta's protection of sector 1 has run out, well inside the hour
    // sector 2 has left.
    ASSERT_TRUE(regained.Capture("a-1-again", A, 1, cut + 1'020, true, true, {}).ok);
    EXPECT_TRUE(SectorOf(regained, 2).Connected);
    EXPECT_EQ(SectorOf(regained, 2).DisconnectedUntil, 0);
    regained.Settle(cut + 3'600);
    EXPECT_EQ(SectorOf(regained, 2).Owner, A);
  }

  network.Settle(cut + 3'599);
  EXPECT_EQ(SectorOf(network, 2).Owner, A);
  network.Settle(cut + 3'600);
  EXPECT_FALSE(SectorOf(network, 2).Owner.has_value());
  EXPECT_EQ(SectorOf(network, 2).ProtectedUntil, 0);

  // Beta takes alpha's root: alpha has an hour to win it back, then its HQ is gone and its
  // insignia spent; it may found again.
  const int64_t rootTaken = cut + 3'700;
  // The root touches beta's sectors 1 and 8. The recovery hour starts at this capture,
  // independently of the hour that already cost alpha sector 2.
  ASSERT_TRUE(network.Capture("b-0", B, 0, rootTaken, true, true, {}).ok);
  EXPECT_EQ(network.Hq(A)->RecoverUntil, rootTaken + 3'600);
  network.Settle(rootTaken + 3'599);
  ASSERT_NE(network.Hq(A), nullptr);
  network.Settle(rootTaken + 3'600);
  EXPECT_EQ(network.Hq(A), nullptr);
  EXPECT_TRUE(network.State().Headquarters[0].Removed);
  // The lost headquarters keeps its entry with Removed set, which is why Hq skips it while the
  // list still holds two.
  EXPECT_EQ(network.State().Headquarters.size(), 2u);
  EXPECT_EQ(network.Reachable(B), (std::set<int32_t>{0, 1, 8, 9}));

  // Written and read back, the state is unchanged.
  const Engine::Json::Value json = Engine::Json::ToJson(network.State(), Engine::Json::Profile::Server);
  const FrontierNetworkStateRead read = FrontierNetwork::ReadState(json, FrontierLayout::Shared());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.State, network.State());
  // Comparing the text as well checks that what is written stays the same, beyond the two states
  // being equal.
  EXPECT_EQ(Engine::Json::ToJsonText(read.State, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(network.State(), Engine::Json::Profile::Server));
}

// Rows edit a valid state so that one rule is broken, or supply JSON that cannot be read as a
// state at all. The reason names the place and the value found, for example entry 5 being sector 6
// after a swap, where only the first mismatch is reported.
TEST(FrontierNetworkTest, ReadStateRefusesAStateTheRulesCannotPlay) {
  using Edit = std::function<void(FrontierNetworkState&)>;
  struct Case {
    const char* name;
    Edit edit;
    std::string text;  // used when not empty, instead of the edited state
    const char* reason;
  } cases[] = {
      {"63 sectors", [](FrontierNetworkState& s) { s.Sectors.pop_back(); }, "", "63 sectors instead of 64"},
      {"65 sectors",
       [](FrontierNetworkState& s) {
         Core::FrontierSectorState extra;
         extra.Sector = 64;
         s.Sectors.push_back(extra);
       },
       "", "65 sectors instead of 64"},
      {"out of order", [](FrontierNetworkState& s) { std::swap(s.Sectors[5], s.Sectors[6]); }, "",
       "entry 5 is sector 6"},
      {"seven fleets",
       [](FrontierNetworkState& s) {
         s.Sectors[3].Garrison = Fleets({"1", "2", "3", "4", "5", "6", "7"});
       },
       "", "sector 3 holds 7 garrison fleets, more than 6"},
      {"negative work", [](FrontierNetworkState& s) { s.Headquarters[0].Work = -1; }, "",
       "headquarters 0 has work -1 outside 0..300000"},
      {"work past complete", [](FrontierNetworkState& s) { s.Headquarters[0].Work = 300'000.5; }, "",
       "headquarters 0 has work 300000.5 outside 0..300000"},
      {"HQ on a node", [](FrontierNetworkState& s) { s.Headquarters[0].SiteId = "web-0-0-0"; }, "",
       "headquarters 0 stands on \"web-0-0-0\", no HQ site"},
      {"root elsewhere", [](FrontierNetworkState& s) { s.Headquarters[0].Root = 70; }, "",
       "headquarters 0 has root 70 but its site lies in sector 0"},
      {"work as text", nullptr, R"({"Headquarters":[{"Work":"lots"}]})",
       "Headquarters[0].Work: expected a number, found a string"},
      {"not an object", nullptr, "[1]", "not a network state object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Json::Value json;
    // Rows with a text carry no edit, and calling an empty std::function throws
    // std::bad_function_call, so only one of the two branches may run.
    if (c.text.empty()) {
      FrontierNetworkState state = Holding(A, 0, {0});
      c.edit(state);
      json = Engine::Json::ToJson(state, Engine::Json::Profile::Server);
    } else {
      json = Engine::Json::Parse(c.text).Value;
    }
    Engine::LogCapture log;
    const FrontierNetworkStateRead read = FrontierNetwork::ReadState(json, FrontierLayout::Shared());
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.reason);
    // A refusal hands back a default state and nothing half read, so a caller has to look at ok
    // before using it.
    EXPECT_EQ(read.State, FrontierNetworkState{});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[FrontierNetwork] Refused a network state"), 1);
    // Together with the count above, this shows that the one warning is the only entry logged.
    EXPECT_EQ(log.Entries().size(), 1u);
  }
  // A state that fails the check cannot be handed to the rules either.
  FrontierNetworkState bad;
  bad.Sectors.pop_back();
  // The constructor throws where ReadState returns a reason, because a state passed in directly is
  // required to have passed Check already.
  EXPECT_THROW(FrontierNetwork(FrontierLayout::Shared(), bad), Engine::ArgumentError);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
