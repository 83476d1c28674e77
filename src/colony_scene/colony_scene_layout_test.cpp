/*
 * Checks the shipped scene layout against the building rules, the HUD names, the colony grid and
 * the shipped pictures and models, then tests the layout parser and the picture code on small made
 * inputs. The fixture loads the real database and layout before each of its tests, so those tests
 * fail when data and rules drift apart. The parser test feeds bad entries beside a good one. The
 * picture tests work out masks and painted rectangles by hand or pixel by pixel, and the last one
 * swaps the asset root for a temporary folder.
 */
#include "colony_scene/colony_scene_layout.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "colony_scene/colony_construction_visual_196.h"
#include "colony_scene/colony_models.h"
#include "colony_scene/colony_pictures.h"
#include "colony_scene/colony_ruin_visual.h"
#include "core/building_definition.h"
#include "core/colony_grid.h"
#include "core/colony_hud_theme.h"
#include "core/colony_service_site.h"
#include "core/game_database.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "engine/render/sprite_mesh.h"
#include "testing/shipped_game_data.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::ColonyScene {
namespace {

class ShippedLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use the database
  // and the layout without checking them again.
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
    ASSERT_NE(database, nullptr);
    ColonySceneLayoutResult loaded = ColonySceneLayoutLoader::Load(database.get());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    layout = std::move(loaded.layout);
  }
  std::shared_ptr<const Core::GameDatabase> database;
  ColonySceneLayout layout;
};

TEST_F(ShippedLayoutTest, EveryKindStandsAtItsFirstSlotAsTheBuildingRulesPlaceIt) {
  {
    // The layout is loaded a second time because the fixture's load ran before this capture began.
    // A skipped entry is only a warning and ok stays true, so the count of warnings is what shows
    // that nothing was dropped.
    Engine::LogCapture log;
    ASSERT_TRUE(ColonySceneLayoutLoader::Load(database.get()).ok);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
  }
  const Core::ColonyGrid grid(Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize);
  std::set<std::string> kinds;
  for (const ColonySceneLayout::Building& entry : layout.buildings) {
    // Service sites are no building kinds of the database; their places are checked in a test of
    // their own below.
    if (entry.serviceSite) continue;
    kinds.insert(entry.technicalId);
    const Core::BuildingDefinition* definition = database->GetBuilding(entry.technicalId);
    ASSERT_NE(definition, nullptr) << entry.technicalId;
    // Must hold before GetFixedSlot(0) is asked for the first slot.
    ASSERT_TRUE(definition->HasFixedSlots()) << entry.technicalId;
    const Core::GridCell slot = definition->GetFixedSlot(0);
    EXPECT_EQ(entry.slot.x, slot.x) << entry.technicalId;
    EXPECT_EQ(entry.slot.y, slot.y) << entry.technicalId;
    // The authored position is the centre of the whole footprint, not of the slot's cell, so it
    // depends on the footprint's size as well.
    const Engine::Vector3 centre = grid.FootprintCenterToWorld(slot, definition->footprint);
    EXPECT_FLOAT_EQ(entry.position.x, centre.x) << entry.technicalId;
    EXPECT_FLOAT_EQ(entry.position.z, centre.z) << entry.technicalId;
    // The definition counts its footprint in cells and the layout in world units, hence the
    // factor. The cell axis y lies along the world's z.
    EXPECT_FLOAT_EQ(entry.footprint.x, static_cast<float>(definition->footprint.x) * grid.CellSize());
    EXPECT_FLOAT_EQ(entry.footprint.z, static_cast<float>(definition->footprint.y) * grid.CellSize());
  }
  std::set<std::string> expected;
  for (const Core::BuildingDefinition* definition : database->Buildings()) expected.insert(definition->id);
  // Comparing whole sets catches a kind that the layout lacks, which the loop above could not
  // notice.
  EXPECT_EQ(kinds, expected);
}

// The caption names a building as its plate and its sheet do, in each language: a kind by the
// HUD theme's title, a service site by its own title.
TEST_F(ShippedLayoutTest, EveryCaptionNameIsTheHudsNameInBothLanguages) {
  const Core::ColonyHudTheme* theme = database->ColonyHudTheme();
  ASSERT_NE(theme, nullptr);
  for (const ColonySceneLayout::Building& entry : layout.buildings)
    for (bool english : {false, true}) {
      const std::string& shown = english ? entry.displayNameEn : entry.displayName;
      // A kind without a title becomes "<no title>", so it fails as a plain mismatch with its id
      // in the message.
      const std::string expected = entry.serviceSite
                                       ? std::string(Core::ColonyServiceSite::Title(entry.technicalId, english))
                                       : theme->BuildingName(entry.technicalId, english).value_or("<no title>");
      EXPECT_EQ(shown, expected) << entry.technicalId << (english ? " en" : " tr");
    }
}

