/*
 * Each late frame Layout turns the view's markers into flat symbols: it drops the hidden, faded
 * and off-view ones, sorts the rest by importance, files them in a grid to find how near each
 * one's neighbour is, and dresses one pooled symbol for each. The pool is the shared state: its
 * first `used` entries are on show, and Hit answers taps from the points, sizes and opacities
 * stored there, so its answer is as fresh as the last Layout. The grid holds indexes into the
 * sorted list, so sorting, filing and measuring must run in that order.
 */
#include "ui/screens/world/world_atlas_symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/world/world_colony_art_205.h"
#include "ui/screens/world/world_map_pool_parts.h"
#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_ship.h"
#include "ui/screens/world/world_marker_identity_177.h"
#include "ui/screens/world/world_presentation_177_layout.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

using namespace std::string_view_literals;

namespace {

// Show picks the first rim that applies, in this order: selected, own, allied, other. The tests
// spell these colours out as numbers, so a change here needs the same change there.
constexpr Color HighlightedRim{1, 0.84f, 0.46f, 1};
constexpr Color OwnRim{0.97f, 0.73f, 0.34f, 1};
constexpr Color AllianceRim{0.39f, 0.86f, 0.92f, 1};
constexpr Color OtherRim{0.39f, 0.57f, 0.66f, 1};
constexpr Color HighlightedFill{0.15f, 0.19f, 0.22f, 0.97f};
constexpr Color PlainFill{0.035f, 0.075f, 0.12f, 0.93f};
constexpr Color StrongBadge{0.28f, 0.21f, 0.11f, 0.97f};
constexpr Color PlainBadge{0.055f, 0.13f, 0.19f, 0.97f};
// The affiliation bar is this faint unless the marker is a colony, the player's own or selected.
constexpr float WeakAccentAlpha = 0.55f;
// The picture leaves the rim and a little of the fill showing.
constexpr float PictureMargin = 5;
// Below this size the level badge is the small one.
constexpr float SmallBadgeBelow = 27;
constexpr int SmallLevelFont = 9;
constexpr int LevelFont = 10;

// The fill covers all but 1.25 of the rim on each side. With PictureMargin a 28-wide symbol gets a
// 23-wide picture, 2.5 in from each edge: 1.25 of rim, then 1.25 of fill.
constexpr UiPlacement InsetPlacement = UiPlacement::Fill({1.25f, 1.25f, 1.25f, 1.25f});
constexpr UiPlacement ArtPlacement = UiPlacement::Fill({3, 3, 3, 3});
constexpr UiPlacement AccentPlacement = UiPlacement::Top({0, 0, 0, 1.5f}, 2, 0.25f, 0.75f);
// Pinned to the bottom-right corner, 1 right of it and 1 below.
constexpr UiPlacement BadgePlacement = UiPlacement::Box({1, 0}, {-19, -1}, {20, 14});
// Keeps the same overhang as the larger badge: -15 + 16 is 1 past the right edge, as -19 + 20 is.
// A new width needs a new offset to match.
constexpr UiPlacement SmallBadgePlacement = UiPlacement::Box({1, 0}, {-15, -1}, {16, 12});
constexpr UiPlacement CentredPlacement = UiPlacement::Centred({0.5f, 0.5f}, {0, 0});

Engine::UI::Image& RoundedImage(Engine::GameObject& object) { return MapRoundedImage(object); }

// Column in the high half, row in the low half, so different cells get different keys, negative
// ones too: (0, -1) gives 0xFFFFFFFF and (-1, 0) gives 0xFFFFFFFF00000000.
int64_t CellKey(int column, int row) { return (static_cast<int64_t>(column) << 32) ^ static_cast<uint32_t>(row); }

// The mask must be a power of two less one. The low half of the product depends on the row alone,
// so masking it directly would send a whole row of cells to one slot; the high half mixes in the
// column.
size_t CellSlot(int64_t key, size_t mask) {
  auto h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & mask;
}

// Floor, not a plain cast: a cast would put both -10 and 10 in cell 0 and make that cell twice as
// wide as the others. Here they fall in cells -1 and 0.
int CellOf(float value) { return static_cast<int>(std::floor(value / WorldAtlasSymbols::CellSize)); }

void SetShown(Engine::GameObject& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace

// A new sprite changes the texture as well as the quad's texture coordinates, so everything is
// marked dirty; a turn, below, moves only the vertices.
void WorldAtlasSymbols::Picture::SetSprite(std::shared_ptr<const Engine::Sprite> value) {
  if (sprite == value) return;
  sprite = std::move(value);
  SetAllDirty();
}

void WorldAtlasSymbols::Picture::SetRotation(float degrees) {
  if (rotation == degrees) return;
  rotation = degrees;
  SetVerticesDirty();
}

Engine::TextureId WorldAtlasSymbols::Picture::MainTexture() const {
  return sprite ? sprite->texture : Engine::NoTexture;
}

// The turn is worked into the vertices and the rect transform stays upright, so a turned picture
// can reach past its own rect. Without a sprite the mesh stays empty.
void WorldAtlasSymbols::Picture::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  const Engine::UI::RectTransform* rect = GetRectTransform();
  if (!sprite || !rect) return;
  const Rect box = rect->Rect();
  const Rect uv = sprite->OuterUv();
  const Vector2 centre = box.Center();
  const float radians = rotation * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector2 half{box.width / 2, box.height / 2};
  // Bottom-left, top-left, top-right, bottom-right, matched one to one by the texture corners
  // below. The triangles share the diagonal from the first to the third, and a test reads the
  // bottom edge as the fourth less the first.
  const Vector2 corners[] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
  const Vector2 uvs[] = {
      {uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
  const auto first = static_cast<uint32_t>(vertices.VertexCount());
  for (int i = 0; i < 4; ++i) {
    const Vector2 k = corners[i];
    vertices.AddVert({centre + Vector2{k.x * c - k.y * s, k.x * s + k.y * c}, GetColor(), uvs[i]});
  }
  vertices.AddTriangle(first, first + 1, first + 2);
  vertices.AddTriangle(first, first + 2, first + 3);
}

WorldAtlasGraphic* WorldAtlasSymbols::View() const { return view.Get(); }

void WorldAtlasSymbols::SetView(WorldAtlasGraphic* value) { view = value; }

// Colonies are asked about first, whatever their kind string. The results are views of literals,
// so a caller may keep them.
std::string_view WorldAtlasSymbols::Icon(const Marker& marker) {
  const std::string& kind = marker.Kind;
  if (WorldMapPresentation::IsColony(marker)) return "colony";
  if (kind == "test-fleet"sv || kind == "debris"sv) return "fleet";
  if (kind == "resource"sv) {
    if (marker.ModelKey == "MetalCamp"sv) return "metal";
    if (marker.ModelKey == "IonexCamp"sv) return "ionex";
    if (marker.ModelKey == "WaterCamp"sv) return "water";
    // Any other model key, the empty one included, counts as crystal.
    return "crystal";
  }
  if (kind == "signal"sv) return "energy";
  if (kind == "gun"sv) return "fleet";
  if (kind == "centre"sv || kind == "fortress"sv) return "alliance";
  return "status";
}

void WorldAtlasSymbols::LateUpdate() { Layout(); }

// Rebuilds everything from the view's present state. The entries point into the view's marker
// list, so they hold only while that list is unchanged; the symbols keep their own reference to
// the marker.
void WorldAtlasSymbols::Layout() {
  used = 0;
  ordered.clear();
  if (const WorldAtlasGraphic* shown = view.Get()) {
    const Rect viewport = shown->VisibleMapRect();
    const float zoom = shown->Zoom();
    const Marker* selected = shown->Highlighted.get();
    const std::vector<MarkerRef>& markers = shown->Markers;
    for (size_t i = 0; i < markers.size(); ++i) {
      const MarkerRef& marker = markers[i];
      if (!marker || !shown->Visible(*marker)) continue;
      const float opacity = WorldMapPresentation::SymbolOpacity(*marker, zoom);
      // Markers dropped here or below never reach the grid, so a faded or off-view marker does not
      // shrink its neighbours. Written as a negation, the test also drops an opacity that is not a
      // number.
      if (!(opacity > 0.001f)) continue;
      const Vector2 point = shown->MarkerPoint(*marker);
      // Left and bottom edges inclusive; a point that is no number is nowhere.
      if (!(point.x >= viewport.XMin() && point.x < viewport.XMax() && point.y >= viewport.YMin() &&
            point.y < viewport.YMax()))
        continue;
      ordered.push_back(
          {&marker, WorldPresentation177Layout::Priority(*marker, selected), static_cast<int>(i), point, opacity});
    }
    // The least important first, so that the most important are drawn last, on top.
    std::sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) {
      // A lower value is more important. std::sort is not stable, so the position and then the
      // list index settle ties; otherwise equal markers could swap places from one frame to the
      // next.
      if (a.priority != b.priority) return a.priority > b.priority;
      const Vector2 pa = (*a.marker)->Position;
      const Vector2 pb = (*b.marker)->Position;
      if (pa.x != pb.x) return pa.x < pb.x;
      if (pa.y != pb.y) return pa.y < pb.y;
      return a.order < b.order;
    });
    // Must follow the sort: the cells store indexes into the sorted list.
    IndexCells();
    for (size_t i = 0; i < ordered.size(); ++i) {
      const Entry& entry = ordered[i];
      const float nearest = NearestSquared(i);
      float size = WorldMapPresentation::CrowdedSymbolSize;
      // Both sides are squared, and exactly 24 apart still counts as crowded. A centre of nominal
      // size 35.5 gets 22 with a neighbour at 24, 28 with one at 30 and its full 35.5 with one at
      // 40.
      if (nearest > CrowdedDistance * CrowdedDistance) {
        const Marker& marker = **entry.marker;
        size = WorldMapPresentation::FitSymbolSize(WorldMapPresentation::SymbolSize(marker, zoom, &marker == selected),
                                                   std::sqrt(nearest));
      }
      Show(Take(), entry, size);
    }
  }
  // Runs also when there is no view, and then hides the whole pool. Clearing the marker lets go of
  // it, so a hidden symbol does not keep it alive.
  for (size_t i = static_cast<size_t>(used); i < pool.size(); ++i) {
    Symbol& symbol = pool[i];
    symbol.Marker = nullptr;
    if (symbol.Root) SetShown(symbol.Root->GetGameObject(), false);
  }
}

// Builds a hash table from cell to the last entry filed there, with nextInCell chaining back to
// the earlier ones. If entries 0 and 3 share a cell, its head is 3, then comes 0, then -1.
void WorldAtlasSymbols::IndexCells() {
  const size_t count = ordered.size();
  // Nine entries need 18 slots and so get 32. At least half the slots stay empty, which is what
  // ends the probing loops here and in CellHead.
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (cells.size() < size) cells.resize(size);
  // The table in use is the first `size` slots; a larger one from a busier frame stays kept.
  tableMask = size - 1;
  // Heads left from the last frame would point into a list that has since been rebuilt. nextInCell
  // needs no clearing, as the loop writes each of its elements.
  std::fill(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(size), Cell{});
  nextInCell.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const int64_t key = CellKey(CellOf(ordered[i].point.x), CellOf(ordered[i].point.y));
    size_t slot = CellSlot(key, tableMask);
    while (cells[slot].head >= 0 && cells[slot].key != key) slot = (slot + 1) & tableMask;
    nextInCell[i] = cells[slot].head;
    cells[slot] = {key, static_cast<int>(i)};
  }
}

