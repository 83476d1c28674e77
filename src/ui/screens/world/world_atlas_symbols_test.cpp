/*
 * Most of these tests place markers on a small view, call Layout directly and read the pool back:
 * sizes, order, colours, pictures and badges, and the marker that Hit returns. The last two build
 * the view in its frontier presentation and run whole frames, so that the view itself drives the
 * symbols, one through taps and one through a rendered picture. Positions are in map units and
 * symbol sizes in UI units, 3 to the map unit at the fixture's zoom of 10. Pool order stands for
 * drawing order throughout.
 */
#include "ui/screens/world/world_atlas_symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/culture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/kit_resources.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_marker_identity_177.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Vector2;
using Marker = WorldAtlasGraphic::Marker;
using MarkerRef = WorldAtlasGraphic::MarkerRef;
using Relation = WorldMarkerRelation177;

// The level and model key stay at their defaults, so a marker made here has no badge and no model
// until a test gives it one.
MarkerRef Make(std::string kind, Vector2 position, Relation relation = Relation::Other) {
  auto marker = std::make_shared<Marker>();
  marker->Kind = std::move(kind);
  marker->Position = position;
  marker->Relation177 = relation;
  return marker;
}

// A flat 300 × 300 view at zoom 10, 3 units a cell, centred on (500, 500), whose symbols are laid
// out on demand; the view's point of (500, 500) is (0, 0).
class WorldAtlasSymbolsTest : public ::testing::Test {
 protected:
  // The layer is stretched over the whole view so that their centres coincide; Show places symbols
  // from the layer's centre and would otherwise be off by the difference.
  WorldAtlasSymbolsTest() {
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {300, 300});
    view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
    Engine::UI::RectTransform& layer = ui.Add("WorldSymbols", &rect);
    layer.SetAnchorMin({0, 0});
    layer.SetAnchorMax({1, 1});
    layer.SetSizeDelta({0, 0});
    symbols = layer.GetGameObject().AddComponent<WorldAtlasSymbols>();
    // The fixture makes the layer by hand, so it must also tie it to the view; without a view
    // Layout would show nothing.
    symbols->SetView(view);
    view->Focus(500, 500, 10);
  }
  // Looks only at the symbols on show and gives null for a marker without one. The pointer goes
  // into the pool, so it must not be kept over a Show that may make the pool grow.
  const WorldAtlasSymbols::Symbol* SymbolOf(const MarkerRef& marker) const {
    for (int i = 0; i < symbols->VisibleCount(); ++i)
      if (symbols->Pool()[static_cast<size_t>(i)].Marker == marker) return &symbols->Pool()[static_cast<size_t>(i)];
    return nullptr;
  }
  // Replaces the whole list and lays out at once, without a frame. The view's selection and filter
  // stay as the test last set them.
  void Show(std::vector<MarkerRef> markers) {
    view->Markers = std::move(markers);
    symbols->Layout();
  }

  Testing::UiTree ui{{390, 844}};
  WorldAtlasGraphic* view = nullptr;
  WorldAtlasSymbols* symbols = nullptr;
};

