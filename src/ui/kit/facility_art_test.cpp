// The production and facility art with the shipped pictures, drawn headless at the HUD's
// reference size. The PNG is kept in the build's artifacts/facility_art.png for review.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/energy_usage_ring.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_speedup_art.h"
#include "ui/kit/resource_facility_stage.h"
#include "ui/kit/robot_production_art.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::UI::RectTransform;

constexpr Color Ink{0.9f, 0.94f, 0.97f, 1};
constexpr Color Muted{0.56f, 0.65f, 0.72f, 1};
constexpr Color Cyan{0.43f, 0.82f, 0.95f, 1};
constexpr Color Gold{1, 0.78f, 0.35f, 1};
// In 8-bit channels this is about (8, 15, 23), the values the pixel count in the first test
// compares against; change both together.
constexpr Color Backdrop{0.03f, 0.06f, 0.09f, 1};

// Lays the art pieces out on one sheet and keeps their objects in a list, so that a test can walk
// over them without knowing the names. Building the sheet is left to the test, as the one that
// only loads pictures has no use for it.
class FacilityArtTest : public ::testing::Test {
 protected:
  FacilityArtTest() {
    Engine::Log::SetEchoToStderr(false);
    // The root is set before the pictures are installed, so that loading starts from the build's
    // assets.
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    AssetPictures::Install();
  }
  // The loader is static and outlives the fixture, so it is reset for tests that follow in the
  // same process.
  ~FacilityArtTest() override { KitResources::SetLoader(nullptr); }

  // A rectangle at (x, top) from the parent's upper-left corner, y down.
  static RectTransform& Place(std::string name, RectTransform& parent, float x, float top, float width, float height) {
    RectTransform& rect = UiBuilder::Create(std::move(name), parent);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    // UI y grows upwards, so a distance down from the top becomes negative: top 34 is y = -34.
    // With anchors and pivot all on the upper left corner, the position is that corner itself.
    rect.SetAnchoredPosition({x, -top});
    rect.SetSizeDelta({width, height});
    return rect;
  }
  static Engine::UI::Text& Caption(std::string name, RectTransform& parent, float x, float top, float width,
                                   float height, const std::string& text, int size, Color color,
                                   Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::MiddleCenter) {
    // The outer rectangle carries the position and the name, and the label inside fills it; a
    // search by the caption's name therefore finds the box, not the text.
    RectTransform& rect = Place(std::move(name), parent, x, top, width, height);
    Engine::UI::Text& label = UiBuilder::Label("Text", rect, size, color, Engine::FontStyle::Bold, anchor);
    UiBuilder::Stretch(*label.GetRectTransform(), 0);
    label.SetText(text);
    return label;
  }
  template <class Art>
  Art& Add(std::string name, RectTransform& parent, float x, float top, float width, float height) {
    RectTransform& rect = Place(std::move(name), parent, x, top, width, height);
    // Recorded here and not in Place, so captions made through Place are left out of the overlap
    // check.
    cells.push_back(&rect.GetGameObject());
    return *rect.GetGameObject().AddComponent<Art>();
  }

