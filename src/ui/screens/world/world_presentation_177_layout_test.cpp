/*
 * Runs the four static layout functions over tables of cases: rank, named caption, caption budget
 * and caption placement. Each row holds its input and the expected answer, and the rank, name and
 * placement loops trace the row's text so that a failure tells which one broke. Markers are built
 * by one helper that sets only what the rules look at here: kind, relation and march. The rows sit
 * mostly on borders, where two rules match at once or where a number is just inside or just
 * outside a limit.
 */
#include "ui/screens/world/world_presentation_177_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Marker = WorldAtlasGraphic::Marker;
using Relation = WorldMarkerRelation177;

// NaN compares false with everything, so a plain "not positive" check written as size <= 0 would
// let it through; the rows using it hold the layout to refusing it outright.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// How a marker of the tables is made: its kind, relation and march (none, own, another's).
enum class March { None, Own, Other };

// Relation and march ownership are set apart from each other, so a row can pair Relation::Other
// with the player's own march. With March::None the march is left as the marker was created, which
// keeps "no march" distinct from "another's march".
Marker Make(const std::string& kind, Relation relation = Relation::Other, March march = March::None) {
  Marker marker;
  marker.Kind = kind;
  marker.Relation177 = relation;
  if (march != March::None) {
    marker.March = std::make_shared<WorldMarchPresentation>();
    marker.March->Own = march == March::Own;
  }
  return marker;
}

TEST(WorldPresentation177LayoutTest, PriorityRanksFirstMatchWins) {
  struct Case {
    const char* what;
    Marker marker;
    int priority;
  };
  // Rows that fit two rules fix the order in which they are asked. An own centre gives 10 and not
  // 40, so ownership comes before kind; an ally's march gives 20 and not 90, so relation comes
  // before the march being someone else's.
  const Case cases[] = {
      {"own colony", Make("test-player", Relation::Own), 10},
      {"own march of another kind", Make("test-fleet", Relation::Other, March::Own), 10},
      {"an ally's march ranks as an ally", Make("test-fleet", Relation::Alliance, March::Other), 20},
      {"allied colony", Make("bot", Relation::Alliance), 20},
      {"an own centre ranks as own", Make("centre", Relation::Own), 10},
      {"other colony", Make("bot"), 30},
      {"other player", Make("test-player"), 30},
      {"centre", Make("centre"), 40},
      {"fortress", Make("fortress"), 45},
      {"signal", Make("signal"), 50},
      {"node", Make("node"), 55},
      {"resource", Make("resource"), 70},
      {"creature", Make("npc"), 80},
      {"another's march", Make("test-fleet", Relation::Other, March::Other), 90},
      {"anything else", Make("debris"), 90},
  };
  // A selected marker that is not the one asked about must leave the rank as it is with no
  // selection at all.
  const Marker elsewhere = Make("bot");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorldPresentation177Layout::Priority(c.marker, &elsewhere), c.priority);
    EXPECT_EQ(WorldPresentation177Layout::Priority(c.marker, nullptr), c.priority);
    EXPECT_EQ(WorldPresentation177Layout::Priority(c.marker, &c.marker), 0) << "the selected marker";
  }
  // The twin has the same contents at another address. Comparing by value would answer 0 here;
  // comparing pointers gives the centre's usual 40.
  Marker twin = Make("centre");
  EXPECT_EQ(WorldPresentation177Layout::Priority(Make("centre"), &twin), 40) << "selection is by identity";
}

TEST(WorldPresentation177LayoutTest, HasNameByZoomKindAndOwner) {
  struct Case {
    const char* what;
    Marker marker;
    bool at10, at13, at14;
  };
  // Zooms 13 and 14 stand on either side of the limit: a colony, signal or node has no name at 13
  // and gains it at 14. The march shown as a fortress goes the other way, named as a fortress at
  // 10 and 13 but treated as another's march at 14.
  const Case cases[] = {
      {"own colony", Make("test-player", Relation::Own), true, true, true},
      {"own march", Make("test-fleet", Relation::Other, March::Own), true, true, true},
      {"another's march", Make("test-fleet", Relation::Other, March::Other), false, false, false},
      {"a march shown as a fortress, far", Make("fortress", Relation::Other, March::Other), true, true, false},
      {"other colony", Make("bot"), false, false, true},
      {"allied colony", Make("test-player", Relation::Alliance), false, false, true},
      {"centre", Make("centre"), true, true, true},
      {"fortress", Make("fortress"), true, true, true},
      {"signal", Make("signal"), false, false, true},
      {"node", Make("node"), false, false, true},
      {"resource", Make("resource"), false, false, false},
      {"creature", Make("npc"), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorldPresentation177Layout::HasName(c.marker, nullptr, 10), c.at10);
    EXPECT_EQ(WorldPresentation177Layout::HasName(c.marker, nullptr, 13), c.at13);
    EXPECT_EQ(WorldPresentation177Layout::HasName(c.marker, nullptr, 14), c.at14);
    // A NaN zoom must fall in the far band, the same answer as at 10. For the march shown as a
    // fortress that means the name is kept.
    EXPECT_EQ(WorldPresentation177Layout::HasName(c.marker, nullptr, NaN), c.at10) << "no number is far out";
    // Selection wins over zoom and kind, even for resources and creatures, which have no name at
    // any zoom of the table.
    for (float zoom : {6.0f, 14.0f, 30.0f})
      EXPECT_TRUE(WorldPresentation177Layout::HasName(c.marker, &c.marker, zoom)) << "selected, zoom " << zoom;
  }
}

