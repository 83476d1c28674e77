/*
 * Drives a real frontier view, frame by frame, and checks which markers get captions and where
 * those captions stand. The fixture builds the view on a phone-sized canvas and finds its caption
 * layer; a test then adds markers, shows a zoom for one frame and reads the pool of shown
 * captions. Captions are matched to markers by address, so a test keeps the shared reference that
 * Add gives it. Most tests replace the models' bounds with fixed boxes, which keeps the expected
 * rectangles independent of the 3D stage; the last one leaves the stage to answer.
 */
#include "ui/screens/world/world_atlas_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

// The comparisons are strict, so two rectangles that merely share an edge do not overlap: boxes
// spanning 0 to 10 and 10 to 20 give false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// A frontier view on a phone screen, centred at (500, 500).
class WorldAtlasLabelsTest : public ::testing::Test {
 protected:
  // The view makes its own layers, so the captions are looked up by the layer's name after two
  // frames have run. The pointer stays null when the layer is not found, which the first test
  // asserts against.
  WorldAtlasLabelsTest() {
    auto& rect = ui.AddSized("WorldMap", {390, 844});
    view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    driver.Frame();
    Engine::GameObject* layer = view->GetGameObject().FindChild("WorldLabels");
    labels = layer ? layer->GetComponent<WorldAtlasLabels>() : nullptr;
  }
  // Replaces the stage's answer for model bounds. It must run before the frame whose layout a test
  // reads, because the layout asks for the bounds while it places captions.
  void Fake() {
    // Every colony's model a 40 × 40 box standing on its marker point, unless a test says.
    labels->ModelBounds = [this](const WorldAtlasGraphic::Marker& marker, Rect& bounds) {
      // Returning false says that the marker has no model, so fortresses, nodes and signals
      // reserve no room for one in these tests.
      if (marker.Kind != "test-player" && marker.Kind != "bot") return false;
      const Vector2 p = view->MarkerPoint(marker);
      bounds = {p.x - 20, p.y - 4, 40, 40};
      return true;
    };
  }
  // The view's list and the caller share the marker, so a test can change its relation, names or
  // position after adding it. Its address is what CaptionOf later compares with.
  MarkerRef Add(std::string kind, Vector2 at, std::string name, int level = 0) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = std::move(kind);
    marker->Name = std::move(name);
    marker->Position = at;
    marker->Level = level;
    view->Markers.push_back(marker);
    return marker;
  }
  // The captions are decided in the late part of a frame, so the zoom has to be set before that
  // frame runs; afterwards the pool describes this zoom.
  void Show(float zoom) {
    view->Focus(500, 500, zoom);
    driver.Frame();
  }
  // Leaves out the sector names, whose For is null. The pointers lead into the labels' pool, so
  // tests fetch them again after another frame instead of keeping them.
  std::vector<const WorldAtlasLabels::Caption*> MarkerCaptions() const {
    std::vector<const WorldAtlasLabels::Caption*> found;
    for (int i = 0; i < labels->VisibleCount(); ++i)
      if (labels->Pool()[static_cast<size_t>(i)].For) found.push_back(&labels->Pool()[static_cast<size_t>(i)]);
    return found;
  }
  const WorldAtlasLabels::Caption* CaptionOf(const MarkerRef& marker) const {
    for (const WorldAtlasLabels::Caption* caption : MarkerCaptions())
      if (caption->For == marker.get()) return caption;
    return nullptr;
  }

  // The order of these two members matters: the driver is built from the tree's frames, so the
  // tree must be constructed first and destroyed last.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  WorldAtlasGraphic* view = nullptr;
  WorldAtlasLabels* labels = nullptr;
};