  // Builds the sheet; the cells are the art objects, in the order drawn.
  void Build() {
    auto* scaler = ui.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    // Reference and canvas are both 390 by 844, so one unit is one pixel and the layout numbers
    // below can be compared with pixels.
    scaler->SetReferenceResolution({390, 844});
    scaler->SetMatchWidthOrHeight(0.5f);
    Engine::UI::Image& sheet = UiBuilder::Panel("FacilityArt", ui.CanvasRect(), Backdrop);
    RectTransform& root = *sheet.GetRectTransform();
    UiBuilder::Stretch(root, 0);

    Caption("ShipsTitle", root, 12, 10, 366, 20, "SHIPS · SILHOUETTES", 14, Gold, Engine::UI::TextAnchor::MiddleLeft);
    // Indexed by class, so it needs at least ClassCount entries.
    const char* shipNames[] = {"RAIDER", "GUARDIAN", "WARSHIP", "HAULER", "ROBOT", "SALVAGER", "SPY DRONE", "ARK"};
    for (int i = 0; i < ShipyardShipArt::ClassCount; ++i) {
      // Four columns 92 apart and rows 82 apart: ship 5 is in column 1 of row 1, at x = 104 and
      // top = 116.
      const float x = 12 + static_cast<float>(i % 4) * 92, top = 34 + static_cast<float>(i / 4) * 82;
      Add<ShipyardShipArt>(fmt::format("Ship{}", i), root, x, top, 88, 58).SetClassIndex(i);
      Caption(fmt::format("ShipName{}", i), root, x, top + 58, 88, 22, shipNames[i], 11, Muted);
    }

    Caption("RobotsTitle", root, 12, 200, 366, 20, "ROBOT TIERS", 14, Gold, Engine::UI::TextAnchor::MiddleLeft);
    for (int tier = 1; tier <= RobotProductionArt::TierCount; ++tier) {
      // Tiers count from 1, so 1 is taken off before the division: tier 7 lands in column 1 of row
      // 1, at x = 86 and top = 314.
      const float x = 12 + static_cast<float>((tier - 1) % 5) * 74, top = 224 + static_cast<float>((tier - 1) / 5) * 90;
      Add<RobotProductionArt>(fmt::format("Robot{}", tier), root, x, top, 70, 70).SetTier(tier);
      Caption(fmt::format("RobotTier{}", tier), root, x, top + 71, 70, 16, fmt::format("T{}", tier), 11, Muted);
    }

    Caption("RingsTitle", root, 12, 408, 366, 20, "ENERGY USE", 14, Gold, Engine::UI::TextAnchor::MiddleLeft);
    // 0.99 and 0.991 lie on either side of the point where the last segment lights up.
    const float usages[] = {0.5f, 0.99f, 0.991f, 0.25f};
    const char* usageTexts[] = {"0.5", "0.99", "0.991", "0.25"};
    for (int i = 0; i < 4; ++i) {
      const float x = 12 + static_cast<float>(i) * 92;
      Add<EnergyUsageRing>(fmt::format("Ring{}", i), root, x + 9, 432, 70, 70).SetUsage(usages[i], Cyan);
      // Uses the ring's own rectangle, so the number sits in the hollow middle.
      Caption(fmt::format("RingText{}", i), root, x + 9, 432, 70, 70, usageTexts[i], 13, Ink);
    }

    Caption("StageTitle", root, 12, 512, 366, 20, "FACILITY STAGE", 14, Gold, Engine::UI::TextAnchor::MiddleLeft);
    Engine::UI::Image& hero = UiBuilder::Panel("BuildingHero", root, {0.055f, 0.13f, 0.17f, 1});
    RectTransform& heroRect = *hero.GetRectTransform();
    heroRect.SetAnchorMin({0, 1});
    heroRect.SetAnchorMax({0, 1});
    heroRect.SetPivot({0, 1});
    heroRect.SetAnchoredPosition({12, -536});
    heroRect.SetSizeDelta({366, 160});
    // The hero is one cell as a whole; the stage and the building inside it overlap on purpose and
    // are not recorded.
    cells.push_back(&hero.GetGameObject());
    RectTransform& stageRect = UiBuilder::Create("FacilityStage", heroRect);
    UiBuilder::Stretch(stageRect, 8);
    stageRect.GetGameObject().AddComponent<ResourceFacilityStage>()->SetColor(Cyan);
    // Created after the stage, as a later sibling of it.
    RectTransform& buildingRect = UiBuilder::Create("BuildingArt", heroRect);
    buildingRect.SetAnchorMin({0, 0});
    buildingRect.SetAnchorMax({1, 1});
    buildingRect.SetOffsetMin({10, 8});
    buildingRect.SetOffsetMax({-10, -4});
    auto* building = buildingRect.GetGameObject().AddComponent<Engine::UI::Image>();
    building->SetSprite(HudReferenceArt::Building("CommandCenter"));
    building->SetPreserveAspect(true);

    Caption("SpeedupsTitle", root, 12, 706, 366, 20, "SPEED-UPS", 14, Gold, Engine::UI::TextAnchor::MiddleLeft);
    // Matched to the kinds by index. The durations yield the short texts the first test looks for:
    // 90 stays in minutes as "90m", 120 becomes "2h", and the entries that are not English read
    // "1sa" and "15dk".
    const struct {
      int minutes;
      bool english;
    } items[] = {{90, true}, {120, true}, {60, false}, {15, false}, {480, true}};
    for (int kind = 0; kind < 5; ++kind) {
      const float x = 12 + static_cast<float>(kind) * 74;
      RectTransform& slot = Place(fmt::format("Speedup{}", kind), root, x + 3, 734, 64, 64);
      cells.push_back(&slot.GetGameObject());
      RectTransform& icon = QuarnSpeedupArt::Create(slot, "Icon", static_cast<Economy::SpeedupKind>(kind),
                                                    items[kind].minutes, 64, items[kind].english);
      // Centres the icon's anchors in the 64 by 64 slot.
      icon.SetAnchorMin({0.5f, 0.5f});
      icon.SetAnchorMax({0.5f, 0.5f});
      std::string kindName(QuarnSpeedupArt::KindNames[kind]);
      // The cast keeps toupper within its allowed range where char is signed.
      for (char& c : kindName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Names may run past their 70 units, so odd ones sit 14 lower and neighbours do not run into
      // each other.
      Caption(fmt::format("SpeedupKind{}", kind), root, x, kind % 2 ? 814.0f : 800.0f, 70, 16, kindName, 10, Muted)
          .SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    }
  }

  // Declared before the driver, which is initialised from its frames.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  std::vector<Engine::GameObject*> cells;
};

// Renders the sheet once, saves it as a PNG and then judges the pixels: every cell lies on the
// canvas, touches no other cell's area and shows something.
TEST_F(FacilityArtTest, EveryPieceDrawsInItsOwnCellOfTheSheet) {
  Build();
  // Layout and one frame step come before rendering, so that rectangles and meshes are up to date
  // when the pixels are taken.
  ui.Layout();
  ui.Frames().Step();
  ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath("facility_art.png").string()).ok);
  const Engine::Image pixels = driver.RenderPixels();
  // Screen rectangles count y from the bottom, the image counts rows from the top: y = 0 reads row
  // 843 of 844.
  auto at = [&](float x, float y) { return pixels.At(static_cast<int>(x), static_cast<int>(pixels.height - 1 - y)); };

  std::vector<Engine::Rect> boxes;
  for (Engine::GameObject* cell : cells) {
    const Engine::Rect box = driver.ScreenRect(*cell);
    SCOPED_TRACE(cell->Name());
    EXPECT_GE(box.XMin(), 0);
    EXPECT_GE(box.YMin(), 0);
    EXPECT_LE(box.XMax(), 390);
    EXPECT_LE(box.YMax(), 844);
    // Compares with the cells already visited, which covers each pair once. The strict signs let
    // cells share an edge.
    for (const Engine::Rect& other : boxes)
      EXPECT_FALSE(box.XMin() < other.XMax() && other.XMin() < box.XMax() && box.YMin() < other.YMax() &&
                   other.YMin() < box.YMax());
    boxes.push_back(box);

    // Something other than the backdrop is drawn in the middle third of every cell.
    int drawn = 0;
    // A ring's middle third is hollow, 30 units being its inner radius, so what is counted there
    // is the number laid over it.
    for (float x = box.XMin() + box.width / 3; x < box.XMax() - box.width / 3; x += 1)
      for (float y = box.YMin() + box.height / 3; y < box.YMax() - box.height / 3; y += 1) {
        const auto pixel = at(x, y);
        // The three channel differences are added up, and up to 40 still counts as backdrop.
        if (std::abs(pixel.r - 8) + std::abs(pixel.g - 15) + std::abs(pixel.b - 23) > 40) ++drawn;
      }
    // A fortieth of the cell's area is a bit over a fifth of the middle third that was scanned.
    EXPECT_GT(drawn, box.width * box.height / 40);
  }

  // The ring at 0.5 is lit at its top and dark at 9 o'clock; the one at 0.991 is lit there.
  const Engine::Rect half = driver.ScreenRect(*driver.FindByName("Ring0"));
  // Ring2 is the one at 0.991, whose lit segments go all the way round.
  const Engine::Rect full = driver.ScreenRect(*driver.FindByName("Ring2"));
  // The band is 5 thick, so 2.5 in from the edge is its middle. The 2 pixels sideways step off the
  // exact top.
  const auto top = at(half.Center().x + 2, half.YMax() - 2.5f);
  const auto left = at(half.XMin() + 2.5f, half.Center().y + 2);
  // The lit colour has a blue of about 242 and the track about 99, so 200 and 120 separate them
  // with room for smoothing.
  EXPECT_GT(top.b, 200);
  EXPECT_LT(left.b, 120);
  EXPECT_GT(at(full.XMin() + 2.5f, full.Center().y + 2).b, 200);
  EXPECT_GT(at(full.Center().x - 1, full.YMax() - 2.5f).b, 200);  // the last segment, just left of the top

  // Finds the texts in the tree rather than in the pixels.
  for (const char* shown : {"90m", "2h", "1sa", "15dk", "8h"}) EXPECT_NE(driver.FindByText(shown), nullptr) << shown;
}