TEST(WorldPresentation177LayoutTest, LabelBudgetByBand) {
  struct Case {
    float zoom;
    int budget;
  };
  // Each band includes its lower end: 13.9 still gives 24 and 14 gives 48, then 21.9 gives 48 and
  // 22 gives 64.
  for (const Case& c : {Case{6, 24}, Case{13.9f, 24}, Case{14, 48}, Case{21.9f, 48}, Case{22, 64}, Case{30, 64}})
    EXPECT_EQ(WorldPresentation177Layout::LabelBudget(c.zoom), c.budget) << c.zoom;
}

TEST(WorldPresentation177LayoutTest, TryPlaceKeepsCaptionsApartAndInside) {
  // With the 3-unit margin on each side, captions may use x from 3 to 201, which is 198 wide, and
  // y from 3 to 297.
  const Rect viewport(0, 0, 204, 300);
  const std::vector<Rect> none;
  struct Case {
    const char* what;
    Vector2 anchor, size;
    std::vector<Rect> occupied;
    bool important;
    std::optional<Rect> placed;
  };
  // A 60 by 20 caption at (100, 150) covers x 70 to 130 and y 140 to 160. Grown by the 2-unit gap
  // it reaches x 132, so a neighbour starting at 131 blocks it and one starting at 132 does not.
  // At (10, 295) it would start at x -20 and end at y 305, so the important one moves to x 3 and y
  // 297 - 20 = 277. Lower rows have smaller y, 24 apart at this height: 140, then 116, then 92.
  const Case cases[] = {
      {"centred on the anchor", {100, 150}, {60, 20}, {}, false, Rect(70, 140, 60, 20)},
      {"200 wide in 204 is refused (usable 198)", {102, 150}, {200, 20}, {}, true, std::nullopt},
      {"198 wide fits exactly when important", {102, 150}, {198, 20}, {}, true, Rect(3, 140, 198, 20)},
      {"an important caption sticking out is moved inside", {10, 295}, {60, 20}, {}, true, Rect(3, 277, 60, 20)},
      {"an ordinary one sticking out is dropped", {10, 295}, {60, 20}, {}, false, std::nullopt},
      {"an ordinary one overlapping is dropped", {100, 150}, {60, 20}, {Rect(120, 150, 40, 10)}, false, std::nullopt},
      {"the 2-unit gap counts", {100, 150}, {60, 20}, {Rect(131, 140, 10, 10)}, false, std::nullopt},
      {"beyond the gap, touching the grown edge is free",
       {100, 150},
       {60, 20},
       {Rect(132, 140, 10, 10)},
       false,
       Rect(70, 140, 60, 20)},
      {"an important one tries one row lower",
       {100, 150},
       {60, 20},
       {Rect(90, 150, 10, 10)},
       true,
       Rect(70, 116, 60, 20)},
      {"and then two rows lower",
       {100, 150},
       {60, 20},
       {Rect(90, 150, 10, 10), Rect(90, 120, 10, 10)},
       true,
       Rect(70, 92, 60, 20)},
      {"no free row refuses", {100, 150}, {60, 20}, {Rect(90, 0, 10, 300)}, true, std::nullopt},
      {"a zero width is refused", {100, 150}, {0, 20}, {}, true, std::nullopt},
      {"a negative height is refused", {100, 150}, {60, -1}, {}, true, std::nullopt},
      {"a NaN width is refused", {100, 150}, {NaN, 20}, {}, true, std::nullopt},
      {"an infinite height is refused", {100, 150}, {60, Inf}, {}, true, std::nullopt},
      {"a NaN anchor is refused", {NaN, 150}, {60, 20}, {}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Rect> placed =
        WorldPresentation177Layout::TryPlace(viewport, c.anchor, c.size, c.occupied, c.important);
    // This must be an ASSERT: once both sides agree on having a value, reading *c.placed below is
    // valid whenever placed is set. A mismatch ends the test, so later rows are not run.
    ASSERT_EQ(placed.has_value(), c.placed.has_value());
    if (placed) {
      EXPECT_EQ(*placed, *c.placed);
    }
  }
  // The table shares one viewport, so the NaN viewport is tried here on its own, with a caption
  // that would otherwise fit.
  EXPECT_FALSE(WorldPresentation177Layout::TryPlace(Rect(0, 0, NaN, 300), {100, 150}, {60, 20}, none, true));
}

}  // namespace
}  // namespace QuarnHalvane::UI