TEST_F(WorldAtlasSymbolsTest, CrowdedSymbolsShrinkByTheNearestNeighbour) {
  // At zoom 10 a centre's nominal size is 34 + 1.5.
  struct Case {
    const char* what;
    float apart;  // UI units, along x
    float from;   // the first symbol's x
    float size;
  };
  // The first four pairs share one 48-unit column. At -10 and 10 the two sit in columns -1 and 0,
  // so only the search of neighbouring cells finds them. At -50 and 50 they sit in columns -2 and
  // 1, too far apart to be looked at.
  const Case cases[] = {
      {"20 apart both get 22", 20, 3, 22},
      {"30 apart a centre gets 28", 30, 3, 28},
      {"40 apart it keeps its nominal size", 40, 3, 35.5f},
      {"24 apart is still crowded", 24, 3, 22},
      {"across a cell edge the neighbour still counts", 20, -10, 22},
      {"beyond a cell the neighbour no longer counts", 100, -50, 35.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dividing by 3 turns UI units into map units: an x of 3 is one map unit right of the centre.
    const MarkerRef a = Make("centre", {500 + c.from / 3, 500});
    const MarkerRef b = Make("centre", {500 + (c.from + c.apart) / 3, 500});
    // In the last case this is only 70 units from the second marker and in the next column, so it
    // is looked at, but 70 is beyond the 48-unit limit and changes neither size.
    const MarkerRef alone = Make("centre", {540, 500});  // 120 units away
    Show({a, b, alone});
    ASSERT_TRUE(SymbolOf(a) && SymbolOf(b) && SymbolOf(alone));
    EXPECT_NEAR(SymbolOf(a)->Size, c.size, 1e-3);
    EXPECT_NEAR(SymbolOf(b)->Size, c.size, 1e-3);
    EXPECT_NEAR(SymbolOf(alone)->Size, 35.5f, 1e-3);
    EXPECT_NEAR(SymbolOf(a)->Root->SizeDelta().x, c.size, 1e-3);
  }
}

TEST_F(WorldAtlasSymbolsTest, OnlyShownMarkersInTheViewGetSymbolsTheImportantDrawnLast) {
  // Each marker differs from the others in one respect that matters: kind, relation, or where it
  // lies against the view's edges at -150 and 150.
  const MarkerRef creature = Make("npc", {510, 500});
  const MarkerRef own = Make("test-player", {490, 500}, Relation::Own);
  const MarkerRef ally = Make("bot", {500, 510}, Relation::Alliance);
  const MarkerRef resource = Make("resource", {500, 490});
  const MarkerRef site = Make("site", {505, 505});           // no symbol
  const MarkerRef outside = Make("fortress", {600, 500});    // off the view
  const MarkerRef rightEdge = Make("fortress", {550, 500});  // x = 150, the exclusive edge
  const MarkerRef leftEdge = Make("fortress", {450, 480});   // x = -150, inclusive
  Show({creature, own, ally, resource, site, outside, rightEdge, leftEdge});
  std::vector<MarkerRef> drawn;
  for (int i = 0; i < symbols->VisibleCount(); ++i) drawn.push_back(symbols->Pool()[static_cast<size_t>(i)].Marker);
  // By position alone the fortress at 450 would come first and the creature at 510 last, so this
  // order can only come from the priorities.
  EXPECT_EQ(drawn, (std::vector<MarkerRef>{creature, resource, leftEdge, ally, own}));

  // The creature was drawn first of all; selecting it must take it past even the own colony. The
  // pool shows the change only after another Layout.
  view->Highlighted = creature;
  symbols->Layout();
  EXPECT_EQ(symbols->Pool()[static_cast<size_t>(symbols->VisibleCount() - 1)].Marker, creature) << "selected on top";

  view->Filter = "npc";
  symbols->Layout();
  ASSERT_EQ(symbols->VisibleCount(), 1);
  // The pool keeps its five symbols after the filter leaves one. The spare ones must be inactive
  // and must have let go of their markers.
  for (size_t i = 1; i < symbols->Pool().size(); ++i) {
    EXPECT_EQ(symbols->Pool()[i].Marker, nullptr);
    EXPECT_FALSE(symbols->Pool()[i].Root->GetGameObject().ActiveSelf());
  }
  // The filter is lifted again so that the empty result below comes from the fading alone.
  view->Filter = "all";
  view->Focus(500, 500, 15);  // every symbol has become a model
  symbols->Layout();
  EXPECT_EQ(symbols->VisibleCount(), 0);
}

// The resource and the own colony share a spot and so are both crowded, 22 wide. Their reach is
// then the 22-unit minimum, not their half size of 11.
TEST_F(WorldAtlasSymbolsTest, HitTakesTheNearestTappableSymbolAndTheMoreImportantOfTwoAsNear) {
  const MarkerRef resource = Make("resource", {500, 500});
  const MarkerRef own = Make("test-player", {500, 500}, Relation::Own);
  const MarkerRef creature = Make("npc", {520, 500});  // 60 units right
  Show({resource, own, creature});
  EXPECT_EQ(symbols->Hit({0, 0}), own) << "the same distance: the lower priority value wins";
  // At (4, 3) both are 5 away, a squared distance of 25, so the priority decides here as well.
  EXPECT_EQ(symbols->Hit({4, 3}), own);
  // 5 units from the creature and 55 from the other two, which are out of reach.
  EXPECT_EQ(symbols->Hit({55, 0}), creature);
  EXPECT_EQ(symbols->Hit({0, 30}), nullptr) << "beyond the 22-unit reach";

  // The two opacities lie on either side of TappableAlpha, 0.15, and both are far above the 0.001
  // under which a symbol is not laid out at all.
  struct Fade {
    float zoom;
    bool tappable;
  };
  // Opacity 0.216 at 14.4 and 0.104 at 14.6.
  for (const Fade& f : {Fade{14.4f, true}, Fade{14.6f, false}}) {
    view->Focus(500, 500, f.zoom);
    symbols->Layout();
    // Makes sure that a null from Hit means too faint to tap, and not that nothing was laid out.
    ASSERT_GT(symbols->VisibleCount(), 0) << "still shown at " << f.zoom;
    EXPECT_EQ(symbols->Hit({0, 0}) != nullptr, f.tappable) << f.zoom;
  }
}

TEST_F(WorldAtlasSymbolsTest, IconsByKindAndModel) {
  struct Case {
    const char* kind;
    const char* model;
    const char* icon;
  };
  // The rows with a model show where it counts: it picks the icon of a resource, with crystal for
  // the empty key, and changes nothing for a gun, a creature or a node.
  const Case cases[] = {
      {"bot", "", "colony"},
      {"test-player", "Colony", "colony"},
      {"test-fleet", "", "fleet"},
      {"debris", "", "fleet"},
      {"resource", "MetalCamp", "metal"},
      {"resource", "IonexCamp", "ionex"},
      {"resource", "WaterCamp", "water"},
      {"resource", "CrystalCamp", "crystal"},
      {"resource", "", "crystal"},
      {"signal", "", "energy"},
      {"gun", "HeavyCannon", "fleet"},
      {"centre", "", "alliance"},
      {"fortress", "", "alliance"},
      {"npc", "Scuttler", "status"},
      {"node", "Node2", "status"},
  };
  for (const Case& c : cases) {
    Marker marker;
    // Icon is static and reads only the marker, so this needs neither the view nor a layout.
    marker.Kind = c.kind;
    marker.ModelKey = c.model;
    EXPECT_EQ(WorldAtlasSymbols::Icon(marker), c.icon) << c.kind << " " << c.model;
  }
}

TEST_F(WorldAtlasSymbolsTest, ColoursFollowTheRelationAndTheSelection) {
  const MarkerRef own = Make("test-player", {470, 500}, Relation::Own);
  const MarkerRef ally = Make("bot", {480, 500}, Relation::Alliance);
  const MarkerRef other = Make("bot", {490, 500});
  const MarkerRef fortress = Make("fortress", {510, 500});
  const MarkerRef chosen = Make("npc", {530, 500});
  auto ownFleet = Make("test-fleet", {520, 500});
  ownFleet->March = std::make_shared<WorldMarchPresentation>();
  // The relation stays Other, so the own colours expected below can come only from the march.
  ownFleet->March->Own = true;
  // No ship painting exists for a negative class, so this fleet shows its icon and its route of no
  // length is never turned into a heading.
  ownFleet->March->ArtClass = -1;
  ownFleet->March->From = ownFleet->March->To = {520, 500};
  view->Highlighted = chosen;
  Show({own, ally, other, fortress, chosen, ownFleet});
  struct Case {
    const char* what;
    MarkerRef marker;
    Color rim, fill, accent, badge;
  };
  // Written out again because the constants are private to the implementation file; a changed
  // colour has to be changed in both places.
  const Color strongBadge{0.28f, 0.21f, 0.11f, 0.97f};
  const Color plainBadge{0.055f, 0.13f, 0.19f, 0.97f};
  const Color plainFill{0.035f, 0.075f, 0.12f, 0.93f};
  const Color otherRim{0.39f, 0.57f, 0.66f, 1};
  // The colony rows take their bar from the relation's identity colour, the others from the rim.
  // Only the fortress, neither a colony nor own nor selected, has its bar dimmed to 0.55.
  const Case cases[] = {
      {"own colony", own, {0.97f, 0.73f, 0.34f, 1}, plainFill, WorldMarkerIdentity177::OwnColour, strongBadge},
      {"allied colony", ally, {0.39f, 0.86f, 0.92f, 1}, plainFill, WorldMarkerIdentity177::AllianceColour, plainBadge},
      {"other colony", other, otherRim, plainFill, WorldMarkerIdentity177::OtherColour, plainBadge},
      {"a fortress, weak", fortress, otherRim, plainFill, {0.39f, 0.57f, 0.66f, 0.55f}, plainBadge},
      {"own march", ownFleet, {0.97f, 0.73f, 0.34f, 1}, plainFill, {0.97f, 0.73f, 0.34f, 1}, strongBadge},
      {"the selected", chosen, {1, 0.84f, 0.46f, 1}, {0.15f, 0.19f, 0.22f, 0.97f}, {1, 0.84f, 0.46f, 1}, strongBadge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WorldAtlasSymbols::Symbol* symbol = SymbolOf(c.marker);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Rim->GetColor(), c.rim);
    EXPECT_EQ(symbol->Fill->GetColor(), c.fill);
    EXPECT_EQ(symbol->Accent->GetColor(), c.accent);
    // None of these markers has a level, so the badges are hidden; their colour is set all the
    // same, before the level is looked at.
    EXPECT_EQ(symbol->Badge->GetColor(), c.badge);
    EXPECT_FLOAT_EQ(symbol->Fade->Alpha(), 1);
  }
}

TEST_F(WorldAtlasSymbolsTest, PicturesAreLoadedOnceAndTheShipPointsAlongItsRoute) {
  // Counts the loads by path, so that a picture asked for again in the second frame shows up as a
  // 2.
  std::map<std::string, int> asked;
  auto picture = std::make_shared<Engine::Sprite>();
  picture->texture = 5;
  picture->textureSize = {200, 100};
  // Twice as wide as high, which lets the checks tell a picture fitted by its aspect from one
  // stretched to a square.
  picture->rect = {0, 0, 200, 100};
  KitResources::SetLoader([&asked, picture](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    ++asked[std::string(path)];
    return path == "World/Frontier052/Search/Grazer" ? nullptr : picture;
  });
  const MarkerRef colony = Make("test-player", {470, 500});
  const MarkerRef named = Make("bot", {480, 500});
  named->ModelKey = "Outpost";  // a model of its own: the icon
  const MarkerRef scuttler = Make("npc", {490, 500});
  const MarkerRef grazer = Make("npc", {510, 500});
  grazer->ModelKey = "Grazer";
  const MarkerRef fleet = Make("test-fleet", {530, 500});
  fleet->March = std::make_shared<WorldMarchPresentation>();
  fleet->March->From = {530, 500};
  fleet->March->To = {530, 520};  // straight down the screen
  fleet->March->ArtClass = 3;
  // The second round shows the same markers, so it must find each picture, and the absence of one,
  // already kept.
  for (int frame = 0; frame < 2; ++frame) Show({colony, named, scuttler, grazer, fleet});

  EXPECT_EQ(asked["WorldColonies205/PlayerColony"], 1);
  EXPECT_EQ(asked["World/Frontier052/Search/Scuttler"], 1) << "an npc without a key is a scuttler";
  EXPECT_EQ(asked["World/Frontier052/Search/Grazer"], 1) << "kept also when missing";
  // The icon is compared only for rows without a picture, so the empty strings are never checked.
  struct Case {
    const char* what;
    MarkerRef marker;
    bool picture;
    const char* icon;
  };
  for (const Case& c :
       {Case{"colony picture", colony, true, ""}, Case{"own model, icon", named, false, "colony"},
        Case{"scuttler picture", scuttler, true, ""}, Case{"missing picture, icon", grazer, false, "status"},
        Case{"ship picture", fleet, true, ""}}) {
    SCOPED_TRACE(c.what);
    const WorldAtlasSymbols::Symbol* symbol = SymbolOf(c.marker);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Preview->GetGameObject().ActiveSelf(), c.picture);
    EXPECT_EQ(symbol->Art->GetGameObject().ActiveSelf(), !c.picture);
    if (!c.picture) {
      EXPECT_EQ(symbol->Art->Symbol(), c.icon);
    }
  }
  const WorldAtlasSymbols::Symbol& ship = *SymbolOf(fleet);
  // The 5 repeats PictureMargin: the picture is that much smaller than its symbol.
  const float side = ship.Size - 5;
  EXPECT_NEAR(ship.Preview->GetRectTransform()->SizeDelta().x, side, 1e-4) << "the longer side";
  EXPECT_NEAR(ship.Preview->GetRectTransform()->SizeDelta().y, side / 2, 1e-4) << "with the picture's aspect";
  // A route straight down gives -53.13 rather than -90, so the value is the turn the painting
  // needs and not the bare direction of travel.
  EXPECT_NEAR(ship.Preview->Rotation(), -53.130102f, 1e-3);
  const WorldAtlasSymbols::Symbol& creature = *SymbolOf(scuttler);
  EXPECT_EQ(creature.Preview->Rotation(), 0);
  // The creature uses the same 2:1 picture, yet stays square and upright: only ships are fitted by
  // aspect and turned.
  EXPECT_NEAR(creature.Preview->GetRectTransform()->SizeDelta().y, creature.Size - 5, 1e-4);

  // The turned quad: its first edge runs along the heading.
  Engine::UI::Graphic& painted = *ship.Preview;
  const Engine::UI::UIMesh& mesh = painted.Mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Vertices 0 and 3 are the bottom-left and bottom-right corners. The edge between them is as
  // long as the picture is wide, so dividing by that width leaves the cosine and sine of the turn,
  // about 0.6 and -0.8.
  const Vector2 bottom = mesh.vertices[3].position - mesh.vertices[0].position;
  const float radians = -53.130102f * 3.14159265f / 180;
  EXPECT_NEAR(bottom.x / side, std::cos(radians), 1e-3);
  EXPECT_NEAR(bottom.y / side, std::sin(radians), 1e-3);
}