// Needs no sheet: it asks the loaders for each picture, so a missing one is reported with its id,
// tier or kind.
TEST_F(FacilityArtTest, TheShippedPicturesCoverEveryKindTierAndSpeedup) {
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  // Without this an empty database would let the loop below pass with nothing checked.
  ASSERT_FALSE(database->Buildings().empty());
  for (const Core::BuildingDefinition* building : database->Buildings())
    EXPECT_NE(HudReferenceArt::Building(building->id), nullptr) << building->id;

  // Collects texture ids so that two tiers sharing one picture show up as a set smaller than
  // TierCount.
  std::set<Engine::TextureId> tiers;
  for (int tier = 1; tier <= RobotProductionArt::TierCount; ++tier) {
    const auto picture = RobotProductionArt::Load(tier);
    // Stops the test on a missing picture, because the next lines read through the pointer.
    ASSERT_NE(picture, nullptr) << tier;
    EXPECT_EQ(picture->rect.width, 128);
    tiers.insert(picture->texture);
  }
  EXPECT_EQ(tiers.size(), static_cast<size_t>(RobotProductionArt::TierCount));
  // Bounded by the name table, so a kind added there is checked without changing this loop.
  for (int kind = 0; kind < static_cast<int>(QuarnSpeedupArt::KindNames.size()); ++kind)
    EXPECT_NE(QuarnSpeedupArt::Get(static_cast<Economy::SpeedupKind>(kind)), nullptr)
        << QuarnSpeedupArt::KindNames[kind];
}

}  // namespace
}  // namespace QuarnHalvane::UI
