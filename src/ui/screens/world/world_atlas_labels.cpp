/*
 * Lays captions over the map in every late frame and seeks free room for each. Layout gathers the
 * shown markers, sorts them by priority and distance, and hands them to CaptionMarker, which sizes
 * a caption, tries places for it and fills a pooled object through ShowMarker and Take. Placed
 * rectangles go into `occupied`, in the view's coordinates, and later ones are tried against it.
 * The order therefore decides who gets the room: models and queue chips, then markers, then sector
 * names. `used` counts the pool entries taken in this pass, and the rest are hidden at the end.
 */
#include "ui/screens/world/world_atlas_labels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontier/frontier_layout.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_map_pool_parts.h"
#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"
#include "ui/screens/world/world_marker_identity_177.h"
#include "ui/screens/world/world_presentation_177_layout.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using namespace std::string_view_literals;

namespace {

using Presentation = WorldMapPresentation;
using Layout177 = WorldPresentation177Layout;

constexpr Color SelectedRim{0.95f, 0.79f, 0.43f, 0.95f};
constexpr Color OwnRim{0.82f, 0.64f, 0.32f, 0.88f};
constexpr Color AllianceRim{0.28f, 0.68f, 0.76f, 0.82f};
constexpr Color OtherRim{0.28f, 0.42f, 0.51f, 0.70f};
constexpr Color NameColour{0.94f, 0.97f, 1, 1};
constexpr Color StrongBadge{0.27f, 0.21f, 0.115f, 0.96f};
constexpr Color PlainBadge{0.10f, 0.22f, 0.29f, 0.96f};
constexpr Color PrefixColour{0.74f, 0.82f, 0.88f, 1};
constexpr Color SectorRim{0.27f, 0.36f, 0.42f, 0.5f};
constexpr Color SectorBackground{0.04f, 0.08f, 0.12f, 0.65f};
constexpr Color SectorText{0.8f, 0.89f, 0.93f, 1};
constexpr float SectorWidth = 30;
constexpr float SectorHeight = 18;

constexpr UiPlacement RootPlacement = UiPlacement::Centred({0.5f, 0.5f}, {0, 0});
constexpr Vector2 RootPivot{0.5f, 0.5f};
// One unit in from each side, which leaves the rim behind the panel visible as an outline.
constexpr UiPlacement PanelPlacement = UiPlacement::Fill({1, 1, 1, 1});
constexpr UiPlacement AccentPlacement = UiPlacement::Span({0, 0.25f}, {0, 0.75f}, {2, 0, -4, 0});
constexpr UiPlacement PrefixPlacement = UiPlacement::Span({0, 0}, {0.48f, 1}, {});
constexpr UiPlacement LevelBesidePrefix = UiPlacement::Span({0.45f, 0}, {1, 1}, {});
constexpr UiPlacement LevelAlone = UiPlacement::Fill();
// Starts 33 units from the right edge and is 30 wide, so it ends 3 short of the edge. The names'
// right inset of 37 leaves a gap of 4 before it.
constexpr UiPlacement NamedBadge = UiPlacement::Box({1, 0.5f}, {-33, -9}, {30, 18});
constexpr UiPlacement BadgeAlone = UiPlacement::Centred({0.5f, 0.5f}, {20, 18});
// The name's insets: 7 on the left, room for the badge on the right, the alliance line below.
constexpr UiPlacement NamePlacements[2][2] = {{UiPlacement::Fill({7, 0, 6, 0}), UiPlacement::Fill({7, 0, 37, 0})},
                                              {UiPlacement::Fill({7, 14, 6, 0}), UiPlacement::Fill({7, 14, 37, 0})}};
constexpr UiPlacement AlliancePlacements[2] = {UiPlacement::Bottom({7, 0, 6, 0}, 16),
                                               UiPlacement::Bottom({7, 0, 37, 0}, 16)};
constexpr UiPlacement SectorNamePlacement = UiPlacement::Fill({3, 0, 3, 0});

Engine::UI::Image& RoundedImage(Engine::GameObject& object) { return MapRoundedImage(object); }

// Skips the call when nothing changes, because Layout runs every late frame and would otherwise
// set the same state again.
void SetShown(Engine::GameObject& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

// Player and server names are shown as written, never read as markup.
Engine::UI::Text& PlainText(const char* name, Engine::UI::RectTransform& parent, int size, Color colour,
                            Engine::FontStyle style, Engine::UI::TextAnchor alignment) {
  Engine::UI::Text& text = UiBuilder::Label(name, parent, size, colour, style, alignment);
  text.SetSupportRichText(false);
  text.SetRaycastTarget(false);
  return text;
}

void SetText(Engine::UI::Text& text, const std::string& value) {
  if (text.GetText() != value) text.SetText(value);
}

// Half open: a point on the right or top edge is outside. A NaN coordinate fails every comparison
// and counts as outside too.
bool Inside(Rect viewport, Vector2 p) {
  return p.x >= viewport.XMin() && p.x < viewport.XMax() && p.y >= viewport.YMin() && p.y < viewport.YMax();
}

}  // namespace

WorldAtlasGraphic* WorldAtlasLabels::View() const { return view.Get(); }

void WorldAtlasLabels::SetView(WorldAtlasGraphic* value) { view = value; }

void WorldAtlasLabels::LateUpdate() { Layout(); }

// A set ModelBounds replaces the scene lookup altogether, even when it returns false. Otherwise
// the view's scene answers, with false when there is no view or scene. Callers read `bounds` only
// after true.
bool WorldAtlasLabels::BoundsOf(const Marker& marker, Rect& bounds) const {
  if (ModelBounds) return ModelBounds(marker, bounds);
  const WorldAtlasGraphic* shown = view.Get();
  const WorldAtlasScene* stage = shown ? shown->Scene() : nullptr;
  return stage && stage->TryGetModelBounds(marker, bounds);
}

void WorldAtlasLabels::Layout() {
  used = 0;
  occupied.clear();
  ordered.clear();
  WorldAtlasGraphic* shown = view.Get();
  if (shown) {
    const Rect viewport = shown->VisibleMapRect();
    const Marker* selected = shown->Highlighted.get();
    const Vector2 centre = shown->Centre();
    for (const WorldAtlasGraphic::MarkerRef& marker : shown->Markers) {
      if (!marker || !shown->Visible(*marker)) continue;
      const std::string& kind = marker->Kind;
      if (kind == "site"sv || kind == "hq-site"sv || kind == "water"sv) continue;
      const Vector2 at = marker->PresentedPosition();
      // Dropped before the sort: a NaN distance is neither less than nor equal to another, which
      // breaks the strict order std::sort requires. It would also spread into the caption's
      // rectangle.
      if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(marker->WorldSize)) continue;
      if (!Inside(viewport, shown->MarkerPoint(*marker))) continue;
      const Vector2 d = at - centre;
      ordered.push_back({marker.get(), Layout177::Priority(*marker, selected), d.x * d.x + d.y * d.y});
    }
    // Lower priority values come first, then markers nearer the view's centre. std::sort may swap
    // equal entries, so the position settles ties; otherwise captions of equal rank could trade
    // places between frames.
    std::sort(ordered.begin(), ordered.end(), [](const Candidate& a, const Candidate& b) {
      if (a.priority != b.priority) return a.priority < b.priority;
      if (a.distance != b.distance) return a.distance < b.distance;
      if (a.marker->Position.x != b.marker->Position.x) return a.marker->Position.x < b.marker->Position.x;
      return a.marker->Position.y < b.marker->Position.y;
    });
    // The player's own colony model, and the selected one's, stay uncovered.
    const float zoom = shown->Zoom();
    // Runs before any caption is placed, so even the first in priority finds this room taken.
    // Markers not drawn as a model at this zoom reserve nothing.
    for (const Candidate& candidate : ordered) {
      const Marker& marker = *candidate.marker;
      if (!Presentation::IsColony(marker) || !(&marker == selected || Presentation::IsOwn(marker)) ||
          !Presentation::UsesModel(marker, zoom))
        continue;
      Rect bounds;
      if (BoundsOf(marker, bounds))
        occupied.push_back({bounds.x - 2, bounds.y - 2, bounds.width + 4, bounds.height + 4});
    }
    ReserveChips(*shown);
    const int budget = Layout177::LabelBudget(zoom);
    // The budget counts captions really shown. A marker with nothing to say or no room leaves
    // `used` as it was, so its share passes to the next one. Sector names are not limited by it.
    for (const Candidate& candidate : ordered) {
      if (used >= budget) break;
      CaptionMarker(*candidate.marker);
    }
    // The sector names fill what room is left; they never push a marker's caption.
    if (sectorNames.empty())
      for (int sector = 0; sector < 64; ++sector) sectorNames.push_back(Frontier::FrontierLayout::SectorName(sector));
    // Eight rows of eight sectors, 125 cells a side, cover 1000 cells each way. The anchor lies 10
    // cells in from the corner: sector 19 is row 2, column 3, so it asks for (385, 260).
    for (int sector = 0; sector < 64; ++sector) {
      const int row = sector / 8, column = sector % 8;
      const Vector2 anchor = shown->MapPoint(static_cast<float>(column) * 125 + 10, static_cast<float>(row) * 125 + 10);
      const std::optional<Rect> at =
          Layout177::TryPlace(viewport, anchor, {SectorWidth, SectorHeight}, occupied, false);
      if (!at) continue;
      occupied.push_back(*at);
      ShowPlain(*at, sectorNames[static_cast<size_t>(sector)]);
    }
  }
  // Also reached without a view, with `used` at 0, so every caption is hidden. Clearing For drops
  // a borrowed pointer to a marker that may not outlive the view's list.
  for (size_t i = static_cast<size_t>(used); i < pool.size(); ++i) {
    pool[i].For = nullptr;
    if (pool[i].Root) SetShown(pool[i].Root->GetGameObject(), false);
  }
}