TEST_F(WorldAtlasLabelsTest, AtZoomTenOnlyTheSelectedOwnAndLandmarksAreCaptioned) {
  ASSERT_NE(labels, nullptr);
  Fake();
  MarkerRef centre = Add("centre", {500, 500}, "Core");
  MarkerRef fortress = Add("fortress", {480, 440}, "Fort");
  MarkerRef node = Add("node", {520, 560}, "Node");
  MarkerRef resource = Add("resource", {470, 580}, "Ore", 3);
  MarkerRef own = Add("test-player", {530, 420}, "Home", 4);
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = "Ayla";
  MarkerRef picked = Add("signal", {460, 520}, "Tower");
  view->Highlighted = picked;
  Show(10);
  struct Case {
    const MarkerRef* marker;
    bool captioned;
  };
  // The picked signal is captioned because it is highlighted, the own colony because of its
  // relation, and the centre and the fortress as landmarks. The node and the resource have none of
  // these claims at zoom 10.
  const Case cases[] = {{&centre, true}, {&fortress, true}, {&own, true},
                        {&picked, true}, {&node, false},    {&resource, false}};
  for (const Case& c : cases) EXPECT_EQ(CaptionOf(*c.marker) != nullptr, c.captioned) << (*c.marker)->Name;
  EXPECT_EQ(CaptionOf(own)->Name->GetText(), "Ayla") << "a colony is named by its player";

  // The level badges of resources come once their models fade in.
  view->Highlighted = nullptr;
  Show(14.5f);
  EXPECT_NE(CaptionOf(resource), nullptr);
}

TEST_F(WorldAtlasLabelsTest, TheTwentyFifthCandidateAtZoomTenGetsNoCaption) {
  Fake();
  // Thirty fortresses in two columns, each with room for its caption.
  std::vector<MarkerRef> forts;
  // Fifteen rows of two, at map y 410, 422 and so on to 578. Zoom 10 shows 100 cells across the
  // 390-unit width, 3.9 units a cell, so the columns stand 195 units apart and their captions do
  // not compete sideways.
  for (int i = 0; i < 30; ++i)
    forts.push_back(Add("fortress", {i % 2 == 0 ? 475.0f : 525.0f, 410.0f + static_cast<float>(i / 2) * 12},
                        "F" + std::to_string(i)));
  Show(10);
  EXPECT_EQ(MarkerCaptions().size(), 24u);
  int left = 0;
  for (const MarkerRef& fort : forts) left += CaptionOf(fort) ? 0 : 1;
  EXPECT_EQ(left, 6);
  // With the nearest six gone, the six left out before have their captions: the room was there.
  std::vector<const WorldAtlasGraphic::Marker*> uncaptioned;
  for (const MarkerRef& fort : forts)
    if (!CaptionOf(fort)) uncaptioned.push_back(fort.get());
  int removed = 0;
  // The rows at 482, 494, 506 and 518 are within 18 cells of the middle. They are visited in the
  // order they were added, so the first three rows go, six markers in all, and 518 stays. The
  // forts vector still holds the removed markers, which keeps the raw pointers in captions valid
  // until the next frame.
  std::erase_if(view->Markers, [&](const MarkerRef& marker) {
    if (removed >= 6 || !CaptionOf(marker)) return false;
    const float d = std::abs(marker->Position.y - 500);
    if (d > 18) return false;
    ++removed;
    return true;
  });
  ASSERT_EQ(removed, 6);
  // The list was edited directly, so the view is marked dirty before the frame that lays the
  // captions out again.
  view->MarkMeshDirty();
  driver.Frame();
  // Thirty less six leaves exactly the budget of 24, so each remaining fortress must be captioned,
  // including the six that missed out before.
  EXPECT_EQ(MarkerCaptions().size(), 24u);
  for (const WorldAtlasGraphic::Marker* marker : uncaptioned) {
    bool found = false;
    for (const auto* caption : MarkerCaptions()) found |= caption->For == marker;
    EXPECT_TRUE(found) << marker->Name;
  }
}