TEST_F(ShippedLayoutTest, ServiceSitesStandOnFreeBuildableCellsAndNoFootprintsOverlap) {
  const Core::ColonyGrid grid(Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize);
  // Every slot a kind may stand on is taken, not only the first.
  std::set<std::pair<int, int>> taken;
  // Kinds are entered first, and the service sites below are tried against the same set. The
  // insert reports false for a cell that is already in it, so each overlap is named with its cell.
  for (const Core::BuildingDefinition* definition : database->Buildings())
    for (const Core::GridCell& slot : definition->FixedSlots()) {
      std::vector<Core::GridCell> cells;
      Core::BuildingDefinition::CollectCells(slot, definition->footprint, &cells);
      for (const Core::GridCell& cell : cells)
        EXPECT_TRUE(taken.insert({cell.x, cell.y}).second)
            << definition->id << " overlaps at " << cell.x << "," << cell.y;
    }
  std::set<std::string> sites;
  for (const ColonySceneLayout::Building& entry : layout.buildings) {
    if (!entry.serviceSite) continue;
    sites.insert(entry.technicalId);
    const Core::GridCell slot{entry.slot.x, entry.slot.y};
    // Turned back from world units into cells, since the grid and CollectCells count in cells.
    const Core::GridCell size{static_cast<int32_t>(entry.footprint.x / grid.CellSize()),
                              static_cast<int32_t>(entry.footprint.z / grid.CellSize())};
    EXPECT_TRUE(grid.IsAreaBuildable(slot, size)) << entry.technicalId;
    std::vector<Core::GridCell> cells;
    Core::BuildingDefinition::CollectCells(slot, size, &cells);
    for (const Core::GridCell& cell : cells)
      EXPECT_TRUE(taken.insert({cell.x, cell.y}).second)
          << entry.technicalId << " overlaps at " << cell.x << "," << cell.y;
    const Engine::Vector3 centre = grid.FootprintCenterToWorld(slot, size);
    EXPECT_FLOAT_EQ(entry.position.x, centre.x) << entry.technicalId;
    EXPECT_FLOAT_EQ(entry.position.z, centre.z) << entry.technicalId;
  }
  // Fails both for a service site missing from the layout and for one too many.
  EXPECT_EQ(sites, std::set<std::string>(Core::ColonyServiceSite::Ids.begin(), Core::ColonyServiceSite::Ids.end()));
}

TEST_F(ShippedLayoutTest, EveryPictureAndModelShipsWithAPaintedMask) {
  std::set<const void*> textures;
  for (const ColonySceneLayout::Building& entry : layout.buildings) {
    const auto picture = ColonyPictures::Load(entry.picture);
    ASSERT_NE(picture, nullptr) << entry.picture;
    ASSERT_EQ(picture->maskSize, 64);
    ASSERT_EQ(picture->Mask().size(), 64u * 64u);
    // Painted across the middle, transparent in the corners above the building.
    EXPECT_NE(picture->Mask()[32 + 20 * 64], 0) << entry.picture;
    // Mask rows count from the bottom. Index 32 + 20 * 64 = 1312 is column 32 of row 20, near the
    // middle; 63 * 64 = 4032 is the leftmost cell of the top row.
    EXPECT_EQ(picture->Mask()[0 + 63 * 64], 0) << entry.picture;
    // The layout repeats figures that can be measured from the picture, so a redrawn picture needs
    // its entry updated; the tolerance leaves room for rounded numbers in the file.
    EXPECT_NEAR(entry.paintedRect.width, picture->PaintedRect().width, 0.01f) << entry.picture;
    EXPECT_NEAR(entry.paintedRect.y, picture->PaintedRect().y, 0.01f) << entry.picture;
    // A picture object met a second time fails the insert, so each building has to have a picture
    // of its own.
    EXPECT_TRUE(textures.insert(picture.get()).second);
    // Ruins and construction work are asked for building kinds only.
    if (entry.serviceSite) continue;
    EXPECT_NE(ColonyModels::Load(ColonyRuinVisual::CurrentFolder, entry.technicalId), nullptr) << entry.technicalId;
    EXPECT_NE(ColonyModels::Load(ColonyConstructionVisual196::Folder, entry.technicalId), nullptr) << entry.technicalId;
  }
  ASSERT_NE(ColonyPictures::Load(layout.ground.picture), nullptr);
  EXPECT_FLOAT_EQ(layout.camera.cellsAcross, 4);
  EXPECT_FLOAT_EQ(layout.camera.maximumCells, 8);
  EXPECT_FLOAT_EQ(layout.camera.panX.min, -30);
  EXPECT_FLOAT_EQ(layout.camera.panZ.min, -22);
}

