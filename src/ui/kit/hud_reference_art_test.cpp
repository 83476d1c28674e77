/*
 * Checks which art paths are requested and what comes back, using a loader that serves sprites
 * from a map and counts each request. A test fills the map under the path it expects, calls
 * HudReferenceArt, then compares the sprite, its rectangle or the load count. The loader and the
 * caches are static state shared by the tests, so the fixture resets them before and after each
 * one.
 */
#include "ui/kit/hud_reference_art.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/image.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_hud_art.h"

namespace QuarnHalvane::UI {
namespace {

class HudReferenceArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      // Counted before the lookup, so a request for missing art shows in the count too.
      ++loads[std::string(path)];
      auto found = art.find(std::string(path));
      return found == art.end() ? nullptr : found->second;
    });
    HudReferenceArt::ClearCache();
    QuarnHudArt::ClearCache();
  }
  void TearDown() override {
    // The loader captures this fixture, so it has to be taken out before the fixture is destroyed.
    KitResources::SetLoader(nullptr);
    HudReferenceArt::ClearCache();
    QuarnHudArt::ClearCache();
  }
  static std::shared_ptr<Engine::Sprite> Sheet(float width, float height) {
    auto sheet = std::make_shared<Engine::Sprite>();
    sheet->texture = {9};
    sheet->textureSize = {width, height};
    sheet->rect = {0, 0, width, height};
    return sheet;
  }

  std::map<std::string, std::shared_ptr<const Engine::Sprite>> art;
  std::map<std::string, int> loads;
};

TEST_F(HudReferenceArtTest, ChestsAreHalvesCutOnceAndMissingSheetsGiveNone) {
  EXPECT_EQ(HudReferenceArt::Chest(false), nullptr);
  EXPECT_EQ(HudReferenceArt::Chest(false), nullptr);
  // A miss is not cached: two calls make two loads.
  EXPECT_EQ(loads["LumoraUI/Chests"], 2);

  art["LumoraUI/Chests"] = Sheet(512, 256);
  const auto plain = HudReferenceArt::Chest(false);
  const auto gold = HudReferenceArt::Chest(true);
  ASSERT_TRUE(plain && gold);
  EXPECT_EQ(plain->rect, (Engine::Rect{0, 0, 256, 256}));
  EXPECT_EQ(gold->rect, (Engine::Rect{256, 0, 256, 256}));
  EXPECT_EQ(HudReferenceArt::Chest(true), gold);
  // The two misses plus one load for each kind; the repeated gold call is answered from the cache.
  EXPECT_EQ(loads["LumoraUI/Chests"], 4);
}

TEST_F(HudReferenceArtTest, PopulationPrefersTheHudIconElseCutsTheStatusSheet) {
  art["HudReferences/Status"] = Sheet(1024, 1024);
  const auto cut = HudReferenceArt::Population();
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->rect, (Engine::Rect{410, 816, 98, 89}));
  EXPECT_EQ(HudReferenceArt::Population(), cut);

  auto icon = Sheet(64, 64);
  art["QuarnHudIcons/population"] = icon;
  // The icon wins although the cut is already cached.
  EXPECT_EQ(HudReferenceArt::Population(), icon);
  EXPECT_EQ(HudReferenceArt::Building("MetalMine"), nullptr);
  EXPECT_EQ(loads["HudBuildings/MetalMine"], 1);
}

TEST_F(HudReferenceArtTest, ABuildingIdThatIsNotAPlainNameLoadsNoArt) {
  art["HudBuildings/Metal_Mine-2"] = Sheet(64, 64);
  EXPECT_NE(HudReferenceArt::Building("Metal_Mine-2"), nullptr);
  // The last id ends in a two-byte UTF-8 letter, which fails the check for plain ASCII letters.
  for (const char* id : {"", "../HudReferences/Status", "HudBuildings/MetalMine", "Metal Mine", "..", "Mine.png",
                         "Mine\\x", "Maden\xC4\xB1"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(HudReferenceArt::Building(id), nullptr);
  }
  // The loader saw the one good id and none of the refused ones.
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(HudReferenceArtTest, TheSpeedupPictureIsTheGeneralItemIcon) {
  EXPECT_EQ(HudReferenceArt::Speedup(), nullptr);
  auto general = Sheet(128, 128);
  art["InventoryIcons/speedup-general"] = general;
  art["InventoryIcons/speedup-construction"] = Sheet(128, 128);
  EXPECT_EQ(HudReferenceArt::Speedup(), general);
}

}  // namespace
}  // namespace QuarnHalvane::UI
