/*
 * Checks the cutting rectangle, the slot lookup and the choice between rarity sheets and set
 * pictures. The fixture's loader serves sheets from a map and counts each request, which lets the
 * tests tell a cached piece from a newly cut one.
 */
#include "core/equipment_visual_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data_pictures.h"
#include "engine/math/math_types.h"
#include "engine/render/sprite_mesh.h"

namespace QuarnHalvane::Core {
namespace {

using Family = EquipmentSetFamily;
using Slot = EquipmentSlot;
using Rarity = EquipmentRarity;

// Each call makes a separate object, so comparing pointers shows exactly which picture was
// returned.
std::shared_ptr<const Engine::Sprite> Picture() { return std::make_shared<Engine::Sprite>(); }

SetVisuals SetOf(Family family) {
  SetVisuals set;
  set.set = family;
  set.helmet = Picture();
  set.chest = Picture();
  set.gloves = Picture();
  set.boots = Picture();
  set.blueprint = Picture();
  return set;
}

TEST(EquipmentPieceRectTest, CutsEachSlotFromItsCellOfTheTwoByTwoSheet) {
  struct Case {
    Slot slot;
    Engine::Rect expected;
  };
  // A 200 x 100 sheet: cells of 100 x 50, trimmed by 8 of width and 4 of height on each side.
  const Case cases[] = {
      {Slot::Helmet, {8, 54, 84, 42}},
      {Slot::Chest, {108, 54, 84, 42}},
      {Slot::Gloves, {8, 4, 84, 42}},
      {Slot::Boots, {108, 4, 84, 42}},
  };
  // The sheet is wider than it is high, so a mix-up of width and height would show.
  for (const Case& c : cases) {
    const Engine::Rect rect = EquipmentVisualCatalog::PieceRect(200, 100, c.slot);
    SCOPED_TRACE(static_cast<int>(c.slot));
    EXPECT_FLOAT_EQ(rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(rect.width, c.expected.width);
    EXPECT_FLOAT_EQ(rect.height, c.expected.height);
  }
}

TEST(SetVisualsTest, PieceAnswersTheSlotsPictureAndNullOutsideTheFourSlots) {
  const SetVisuals set = SetOf(Family::IronFortress);
  EXPECT_EQ(set.Piece(Slot::Helmet), set.helmet);
  EXPECT_EQ(set.Piece(Slot::Chest), set.chest);
  EXPECT_EQ(set.Piece(Slot::Gloves), set.gloves);
  EXPECT_EQ(set.Piece(Slot::Boots), set.boots);
  // The numbers just past either end of the enum match no case of the switch and reach the final
  // null.
  EXPECT_EQ(set.Piece(static_cast<Slot>(4)), nullptr);
  EXPECT_EQ(set.Piece(static_cast<Slot>(-1)), nullptr);
}

// Each test installs its own picture loader, which also empties the process-wide piece cache.
class EquipmentVisualCatalogTest : public ::testing::Test {
 protected:
  EquipmentVisualCatalogTest() {
    // IronFortress is listed twice so that a test can tell the first entry from a later one.
    catalog.sets = {SetOf(Family::StormVanguard), SetOf(Family::IronFortress), SetOf(Family::IronFortress)};
    // The lambda captures the fixture and reads its maps on each call, so a test can add sheets
    // after construction.
    DataPictures::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      ++loads[std::string(path)];
      auto found = sheets.find(std::string(path));
      return found == sheets.end() ? nullptr : found->second;
    });
  }
  // The installed loader points into this fixture and must be gone before its members are
  // destroyed. Removing it also raises the generation, so the pieces cut here are dropped at the
  // next sheet lookup.
  ~EquipmentVisualCatalogTest() override { DataPictures::SetLoader(nullptr); }