TEST(ColonySceneLayoutTest, BadEntriesAreSkippedWithTheFileAndEntryNamedAndTheRestLoads) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  // The least an entry needs: a known id, a footprint and a picture. That it loads shows that
  // members left out are not counted as issues.
  const std::string good =
      R"({"technicalId": "MetalMine", "footprint": {"x": 8, "z": 8}, "picture": "ColonyIllustrations187/MetalMine"})";
  struct Case {
    const char* entry;
    const char* reason;
  };
  // Each reason is a piece of the warning's text, so rewording a message in the parser means
  // changing this table as well.
  const Case cases[] = {
      {R"({"technicalId": "GoldMine", "footprint": {"x": 8, "z": 8}, "picture": "P/a"})", "'GoldMine' is no known"},
      {R"({"technicalId": "Arena", "footprint": {"x": 8, "z": 8}, "picture": "P/a"})", "'Arena' is no known building"},
      {R"({"technicalId": "MetalMine", "serviceSite": true, "footprint": {"x": 8, "z": 8}, "picture": "P/a"})",
       "no known service site"},
      {R"({"technicalId": "MetalMine", "footprint": {"x": 8, "z": 8}})", "no picture"},
      {R"({"technicalId": "MetalMine", "footprint": {"x": 0, "z": 8}, "picture": "P/a"})", "0 or less"},
      {R"({"technicalId": "MetalMine", "footprint": {"x": 8, "z": -2}, "picture": "P/a"})", "0 or less"},
      {R"({"technicalId": "MetalMine", "footprint": {"x": 8, "z": 8}, "picture": "P/a", "fill": 1e300})",
       "fill"},  // beyond a float: refused by the reader before the finiteness check
      {R"({"technicalId": "MetalMine", "footprint": {"x": 8, "z": 8}, "picture": "../a"})", "picture path"},
      {R"({"technicalId": "Metal/Mine", "footprint": {"x": 8, "z": 8}, "picture": "P/a"})", "technicalId may"},
      {R"({"technicalId": "MetalMine", "footprint": "wide", "picture": "P/a"})", "footprint"},
      {R"("MetalMine")", "does not hold an object"},
  };
  for (const Case& c : cases) {
    Engine::LogCapture log;
    // The doubled braces are fmt's way of writing one brace. The bad entry comes first, so its
    // warning must name buildings[0], and the good one after it shows that the loop went on.
    const ColonySceneLayoutResult result = ColonySceneLayoutLoader::Parse(
        fmt::format(R"({{"buildings": [{}, {}]}})", c.entry, good), "colony_scene.json", database.get());
    ASSERT_TRUE(result.ok) << c.entry << result.error;
    ASSERT_EQ(result.layout.buildings.size(), 1u) << c.entry;
    EXPECT_EQ(result.layout.buildings[0].technicalId, "MetalMine");
    // Exactly one warning for each bad entry, even where more than one check could object.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "colony_scene.json: buildings[0]"), 1) << c.entry;
    EXPECT_TRUE(log.Contains(c.reason)) << c.entry;
  }
  // Unlike a bad entry, a top level that is no object or text that breaks off fails the whole
  // file.
  EXPECT_FALSE(ColonySceneLayoutLoader::Parse("[1, 2]", "colony_scene.json", database.get()).ok);
  EXPECT_FALSE(ColonySceneLayoutLoader::Parse("{", "colony_scene.json", database.get()).ok);
}