// Needs IndexCells to have run for this frame. Entries are only added while the table is built,
// never taken out, so the first empty slot proves that the cell holds nothing.
int WorldAtlasSymbols::CellHead(int64_t key) const {
  for (size_t slot = CellSlot(key, tableMask);; slot = (slot + 1) & tableMask) {
    if (cells[slot].head < 0) return -1;
    if (cells[slot].key == key) return cells[slot].head;
  }
}

// Gives the squared distance to the nearest neighbour, at most 48 squared. Anything nearer than
// one cell's width lies in the entry's own cell or one of the eight around it, so nine lookups are
// enough.
float WorldAtlasSymbols::NearestSquared(size_t index) const {
  const Vector2 at = ordered[index].point;
  const int column = CellOf(at.x);
  const int row = CellOf(at.y);
  constexpr float crowded = CrowdedDistance * CrowdedDistance;
  // Farther neighbours than a cell do not count.
  float nearest = CellSize * CellSize;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int j = CellHead(CellKey(column + dx, row + dy)); j >= 0; j = nextInCell[static_cast<size_t>(j)]) {
        // Without this each entry would find itself at distance 0. Another marker on the same spot
        // does count, and makes both crowded.
        if (static_cast<size_t>(j) == index) continue;
        const Vector2 d = ordered[static_cast<size_t>(j)].point - at;
        nearest = std::min(nearest, d.x * d.x + d.y * d.y);
        // May return before the true nearest is found: at 24 or less the size is the smallest in
        // any case.
        if (nearest <= crowded) return nearest;
      }
  return nearest;
}