TEST_F(WorldAtlasLabelsTest, AnOverlappingOrdinaryCaptionIsDroppedAndAnImportantOneMovesDown) {
  Fake();
  MarkerRef first = Add("fortress", {500, 500}, "First");
  // One cell is about 3.9 view units at this zoom, far less than a caption needs, so the two
  // captions compete for the same spot.
  MarkerRef second = Add("fortress", {501, 500}, "Second");
  Show(10);
  EXPECT_NE(CaptionOf(first), nullptr);
  EXPECT_EQ(CaptionOf(second), nullptr) << "dropped, not moved";

  // The own colony is added last and stands farthest from the view's centre, so neither list order
  // nor nearness can explain it being served before the fortress.
  MarkerRef own = Add("test-player", {502, 500}, "Mine");
  own->Relation177 = WorldMarkerRelation177::Own;
  view->MarkMeshDirty();
  driver.Frame();
  const auto* mine = CaptionOf(own);
  const auto* fort = CaptionOf(first);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(fort, nullptr) << "the own caption went first; the fortress finds its own room";
  EXPECT_FALSE(Overlap(mine->Shown, fort->Shown));
  // No two shown captions overlap, sector names included.
  for (int i = 0; i < labels->VisibleCount(); ++i)
    for (int j = i + 1; j < labels->VisibleCount(); ++j)
      EXPECT_FALSE(Overlap(labels->Pool()[static_cast<size_t>(i)].Shown, labels->Pool()[static_cast<size_t>(j)].Shown))
          << i << " " << j;
}

TEST_F(WorldAtlasLabelsTest, TheOwnColonysModelIsNeverCoveredButAnotherPlayersMayBe) {
  Fake();
  MarkerRef own = Add("test-player", {500, 500}, "Home", 5);
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = "Ayla";
  own->AllianceName205 = "Stars";
  // Map y grows down the view, so this colony stands just below the own one, on the side where the
  // own caption goes.
  MarkerRef other = Add("bot", {500, 506}, "Other");
  other->PlayerName205 = "Baran";
  for (float zoom : {16.0f, 22.0f, 28.0f}) {
    Show(zoom);
    Rect model;
    ASSERT_TRUE(labels->ModelBounds(*own, model));
    const auto* mine = CaptionOf(own);
    ASSERT_NE(mine, nullptr) << zoom;
    EXPECT_FALSE(Overlap(mine->Shown, model)) << zoom;
    // View y grows upwards, so below means that the caption's top edge lies under the model's
    // bottom edge, with a gap between them.
    EXPECT_LT(mine->Shown.YMax(), model.YMin()) << "below its model";
    EXPECT_TRUE(mine->Alliance->GetGameObject().ActiveSelf());
    EXPECT_EQ(mine->Alliance->GetText(), "[Stars]");
    EXPECT_TRUE(mine->Prefix->GetGameObject().ActiveSelf()) << "CC before the level of a named colony";
  }
  // Only the own colony's model is reserved (grown by 2); the other's is free to cover.
  Rect mineModel, theirModel;
  labels->ModelBounds(*own, mineModel);
  labels->ModelBounds(*other, theirModel);
  // The search compares rectangles exactly, so the growth is worked out here in the same way: a 40
  // × 40 box becomes 44 × 44, moved by −2 on both axes.
  const auto reserved = [&](const Rect& model) {
    const Rect grown{model.x - 2, model.y - 2, model.width + 4, model.height + 4};
    return std::find(labels->Occupied().begin(), labels->Occupied().end(), grown) != labels->Occupied().end();
  };
  EXPECT_TRUE(reserved(mineModel));
  EXPECT_FALSE(reserved(theirModel));
}