// The march queue's chips lie over the map: a caption under one could not be read. The queue
// refreshes after this layer in the late frame, so it is brought up to date first, or a chip
// that just appeared would be missed for a frame.
void WorldAtlasLabels::ReserveChips(WorldAtlasGraphic& shown) {
  WorldMarchQueue* chips = queue.Get();
  if (!chips) {
    Engine::GameObject* layer = shown.GetGameObject().FindChild("WorldMarchQueue");
    chips = layer ? layer->GetComponent<WorldMarchQueue>() : nullptr;
    if (!chips) return;
    queue = chips;
  }
  const Engine::UI::RectTransform* space = shown.GetRectTransform();
  if (!space) return;
  chips->Refresh();
  // Marks where the chips begin. The model rectangles before this index already have their 2-unit
  // margin, so widening from 0 would grow them twice.
  const size_t first = occupied.size();
  chips->ShownRects(*space, occupied);
  for (size_t i = first; i < occupied.size(); ++i) {
    Rect& chip = occupied[i];
    chip = {chip.x - 2, chip.y - 2, chip.width + 4, chip.height + 4};
  }
}

// Layout calls this only while the view exists, so the view is dereferenced unchecked. A success
// adds one rectangle to `occupied` and takes one pool entry; every early return before that leaves
// both untouched.
void WorldAtlasLabels::CaptionMarker(const Marker& marker) {
  const WorldAtlasGraphic& shown = *view.Get();
  const Vector2 p = shown.MarkerPoint(marker);
  const float zoom = shown.Zoom();
  const Marker* selectedMarker = shown.Highlighted.get();
  const bool own = Presentation::IsOwn(marker);
  const bool colony = Presentation::IsColony(marker);
  const bool named = Layout177::HasName(marker, selectedMarker, zoom);
  bool allianceLine = false, badge = false;
  if (colony) {
    // A name of spaces, tabs or line breaks counts as missing. The alliance line also needs a
    // shown player name, since it stands under it.
    const bool hasPlayer = marker.PlayerName205.find_first_not_of(" \t\r\n") != std::string::npos;
    allianceLine = named && hasPlayer && marker.AllianceName205.find_first_not_of(" \t\r\n") != std::string::npos;
    badge = marker.Level > 0;
  } else {
    badge = marker.Level >= 1 && (marker.Kind == "resource"sv || marker.Kind == "npc"sv);
  }
  if (!named && !badge) return;
  const bool selected = &marker == selectedMarker;
  const bool important = selected || own;
  // Other markers' captions fade with their model. One at 0.01 or less is skipped here, before it
  // can take room or budget from a visible one.
  float alpha = 1;
  if (!important && marker.Kind != "centre"sv && marker.Kind != "fortress"sv)
    alpha = Presentation::ModelOpacity(marker, zoom);
  if (alpha <= 0.01f) return;
  // The symbol's share, from 0 to 1. Each blend below has the form a + h × (b - a), so 0 gives the
  // layout for the model and 1 the one for the symbol, and the caption slides between them instead
  // of jumping.
  const float h = std::clamp(Presentation::SymbolOpacity(marker, zoom), 0.0f, 1.0f);

  float w = 22;
  if (named && colony && !selected)
    w = zoom >= 22 ? 162 : 148;
  else if (named)
    w = selected ? 174 : 134;
  // Important names narrow towards 142 as the symbol takes over: a selected one of 174 is 158 at h
  // = 0.5 and 142 at h = 1. A width of 134 stays.
  if (important && named) w += h * (std::min(w, 142.0f) - w);
  const float height = allianceLine ? 32 : (named ? 24 : 20);

  const float scale = shown.MapScale();
  // Distance from the marker's point down to the caption's middle: half the height, then 34 % of
  // the model's drawn size but at least 15, then 2. A small model and a height of 24 give 12 + 15
  // + 2 = 29.
  float o = height / 2 + std::max(Presentation::ModelSize(marker) * scale * 0.34f, 15.0f) + 2;
  Rect bounds;
  // With known bounds the caption's top edge goes 6 units below the model's lowest edge, which
  // clears the 2-unit margin Layout reserved around it.
  if (important && colony && BoundsOf(marker, bounds)) o = height / 2 + (p.y - bounds.YMin()) + 6;
  const float symbolSize = Presentation::SymbolSize(marker, zoom, selected);
  o += h * (height / 2 + symbolSize / 2 + 4 - o);
  const Vector2 plain{p.x, p.y - o};

  Rect viewport = shown.VisibleMapRect();
  if (important) viewport = {viewport.x + 34, viewport.y, viewport.width - 34 - 56, viewport.height};

  // While a symbol shows, an important caption is tried beside it first, on the roomier side and
  // then on the other. Only if both fail does it go to the plain place below the marker.
  if (important && named && Presentation::SymbolOpacity(marker, zoom) > 0.01f) {
    const float half = symbolSize / 2 + 6;
    const float extra = (std::max(height, 28.0f) - height) * h;
    const float freeLeft = p.x - half - viewport.XMin() - 3;
    const float freeRight = viewport.XMax() - 3 - p.x - half;
    const bool leftFirst = freeLeft >= freeRight;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool left = (attempt == 0) == leftFirst;
      const float free = left ? freeLeft : freeRight;
      if (free < 100) continue;
      // Shrinks to the free room in step with h: with w = 142 and 120 free, the width is 131 at h
      // = 0.5 and 120 at h = 1.
      const float w2 = w + h * (std::min(w, free) - w);
      const Vector2 beside{p.x + (left ? -1.0f : 1.0f) * (half + w2 / 2), p.y};
      const Vector2 anchor = plain + (beside - plain) * h;
      const Vector2 size{w2, height + (w2 < 125 ? extra : 0)};
      if (const std::optional<Rect> at = Layout177::TryPlace(viewport, anchor, size, occupied, false)) {
        occupied.push_back(*at);
        ShowMarker(*at, marker, named, important, selected, own, allianceLine, badge, alpha, size.y);
        return;
      }
    }
  }
  const std::optional<Rect> at = Layout177::TryPlace(viewport, plain, {w, height}, occupied, important);
  if (!at) return;
  occupied.push_back(*at);
  ShowMarker(*at, marker, named, important, selected, own, allianceLine, badge, alpha, height);
}