// Hands out pool entries in order, building one only when all are in use. The reference lasts
// until the next call, since growing the pool may move its elements.
WorldAtlasSymbols::Symbol& WorldAtlasSymbols::Take() {
  if (static_cast<size_t>(used) < pool.size()) return pool[static_cast<size_t>(used++)];
  Engine::UI::RectTransform& layer = Engine::UI::RectTransform::Require(GetGameObject());
  Symbol symbol;
  const MapPoolRoot made = MakeMapPoolRoot("DistantTarget_" + std::to_string(pool.size()), layer, CentredPlacement);
  symbol.Root = made.Root;
  symbol.Fade = made.Fade;
  symbol.Rim = made.Rim;

  Engine::UI::RectTransform& inset = UiBuilder::Create("Inset", *symbol.Root);
  InsetPlacement.ApplyTo(inset);
  symbol.Fill = &RoundedImage(inset.GetGameObject());

  Engine::UI::RectTransform& art = UiBuilder::Create("QuarnSymbol", *symbol.Root);
  ArtPlacement.ApplyTo(art);
  symbol.Art = art.GetGameObject().AddComponent<HudSymbol>();
  // The view takes the tap and finds the symbol through Hit, so no part here may catch the
  // pointer.
  symbol.Art->SetRaycastTarget(false);

  // Centred rather than stretched, because Show sets its size to suit the picture.
  Engine::UI::RectTransform& preview = UiBuilder::Create("CreatureSymbol", *symbol.Root);
  CentredPlacement.ApplyTo(preview);
  symbol.Preview = preview.GetGameObject().AddComponent<Picture>();
  symbol.Preview->SetRaycastTarget(false);

  Engine::UI::RectTransform& accent = UiBuilder::Create("Affiliation", *symbol.Root);
  AccentPlacement.ApplyTo(accent);
  symbol.Accent = accent.GetGameObject().AddComponent<Engine::UI::Image>();
  symbol.Accent->SetRaycastTarget(false);

  Engine::UI::RectTransform& badge = UiBuilder::Create("LevelBadge", *symbol.Root);
  BadgePlacement.ApplyTo(badge);
  symbol.Badge = &RoundedImage(badge.GetGameObject());
  symbol.Level = &UiBuilder::Label("Level", badge, LevelFont, Color::White(), Engine::FontStyle::Bold,
                                   Engine::UI::TextAnchor::MiddleCenter);
  // A number only, but never markup.
  symbol.Level->SetSupportRichText(false);
  symbol.Level->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  UiBuilder::Stretch(Engine::UI::RectTransform::Require(symbol.Level->GetGameObject()), 0);
  // Hidden with no text yet, which agrees with LevelShown starting at 0: the first level above 0
  // differs from it and gets written.
  SetShown(badge.GetGameObject(), false);
  pool.push_back(symbol);
  return pool[static_cast<size_t>(used++)];
}