// The march queue's chips sit over the top left of the map: the own colony's caption moves off
// them as it moves off another caption, an ordinary one is dropped, and both come back once the
// chips are gone.
TEST_F(WorldAtlasLabelsTest, CaptionsKeepClearOfTheMarchQueuesChips) {
  Fake();
  Engine::GameObject* layer = view->GetGameObject().FindChild("WorldMarchQueue");
  WorldMarchQueue* queue = layer ? layer->GetComponent<WorldMarchQueue>() : nullptr;
  ASSERT_NE(queue, nullptr);
  // A fixed clock keeps both marches under way: 1000 lies between the departure at 900 and the
  // arrivals at 1200 and 1260. The marches read it by reference, so it must outlive the frames run
  // below.
  double now = 1000;
  // Two own marches far off the view: their chips show, their markers are not captioned.
  std::vector<std::shared_ptr<WorldMarchPresentation>> marches;
  for (int i = 0; i < 2; ++i) {
    auto march = std::make_shared<WorldMarchPresentation>();
    // At zoom 16 the view spans 62.5 cells across, from about 469 to 531, so marches between 100
    // and 120 lie well outside it.
    march->From = {100, 100};
    march->To = {120, 120};
    march->StartsAt = 900;
    march->MovesAt = 900;
    march->EndsAt = 1200 + i * 60;
    march->Phase = WorldMarchPresentation::Outbound;
    march->Caption = "Fleet";
    march->Own = true;
    march->Clock = [&now] { return now; };
    MarkerRef marker = Add("test-fleet", march->To, "Fleet");
    marker->March = march;
    marches.push_back(march);
  }
  MarkerRef own = Add("test-player", {500, 500}, "Home", 6);
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = "Commander";
  MarkerRef fort = Add("fortress", {500, 520}, "Fort");
  Show(16);
  std::vector<Rect> chips;
  // The view's own rectangle is passed in, so the chips come back in the same units as the
  // captions' Shown and can be compared with them directly.
  queue->ShownRects(*view->GetRectTransform(), chips);
  ASSERT_EQ(chips.size(), 2u);
  for (const Rect& chip : chips) {
    const Rect grown{chip.x - 2, chip.y - 2, chip.width + 4, chip.height + 4};
    EXPECT_NE(std::find(labels->Occupied().begin(), labels->Occupied().end(), grown), labels->Occupied().end())
        << "the chip is reserved, grown by 2";
  }

  // Without chips, a marker moved so that its caption stands on one; with them, the caption
  // keeps clear: the own colony's moves down (to the rows below, past the lower chip), an
  // ordinary one is dropped.
  const Vector2 ownHome = own->Position;
  // The queue shows chips for the player's own marches, so switching Own hides or shows them
  // without removing a marker. The rectangles kept in chips are from the first frame and stay
  // usable while the chips are hidden.
  const auto chipsShown = [&](bool shown) {
    for (const auto& march : marches) march->Own = shown;
    view->MarkMeshDirty();
    driver.Frame();
  };
  const auto moveOnto = [&](const MarkerRef& marker, const Rect& chip) {
    const WorldAtlasLabels::Caption* caption = CaptionOf(marker);
    ASSERT_NE(caption, nullptr) << marker->Name;
    // The marker's view point is shifted by the vector from the caption's centre to the chip's
    // centre, then turned back into a map position. The caption keeps its offset from the marker,
    // so it lands on the chip.
    marker->Position = view->GroundPoint(view->MarkerPoint(*marker) + (chip.Center() - caption->Shown.Center()));
    view->MarkMeshDirty();
    driver.Frame();
    ASSERT_NE(CaptionOf(marker), nullptr) << marker->Name;
    ASSERT_TRUE(Overlap(CaptionOf(marker)->Shown, chip)) << "with no chip, the caption stands where it would be";
  };
  const auto clearOfChips = [&] {
    for (int i = 0; i < labels->VisibleCount(); ++i)
      for (const Rect& chip : chips) EXPECT_FALSE(Overlap(labels->Pool()[static_cast<size_t>(i)].Shown, chip)) << i;
  };
  // Hiding the chips first proves that the caption would really stand there; without that step, a
  // caption that was clear for some other reason would pass the check as well.
  chipsShown(false);
  moveOnto(own, chips[1]);
  chipsShown(true);
  const WorldAtlasLabels::Caption* mine = CaptionOf(own);
  ASSERT_NE(mine, nullptr) << "the own colony's caption moves, it is not dropped";
  EXPECT_EQ(mine->Name->GetText(), "Commander");
  clearOfChips();

  // The own colony goes back to its place first, so that the fortress is judged against the chips
  // and not against the own caption.
  own->Position = ownHome;
  chipsShown(false);
  moveOnto(fort, chips[0]);
  chipsShown(true);
  EXPECT_EQ(CaptionOf(fort), nullptr) << "an ordinary caption on a chip is dropped";
  EXPECT_NE(CaptionOf(own), nullptr);
  clearOfChips();
}