TEST(ColonyPicturesTest, TheMaskAndPaintedRectangleComeFromTheAlpha) {
  // 4 × 2 pixels, rows from the top: only the top row's two right pixels are painted.
  std::vector<uint8_t> rgba(4 * 2 * 4, 0);
  // Alpha is the fourth byte of a pixel, so pixel n has it at n * 4 + 3: byte 11 for pixel 2, 15
  // for pixel 3, and 19 for pixel 4, the first of the second row.
  rgba[2 * 4 + 3] = 255;
  // 128 is the lowest alpha that counts as painted; the 127 below just misses it.
  rgba[3 * 4 + 3] = 128;
  rgba[4 * 4 + 3] = 127;  // the bottom row's first pixel stays under half opaque
  const Engine::Rect rect = ColonyPictures::PaintedRect(4, 2, rgba);
  // Fractions of the picture with y up: columns 2 and 3 of 4 give x 0.5 and width 0.5, and the
  // upper of two rows gives y 0.5 and height 0.5.
  EXPECT_EQ(rect, Engine::Rect(0.5f, 0.5f, 0.5f, 0.5f));
  // Two mask cells a side: the upper right one (row 1 from the bottom) is painted.
  EXPECT_EQ(ColonyPictures::Mask(4, 2, rgba, 2), (std::vector<uint8_t>{0, 0, 0, 1}));
  // With nothing painted the rectangle is the whole picture rather than an empty one.
  EXPECT_EQ(ColonyPictures::PaintedRect(4, 2, std::vector<uint8_t>(32, 0)), Engine::Rect(0, 0, 1, 1));
  EXPECT_TRUE(ColonyPictures::Mask(4, 2, {}, 2).empty());
  // 6 × 4: the leftmost and rightmost painted pixels lie in a row with a gap between them, the
  // top and bottom ones in rows of one pixel each, and a clear row between.
  std::vector<uint8_t> scattered(6 * 4 * 4, 0);
  // Row 0 is the top one. The pixel at column 4 of row 2 is number 2 * 6 + 4 = 16, with its alpha
  // at byte 67.
  for (auto [x, row] : {std::pair{3, 0}, {1, 2}, {4, 2}, {2, 3}}) scattered[(row * 6 + x) * 4 + 3] = 200;
  const Engine::Rect spread = ColonyPictures::PaintedRect(6, 4, scattered);
  // Painted columns run from 1 to 4, and the right edge lies behind the last one: 1/6 to (4 +
  // 1)/6.
  EXPECT_FLOAT_EQ(spread.XMin(), 1.0f / 6);
  EXPECT_FLOAT_EQ(spread.XMax(), 5.0f / 6);
  // Rows 0 and 3 both hold a painted pixel, so the height is the full one although row 1 is clear.
  EXPECT_FLOAT_EQ(spread.YMin(), 0);
  EXPECT_FLOAT_EQ(spread.YMax(), 1);
  // Three cells a side, rows from the bottom: the top row's pixel in the middle cell, the rest
  // in the bottom row of cells.
  EXPECT_EQ(ColonyPictures::Mask(6, 4, scattered, 3), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 0, 1, 0}));

  // A slash must stand between two parts that are not empty, and dots, spaces and backslashes are
  // not among the allowed characters.
  for (auto [path, safe] : {std::pair{"ColonyIllustrations187/Arena", true},
                            {"A/b-c_d/E1", true},
                            {"../x", false},
                            {"a//b", false},
                            {"/a", false},
                            {"a/", false},
                            {"a b", false},
                            {"a\\b", false},
                            {"", false}})
    EXPECT_EQ(ColonyPictures::IsSafePath(path), safe) << path;
  Engine::LogCapture log;
  // Load has to apply the same path rule itself: it returns null and logs the refusal.
  EXPECT_EQ(ColonyPictures::Load("../data/colony_scene"), nullptr);
  EXPECT_TRUE(log.Contains("Refusing the picture path '../data/colony_scene'"));
}