// Null means that the icon is to be shown. The optionals tell "not asked yet" from "asked and not
// there", so an absent picture is not loaded again each frame. `ship` is true only along with a
// ship painting.
std::shared_ptr<const Engine::Sprite> WorldAtlasSymbols::PictureFor(const Marker& marker, bool& ship) {
  ship = false;
  if (WorldColonyArt205::AppliesTo(marker)) {
    if (!colonyPreview) colonyPreview = KitResources::Load(WorldColonyArt205::ResourcePath);
    return *colonyPreview;
  }
  if (marker.Kind == "npc"sv) {
    const std::string_view key = marker.ModelKey.empty() ? DefaultCreature : std::string_view(marker.ModelKey);
    // The map compares string views directly, so a key already known is found without building a
    // string.
    auto found = previews.find(key);
    if (found == previews.end())
      found = previews.emplace(std::string(key), KitResources::Load(std::string(CreaturePictures) + std::string(key)))
                  .first;
    return found->second;
  }
  if (marker.Kind == "test-fleet"sv) {
    const int art = marker.March ? marker.March->ArtClass : 0;
    // Robots and unknown fleets have no painting: the icon stands in.
    if (art < 0 || art >= static_cast<int>(shipPreviews.size())) return nullptr;
    auto& kept = shipPreviews[static_cast<size_t>(art)];
    if (!kept) kept = ShipyardShipArt::LoadIllustration(art);
    ship = *kept != nullptr;
    return *kept;
  }
  return nullptr;
}