// Hands out the next pool entry and builds one only when all are taken. The entry may last have
// shown another marker or a sector, so callers must set or hide every part that differs. They
// finish with the reference before the next call, which may grow the pool.
WorldAtlasLabels::Caption& WorldAtlasLabels::Take(const Rect& at) {
  if (static_cast<size_t>(used) >= pool.size()) {
    Engine::UI::RectTransform& layer = Engine::UI::RectTransform::Require(GetGameObject());
    Caption caption;
    const MapPoolRoot made = MakeMapPoolRoot("MapLabel_" + std::to_string(pool.size()), layer, RootPlacement);
    caption.Root = made.Root;
    caption.Fade = made.Fade;
    caption.Rim = made.Rim;
    caption.Root->SetPivot(RootPivot);
    Engine::UI::RectTransform& panel = UiBuilder::Create("Panel", *caption.Root);
    PanelPlacement.ApplyTo(panel);
    caption.Background = &RoundedImage(panel.GetGameObject());
    Engine::UI::RectTransform& accent = UiBuilder::Create("Priority", *caption.Root);
    AccentPlacement.ApplyTo(accent);
    caption.Accent = accent.GetGameObject().AddComponent<Engine::UI::Image>();
    caption.Accent->SetRaycastTarget(false);
    caption.Name = &PlainText("Caption", *caption.Root, 10, Color::White(), Engine::FontStyle::Bold,
                              Engine::UI::TextAnchor::MiddleLeft);
    caption.Name->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    caption.Name->SetResizeTextForBestFit(true);
    caption.Name->SetResizeTextMinSize(9);
    caption.Name->SetResizeTextMaxSize(11);
    caption.Alliance = &PlainText("AllianceCaption", *caption.Root, 9, Color::White(), Engine::FontStyle::Normal,
                                  Engine::UI::TextAnchor::MiddleLeft);
    caption.Alliance->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    Engine::UI::RectTransform& badge = UiBuilder::Create("LevelBadge", *caption.Root);
    caption.Badge = &RoundedImage(badge.GetGameObject());
    caption.Prefix =
        &PlainText("CC", badge, 7, PrefixColour, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
    caption.Prefix->SetText("CC");
    caption.Prefix->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    PrefixPlacement.ApplyTo(*caption.Prefix->GetRectTransform());
    caption.Level =
        &PlainText("Level", badge, 10, Color::White(), Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
    caption.Level->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    pool.push_back(caption);
  }
  Caption& caption = pool[static_cast<size_t>(used++)];
  SetShown(caption.Root->GetGameObject(), true);
  const Engine::UI::RectTransform* viewRect = view.Get() ? view.Get()->GetRectTransform() : nullptr;
  // `at` is in the view's coordinates, while the root is anchored to the middle of its layer, so
  // the view's centre is subtracted. With a view rect from 0 to 300, a caption centred at 200 goes
  // to 50.
  caption.Root->SetAnchoredPosition(at.Center() - (viewRect ? viewRect->Rect().Center() : Vector2()));
  caption.Root->SetSizeDelta(at.Size());
  caption.Shown = at;
  return caption;
}

void WorldAtlasLabels::ShowMarker(const Rect& at, const Marker& marker, bool named, bool important, bool selected,
                                  bool own, bool allianceLine, bool badge, float alpha, float) {
  Caption& caption = Take(at);
  caption.For = &marker;
  const WorldAtlasGraphic& shown = *view.Get();
  const bool colony = Presentation::IsColony(marker);
  caption.Fade->SetAlpha(alpha);
  // Selection wins over ownership, and ownership over alliance. A colony's accent keeps the colour
  // of its relation, so that can still be read when the rim shows the selection.
  Color rim = OtherRim;
  if (selected)
    rim = SelectedRim;
  else if (own)
    rim = OwnRim;
  else if (marker.Relation177 == WorldMarkerRelation177::Alliance)
    rim = AllianceRim;
  caption.Rim->SetColor(rim);
  caption.Background->SetColor({0.035f, 0.075f, 0.115f, important ? 0.96f : 0.88f});
  SetShown(caption.Accent->GetGameObject(), named);
  caption.Accent->SetColor(colony ? WorldMarkerIdentity177::ColorFor(marker.Relation177) : rim);

  const bool hasPlayer = colony && marker.PlayerName205.find_first_not_of(" \t\r\n") != std::string::npos;
  SetShown(caption.Name->GetGameObject(), named);
  if (named) {
    if (hasPlayer)
      SetText(*caption.Name, marker.PlayerName205);
    else if (marker.March && !marker.March->Caption.empty())
      SetText(*caption.Name, marker.March->Label());
    else
      SetText(*caption.Name, marker.Name);
    const int size = colony || selected || shown.Zoom() >= 22 ? 11 : 10;
    caption.Name->SetFontSize(size);
    // Best fit may shrink the text from `size` down to this. A player's name stops at 10, other
    // names at 9.
    caption.Name->SetResizeTextMinSize(std::min(size, hasPlayer ? 10 : 9));
    caption.Name->SetResizeTextMaxSize(size);
    caption.Name->SetColor(NameColour);
    NamePlacements[allianceLine ? 1 : 0][badge ? 1 : 0].ApplyTo(*caption.Name->GetRectTransform());
  }
  SetShown(caption.Alliance->GetGameObject(), allianceLine);
  if (allianceLine) {
    SetText(*caption.Alliance, "[" + marker.AllianceName205 + "]");
    caption.Alliance->SetColor(WorldMarkerIdentity177::ColorFor(marker.Relation177));
    caption.Alliance->SetFontSize(9);
    AlliancePlacements[badge ? 1 : 0].ApplyTo(*caption.Alliance->GetRectTransform());
  }
  SetShown(caption.Badge->GetGameObject(), badge);
  if (badge) {
    (named ? NamedBadge : BadgeAlone).ApplyTo(*caption.Badge->GetRectTransform());
    caption.Badge->SetColor(important ? StrongBadge : PlainBadge);
    const bool prefix = named && colony;
    SetShown(caption.Prefix->GetGameObject(), prefix);
    SetText(*caption.Level, std::to_string(marker.Level));
    caption.Level->SetFontSize(10);
    (prefix ? LevelBesidePrefix : LevelAlone).ApplyTo(*caption.Level->GetRectTransform());
  }
}

void WorldAtlasLabels::ShowPlain(const Rect& at, const std::string& text) {
  Caption& caption = Take(at);
  caption.For = nullptr;
  caption.Fade->SetAlpha(0.65f);
  caption.Rim->SetColor(SectorRim);
  caption.Background->SetColor(SectorBackground);
  SetShown(caption.Accent->GetGameObject(), false);
  SetShown(caption.Badge->GetGameObject(), false);
  SetShown(caption.Alliance->GetGameObject(), false);
  SetText(*caption.Alliance, {});
  SetShown(caption.Name->GetGameObject(), true);
  SetText(*caption.Name, text);
  caption.Name->SetFontSize(9);
  // Take leaves best fit on for every name, so equal limits pin the size at 9.
  caption.Name->SetResizeTextMinSize(9);
  caption.Name->SetResizeTextMaxSize(9);
  caption.Name->SetColor(SectorText);
  SectorNamePlacement.ApplyTo(*caption.Name->GetRectTransform());
}

}  // namespace QuarnHalvane::UI