TEST_F(WorldAtlasSymbolsTest, TheLevelBadgeFollowsTheSymbolsSize) {
  // These two are 2 map units, or 6 UI units, apart, so both shrink to 22, under the 27 at which
  // the larger badge starts. The centres stand 120 units to either side and keep their full 35.5.
  const MarkerRef crowdedA = Make("npc", {500, 500});
  const MarkerRef crowdedB = Make("npc", {502, 500});
  const MarkerRef roomy = Make("centre", {540, 500});
  const MarkerRef none = Make("centre", {460, 500});
  crowdedA->Level = 7;
  crowdedB->Level = 12;
  roomy->Level = 30;
  Show({crowdedA, crowdedB, roomy, none});
  struct Case {
    MarkerRef marker;
    bool shown;
    Vector2 badge;
    int font;
    const char* text;
  };
  for (const Case& c : {Case{crowdedA, true, {16, 12}, 9, "7"}, Case{crowdedB, true, {16, 12}, 9, "12"},
                        Case{roomy, true, {20, 14}, 10, "30"}, Case{none, false, {}, 0, ""}}) {
    SCOPED_TRACE(c.text);
    const WorldAtlasSymbols::Symbol& symbol = *SymbolOf(c.marker);
    ASSERT_EQ(symbol.Badge->GetGameObject().ActiveSelf(), c.shown);
    // With no level Show leaves the badge's size and text as they were, so there is nothing to
    // compare.
    if (!c.shown) continue;
    EXPECT_EQ(symbol.Badge->GetRectTransform()->Rect().Size(), c.badge);
    EXPECT_EQ(symbol.Level->FontSize(), c.font);
    EXPECT_EQ(symbol.Level->GetText(), c.text);
    EXPECT_FALSE(symbol.Level->SupportRichText());
  }
}