// A pooled symbol may have shown another marker last frame, so whatever depends on the marker must
// be set again here. Layout calls this only while there is a view.
void WorldAtlasSymbols::Show(Symbol& symbol, const Entry& entry, float size) {
  const WorldAtlasGraphic& shown = *view.Get();
  const Marker& marker = **entry.marker;
  SetShown(symbol.Root->GetGameObject(), true);
  symbol.Marker = *entry.marker;
  symbol.Point = entry.point;
  symbol.Size = size;
  symbol.Alpha = entry.opacity;
  symbol.Priority = entry.priority;
  const Engine::UI::RectTransform* viewRect = shown.GetRectTransform();
  // The point is in the view's own coordinates while the symbol is anchored at its layer's centre.
  // With the view's centre at (150, 150), a point of (160, 150) becomes (10, 0).
  symbol.Root->SetAnchoredPosition(entry.point - (viewRect ? viewRect->Rect().Center() : Vector2()));
  symbol.Root->SetSizeDelta({size, size});
  symbol.Fade->SetAlpha(entry.opacity);

  const bool highlighted = &marker == shown.Highlighted.get();
  const bool own = WorldMapPresentation::IsOwn(marker);
  const bool strong = own || highlighted;
  Color rim = OtherRim;
  if (highlighted)
    rim = HighlightedRim;
  else if (own)
    rim = OwnRim;
  else if (marker.Relation177 == WorldMarkerRelation177::Alliance)
    rim = AllianceRim;
  symbol.Rim->SetColor(rim);
  symbol.Fill->SetColor(highlighted ? HighlightedFill : PlainFill);
  // A colony's bar keeps its relation colour even when selected, although the rim then turns to
  // the selection colour.
  Color accent = WorldMapPresentation::IsColony(marker) ? WorldMarkerIdentity177::ColorFor(marker.Relation177) : rim;
  accent.a = WorldMapPresentation::IsColony(marker) || strong ? 1 : WeakAccentAlpha;
  symbol.Accent->SetColor(accent);
  symbol.Badge->SetColor(strong ? StrongBadge : PlainBadge);

  bool ship = false;
  const std::shared_ptr<const Engine::Sprite> picture = PictureFor(marker, ship);
  SetShown(symbol.Preview->GetGameObject(), picture != nullptr);
  SetShown(symbol.Art->GetGameObject(), picture == nullptr);
  if (picture) {
    symbol.Preview->SetSprite(picture);
    const float side = std::max(size - PictureMargin, 0.0f);
    Vector2 extent{side, side};
    float rotation = 0;
    if (ship) {
      const float w = picture->rect.width;
      const float h = picture->rect.height;
      // Fits the longer side: at side 20 a 200 × 100 painting becomes 20 × 10 and a 100 × 200 one
      // 10 × 20. A rect without area stays square, which avoids dividing by zero.
      if (w > 0 && h > 0) extent = w >= h ? Vector2{side, side * h / w} : Vector2{side * w / h, side};
      if (marker.March) {
        const WorldMarchPresentation& march = *marker.March;
        // The heading is taken between points of the view, not map positions, because the map's y
        // runs down the screen.
        rotation = WorldMarchShip::Heading(shown.MapPoint(march.To.x, march.To.y) -
                                           shown.MapPoint(march.From.x, march.From.y));
      }
    }
    symbol.Preview->GetRectTransform()->SetSizeDelta(extent);
    // Set for creatures and colonies too, or a symbol that last showed a ship would keep its turn.
    symbol.Preview->SetRotation(rotation);
  } else {
    const std::string_view icon = Icon(marker);
    if (symbol.Art->Symbol() != icon) symbol.Art->SetSymbol(std::string(icon));
    symbol.Art->SetColor(rim);
  }

  const bool badge = marker.Level > 0;
  Engine::GameObject& badgeObject = symbol.Badge->GetGameObject();
  SetShown(badgeObject, badge);
  if (badge) {
    const bool small = size < SmallBadgeBelow;
    (small ? SmallBadgePlacement : BadgePlacement).ApplyTo(*symbol.Badge->GetRectTransform());
    symbol.Level->SetFontSize(small ? SmallLevelFont : LevelFont);
    // LevelShown belongs to the symbol, not the marker, so the text is rewritten exactly when this
    // label would show a different number.
    if (symbol.LevelShown != marker.Level) {
      symbol.LevelShown = marker.Level;
      symbol.Level->SetText(std::to_string(marker.Level));
    }
  }
}

