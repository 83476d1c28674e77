/*
 * Checks the built layout from the outside: its counts and ids, its geometry, and what its
 * self-check reports once a site is broken. Most tests read the shared layout through Layout() and
 * SiteOf(). A test that needs a damaged layout copies the site list, edits the copy with In() and
 * MoveTo(), and builds a separate FrontierLayout from it, so the shared one never changes. Anchor
 * positions and a digest over the ordered sites pin the generated map, while tables of boundary
 * cases pin the static sector, ring and rotation arithmetic.
 */
#include "frontier/frontier_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/argument_error.h"
#include "engine/crypto/sha256.h"

namespace QuarnHalvane::Frontier {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const FrontierLayout& Layout() { return FrontierLayout::Shared(); }

// Throws instead of returning null, so a test that asks for a missing id fails with that id in the
// message and does not dereference a null pointer.
const FrontierSite& SiteOf(std::string_view id) {
  const FrontierSite* site = Layout().Find(id);
  if (site == nullptr) throw std::runtime_error("no site " + std::string(id));
  return *site;
}

// The counts agree with the header. Settlements are 28 x 24 + 20 x 18 + 12 x 12 + 4 x 6 = 1200
// over the sectors of rings 0 to 3, and nodes plus signals are 120 + 8 = 128, which is WebEntries.
// Comparing whole maps also fails on an unexpected kind.
TEST(FrontierLayoutTest, HoldsEveryKindInItsNumberAndValidates) {
  std::map<std::string, int> kinds;
  for (const FrontierSite& site : Layout().Sites()) ++kinds[site.Kind];
  const std::map<std::string, int> expected = {{"node", 120},   {"signal", 8},       {"root-reserve", 28},
                                               {"hq-site", 56}, {"castle", 16},      {"centre", 1},
                                               {"gun", 4},      {"settlement", 1200}};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(Layout().Sites().size(), 1433u);
  EXPECT_TRUE(Layout().Validate().empty()) << fmt::format("{}", fmt::join(Layout().Validate(), "; "));
}

// Positions are compared exactly, which works because the expected values are whole or half units
// that a double holds without rounding. The cases can be checked by hand. The signal at (437.5,
// 312.5) is in column 3, row 2, so sector 2 x 8 + 3 = 19. One quarter turn takes (62.5, 62.5) to
// (1000 - 62.5, 62.5) = (937.5, 62.5), the place of web-1-0-0. The double hyphen in "hq-0-0--1" is
// a separator followed by the number -1.
TEST(FrontierLayoutTest, PlacesTheAnchorSites) {
  struct Case {
    const char* id;
    const char* kind;
    double x;
    double y;
    int32_t sector;
    int32_t ring;
    NodeClass nodeClass;
    bool control;
  } cases[] = {
      {"web-0-0-0", "node", 62.5, 62.5, 0, 0, NodeClass::Synthesis, true},
      {"web-0-0-1", "node", 97.5, 27.5, 0, 0, NodeClass::Extraction, false},
      {"root-reserve-0-0", "root-reserve", 62.5, 62.5, 0, 0, NodeClass::Archive, false},
      {"web-1-0-0", "node", 937.5, 62.5, 7, 0, NodeClass::Synthesis, true},
      {"web-0-11-0", "signal", 437.5, 312.5, 19, 2, NodeClass::Signal, true},
      {"castle-1-3", "castle", 532, 470, 28, 3, NodeClass::Archive, false},
      {"settlement-0-0-0", "settlement", 8.5, 8.5, 0, 0, NodeClass::Archive, false},
      {"settlement-0-0-1", "settlement", 8.5, 85, 0, 0, NodeClass::Archive, false},
      {"settlement-0-0-2", "settlement", 110.5, 68, 0, 0, NodeClass::Archive, false},
      {"settlement-1-0-0", "settlement", 991.5, 8.5, 7, 0, NodeClass::Archive, false},
      {"settlement-0-27-0", "settlement", 426, 409, 27, 3, NodeClass::Archive, false},
      {"hq-0-0--1", "hq-site", 53.5, 53.5, 0, 0, NodeClass::Archive, false},
      {"hq-0-0-1", "hq-site", 71.5, 71.5, 0, 0, NodeClass::Archive, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const FrontierSite& site = SiteOf(c.id);
    EXPECT_EQ(site.Kind, c.kind);
    EXPECT_EQ(site.X, c.x);
    EXPECT_EQ(site.Y, c.y);
    EXPECT_EQ(site.Sector, c.sector);
    EXPECT_EQ(site.Ring, c.ring);
    EXPECT_EQ(site.Class, c.nodeClass);
    EXPECT_EQ(site.Control, c.control);
  }
  // Creation order is pinned too, since a layout with the same sites in another order would still
  // pass the lookups by id above.
  const std::vector<FrontierSite>& sites = Layout().Sites();
  EXPECT_EQ(sites[0].Id, "web-0-0-0");
  EXPECT_EQ(sites[1].Id, "web-0-0-1");
  EXPECT_EQ(sites[2].Id, "root-reserve-0-0");
  EXPECT_EQ(sites[3].Id, "hq-0-0--1");
  EXPECT_EQ(sites[4].Id, "hq-0-0-1");
  EXPECT_EQ(FrontierLayout::SectorName(sites[0].Sector), "A1");
}

// Every site's id, kind, class, control and position, one line each, numbers in their
// shortest round-trip form whatever the locale.
std::string DigestOf(const FrontierLayout& layout) {
  // Sites are appended in creation order, so swapping two of them changes the digest even if
  // neither site changes. Sector, Ring and Reserve are not part of the text.
  std::string text;
  for (const FrontierSite& site : layout.Sites()) {
    text += fmt::format("{}|{}|{}|{}|{}|{}\n", site.Id, site.Kind, NodeClassName(site.Class), site.Control ? 1 : 0,
                        site.X, site.Y);
  }
  return Engine::Sha256::HexLower(text);
}

// Recorded once from the layout, whose settlement slots were checked against a plain scan of
// every candidate over every site; any change of a site's id, kind, class, control or position
// changes it.
TEST(FrontierLayoutTest, EverySiteMatchesTheRecordedDigest) {
  EXPECT_EQ(DigestOf(Layout()), "38fc73241911ffb29eb58071eb4546e7da019e06173d15032e463d44b309e743");
}

TEST(FrontierLayoutTest, CreateBuildsTheSharedLayoutAgainAndSharedIsBuiltOnce) {
  EXPECT_EQ(FrontierLayout::Create().Sites(), Layout().Sites());
  std::vector<const FrontierLayout*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. Each thread writes its
    // own element of a vector that is not resized, so no lock is needed, and the joins below order
    // these writes before the reads.
    threads.emplace_back([&seen, i] { seen[i] = &FrontierLayout::Shared(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const FrontierLayout* layout : seen) EXPECT_EQ(layout, &Layout());
}

// Recomputes Sector and Ring from the new position, so a moved site stays consistent with itself
// and Validate reports the move, not stale fields. The point must lie on the map: elsewhere
// SectorAt gives -1 and RingOf throws.
void MoveTo(FrontierSite& site, double x, double y) {
  site.X = x;
  site.Y = y;
  site.Sector = FrontierLayout::SectorAt(x, y);
  site.Ring = FrontierLayout::RingOf(site.Sector);
}

// The editable counterpart of SiteOf for a copied list. The reference holds only until the vector
// is resized or erased from.
FrontierSite& In(std::vector<FrontierSite>& sites, std::string_view id) {
  for (FrontierSite& site : sites) {
    if (site.Id == id) return site;
  }
  throw std::runtime_error("no site " + std::string(id));
}

TEST(FrontierLayoutTest, ValidateNamesTheCheckABrokenSiteFails) {
  using Sites = std::vector<FrontierSite>;
  // Each case expects the full message list in order, so an extra message fails as well. One edit
  // often breaks two rotation checks, that of the site itself and that of the site whose quarter
  // turn should land on it. For example, settlement-3-0-0 turns onto (8.5, 8.5), so it is reported
  // when settlement-0-0-0 moves away to (60, 60).
  struct Case {
    const char* name;
    std::function<void(Sites&)> change;
    std::vector<std::string> messages;
  } cases[] = {
      {"settlement moved onto a node",
       [](Sites& s) { MoveTo(In(s, "settlement-0-0-0"), 60, 60); },
       {"Rotation settlement-0-0-0", "Blocked slot settlement-0-0-0", "Rotation settlement-3-0-0"}},
      // Its turned partner no longer lands on it, and it now touches a neighbour's ground.
      {"settlement moved into the next sector",
       [](Sites& s) { MoveTo(In(s, "settlement-0-0-2"), 130, 68); },
       {"Sector slots 0", "Sector slots 1", "Rotation settlement-0-0-2", "Blocked slot settlement-0-0-2",
        "Rotation settlement-3-0-2", "Blocked slot settlement-0-1-14"}},
      {"node of another class",
       [](Sites& s) { In(s, "web-0-0-1").Class = NodeClass::Archive; },
       {"Node class Archive", "Node class Extraction", "Rotation web-0-0-1", "Rotation web-3-0-1"}},
      {"second control node",
       [](Sites& s) { In(s, "web-0-0-1").Control = true; },
       {"Sector control 0", "Rotation web-0-0-1", "Rotation web-3-0-1"}},
      {"repeated id", [](Sites& s) { In(s, "gun-1").Id = "gun-0"; }, {"Duplicate IDs"}},
      {"castle gone",
       [](Sites& s) { std::erase_if(s, [](const FrontierSite& site) { return site.Id == "castle-2-1"; }); },
       {"Castle total", "Rotation castle-1-1"}},
      {"signal made a node",
       [](Sites& s) { In(s, "web-0-11-0").Kind = "node"; },
       {"Signal total", "Node total", "Rotation web-0-11-0", "Rotation web-3-11-0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one case's damage out of the next and leaves the shared
    // layout untouched.
    Sites sites = Layout().Sites();
    c.change(sites);
    EXPECT_EQ(FrontierLayout(std::move(sites)).Validate(), c.messages);
  }
}

TEST(FrontierLayoutTest, FindNamesEverySiteByItsExactId) {
  for (const FrontierSite& site : Layout().Sites()) {
    // Compares addresses, not contents, so Find must return the element inside Sites() itself.
    // This also proves the ids unique, because a repeated id would lead to the first site that
    // bears it.
    ASSERT_EQ(Layout().Find(site.Id), &site) << site.Id;
  }
  // Spellings close to a node's are none of its.
  for (const char* id : {"web-0-01-0", "web-0-16-0", "web-4-0-0", "web-0-0-2", "web-0-0-", "web-00-0-0", "Web-0-0-0",
                         "web-0-0-0 ", ""}) {
    // WebEntry gives -1 for each of these. In "web-0-01-0" the two-digit index does not start with
    // 1, 16 is above the last index 15, and the trailing space puts a digit where the last hyphen
    // belongs.
    EXPECT_EQ(Layout().Find(id), nullptr) << id;
  }
  // A layout of other sites: ids of any spelling, the first of a repeated one, a node-like id
  // that only a later site spells exactly.
  std::vector<FrontierSite> sites(4);
  // This id has no web number, while "web-0-1-0" below has (0 x 16 + 1) x 2 + 0 = 2. The two must
  // therefore be told apart by their exact spelling.
  sites[0].Id = "web-0-01-0";
  sites[1].Id = "outpost";
  sites[2].Id = "web-0-1-0";
  sites[3].Id = "outpost";
  const FrontierLayout other(sites);
  EXPECT_EQ(other.Find("web-0-01-0"), &other.Sites()[0]);
  EXPECT_EQ(other.Find("outpost"), &other.Sites()[1]);
  EXPECT_EQ(other.Find("web-0-1-0"), &other.Sites()[2]);
  EXPECT_EQ(other.Find("web-0-0-0"), nullptr);
  // A copy finds its own sites.
  const FrontierLayout copy = other;
  // The result must point into the copy's own list. It can, because the lookup tables hold
  // indices, which stay right when the object is copied.
  EXPECT_EQ(copy.Find("outpost"), &copy.Sites()[1]);
}

TEST(FrontierLayoutTest, RingsSectorsAndTheirNames) {
  struct Ring {
    int32_t sector;
    int32_t ring;
  } rings[] = {{0, 0}, {7, 0}, {56, 0}, {63, 0}, {9, 1}, {18, 2}, {27, 3}, {28, 3}, {35, 3}, {36, 3}, {15, 0}};
  for (const Ring& c : rings) EXPECT_EQ(FrontierLayout::RingOf(c.sector), c.ring) << c.sector;
  // The rings are nested square frames of the 8 x 8 grid, so their sizes are 28, 20, 12 and 4,
  // which add up to 64.
  int32_t perRing[4] = {};
  for (int32_t sector = 0; sector < 64; ++sector) ++perRing[FrontierLayout::RingOf(sector)];
  EXPECT_EQ(std::vector<int32_t>(perRing, perRing + 4), (std::vector<int32_t>{28, 20, 12, 4}));

  // Sectors 7 and 8 are consecutive numbers but lie at opposite ends of two rows, so a test on the
  // difference alone would wrongly join them. A sector is not its own neighbour.
  struct Pair {
    int32_t a;
    int32_t b;
    bool adjacent;
  } pairs[] = {{0, 1, true},  {0, 8, true},  {1, 0, true},   {0, 9, false},   {7, 8, false},
               {0, 0, false}, {0, 2, false}, {55, 63, true}, {63, 64, false}, {-1, 0, false}};
  for (const Pair& c : pairs) EXPECT_EQ(FrontierLayout::Adjacent(c.a, c.b), c.adjacent) << c.a << "," << c.b;

  // Lower edges belong to a sector and upper edges to the next: 124.999 is still in column 0, 125
  // is in column 1, and 1000 is off the map. The point -0.1 guards against truncation toward zero,
  // which would put it in sector 0.
  struct Point {
    double x;
    double y;
    int32_t sector;
  } points[] = {{0, 0, 0},      {124.999, 0, 0}, {125, 0, 1},   {0, 125, 8},   {999.9, 999.9, 63},
                {500, 500, 36}, {1000, 0, -1},   {0, 1000, -1}, {-0.1, 5, -1}, {5, -0.1, -1},
                {NaN, 5, -1},   {5, NaN, -1},    {Inf, 5, -1},  {5, -Inf, -1}};
  for (const Point& c : points) EXPECT_EQ(FrontierLayout::SectorAt(c.x, c.y), c.sector) << c.x << "," << c.y;

  struct Name {
    int32_t sector;
    const char* name;
  } names[] = {{0, "A1"}, {7, "A8"}, {8, "B1"}, {56, "H1"}, {63, "H8"}, {27, "D4"}};
  for (const Name& c : names) EXPECT_EQ(FrontierLayout::SectorName(c.sector), c.name);

  EXPECT_EQ(FrontierLayout::RingName(2, true), "Fracture");
  EXPECT_EQ(FrontierLayout::RingName(2, false), "Kırılma");
  EXPECT_EQ(FrontierLayout::RingName(0, false), "Sınır");
  EXPECT_EQ(FrontierLayout::RingName(3, true), "Core");

  for (const int32_t bad : {-1, 64}) {
    EXPECT_THROW(FrontierLayout::RingOf(bad), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(FrontierLayout::SectorName(bad), Engine::ArgumentOutOfRangeError);
  }
  for (const int32_t bad : {-1, 4}) EXPECT_THROW(FrontierLayout::RingName(bad, true), Engine::ArgumentOutOfRangeError);
}

TEST(FrontierLayoutTest, RotateTurnsAboutTheCentre) {
  // The start point lies off the centre and off both diagonals, so each quarter turn gives a
  // different point: (480, 470), (530, 480), (520, 530), (470, 520), then back. Five turns equal
  // one, and -1 leaves the point alone instead of turning it backwards.
  struct Case {
    int32_t turns;
    double x;
    double y;
  } cases[] = {{-1, 480, 470}, {0, 480, 470}, {1, 530, 480}, {2, 520, 530},
               {3, 470, 520},  {4, 480, 470}, {5, 530, 480}};
  for (const Case& c : cases) {
    double x = 480;
    double y = 470;
    FrontierLayout::Rotate(x, y, c.turns);
    EXPECT_EQ(x, c.x) << c.turns;
    EXPECT_EQ(y, c.y) << c.turns;
  }
}

TEST(FrontierLayoutTest, CanPlaceKeepsToTheMapTheSectorAndFreeGround) {
  // The reserve is a full side, so a square reaches half of it each way. At x = 122.5 a reserve of
  // 5 ends exactly on the border at 125 and still fits one sector, while at 124 it ends at 126.5
  // and crosses.
  struct Case {
    const char* name;
    double x;
    double y;
    double reserve;
    bool singleSector;
    bool placed;
  } cases[] = {
      {"free ground, up to the sector border", 122.5, 50, 5, true, true},
      {"across the map edge", 2, 30, 5, false, false},
      {"touching the map edge", 2.5, 30, 5, false, true},
      {"across the far edge", 998, 600, 5, false, false},
      {"not a number", NaN, 110, 5, false, false},
      {"infinite", 30, Inf, 5, false, false},
      {"no reserve", 30, 110, 0, false, false},
      {"negative reserve", 30, 110, -5, false, false},
      {"infinite reserve", 30, 110, Inf, false, false},
      {"across a sector border", 124, 50, 5, true, false},
      {"across a sector border, allowed", 124, 50, 5, false, true},
      {"on a settlement", 8.5, 8.5, 5, false, false},
      {"on a node", 62.5, 62.5, 1, false, false},
      {"on the centre's ground", 490, 490, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Layout().CanPlace(c.x, c.y, c.reserve, c.singleSector), c.placed);
  }
}

// Two squares overlap when their centres are closer than half the sum of their sides on both axes.
// Here that is (10 + 5) / 2 = 7.5, so a distance of exactly 7.5 on either axis keeps them apart
// and 7.49 on x does not.
TEST(FrontierLayoutTest, OverlapsIsStrictAtASharedEdge) {
  FrontierSite site;
  site.X = 100;
  site.Y = 100;
  site.Reserve = 10;
  struct Case {
    double x;
    double y;
    double size;
    bool overlaps;
  } cases[] = {
      {107.5, 100, 5, false},    // edges meet on x
      {100, 92.5, 5, false},     // edges meet on y
      {107.49, 100, 5, true},    // a hundredth inside
      {107.5, 107.5, 5, false},  // corners meet
      {100, 100, 0.001, true},  {112, 100, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(site.Overlaps(c.x, c.y, c.size), c.overlaps) << c.x << "," << c.y;
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
