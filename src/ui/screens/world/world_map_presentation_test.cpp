/*
 * Checks the presentation rules as plain functions, with no scene or frame driver behind them.
 * Markers are built from a kind alone, and each test then sets only the fields its rule reads. The
 * cases sit on the edges of the fade and of the zoom bands, and NaN is fed in wherever a zoom,
 * distance or size could carry it.
 */
#include "ui/screens/world/world_map_presentation.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Marker = WorldAtlasGraphic::Marker;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

Marker Make(std::string kind) {
  Marker marker;
  marker.Kind = std::move(kind);
  return marker;
}

TEST(WorldMapPresentationTest, SymbolsFadeIntoModelsBetweenZoom13And15) {
  struct Case {
    float zoom;
    float symbol;
  };
  const Marker centre = Make("centre");
  // 13 and 15 are the ends of the fade and 14 its middle; 6 and 30 show that it stays clamped
  // outside them.
  for (const Case& c : {Case{6, 1}, Case{13, 1}, Case{13.5f, 0.84375f}, Case{14, 0.5f}, Case{15, 0}, Case{30, 0}}) {
    SCOPED_TRACE(c.zoom);
    EXPECT_NEAR(WorldMapPresentation::SymbolOpacity(centre, c.zoom), c.symbol, 1e-6);
    EXPECT_NEAR(WorldMapPresentation::ModelOpacity(centre, c.zoom), 1 - c.symbol, 1e-6);
    // Both layers are in use during the fade; one whose share is 0.001 or less is dropped.
    EXPECT_EQ(WorldMapPresentation::UsesSymbol(centre, c.zoom), c.symbol > 0.001f);
    EXPECT_EQ(WorldMapPresentation::UsesModel(centre, c.zoom), c.symbol < 0.999f);
  }
  for (const char* kind : {"site", "hq-site", "water"})
    for (float zoom : {6.0f, 14.0f, 30.0f}) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(WorldMapPresentation::SymbolOpacity(Make(kind), zoom), 0);
      EXPECT_EQ(WorldMapPresentation::ModelOpacity(Make(kind), zoom), 1);
    }
  EXPECT_EQ(WorldMapPresentation::SymbolOpacity(centre, NaN), 1) << "a zoom that is no number is far out";
}

TEST(WorldMapPresentationTest, SymbolSizesByKindSelectionAndZoom) {
  struct Case {
    const char* kind;
    bool selected;
    float zoom;
    float size;
  };
  // Zoom adds up to 3 units between 6 and 14, so the bot at 14 gets 28 + 3 = 31. Zoom 2 lies below
  // that range and adds nothing, which leaves the selected fleet 26 + 2 = 28.
  const Case cases[] = {
      {"npc", true, 30, 33},       {"test-player", true, 6, 28},  {"bot", false, 14, 31},
      {"centre", false, 6, 34},    {"fortress", true, 10, 37.5f}, {"resource", false, 6, 26},
      {"test-fleet", true, 2, 28}, {"npc", false, NaN, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.zoom));
    EXPECT_FLOAT_EQ(WorldMapPresentation::SymbolSize(Make(c.kind), c.zoom, c.selected), c.size);
  }
}

TEST(WorldMapPresentationTest, FitBorderModelSizeAndBands) {
  // A neighbour at 10 leaves room for 8, which is lifted to 22; one at 30 leaves 28, less than the
  // nominal 34.
  EXPECT_EQ(WorldMapPresentation::FitSymbolSize(34, 10), 22);
  EXPECT_EQ(WorldMapPresentation::FitSymbolSize(26, 100), 26);
  EXPECT_EQ(WorldMapPresentation::FitSymbolSize(34, 30), 28);
  EXPECT_EQ(WorldMapPresentation::FitSymbolSize(34, NaN), 34);
  EXPECT_FLOAT_EQ(WorldMapPresentation::BorderReveal(100), 35);
  EXPECT_FLOAT_EQ(WorldMapPresentation::BorderReveal(500), 64);

  Marker fleet = Make("test-fleet");
  // Ignored, because a fleet's model size is fixed at 2.
  fleet.WorldSize = 12;
  Marker tiny = Make("station");
  tiny.WorldSize = 0.25f;
  Marker broken = Make("station");
  broken.WorldSize = NaN;
  EXPECT_EQ(WorldMapPresentation::ModelSize(fleet), 2);
  EXPECT_EQ(WorldMapPresentation::ModelSize(tiny), 1);
  EXPECT_EQ(WorldMapPresentation::ModelSize(broken), 1);

  struct Band {
    float zoom;
    int band;
  };
  // A band includes its lower edge: 14 is already middle and 22 already near.
  for (const Band& b : {Band{6, 0}, Band{13.99f, 0}, Band{14, 1}, Band{21.99f, 1}, Band{22, 2}, Band{NaN, 0}})
    EXPECT_EQ(WorldMapPresentation::Band(b.zoom), b.band) << b.zoom;
}

TEST(WorldMapPresentationTest, OwnIsTheRelationOrTheMarchesOwner) {
  Marker colony = Make("test-player");
  EXPECT_TRUE(WorldMapPresentation::IsColony(colony));
  EXPECT_FALSE(WorldMapPresentation::IsOwn(colony));
  colony.Relation177 = WorldMarkerRelation177::Own;
  EXPECT_TRUE(WorldMapPresentation::IsOwn(colony));

  Marker fleet = Make("test-fleet");
  EXPECT_FALSE(WorldMapPresentation::IsColony(fleet));
  // Carrying a march is not enough; its Own flag decides.
  fleet.March = std::make_shared<WorldMarchPresentation>();
  EXPECT_FALSE(WorldMapPresentation::IsOwn(fleet));
  fleet.March->Own = true;
  EXPECT_TRUE(WorldMapPresentation::IsOwn(fleet));
}

}  // namespace
}  // namespace QuarnHalvane::UI