TEST_F(WorldAtlasLabelsTest, SectorNamesFillTheRoomLeftAndNeverPushACaption) {
  Fake();
  Show(10);
  // There are no markers yet, so what is shown here is sector names alone.
  std::vector<std::string> sectors;
  for (int i = 0; i < labels->VisibleCount(); ++i)
    sectors.push_back(labels->Pool()[static_cast<size_t>(i)].Name->GetText());
  ASSERT_FALSE(sectors.empty());
  // (500, 500) is the corner of E5: its name stands at (510, 510).
  EXPECT_NE(std::find(sectors.begin(), sectors.end(), "E5"), sectors.end());
  // A fortress right on that spot takes the room; its caption stays where it would be alone.
  MarkerRef fortress = Add("fortress", {510, 505}, "Blocking");
  view->MarkMeshDirty();
  driver.Frame();
  const auto* caption = CaptionOf(fortress);
  ASSERT_NE(caption, nullptr);
  for (int i = 0; i < labels->VisibleCount(); ++i) {
    const auto& other = labels->Pool()[static_cast<size_t>(i)];
    if (other.For) continue;
    EXPECT_FALSE(Overlap(other.Shown, caption->Shown)) << other.Name->GetText();
  }
}

TEST_F(WorldAtlasLabelsTest, NamesAreShownAsWrittenWithRichTextOff) {
  Fake();
  // The marker's own name is a plain letter, so the tagged text can only have come from
  // PlayerName205. With rich text on, the tags would be read as styling and not shown.
  MarkerRef own = Add("test-player", {500, 500}, "x");
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = "<color=red>Boss</color>";
  own->AllianceName205 = "<b>A</b>";
  Show(16);
  const auto* caption = CaptionOf(own);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Name->GetText(), "<color=red>Boss</color>");
  EXPECT_FALSE(caption->Name->SupportRichText());
  EXPECT_FALSE(caption->Alliance->SupportRichText());
  EXPECT_FALSE(caption->Level->SupportRichText());
}

TEST_F(WorldAtlasLabelsTest, OverTheRealStageTheOwnColonysCaptionLeavesItsModelClear) {
  // Fake is not called here: ModelBounds stays unset, so the labels use the bounds that the real
  // stage gives for the model.
  MarkerRef own = Add("test-player", {500, 500}, "Home", 7);
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = "Ayla";
  own->WorldSize = 8;
  // Twelve fortresses from x 490 to 512 and y 498 to 502 crowd the own colony, so their captions
  // would have reason to land on its model.
  for (int i = 0; i < 12; ++i) Add("fortress", {490.0f + i * 2, 498.0f + (i % 3) * 2}, "F" + std::to_string(i));
  Show(22);
  Rect model;
  ASSERT_TRUE(view->Scene()->TryGetModelBounds(*own, model));
  const auto* mine = CaptionOf(own);
  ASSERT_NE(mine, nullptr);
  for (int i = 0; i < labels->VisibleCount(); ++i)
    EXPECT_FALSE(Overlap(labels->Pool()[static_cast<size_t>(i)].Shown, model)) << i;
}

}  // namespace
}  // namespace QuarnHalvane::UI