WorldAtlasSymbols::MarkerRef WorldAtlasSymbols::Hit(Vector2 point) const {
  const Symbol* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < used; ++i) {
    const Symbol& symbol = pool[static_cast<size_t>(i)];
    if (!symbol.Marker || !(symbol.Alpha >= TappableAlpha)) continue;
    const Vector2 d = symbol.Point - point;
    const float distance = d.x * d.x + d.y * d.y;
    // A crowded symbol 22 wide still answers up to 22 from its centre, twice its half size; only
    // symbols wider than 44 reach farther. Reaches can therefore overlap, and the nearest is
    // chosen.
    const float r = std::max(symbol.Size / 2, TapRadius);
    if (!(distance <= r * r)) continue;
    // As near within 0.01: the more important wins, and of two as important the first shown.
    if (!best || distance < bestDistance - 0.01f ||
        (std::abs(distance - bestDistance) < 0.01f && symbol.Priority < best->Priority)) {
      // With a resource and an own colony on one spot, the resource comes first in the pool and is
      // taken, then the colony replaces it at the same distance by its lower priority value.
      // Distances here are squared, and so is the 0.01.
      best = &symbol;
      bestDistance = distance;
    }
  }
  return best ? best->Marker : nullptr;
}

}  // namespace QuarnHalvane::UI