// In the frontier presentation the view makes the layer itself and its tap asks the symbols
// first: of two markers on one spot the list would pick the earlier, the symbols the own one;
// symbols too faint to tap leave the tap to the list.
TEST(WorldAtlasSymbolsFrontierTest, TheViewsTapAsksTheSymbolsFirst) {
  // A full tree with a driver is needed here: the tap must travel from the screen through the view
  // to Hit.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {390, 844});
  auto* view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
  view->SetFrontierPresentation(true);
  std::vector<MarkerRef> selected;
  view->Selected = [&selected](const MarkerRef& marker) { selected.push_back(marker); };
  driver.Frame();
  ASSERT_NE(view->Symbols(), nullptr);
  EXPECT_EQ(view->Symbols()->GetGameObject().Name(), "WorldSymbols");
  const MarkerRef resource = Make("resource", {500, 500});
  const MarkerRef own = Make("test-player", {500, 500}, Relation::Own);
  view->Markers = {resource, own};
  view->Focus(500, 500, 10);
  // The tap is answered from what the last late frame laid out, so the markers and the focus must
  // be set before this frame, and the frame run before the tap.
  driver.Frame();
  ASSERT_EQ(view->Symbols()->VisibleCount(), 2);
  // The driver works in screen points, so the marker's point in the view has to be converted
  // first.
  const Vector2 at = rect.LocalToScreenPoint(view->MarkerPoint(*own));
  driver.FingerDown(0, at);
  driver.FingerUp(0, at);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected.back(), own);
  // Besides calling Selected, the tap makes the marker the view's selection.
  EXPECT_EQ(view->Highlighted, own);

  // Faded below 0.15 the symbols let the tap through, to the list's earlier marker.
  view->Focus(500, 500, 14.6f);
  driver.Frame();
  // Both symbols are still laid out, so the tap passes them by for their faintness and not for
  // their absence.
  ASSERT_EQ(view->Symbols()->VisibleCount(), 2);
  const Vector2 faded = rect.LocalToScreenPoint(view->MarkerPoint(*own));
  driver.FingerDown(0, faded);
  driver.FingerUp(0, faded);
  ASSERT_EQ(selected.size(), 2u);
  // On the same spot the answer is now the resource, which stands before the own colony in the
  // list.
  EXPECT_EQ(selected.back(), resource);
  // Leaving the frontier presentation takes the layer away, so a pointer got from Symbols() must
  // not be used past this call.
  view->SetFrontierPresentation(false);
  EXPECT_EQ(view->Symbols(), nullptr);
}

