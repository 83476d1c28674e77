/*
 * Pins down which markers share the player colony's model, and the zoom at which the detail level
 * changes.
 */
#include "ui/screens/world/world_colony_art_205.h"

#include <gtest/gtest.h>

#include <limits>

namespace QuarnHalvane::UI {
namespace {

TEST(WorldColonyArt205Test, ColoniesWithoutAModelOfTheirOwnTakeThePlayerColony) {
  struct Case {
    const char* kind;
    const char* model;
    bool applies;
  };
  // The key match is exact and case-sensitive, so "colony" is refused; "centre" and "test-fleet"
  // fail by kind, although their keys alone would match.
  const Case cases[] = {
      {"test-player", "", true},         {"bot", "Colony", true}, {"bot", "PlayerColony205", true},
      {"test-player", "Outpost", false}, {"centre", "", false},   {"test-fleet", "Colony", false},
      {"bot", "colony", false},
  };
  for (const Case& c : cases) {
    WorldAtlasGraphic::Marker marker;
    marker.Kind = c.kind;
    marker.ModelKey = c.model;
    EXPECT_EQ(WorldColonyArt205::AppliesTo(marker), c.applies) << c.kind << " " << c.model;
    EXPECT_EQ(WorldColonyArt205::ResolveModelKey(marker, "Fallback"), c.applies ? "PlayerColony205" : "Fallback");
  }
}

// 25.9 and 26 straddle the threshold, which itself counts as full detail.
TEST(WorldColonyArt205Test, FullDetailFromZoom26) {
  EXPECT_EQ(WorldColonyArt205::LodForZoom(25.9f), 1);
  EXPECT_EQ(WorldColonyArt205::LodForZoom(26), 0);
  EXPECT_EQ(WorldColonyArt205::LodForZoom(30), 0);
  EXPECT_EQ(WorldColonyArt205::LodForZoom(std::numeric_limits<float>::quiet_NaN()), 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
