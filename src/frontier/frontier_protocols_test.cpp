/*
 * Tests the web rules on the shared layout with hand-built networks and a fixed clock. Helpers
 * first build a network and a web state; the tests then switch nodes on, assign protocols or
 * matrices, and read the tier at chosen seconds on either side of each limit. Most rules are laid
 * out as tables of cases, each run on a fresh state. Refusals are compared by their exact text,
 * and the state is often serialised before and after to show that nothing changed. The last test
 * feeds damaged states through the reader.
 */
#include "frontier/frontier_protocols.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierNetworkState;
using Core::FrontierProtocol;
using Core::FrontierWebState;
using Ids = std::vector<std::string>;

// A fixed start time in seconds. The tests add offsets to it, so no result depends on the real
// clock.
constexpr int64_t T = 1'700'000'000;
const std::string A = "alpha";
const std::string B = "beta";

// The node constants below call this while the program is still initialising, so the shared layout
// has to be available before any test runs.
const FrontierLayout& Layout() { return FrontierLayout::Shared(); }

// The id of the node (not signal) of this class in this sector.
std::string NodeOf(int32_t sector, NodeClass cls) {
  // Returns the first match in layout order, so repeated calls name the same node.
  for (const FrontierSite& site : Layout().Sites()) {
    if (site.Kind == "node" && site.Sector == sector && site.Class == cls) return site.Id;
  }
  // ADD_FAILURE marks the failure but does not leave the function, so an empty id is still
  // returned.
  ADD_FAILURE() << "no " << NodeClassName(cls) << " node in sector " << sector;
  return {};
}

// Alpha's complete, established headquarters rooted in sector 0 and the sectors each holder
// owns; the network is refreshed, so sectors cut off from alpha's root are not connected.
FrontierNetwork Network(const std::vector<std::pair<std::string, std::vector<int32_t>>>& holders) {
  FrontierNetworkState state;
  Core::FrontierHeadquarters hq;
  hq.Alliance = A;
  hq.SiteId = "hq-0-0--1";
  hq.Root = 0;
  // Work, dates and the established flag are set together to describe a headquarters finished
  // 5,400 seconds before T, well inside its capture deadline.
  hq.Work = FrontierNetwork::CompleteWork;
  hq.StartedAt = T - 7'200;
  hq.CompletedAt = T - 5'400;
  hq.FirstCaptureDeadline = hq.CompletedAt + 86'400;
  hq.Established = true;
  state.Headquarters.push_back(hq);
  for (const auto& [alliance, sectors] : holders) {
    // Only the owner is written here. Which sectors are connected is left to the refresh, so the
    // tests rely on the network's own result.
    for (const int32_t sector : sectors) state.Sectors[static_cast<std::size_t>(sector)].Owner = alliance;
  }
  state.SettledAt = T;
  FrontierNetwork network(Layout(), std::move(state));
  network.Refresh(T);
  return network;
}

// Alpha holds sectors 0, 1, 2, 3, 11 and 19 connected (one signal, in 19) and 40 cut off;
// beta holds 63 without a headquarters.
FrontierNetwork Small() { return Network({{A, {0, 1, 2, 3, 11, 19, 40}}, {B, {63}}}); }

// With every sector in alpha's hands no node is cut off, which gives the tests enough nodes and
// signals for several slots at once.
FrontierNetwork Everything() {
  std::vector<int32_t> all;
  for (int32_t sector = 0; sector < FrontierLayout::SectorCount; ++sector) all.push_back(sector);
  return Network({{A, all}});
}

// The small network's three nodes of Synthesis and of Extraction, and one of a few others.
const std::string Syn0 = NodeOf(0, NodeClass::Synthesis);
// The digits in these names are the sector. They decide which nodes drop out when a test takes a
// sector away from alpha.
const std::string Syn1 = NodeOf(1, NodeClass::Synthesis);
const std::string Syn11 = NodeOf(11, NodeClass::Synthesis);
const std::string Ext0 = NodeOf(0, NodeClass::Extraction);
const std::string Ext2 = NodeOf(2, NodeClass::Extraction);
const std::string Ext11 = NodeOf(11, NodeClass::Extraction);
const std::string Arc1 = NodeOf(1, NodeClass::Archive);
const std::string Vec2 = NodeOf(2, NodeClass::Vector);
const std::string Fab3 = NodeOf(3, NodeClass::Fabrication);
const std::string Bas3 = NodeOf(3, NodeClass::Bastion);
// Alpha owns this node's sector in the small network, but it has no link to the root, so ownership
// alone can be told apart from connection.
const std::string CutOff40 = NodeOf(40, NodeClass::Extraction);
// Any class will do here, since the node only has to stand in beta's sector.
const std::string Beta63 = [] {
  for (const FrontierSite& site : Layout().Sites()) {
    if (site.Kind == "node" && site.Sector == 63) return site.Id;
  }
  return std::string();
}();
// Ten nodes, at most three of a class, so the list stays within both limits and SetActive accepts
// it or any part of it.
const Ids SmallLive = {Syn0, Syn1, Syn11, Ext0, Ext2, Ext11, Arc1, Vec2, Fab3, Bas3};