  EquipmentVisualCatalog catalog;
  std::map<std::string, std::shared_ptr<const Engine::Sprite>> sheets;
  // Counts requests per path, including those for sheets that do not exist.
  std::map<std::string, int> loads;
};

TEST_F(EquipmentVisualCatalogTest, FindAnswersTheFirstEntryOfTheFamily) {
  EXPECT_EQ(catalog.Find(Family::IronFortress), &catalog.sets[1]);
  EXPECT_EQ(catalog.Find(Family::LastBastion), nullptr);
}

TEST_F(EquipmentVisualCatalogTest, BluePiecesComeFromTheSetOrFallBackToStormVanguard) {
  EXPECT_EQ(catalog.Piece(Family::IronFortress, Slot::Gloves, Rarity::Blue), catalog.sets[1].gloves);
  // The catalog has no LastBastion entry, so the boots come from StormVanguard at index 0.
  EXPECT_EQ(catalog.Piece(Family::LastBastion, Slot::Boots, Rarity::Blue), catalog.sets[0].boots);
  EXPECT_EQ(catalog.Piece(Family::IronFortress, static_cast<Slot>(4), Rarity::Blue), nullptr);
  EXPECT_TRUE(loads.empty());  // Blue never asks for a rarity sheet

  // With StormVanguard gone as well, the fallback finds nothing and the answer is null.
  catalog.sets.erase(catalog.sets.begin());
  EXPECT_EQ(catalog.Piece(Family::LastBastion, Slot::Boots, Rarity::Blue), nullptr);
}

TEST_F(EquipmentVisualCatalogTest, PurpleAndOrangePiecesAreCutFromTheirSheetOnceAndKept) {
  auto purple = std::make_shared<Engine::Sprite>();
  purple->texture = 7;
  purple->textureSize = {512, 256};
  purple->rect = {0, 0, 512, 256};
  sheets["Equipment104/purple"] = purple;

  const auto chest = catalog.Piece(Family::IronFortress, Slot::Chest, Rarity::Purple);
  ASSERT_NE(chest, nullptr);
  // Guards against a silent fallback to the set's own picture, which would also be non-null.
  EXPECT_NE(chest, catalog.sets[1].chest);
  EXPECT_EQ(chest->texture, 7u);
  EXPECT_FLOAT_EQ(chest->textureSize.x, 512);
  // The 512 x 256 sheet has cells of 256 x 128. Chest sits in column 1 of the upper row, so both
  // offsets are 1.08 cells: 276.48 and 138.24.
  EXPECT_FLOAT_EQ(chest->rect.x, 1.08f * 256);
  EXPECT_FLOAT_EQ(chest->rect.y, 1.08f * 128);
  EXPECT_FLOAT_EQ(chest->rect.width, 0.84f * 256);
  EXPECT_FLOAT_EQ(chest->rect.height, 0.84f * 128);
  EXPECT_FLOAT_EQ(chest->pixelsPerUnit, 100);
  // The cut depends only on rarity and slot, so any family shares it, from the cache.
  EXPECT_EQ(catalog.Piece(Family::StormVanguard, Slot::Chest, Rarity::Purple), chest);
  // Two requests for the piece, one load: the second was served from the cache.
  EXPECT_EQ(loads["Equipment104/purple"], 1);
  // The slot is refused before the cache is indexed, even though the purple sheet is available.
  EXPECT_EQ(catalog.Piece(Family::IronFortress, static_cast<Slot>(4), Rarity::Purple), nullptr);

  // No orange sheet: the set's own picture, and the sheet is asked for again next time.
  EXPECT_EQ(catalog.Piece(Family::IronFortress, Slot::Helmet, Rarity::Orange), catalog.sets[1].helmet);
  EXPECT_EQ(catalog.Piece(Family::IronFortress, Slot::Helmet, Rarity::Orange), catalog.sets[1].helmet);
  EXPECT_EQ(loads["Equipment104/orange"], 2);
}

TEST_F(EquipmentVisualCatalogTest, ASheetInsideALargerTextureIsCutWithinItsOwnRectangle) {
  auto orange = std::make_shared<Engine::Sprite>();
  orange->textureSize = {1024, 1024};
  orange->rect = {100, 200, 400, 300};
  sheets["Equipment104/orange"] = orange;
  const auto boots = catalog.Piece(Family::StormVanguard, Slot::Boots, Rarity::Orange);
  ASSERT_NE(boots, nullptr);
  // Cells are 200 x 150 and Boots is the lower right one, so the cut starts at 100 + 216 = 316 and
  // 200 + 12 = 212 in the texture.
  EXPECT_FLOAT_EQ(boots->rect.x, 100 + 1.08f * 200);
  EXPECT_FLOAT_EQ(boots->rect.y, 200 + 0.08f * 150);
}

TEST_F(EquipmentVisualCatalogTest, AnotherPictureLoaderForgetsThePiecesCutBefore) {
  auto first = std::make_shared<Engine::Sprite>();
  first->texture = 1;
  first->rect = {0, 0, 64, 64};
  sheets["Equipment104/purple"] = first;
  // This first request also fills the cache, without which the later check would prove nothing.
  ASSERT_EQ(catalog.Piece(Family::StormVanguard, Slot::Helmet, Rarity::Purple)->texture, 1u);

  auto second = std::make_shared<Engine::Sprite>(*first);
  second->texture = 2;
  // Same path, rarity and slot as before, so only the raised generation can make the catalog load
  // the second sheet.
  DataPictures::SetLoader([second](std::string_view) { return second; });
  EXPECT_EQ(catalog.Piece(Family::StormVanguard, Slot::Helmet, Rarity::Purple)->texture, 2u);
}

}  // namespace
}  // namespace QuarnHalvane::Core