// The mask against every pixel read one by one: pictures narrower and wider than the mask, sizes
// that do not divide, sparse and dense painting.
TEST(ColonyPicturesTest, TheMaskMarksEveryCellWithAPaintedPixel) {
  struct Case {
    int width, height, size, paintedOneIn;
  };
  // The first case has fewer pixels than cells each way, so some cells can never be marked; the
  // last expects less than one painted pixel among its 750, so its mask may well be empty.
  for (const Case c :
       {Case{3, 5, 4, 2}, {7, 7, 3, 1}, {64, 64, 64, 5}, {100, 37, 16, 7}, {131, 90, 64, 40}, {250, 3, 8, 1000}}) {
    std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4, 0);
    // The seed depends on the width alone, so each run paints the same pixels and a failure can be
    // repeated. Unsigned overflow wraps by definition, which the generator relies on.
    uint32_t seed = 12345u + static_cast<uint32_t>(c.width);
    // Starts at the first alpha byte and steps by whole pixels; the colours stay 0, as only alpha
    // decides.
    for (size_t i = 3; i < rgba.size(); i += 4) {
      seed = seed * 1664525u + 1013904223u;
      // The lowest bits of such a generator repeat after short periods, so they are shifted out
      // before the remainder is taken. Both values lie right at the threshold, 128 painted and 127
      // not.
      rgba[i] = (seed >> 8) % static_cast<uint32_t>(c.paintedOneIn) == 0 ? 128 : 127;
    }
    std::vector<uint8_t> expected(static_cast<size_t>(c.size) * static_cast<size_t>(c.size), 0);
    for (int row = 0; row < c.height; ++row)
      for (int x = 0; x < c.width; ++x)
        if (rgba[(static_cast<size_t>(row) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4 + 3] >= 128) {
          // Integer division maps a pixel to its cell: with width 3 and 4 cells, columns 0, 1 and
          // 2 go to cells 0, 1 and 2, and cell 3 stays clear.
          const int col = std::min(c.size - 1, x * c.size / c.width);
          // Picture rows run from the top and mask rows from the bottom, hence the flip: with
          // height 5 and 4 cells, row 4 goes to 0 and row 0 to 4 * 4 / 5 = 3.
          const int r = std::min(c.size - 1, (c.height - 1 - row) * c.size / c.height);
          expected[static_cast<size_t>(r) * static_cast<size_t>(c.size) + static_cast<size_t>(col)] = 1;
        }
    EXPECT_EQ(ColonyPictures::Mask(c.width, c.height, rgba, c.size), expected)
        << c.width << "x" << c.height << " in " << c.size;
  }
}

// A picture is read as it loads and decoded when first drawn or its painted parts first asked
// for: they are then its pixels' own. A file that is no PNG is refused as it loads; one that
// reads as a PNG but does not decode shows nothing painted, and says so once.
TEST(ColonyPicturesTest, PaintedPartsComeFromThePixelsDecodedWhenFirstAskedFor) {
  Engine::Log::SetEchoToStderr(false);
  Testing::TempDir folder;
  const std::filesystem::path shipped = Engine::Assets::BuildRoot() / "ColonyIllustrations187" / "CommandCenter.png";
  // Read while the shipped root is still set; the bytes serve later both for the cut file and for
  // the comparison.
  const Engine::FileReadResult file = Engine::FileSystem::ReadFile(shipped.string());
  ASSERT_TRUE(file.ok) << file.error;
  std::filesystem::create_directories(folder.Path() / "Pictures");
  std::filesystem::copy_file(shipped, folder.Path() / "Pictures" / "good.png");
  // Keeps everything up to the IDAT chunk's name and six bytes after it, so the PNG header is
  // whole while nearly all pixel data is gone.
  std::ofstream(folder.Path() / "Pictures" / "cut.png", std::ios::binary)
      << file.bytes.substr(0, file.bytes.find("IDAT") + 10);
  std::ofstream(folder.Path() / "Pictures" / "none.png") << "not a picture";
  Engine::Assets::SetRoot(folder.Path());

  Engine::LogCapture log;
  const auto good = ColonyPictures::Load("Pictures/good");
  const auto cut = ColonyPictures::Load("Pictures/cut");
  EXPECT_EQ(ColonyPictures::Load("Pictures/none"), nullptr);
  // Counted before a mask or rectangle is asked for: the one warning belongs to the file that is
  // no PNG, and the cut one has loaded without complaint so far.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  ASSERT_NE(good, nullptr);
  ASSERT_NE(cut, nullptr);

  // Decoded separately from the original bytes, so the loaded picture is compared with pixels it
  // did not supply itself.
  const Engine::PngReadResult decoded = Engine::DecodePng(file.bytes, "CommandCenter.png");
  ASSERT_TRUE(decoded.ok);
  const int width = decoded.image.width, height = decoded.image.height;
  EXPECT_EQ(good->sprite->textureSize, Engine::Vector2(static_cast<float>(width), static_cast<float>(height)));
  EXPECT_EQ(good->Mask(), ColonyPictures::Mask(width, height, decoded.image.rgba, ColonyPictures::MaskSize));
  EXPECT_EQ(good->PaintedRect(), ColonyPictures::PaintedRect(width, height, decoded.image.rgba));
  // The whole rectangle is also what a picture that fails to decode reports, so this rules out
  // that the match above came from that fallback.
  EXPECT_NE(good->PaintedRect(), Engine::Rect(0, 0, 1, 1));

  EXPECT_TRUE(cut->Mask().empty());
  EXPECT_EQ(cut->PaintedRect(), Engine::Rect(0, 0, 1, 1));
  // Both the mask and the rectangle were asked for above, yet the failed decode is reported once.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cut.png"), 1);
  // The asset root is shared by the whole process, so it is put back for the tests that run after
  // this one.
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