// Writes the list directly instead of going through SetActive, so a test can also switch on nodes
// that SetActive would refuse.
FrontierWebState WebWith(const Ids& active) {
  FrontierWebState web;
  web.ActiveNodes = active;
  return web;
}

// Comparing the serialised text covers the whole state at once, including the cool-downs and
// fields a test does not name.
std::string Text(const FrontierWebState& web) { return Engine::Json::ToJsonText(web, Engine::Json::Profile::Server); }

// Acts for alpha; the default rank 4 is the lowest one allowed, so cases about other rules are not
// stopped by rank.
std::optional<std::string> Assign(const FrontierNetwork& network, FrontierWebState& web, int32_t slot, int32_t recipe,
                                  bool matrix, const Ids& ids, int64_t now, int32_t rank = 4) {
  return FrontierProtocols::Assign(Layout(), network, web, A, rank, slot, recipe, matrix, ids, now);
}

// Uses at(), so a missing protocol throws instead of reading past the end of the list.
int32_t TierOf(const FrontierNetwork& network, const FrontierWebState& web, std::size_t protocol, int64_t now) {
  return FrontierProtocols::Tier(Layout(), network, web, A, web.Protocols.at(protocol), now);
}

TEST(FrontierProtocolsTest, RecipeTablesPairNeighbouringClasses) {
  EXPECT_EQ(FrontierProtocols::Names[1], "Kapalı Döngü");
  EXPECT_EQ(FrontierProtocols::MatrixNames[1], "Savaş Ağı");
  for (int32_t recipe = 0; recipe < 6; ++recipe) {
    const auto classes = FrontierProtocols::Classes(recipe, false);
    ASSERT_EQ(classes.size(), 2u);
    // This also ties the order of the NodeClass values to the recipe numbers; reordering the enum
    // would break the pairing. Recipe 5 pairs class 5 with class 0.
    EXPECT_EQ(static_cast<int32_t>(classes[0]), recipe);
    EXPECT_EQ(static_cast<int32_t>(classes[1]), (recipe + 1) % 6);
  }
  const auto war = FrontierProtocols::Classes(1, true);
  EXPECT_EQ(std::vector<NodeClass>(war.begin(), war.end()),
            (std::vector<NodeClass>{NodeClass::Vector, NodeClass::Fabrication, NodeClass::Bastion}));
  // The first number past each table: six protocol recipes and two matrix recipes.
  EXPECT_THROW(FrontierProtocols::Classes(6, false), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(FrontierProtocols::Classes(2, true), Engine::ArgumentOutOfRangeError);
}

TEST(FrontierProtocolsTest, SetActiveTakesOnlyOwnedConnectedNodesWithinTheLimits) {
  const FrontierNetwork small = Small();
  const FrontierNetwork everything = Everything();
  // Every node of the map in layout order, and the first six Archive nodes.
  Ids all;
  Ids archive;
  std::array<int32_t, NodeClassCount> perClass{};
  Ids fivePerClass;
  for (const FrontierSite& site : Layout().Sites()) {
    if (site.Kind != "node") continue;
    all.push_back(site.Id);
    if (site.Class == NodeClass::Archive && archive.size() < 6) archive.push_back(site.Id);
    // The count is raised for every node but compared before the raise, so exactly the first five
    // of each class are kept.
    if (perClass[static_cast<std::size_t>(site.Class)]++ < 5) fivePerClass.push_back(site.Id);
  }
  ASSERT_EQ(fivePerClass.size(), 30u);
  Ids thirtyOne = fivePerClass;
  // The added node must not be among the thirty, or it would be dropped as a repeat. With five of
  // every class already chosen, any further node also breaks the class limit, and both limits
  // share one text.
  thirtyOne.push_back(all.back());
  Ids fiveArchive(archive.begin(), archive.begin() + 5);
  Ids fiveArchiveTwice = fiveArchive;
  // Gives six entries for five nodes, with the first id again in third place. The stored list must
  // keep the order of first appearance.
  fiveArchiveTwice.insert(fiveArchiveTwice.begin() + 2, fiveArchive[0]);

  const char* limit = "En fazla 30 düğüm ve sınıf başına 5 düğüm etkin olabilir.";
  const char* notOwned = "Yalnız bağlı ve sahip olunan düğümler etkinleştirilebilir.";
  struct Case {
    const char* name;
    const FrontierNetwork* network;
    Ids ids;
    int32_t rank;
    const char* refusal;  // nullptr: done
    // The signal case also lists a valid node from the signal's own sector, so the refusal can
    // only come from the signal. The empty list is valid and switches everything off.
    Ids active;           // when done
  } cases[] = {
      {"thirty, five of each class", &everything, fivePerClass, 4, nullptr, fivePerClass},
      {"thirty-one", &everything, thirtyOne, 5, limit, {}},
      {"six Archive", &everything, archive, 4, limit, {}},
      {"the same id twice counts once", &everything, fiveArchiveTwice, 4, nullptr, fiveArchive},
      {"rank 3", &small, {Syn0}, 3, "R4 veya R5 yetkisi gerekiyor.", {}},
      {"nothing switches all off", &small, {}, 4, nullptr, {}},
      {"a signal is no node", &small, {Syn0, NodeOf(19, NodeClass::Archive), "web-0-11-0"}, 4, notOwned, {}},
      {"unknown id", &small, {"web-9-9-9"}, 4, notOwned, {}},
      {"a cut-off sector", &small, {Syn0, CutOff40}, 4, notOwned, {}},
      {"another alliance's sector", &small, {Beta63}, 4, notOwned, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One node is on beforehand, so a refusal has something to leave untouched and the empty list
    // has something to clear.
    FrontierWebState web = WebWith({Syn0});
    const std::string before = Text(web);
    const auto refusal = FrontierProtocols::SetActive(Layout(), *c.network, web, A, c.ids, c.rank, T);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_EQ(web.ActiveNodes, c.active);
    } else {
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(Text(web), before);
    }
  }
}

TEST(FrontierProtocolsTest, ABoundNodeStaysOnUntilItsSlotsLockEnds) {
  const FrontierNetwork network = Small();
  const char* locked = "Ayrılmış düğüm, yuva kilidi bitmeden gönüllü kapatılamaz.";
  struct Case {
    const char* name;
    bool matrix;
    int64_t after;
    // The pairs sit one second apart around each limit: 23,400 seconds is 6.5 hours for a
    // protocol, 14,400 is 4 hours for a matrix.
    const char* refusal;
  } cases[] = {
      {"protocol, 6 h after", false, 21'600, locked},    {"protocol, a second before 6.5 h", false, 23'399, locked},
      {"protocol, 6.5 h after", false, 23'400, nullptr}, {"matrix, a second before it ends", true, 14'399, locked},
      {"matrix, once it ended", true, 14'400, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierWebState web = WebWith(SmallLive);
    // Both kinds bind Ext0, the one node switched off below, so the same list tests either lock.
    const Ids bound = c.matrix ? Ids{Arc1, Syn0, Ext0} : Ids{Syn0, Ext0};
    ASSERT_EQ(Assign(network, web, 0, c.matrix ? 0 : 1, c.matrix, bound, T), std::nullopt);
    const std::string before = Text(web);
    // Everything stays on but the bound Extraction node.
    Ids rest;
    for (const std::string& id : SmallLive) {
      if (id != Ext0) rest.push_back(id);
    }
    const int64_t now = T + c.after;
    const auto refusal = FrontierProtocols::SetActive(Layout(), network, web, A, rest, 4, now);
    if (c.refusal != nullptr) {
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(Text(web), before);
      continue;
    }
    EXPECT_EQ(refusal, std::nullopt);
    // The remaining ten minus one nodes are stored in the order given, without the freed one.
    EXPECT_EQ(web.ActiveNodes, rest);
    ASSERT_EQ(web.Protocols.size(), 1u);
    // The two kinds reach 0 differently: the protocol has one live Synthesis but no Extraction, so
    // the lower count is 0, while the matrix is past its end.
    EXPECT_EQ(TierOf(network, web, 0, now), 0) << "the protocol stays but works no more";
  }
  // Switching on more, or re-ordering, keeps every bound node and is allowed at once.
  FrontierWebState web = WebWith({Syn0, Ext0});
  ASSERT_EQ(Assign(network, web, 0, 1, false, {Syn0, Ext0}, T), std::nullopt);
  // One second into the lock: what counts is whether bound nodes are missing from the new list,
  // not whether the list changed.
  EXPECT_EQ(FrontierProtocols::SetActive(Layout(), network, web, A, Ids{Ext0, Syn1, Syn0}, 4, T + 1), std::nullopt);
}

TEST(FrontierProtocolsTest, AssignChecksInOrder) {
  const FrontierNetwork network = Small();
  const char* shape = "Tarifin sınıf ve düğüm sayısı uyuşmuyor.";
  const char* invalid = "Geçersiz protokol.";
  const char* notLive = "Etkin ve bağlı düğüm gerekiyor.";
  struct Case {
    const char* name;
    int32_t rank;
    int32_t slot;
    int32_t recipe;
    bool matrix;
    Ids ids;
    const char* refusal;  // nullptr: assigned
    // The tier is read at ActiveAt, the first second the assignment works; refused cases leave it
    // at 0 and do not use it.
    int32_t tier;         // once working
  } cases[] = {
      {"Kapalı Döngü, one of each", 4, 0, 1, false, {Syn0, Ext0}, nullptr, 1},
      {"Kapalı Döngü, two of each", 5, 2, 1, false, {Ext2, Syn0, Ext0, Syn1}, nullptr, 2},
      {"Kapalı Döngü, three of each", 4, 1, 1, false, {Syn0, Syn1, Syn11, Ext0, Ext2, Ext11}, nullptr, 3},
      {"three Synthesis and one Extraction", 4, 0, 1, false, {Syn0, Syn1, Syn11, Ext0}, shape, 0},
      {"two Synthesis", 4, 0, 1, false, {Syn0, Syn1}, shape, 0},
      {"a node of another class", 4, 0, 1, false, {Syn0, Arc1}, shape, 0},
      {"an odd count", 4, 0, 1, false, {Syn0, Syn1, Syn11, Ext0, Ext2, Ext11, Arc1}, shape, 0},
      {"no nodes", 4, 0, 1, false, {}, shape, 0},
      {"one node", 4, 0, 1, false, {Syn0}, shape, 0},
      {"matrix, one of each class", 4, 0, 0, true, {Ext0, Arc1, Syn0}, nullptr, 1},
      {"matrix, two of a class", 4, 0, 0, true, {Arc1, Syn0, Syn1}, shape, 0},
      {"matrix, a node twice", 4, 0, 1, true, {Vec2, Fab3, Vec2}, "Bir düğüm iki kez atanamaz.", 0},
      {"rank 3", 3, 0, 1, false, {Syn0, Ext0}, "R4 veya R5 yetkisi gerekiyor.", 0},
      {"protocol slot 3", 4, 3, 1, false, {Syn0, Ext0}, invalid, 0},
      {"protocol slot -1", 4, -1, 1, false, {Syn0, Ext0}, invalid, 0},
      {"protocol recipe 6", 4, 0, 6, false, {Syn0, Ext0}, invalid, 0},
      {"matrix slot 2", 4, 2, 0, true, {Ext0, Arc1, Syn0}, invalid, 0},
      {"matrix recipe 2", 4, 0, 2, true, {Ext0, Arc1, Syn0}, invalid, 0},
      {"a node twice", 4, 0, 1, false, {Syn0, Syn0}, "Bir düğüm iki kez atanamaz.", 0},
      {"a node switched off", 4, 0, 1, false, {Syn0, NodeOf(19, NodeClass::Archive)}, notLive, 0},
      {"a cut-off node", 4, 0, 1, false, {Syn0, CutOff40}, notLive, 0},
      {"another alliance's node", 4, 0, 1, false, {Syn0, Beta63}, notLive, 0},
      {"a node the layout lacks", 4, 0, 1, false, {Syn0, "web-9-9-9"}, notLive, 0},
      {"a signal", 4, 0, 1, false, {Syn0, "web-0-11-0"}, notLive, 0},
  };
  // Several cases break one rule and satisfy the earlier ones, so the text shows which check
  // answered. The matrix with a node twice also has the wrong classes, yet the repeat is reported
  // because it is checked first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cut-off and foreign nodes are switched on too, so that only where they stand counts.
    Ids active = SmallLive;
    // Without these two the refusal could come from the node being off, and the checks on
    // connection and owner would go untested.
    active.push_back(CutOff40);
    active.push_back(Beta63);
    FrontierWebState web = WebWith(active);
    const std::string before = Text(web);
    const auto refusal = Assign(network, web, c.slot, c.recipe, c.matrix, c.ids, T, c.rank);
    if (c.refusal != nullptr) {
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(Text(web), before);
      continue;
    }
    ASSERT_EQ(refusal, std::nullopt);
    ASSERT_EQ(web.Protocols.size(), 1u);
    const FrontierProtocol& p = web.Protocols[0];
    EXPECT_EQ(p.Slot, c.slot);
    EXPECT_EQ(p.Recipe, c.recipe);
    EXPECT_EQ(p.Matrix, c.matrix);
    // The nodes are stored in the order given; the cases list classes in mixed order, which must
    // not matter for the match.
    EXPECT_EQ(p.Nodes, c.ids);
    if (c.matrix) {
      EXPECT_EQ(p.ActiveAt, T);
      EXPECT_EQ(p.EndsAt, T + 14'400);
      EXPECT_EQ(p.LockedUntil, T + 14'400);
      // A matrix writes its recipe's cool-down at once, a full day from the start.
      EXPECT_EQ(web.MatrixReadyAt[static_cast<std::size_t>(c.recipe)], T + 86'400);
    } else {
      EXPECT_EQ(p.ActiveAt, T + 1'800);
      EXPECT_EQ(p.EndsAt, std::numeric_limits<int64_t>::max());
      EXPECT_EQ(p.LockedUntil, T + 23'400);
      // Protocols must leave both matrix cool-downs at their initial 0.
      EXPECT_EQ(web.MatrixReadyAt, (std::vector<int64_t>{0, 0}));
    }
    // Being the first working second, this also shows that the start time is inclusive.
    EXPECT_EQ(TierOf(network, web, 0, p.ActiveAt), c.tier);
  }
}

TEST(FrontierProtocolsTest, TierFollowsTheLiveNodesAndTheClock) {
  const Ids all = {Syn0, Syn1, Syn11, Ext0, Ext2, Ext11};
  using WebEdit = std::function<void(FrontierWebState&)>;
  const auto without = [](Ids off) {
    // The list is captured by value because the returned function is called long after this call's
    // argument is gone.
    return [off](FrontierWebState& web) {
      std::erase_if(web.ActiveNodes,
                    [&](const std::string& id) { return std::find(off.begin(), off.end(), id) != off.end(); });
    };
  };
  const FrontierNetwork whole = Small();
  // Sectors 0 and 1 stay connected, leaving Syn0, Syn1 and Ext0 live: two against one gives tier
  // 1.
  const FrontierNetwork sector2Lost = Network({{A, {0, 1, 3, 11, 19}}, {B, {2}}});
  // Alpha's sectors run 0-1-2-3-11-19: beta in one cuts off those beyond it.
  const FrontierNetwork cutAt3 = Network({{A, {0, 1, 2, 11, 19}}, {B, {3}}});
  // Alpha still owns five sectors, but without the root none of them is connected, so no bound
  // node counts.
  const FrontierNetwork rootLost = Network({{A, {1, 2, 3, 11, 19}}, {B, {0}}});
  struct Case {
    const char* name;
    const FrontierNetwork* network;
    WebEdit edit;
    int64_t after;  // since the assignment
    int32_t tier;
  } cases[] = {
      {"three of each", &whole, nullptr, 1'800, 3},
      {"during the first 1,800 s", &whole, nullptr, 1'799, 0},
      {"long after", &whole, nullptr, 400 * 86'400, 3},
      {"two Extraction switched off", &whole, without({Ext0, Ext11}), 1'800, 1},
      {"every Extraction switched off", &whole, without({Ext0, Ext2, Ext11}), 1'800, 0},
      {"a Synthesis switched off", &whole, without({Syn1}), 1'800, 2},
      {"sector 2 lost, cutting 3, 11 and 19 off", &sector2Lost, nullptr, 1'800, 1},
      {"sector 3 lost, cutting 11 and 19 off", &cutAt3, nullptr, 1'800, 2},
      {"the root lost", &rootLost, nullptr, 1'800, 0},
  };
  // Assigned once on the whole network, then copied for each case, so edits in one case do not
  // reach the next.
  FrontierWebState assigned = WebWith(SmallLive);
  ASSERT_EQ(Assign(whole, assigned, 0, 1, false, all, T), std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierWebState web = assigned;
    // An empty std::function tests false, so cases with a null edit keep the state as assigned.
    if (c.edit) c.edit(web);
    EXPECT_EQ(FrontierProtocols::Tier(Layout(), *c.network, web, A, web.Protocols[0], T + c.after), c.tier);
    // The tier is the alliance's own: the same web read for beta works at nothing.
    EXPECT_EQ(FrontierProtocols::Tier(Layout(), *c.network, web, B, web.Protocols[0], T + c.after), 0);
  }
  // Nodes that return bring the tier back: 3 -> 1 -> 0 -> 3.
  FrontierWebState web = assigned;
  // 30,000 seconds is past the 23,400-second lock; earlier, SetActive would refuse to switch off
  // these bound nodes.
  const int64_t at = T + 30'000;
  EXPECT_EQ(TierOf(whole, web, 0, at), 3);
  // Three Synthesis against one Extraction: the smaller count sets the tier, so it falls to 1.
  ASSERT_EQ(FrontierProtocols::SetActive(Layout(), whole, web, A, Ids{Syn0, Syn1, Syn11, Ext2}, 4, at), std::nullopt);
  EXPECT_EQ(TierOf(whole, web, 0, at), 1);
  ASSERT_EQ(FrontierProtocols::SetActive(Layout(), whole, web, A, Ids{Syn0, Syn1, Syn11}, 4, at), std::nullopt);
  EXPECT_EQ(TierOf(whole, web, 0, at), 0);
  ASSERT_EQ(FrontierProtocols::SetActive(Layout(), whole, web, A, all, 4, at), std::nullopt);
  EXPECT_EQ(TierOf(whole, web, 0, at), 3);
}

TEST(FrontierProtocolsTest, MatricesNeedASignalEachAndWaitADay) {
  const char* refused = "Matris Sinyal hakkı veya bekleme süresi uygun değil.";
  const FrontierNetwork oneSignal = Small();
  const FrontierNetwork noSignal = Network({{A, {0, 1, 2, 3, 11}}});
  ASSERT_EQ(oneSignal.Signals(A), 1);
  const Ids welfare = {Arc1, Syn0, Ext0};
  const Ids war = {Vec2, Fab3, Bas3};

  FrontierWebState web = WebWith(SmallLive);
  // Slot 0 already needs one signal, so an alliance without any cannot start a matrix.
  EXPECT_EQ(Assign(noSignal, web, 0, 0, true, welfare, T), refused);
  // One signal opens slot 0 only; slot 1 is in range but has no signal to back it.
  EXPECT_EQ(Assign(oneSignal, web, 1, 0, true, welfare, T), refused);
  ASSERT_EQ(Assign(oneSignal, web, 0, 0, true, welfare, T), std::nullopt);
  // Tier 1 while it runs, whatever its nodes do, and nothing from its end on.
  FrontierWebState dark = web;
  // Clearing the list directly avoids the slot lock, under which SetActive would refuse to switch
  // these nodes off.
  dark.ActiveNodes.clear();
  EXPECT_EQ(TierOf(oneSignal, dark, 0, T), 1);
  EXPECT_EQ(TierOf(oneSignal, dark, 0, T + 14'399), 1);
  EXPECT_EQ(TierOf(oneSignal, web, 0, T + 14'400), 0);

  // The other recipe has a cool-down of its own; the slot is held while the matrix runs.
  EXPECT_EQ(Assign(oneSignal, web, 0, 1, true, war, T + 14'399), "Bu yuva hâlâ kilitli.");
  // A copy, so that starting the war matrix here does not disturb the welfare matrix tested
  // further down.
  FrontierWebState other = web;
  ASSERT_EQ(Assign(oneSignal, other, 0, 1, true, war, T + 14'400), std::nullopt);
  // Each recipe keeps its own time: the first still waits from T, the second from its own start
  // 14,400 seconds later.
  EXPECT_EQ(other.MatrixReadyAt, (std::vector<int64_t>{T + 86'400, T + 14'400 + 86'400}));

  // The same recipe starts again a day after it started, not before.
  const std::string before = Text(web);
  // The first matrix ended long ago and its slot is free, so only the last second of the cool-down
  // can refuse.
  EXPECT_EQ(Assign(oneSignal, web, 0, 0, true, welfare, T + 86'399), refused);
  EXPECT_EQ(Text(web), before);
  ASSERT_EQ(Assign(oneSignal, web, 0, 0, true, welfare, T + 86'400), std::nullopt);
  // The ended matrix was still listed in slot 0 and is replaced, not joined, by the new one.
  ASSERT_EQ(web.Protocols.size(), 1u);
  EXPECT_EQ(web.Protocols[0].ActiveAt, T + 86'400);
  EXPECT_EQ(web.MatrixReadyAt[0], T + 2 * 86'400);
}

TEST(FrontierProtocolsTest, ARecipeAndANodeServeOneRunningProtocol) {
  const FrontierNetwork network = Everything();
  // The second matrix slot below needs a second signal; without this check a refusal there could
  // have the wrong cause.
  ASSERT_GE(network.Signals(A), 2);
  const Ids active = {Syn0, Syn1, Ext0, Ext2, Arc1, Vec2, Fab3, Bas3, NodeOf(8, NodeClass::Archive)};
  const char* twice = "Aynı protokol iki kez açılamaz.";
  const char* taken = "Düğüm başka bir protokole ayrılmış.";

  FrontierWebState web = WebWith(active);
  ASSERT_EQ(Assign(network, web, 0, 1, false, {Syn0, Ext0}, T), std::nullopt);
  // The slot and both nodes are free, so only the recipe already running in slot 0 can refuse
  // this.
  EXPECT_EQ(Assign(network, web, 1, 1, false, {Syn1, Ext2}, T + 1), twice);
  // A protocol runs until replaced, so long after, too.
  EXPECT_EQ(Assign(network, web, 1, 1, false, {Syn1, Ext2}, T + 400 * 86'400), twice);
  // Its nodes are its own, for protocols and matrices alike.
  EXPECT_EQ(Assign(network, web, 1, 0, false, {Arc1, Syn0}, T + 1), taken);
  // Matrix slot 0 is separate from protocol slot 0, so the slot is free here, and it is Syn0 that
  // is already bound.
  EXPECT_EQ(Assign(network, web, 0, 0, true, {Arc1, Syn0, Ext2}, T + 1), taken);
  // The recipe just refused goes through once Syn1 takes the place of the bound Syn0.
  ASSERT_EQ(Assign(network, web, 1, 0, false, {Arc1, Syn1}, T + 1), std::nullopt);

  // A matrix recipe is refused in a second slot while the first runs, and free once it ended.
  FrontierWebState matrices = WebWith(active);
  ASSERT_EQ(Assign(network, matrices, 0, 0, true, {Arc1, Syn0, Ext0}, T), std::nullopt);
  // Its cool-down, cleared here, is not what refuses it.
  matrices.MatrixReadyAt = {0, 0};
  // All three nodes differ from those of the first matrix, which leaves the shared recipe as the
  // only reason to refuse.
  EXPECT_EQ(Assign(network, matrices, 1, 0, true, {NodeOf(8, NodeClass::Archive), Syn1, Ext2}, T + 14'399), twice);
  ASSERT_EQ(Assign(network, matrices, 1, 0, true, {Arc1, Syn0, Ext0}, T + 14'400), std::nullopt)
      << "an ended matrix holds neither its recipe nor its nodes";
  // Only an assignment to the same slot removes an entry, so the ended matrix in slot 0 is still
  // listed beside the new one.
  EXPECT_EQ(matrices.Protocols.size(), 2u);
}

TEST(FrontierProtocolsTest, ReassigningAfterTheLockFreesThePreviousNodes) {
  const FrontierNetwork network = Everything();
  const std::string vec9 = NodeOf(9, NodeClass::Vector);
  FrontierWebState web = WebWith({Syn0, Ext0, Ext2, Vec2, Fab3, vec9});
  ASSERT_EQ(Assign(network, web, 0, 1, false, {Syn0, Ext0}, T), std::nullopt);
  // A second protocol that stays put through the test, to show that replacing slot 0 does not
  // release slot 1's nodes.
  ASSERT_EQ(Assign(network, web, 1, 3, false, {Vec2, Fab3}, T), std::nullopt);

  const std::string before = Text(web);
  // Recipe 2 takes Extraction and Vector, so the shape is right and only the last second of the
  // lock stands in the way.
  EXPECT_EQ(Assign(network, web, 0, 2, false, {Ext0, vec9}, T + 23'399), "Bu yuva hâlâ kilitli.");
  EXPECT_EQ(Text(web), before);
  // Vec2 is still slot 1's; Ext0 was the replaced protocol's and may move with the slot.
  EXPECT_EQ(Assign(network, web, 0, 2, false, {Ext0, Vec2}, T + 23'400), "Düğüm başka bir protokole ayrılmış.");
  ASSERT_EQ(Assign(network, web, 0, 2, false, {Ext0, vec9}, T + 23'400), std::nullopt);
  ASSERT_EQ(web.Protocols.size(), 2u);
  // The old entry is erased and the new one appended, so slot 1 moves to the front and slot 0 is
  // now last.
  EXPECT_EQ(web.Protocols[0].Slot, 1);
  EXPECT_EQ(web.Protocols[1].Recipe, 2);
  EXPECT_EQ(web.Protocols[1].ActiveAt, T + 23'400 + 1'800);
  // The new lock counts from the second assignment, made at 23,400, not from the first.
  EXPECT_EQ(web.Protocols[1].LockedUntil, T + 2 * 23'400);
  // The replaced "Kapalı Döngü" is gone: its recipe and its Synthesis node are free again.
  ASSERT_EQ(Assign(network, web, 2, 1, false, {Syn0, Ext2}, T + 23'400), std::nullopt);
  EXPECT_EQ(TierOf(network, web, 2, T + 23'400 + 1'800), 1);
}

TEST(FrontierProtocolsTest, ANodeTheLayoutLacksIsRefusedWhenRead) {
  FrontierWebState good = WebWith({Syn0, Ext0});
  ASSERT_EQ(Assign(Small(), good, 0, 1, false, {Syn0, Ext0}, T), std::nullopt);
  const FrontierWebStateRead read =
      FrontierProtocols::ReadState(Engine::Json::ToJson(good, Engine::Json::Profile::Server), Layout());
  ASSERT_TRUE(read.ok) << read.error;
  // Writing a state and reading it back must lose nothing, which also shows that Check accepts
  // what Assign produces.
  EXPECT_EQ(Text(read.State), Text(good));

  // The rules cannot rate a protocol bound to a node that is not on the map.
  FrontierWebState stranger = good;
  // Added directly, as Assign would refuse a node it cannot find.
  stranger.Protocols[0].Nodes.push_back("web-4-0-0");
  EXPECT_THROW(FrontierProtocols::Tier(Layout(), Small(), stranger, A, stranger.Protocols[0], T),
               Engine::ArgumentError);
  // Not even before it works, nor for a matrix.
  EXPECT_THROW(FrontierProtocols::Tier(Layout(), Small(), stranger, A, stranger.Protocols[0], T - 1),
               Engine::ArgumentError);
  // Recipe 1 is in range for a matrix too, so the exception comes from the node and not from the
  // recipe.
  stranger.Protocols[0].Matrix = true;
  EXPECT_THROW(FrontierProtocols::Tier(Layout(), Small(), stranger, A, stranger.Protocols[0], T),
               Engine::ArgumentError);

  using Edit = std::function<void(FrontierWebState&)>;
  struct Case {
    const char* name;
    // Each edit damages one thing in a good state, so the reason names that damage. The text is
    // for input that no edited state could produce, such as a wrong type.
    Edit edit;
    std::string text;  // used when not empty, instead of the edited state
    std::string reason;
  } cases[] = {
      {"a bound node off the map", [](FrontierWebState& w) { w.Protocols[0].Nodes[1] = "web-4-0-0"; }, "",
       "protocol 0 binds \"web-4-0-0\", which is not on the layout"},
      {"an active node off the map", [](FrontierWebState& w) { w.ActiveNodes.push_back("node-7"); }, "",
       "active node \"node-7\" is not on the layout"},
      {"an active node twice", [](FrontierWebState& w) { w.ActiveNodes.push_back(w.ActiveNodes[0]); }, "",
       "active node \"" + Syn0 + "\" is listed twice"},
      {"a bound node twice", [](FrontierWebState& w) { w.Protocols[0].Nodes[1] = w.Protocols[0].Nodes[0]; }, "",
       "protocol 0 binds \"" + Syn0 + "\" twice"},
      {"recipe 6", [](FrontierWebState& w) { w.Protocols[0].Recipe = 6; }, "", "protocol 0 has recipe 6"},
      {"matrix recipe 2",
       [](FrontierWebState& w) {
         // Recipe 2 is valid for a protocol, so the entry must become a matrix for the tighter
         // range to apply.
         w.Protocols[0].Matrix = true;
         w.Protocols[0].Recipe = 2;
       },
       "", "protocol 0 has recipe 2"},
      {"protocol slot 3", [](FrontierWebState& w) { w.Protocols[0].Slot = 3; }, "", "protocol 0 has slot 3"},
      {"two in a slot", [](FrontierWebState& w) { w.Protocols.push_back(w.Protocols[0]); }, "",
       "protocol 1 shares its slot with an earlier one"},
      {"one cool-down", [](FrontierWebState& w) { w.MatrixReadyAt.pop_back(); }, "",
       "1 matrix cool-downs instead of 2"},
      {"nodes as text", nullptr, R"({"ActiveNodes":"web-0-0-0"})", "ActiveNodes: expected an array, found a string"},
      {"not an object", nullptr, "[1]", "not a web state object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Json::Value json;
    if (c.text.empty()) {
      // Edits work on a copy; the good state is needed intact by the next case.
      FrontierWebState state = good;
      c.edit(state);
      json = Engine::Json::ToJson(state, Engine::Json::Profile::Server);
    } else {
      json = Engine::Json::Parse(c.text).Value;
    }
    // A new capture per case, so the counts below cover this one read only.
    Engine::LogCapture log;
    const FrontierWebStateRead refused = FrontierProtocols::ReadState(json, Layout());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, c.reason);
    // A refused read must hand back an empty state, not the part that was read before the fault
    // was found.
    EXPECT_EQ(Text(refused.State), Text(FrontierWebState{}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[FrontierProtocols] Refused a web state"), 1);
    // With the count above, this shows that the warning is the only thing logged.
    EXPECT_EQ(log.Entries().size(), 1u);
  }
  // Matrix slot 0 and protocol slot 0 are different slots.
  FrontierWebState both = good;
  // Both entries bind the same nodes. Check accepts that, as it looks for repeats within one
  // entry, so the test isolates the slot rule.
  both.Protocols.push_back(good.Protocols[0]);
  both.Protocols[1].Matrix = true;
  both.Protocols[1].Recipe = 0;
  EXPECT_EQ(FrontierProtocols::Check(both, Layout()), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