// A crowded corner of the frontier at zoom 9 on the phone's screen, for people to look at: own,
// allied and other colonies, the centre, fortresses, creatures, resources and an own fleet, some
// of them close enough to shrink. The symbols carry no words, only level numbers, so the two
// languages differ only in the culture they are drawn under.
TEST(WorldAtlasSymbolsPictureTest, ACrowdedFrontierInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    // Set before the tree is built, so that everything in this round is made and drawn under the
    // one culture.
    Engine::SetCurrentCulture(english ? Engine::Culture::EnUS : Engine::Culture::TrTR);
    AssetPictures::Install();
    Testing::UiTree ui{{390, 844}};
    Testing::UiDriver driver{ui.Frames()};
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {390, 844});
    auto* view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    view->English = [english] { return english; };
    driver.Frame();

    struct Placed {
      const char* kind;
      Vector2 at;
      Relation relation;
      int level;
      const char* model;
    };
    // The order matters: the selection further down is picked by its index in this list. Close
    // pairs, such as the fortresses at (462, 468) and (465, 473), are there to shrink each other.
    const Placed placed[] = {
        {"test-player", {500, 500}, Relation::Own, 25, ""},
        {"bot", {492, 494}, Relation::Alliance, 18, ""},
        {"test-player", {507, 505}, Relation::Alliance, 20, ""},
        {"bot", {512, 522}, Relation::Alliance, 9, ""},
        {"bot", {470, 540}, Relation::Other, 14, ""},
        {"bot", {473, 543}, Relation::Other, 11, ""},
        {"test-player", {530, 532}, Relation::Other, 22, ""},
        {"test-player", {522, 455}, Relation::Other, 16, "Outpost"},
        {"centre", {500, 420}, Relation::Other, 0, ""},
        {"fortress", {462, 468}, Relation::Other, 0, ""},
        {"fortress", {465, 473}, Relation::Other, 0, ""},
        {"fortress", {542, 480}, Relation::Other, 0, ""},
        {"npc", {480, 520}, Relation::Other, 3, "Grazer"},
        {"npc", {483, 523}, Relation::Other, 12, "Hornback"},
        {"npc", {486, 518}, Relation::Other, 7, ""},
        {"npc", {525, 565}, Relation::Other, 40, "Colossal"},
        {"resource", {510, 580}, Relation::Other, 4, "MetalCamp"},
        {"resource", {490, 590}, Relation::Other, 5, "IonexCamp"},
        {"resource", {470, 600}, Relation::Other, 6, "WaterCamp"},
        {"resource", {532, 600}, Relation::Other, 3, "CrystalCamp"},
        {"resource", {534, 603}, Relation::Other, 2, "MetalCamp"},
        {"signal", {452, 560}, Relation::Other, 0, ""},
        {"node", {548, 540}, Relation::Other, 2, "Node2"},
        {"debris", {545, 425}, Relation::Other, 0, ""},
        {"site", {505, 515}, Relation::Other, 0, ""},
    };
    for (const Placed& p : placed) {
      MarkerRef marker = Make(p.kind, p.at, p.relation);
      marker->Level = p.level;
      marker->ModelKey = p.model;
      view->Markers.push_back(marker);
    }
    // Starts on the own colony's spot, so the two are crowded by each other at distance 0.
    auto fleet = Make("test-fleet", {500, 500});
    fleet->March = std::make_shared<WorldMarchPresentation>();
    fleet->March->From = {500, 500};
    fleet->March->To = {540, 470};
    fleet->March->EndsAt = 100;
    fleet->March->Phase = "outbound";
    fleet->March->Own = true;
    // A fixed clock keeps the march at the same moment in each run, 60 short of its end.
    fleet->March->Clock = [] { return 40.0; };
    view->Markers.push_back(fleet);
    // The seventh marker placed, the unallied colony at (530, 532). A row added before it would
    // move the selection to another marker.
    view->Highlighted = view->Markers[6];
    view->Focus(500, 510, 9);
    driver.Frame();
    // The second frame lays the same markers out again over the pool that the first one filled.
    driver.Frame();

    WorldAtlasSymbols* symbols = view->Symbols();
    ASSERT_NE(symbols, nullptr);
    // Everything but the site stands in the view, each once.
    ASSERT_EQ(symbols->VisibleCount(), static_cast<int>(view->Markers.size()) - 1) << [&] {
      std::string missing;
      for (const MarkerRef& marker : view->Markers) {
        bool found = false;
        for (int i = 0; i < symbols->VisibleCount(); ++i)
          found |= symbols->Pool()[static_cast<size_t>(i)].Marker == marker;
        if (!found) missing += marker->Kind + " ";
      }
      return missing;
    }();
    const Engine::Rect screen = rect.Rect();
    for (int i = 0; i < symbols->VisibleCount(); ++i) {
      const WorldAtlasSymbols::Symbol& symbol = symbols->Pool()[static_cast<size_t>(i)];
      // Checks the symbol's own square against the view's rect; the level badge, which sticks out
      // by 1 at the bottom right, is not counted.
      const float half = symbol.Size / 2;
      EXPECT_TRUE(symbol.Point.x - half >= screen.XMin() && symbol.Point.x + half <= screen.XMax() &&
                  symbol.Point.y - half >= screen.YMin() && symbol.Point.y + half <= screen.YMax())
          << symbol.Marker->Kind << " is clipped by the screen";
    }
    // The selected colony must be drawn last, over the player's own colony and fleet as well.
    EXPECT_EQ(symbols->Pool()[static_cast<size_t>(symbols->VisibleCount() - 1)].Marker, view->Highlighted);
    const std::string name = english ? "world_symbols_crowded_en.png" : "world_symbols_crowded_tr.png";
    // Only the success of the rendering is checked. How the picture looks is left to the people
    // who open it.
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name).string()).ok);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
