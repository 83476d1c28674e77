/*
 * Builds the world map sheet: a clipped map view on top, rows of tool and filter buttons under it,
 * and below them rows that show either an overview or the details of one selected marker. Opening
 * it gathers markers from the atlas and the session, hands them to the view and connects callbacks
 * for taps and view changes. The search buttons look up a marker by kind and id, move the view
 * there and then draw its details the way a tap does. The view handle, the sheet ticket and the
 * selected marker are shared by these steps, so drawing first checks that the sheet and view are
 * still alive. The selection code can also draw for a separate frontier view when one is supplied.
 */
#include "ui/screens/world/legacy_world_map.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/map_object_kind.h"
#include "core/world_distance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/world_gathering.h"
#include "session/game_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/world/world_mini_map.h"
#include "ui/screens/world/world_texts.h"
#include "world_map/creature_rules.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

namespace {

constexpr Color ViewportColour{0.13f, 0.2f, 0.23f, 1};
constexpr Color Gold{0.88f, 0.72f, 0.4f, 1};
constexpr Color Muted{0.72f, 0.8f, 0.86f, 1};
constexpr Color CreatureColour{0.95f, 0.42f, 0.31f, 1};
constexpr Color HomeColour{0.3f, 0.84f, 1, 1};
constexpr Color MapButtonColour{0.075f, 0.17f, 0.23f, 1};

// The MAP button in the view's upper-right corner: its caption at the foot, the mini-map above it.
constexpr UiPlacement MapButtonPlace = UiPlacement::Box({1, 1}, {-73, -129}, {65, 72});
constexpr UiPlacement MapCaptionPlace = UiPlacement::Bottom({2, 1, 2, 0}, 15);
// Half of the 48 width left of the middle centres it. Its foot lies 72 - 55 = 17 above the
// button's foot, just clear of the caption, which takes 1 to 16.
constexpr UiPlacement MapMiniPlace = UiPlacement::Box({0.5f, 1}, {-24, -55}, {48, 48});
// The large mini-map's card fills the space below the tools, however tall the screen leaves it:
// the title, the hint at the foot, and between them the largest square that fits, holding the map.
constexpr UiPlacement CardPlace = UiPlacement::Fill({2, 6, 2, 0});
constexpr UiPlacement CardTitlePlace = UiPlacement::Top({14, 0, 14, 6}, 28);
// The title ends 6 + 28 = 34 below the top and the hint 8 + 20 = 28 above the foot, so the insets
// of 38 and 32 leave a gap of 4 on either side. Change them together with the two places beside
// this one.
constexpr UiPlacement CardSquarePlace = UiPlacement::Fill({14, 32, 14, 38});
constexpr UiPlacement CardHintPlace = UiPlacement::Bottom({14, 8, 14, 0}, 20);

// The marker is shared, so the view's list, its highlight and mapSelection can refer to one
// object, and a selected marker survives the replacement of the list it came from.
MarkerRef MakeMarker(std::string kind, int32_t id, std::string name, int32_t level, Vector2 position, Color color) {
  auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
  marker->Kind = std::move(kind);
  marker->Id = id;
  marker->Name = std::move(name);
  marker->Level = level;
  marker->Position = position;
  marker->Color = color;
  return marker;
}

// A position's whole part as the card reads it; a point off any map reads 0.
std::string WholeText(float value) {
  // Converting a NaN, an infinity or a value outside the integer's range is undefined, so these
  // are turned away before the cast. The cast drops the fraction: 412.5 reads "412".
  if (!std::isfinite(value) || std::fabs(value) > 1e9f) return "0";
  return std::to_string(static_cast<int64_t>(value));
}

// Cell (412, 88) gives (412.5, 88.5). WholeText cuts the half off again, so the heading shows the
// cell's own numbers.
Vector2 CellCentre(const Core::WorldCoordinate& cell) {
  return {static_cast<float>(cell.X()) + 0.5f, static_cast<float>(cell.Y()) + 0.5f};
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A row of equal buttons inserted among the sheet's fixed rows.
RectTransform& ToolRow(Engine::GameObject& sheet, const char* name, float height, int index) {
  RectTransform& row = UiBuilder::Create(name, *sheet.GetComponent<RectTransform>());
  row.GetGameObject().SetSiblingIndex(index);
  UiBuilder::FixedHeight(row.GetGameObject(), height);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 4, {});
  return row;
}

// Preferred and minimum widths of 0 take the caption's length out of the reckoning, so the equal
// flexible weights share the row evenly. A LayoutElement already on the button is reused rather
// than doubled.
void Flexible(Engine::UI::Button& button) {
  auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetPreferredWidth(0);
  element->SetMinWidth(0);
}

}  // namespace

LegacyWorldMap::LegacyWorldMap(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet)
    : context(context), widgets(widgets), sheet(sheet) {
  // This hook and the two below capture this, so they may be called only while this object lives.
  context.HooksOf<ReopenHooks>().ShowWorldMap = [this] { ShowLegacyWorldMap(); };
  SheetHostHooks& hooks = context.HooksOf<SheetHostHooks>();
  // Together with FocusWorldMap this lets other code note where the map looks and return there.
  // With no live view the first gives nullopt and the second does nothing.
  hooks.AtlasView = [this]() -> std::optional<WorldMapFocus> {
    const WorldAtlasGraphic* view = AtlasView();
    if (!view) return std::nullopt;
    return WorldMapFocus{view->Centre(), view->Zoom()};
  };
  hooks.FocusWorldMap = [this](WorldMapFocus focus) {
    if (WorldAtlasGraphic* view = AtlasView()) view->Focus(focus.centre.x, focus.centre.y, focus.zoom);
  };
}

// A view whose object, or a parent of it, is already due for destruction counts as gone, so
// callers do not act on a map that is being torn down while its handle still resolves.
WorldAtlasGraphic* LegacyWorldMap::AtlasView() const {
  WorldAtlasGraphic* view = atlasView.Get();
  return view && !view->GetGameObject().IsDestroyPendingInHierarchy() ? view : nullptr;
}

// The view asks this through the InputBlocked callback set in ShowLegacyWorldMap. One of the three
// is enough to block, and the hooks after it are then not called.
bool LegacyWorldMap::InputBlocked() const {
  return context.Call("ChatOverlayOpen", context.HooksOf<SheetHostHooks>().ChatOverlayOpen) ||
         context.Call("MiniGameActive", context.HooksOf<PollHooks>().MiniGameActive) ||
         context.Call("DrawerShowing", context.HooksOf<DrawerHooks>().DrawerShowing);
}

// The default also takes in numbers that match no variant, so a title comes back for any input.
std::string LegacyWorldMap::VariantTitle(int32_t variant) const {
  switch (static_cast<Core::CreatureVariant>(variant)) {
    case Core::CreatureVariant::Raider:
      return context.L("Akıncı", "Raider");
    case Core::CreatureVariant::Guardian:
      return context.L("Muhafız", "Guardian");
    default:
      return context.L("Muharip", "Warship");
  }
}

// Collects the markers in a fixed order: atlas scenery, centre, world objects, creatures, resource
// nodes, home. The kind strings given here are keys: FocusWorld searches by them and
// SelectWorldTarget branches on them, so a renamed kind must be changed there as well.
std::vector<MarkerRef> LegacyWorldMap::LegacyMarkers() const {
  std::vector<MarkerRef> markers;
  const Session::GameSession* session = context.Session();
  const World::WorldMap* world = session ? session->World() : nullptr;

  std::optional<World::WorldAtlas> atlas;
  // A format error leaves atlas empty and the map goes on without scenery or atlas levels. Other
  // exceptions are not caught here.
  try {
    atlas = World::WorldAtlas::Load();
  } catch (const World::WorldAtlasFormatError& error) {
    Engine::Log::Warning(std::string("[LegacyWorldMap] The world atlas does not read: ") + error.what());
  }
  // The pointers refer into atlas->Objects, so atlas must stay unchanged and in scope while this
  // table is used. If two entries share an id, emplace keeps the first.
  std::unordered_map<int32_t, const World::AtlasEntry*> atlasById;
  if (atlas) {
    for (const World::AtlasEntry& entry : atlas->Objects) {
      atlasById.emplace(entry.RuntimeId, &entry);
      // Only water and guns become markers straight from the atlas. The other entries serve as a
      // lookup by id for the names and levels of the world's objects below.
      if (entry.Kind != "water" && entry.Kind != "gun") continue;
      markers.push_back(MakeMarker(entry.Kind, entry.RuntimeId,
                                   entry.Kind == "gun" ? context.L("Merkez topu", "Central gun") : std::string(), 0,
                                   {static_cast<float>(entry.X), static_cast<float>(entry.Y)}, Gold));
    }
  }
  markers.push_back(MakeMarker("centre", 0, context.L("Merkez Kale", "Central Fortress"), 0, {500, 500}, Gold));
  // Past this check session is non-null as well, because world was obtained from it. The code
  // below relies on that and uses session without testing it again.
  if (!world) {
    Engine::Log::Warning(
        "[LegacyWorldMap] The session has no world map; the map shows the atlas scenery and the centre");
    return markers;
  }

  const bool atlasWorld = world->AlgorithmVersion() == World::WorldAtlas::Version;
  for (const std::unique_ptr<World::MapObject>& object : world->Objects()) {
    // Colonies get no marker in this loop; the player's own is added at the end as "home".
    if (!object || object->Kind() == Core::MapObjectKind::Colony) continue;
    const Core::MapObjectKind kind = object->Kind();
    const bool outpost = kind == Core::MapObjectKind::Outpost;
    const auto found = atlasById.find(object->ObjectId());
    const World::AtlasEntry* entry = found != atlasById.end() ? found->second : nullptr;
    std::string name;
    // The facility name is built from the entry's resource only when the world's algorithm version
    // equals the atlas version. Otherwise the object is named by its kind.
    if (atlasWorld && entry && entry->Kind == "facility") {
      name = context.ResourceTitle(entry->Subtype) + context.L(" Tesisi", " Facility");
    } else {
      switch (kind) {
        case Core::MapObjectKind::Outpost:
          name = context.L("Sömürge yuvası", "Settlement site");
          break;
        case Core::MapObjectKind::Station:
          name = context.L("İstasyon", "Station");
          break;
        case Core::MapObjectKind::Fortress:
          name = context.L("Kale", "Fortress");
          break;
        case Core::MapObjectKind::Temple:
          name = context.L("Tapınak", "Temple");
          break;
        default:
          name = context.L("Birlik tesisi", "Alliance facility");
          break;
      }
    }
    // Level 0 stands for "no level": SelectWorldTarget leaves the "Lv" part out of the heading
    // below 1.
    const int32_t level = entry ? entry->Level.value_or(0) : 0;
    // Outposts get the kind "site". The rest use the text of their enum value in lower case, since
    // the comparisons in SelectWorldTarget are in lower case.
    markers.push_back(MakeMarker(outpost ? "site" : LowerCase(Core::ToString(kind)), object->ObjectId(),
                                 std::move(name), level, CellCentre(object->Coordinate()), outpost ? Muted : Gold));
  }

  const Economy::BuildingManager* buildings = session->Buildings();
  // Stays 0 without a building manager. It decides which creatures are visible and is also the
  // level shown on the home marker.
  int32_t commandCentre = 0;
  if (buildings)
    Engine::GuardedCall("LegacyWorldMap", "CommandCenterLevel", {},
                        [&] { commandCentre = buildings->CommandCenterLevel(); });
  for (const std::unique_ptr<World::CreatureSlot>& slot : world->CreatureSlots()) {
    // A creature that is not visible at this command centre level gets no marker, so FocusWorld
    // finds nothing for its id and leaves the view alone.
    if (!slot || !World::CreatureScaling::IsVisibleTo(slot->Level(), commandCentre)) continue;
    markers.push_back(MakeMarker("npc", slot->ObjectId(), VariantTitle(static_cast<int32_t>(slot->Variant())),
                                 slot->Level(), CellCentre(slot->Coordinate()), CreatureColour));
  }

  // A node without a level counts as 1, so its heading shows "Lv1", unlike the world objects
  // above, whose missing level becomes 0 and is not shown.
  if (const Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session)) {
    for (const World::AtlasEntry& node : gathering->Nodes())
      markers.push_back(MakeMarker("resource", node.RuntimeId,
                                   WorldTexts::ResourceSiteTitle208(context, node.ResourceId), node.Level.value_or(1),
                                   {static_cast<float>(node.X), static_cast<float>(node.Y)},
                                   WorldTexts::ResourceColor(node.ResourceId)));
  }

  const Core::WorldCoordinate& home = session->PlayerColony();
  // Without a valid colony there is no home marker, and FocusHome falls back to the map's centre.
  if (home.IsValid())
    markers.push_back(
        MakeMarker("home", -1, context.L("Ana koloni", "Home colony"), commandCentre, CellCentre(home), HomeColour));
  return markers;
}

// Goes to the centre point (500, 500), where the Central Fortress marker also stands, when there
// is no session or the colony's position is not valid.
void LegacyWorldMap::FocusHome() {
  WorldAtlasGraphic* view = atlasView.Get();
  if (!view) return;
  const Session::GameSession* session = context.Session();
  const bool known = session && session->PlayerColony().IsValid();
  const Vector2 at = known ? CellCentre(session->PlayerColony()) : Vector2{500, 500};
  view->Focus(at.x, at.y, HomeZoom);
}

void LegacyWorldMap::ShowLegacyWorldMap() {
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Dünya haritası", "World map"));
  sheetTicket = scope ? scope->Ticket() : SheetTicket();
  Engine::GameObject* modal = scope ? scope->Sheet() : nullptr;
  Engine::GameObject* scrolling = modal ? modal->FindChild("Viewport") : nullptr;
  if (!scrolling) return;
  // The map takes the place of the scrolling rows and the two button rows follow it, which moves
  // the rows down. With the rows at index 2 the map goes to 2, the toolbar to 3, the filters to 4,
  // and the rows end at 5.
  const int index = scrolling->SiblingIndex();

  const Vector2 screen = Engine::UI::Canvas::ScreenSize();
  // Takes 38% of the screen's height as measured on a layout 390 wide, held between 230 and 330. A
  // 1080 by 1920 screen gives 1920 * 390 / 1080 = 693, so about 263; a 1920 by 1080 one gives
  // about 83 and is raised to 230. The max keeps a width of 0 from dividing by zero.
  const float height = std::clamp(screen.y * 390 / std::max(screen.x, 1.0f) * 0.38f, 230.0f, 330.0f);
  Engine::UI::Image& viewport =
      UiBuilder::Panel("WorldMapViewport", *modal->GetComponent<RectTransform>(), ViewportColour);
  viewport.GetGameObject().SetSiblingIndex(index);
  UiBuilder::FixedHeight(viewport.GetGameObject(), height);
  // Clips the map to the viewport, since the zoomed map can reach beyond it and would cover the
  // rows around it.
  viewport.GetGameObject().AddComponent<Engine::UI::RectMask2D>();

  RectTransform& mapRect = UiBuilder::Create("WorldMap", *viewport.GetRectTransform());
  UiBuilder::Stretch(mapRect, 0);
  WorldAtlasGraphic* view = mapRect.GetGameObject().AddComponent<WorldAtlasGraphic>();
  atlasView = view;
  // A marker from an earlier opening must not be drawn again by RedrawWorldTarget.
  mapSelection = nullptr;
  view->SetFrontierPresentation(false);
  view->InputBlocked = [this] { return InputBlocked(); };
  view->English = [this] { return context.English(); };
  view->Selected = [this](const MarkerRef& marker) { SelectWorldTarget(marker); };
  view->ViewChanged = [this] { ShowMapButton(); };
  view->Markers = LegacyMarkers();

  // Made before FocusHome, so that a ViewChanged raised by that move finds mapButton pointing at
  // this sheet's button.
  BuildMapButton(*viewport.GetRectTransform());
  BuildToolbar(*modal, index + 1);
  BuildFilters(*modal, index + 2);
  FocusHome();
  WorldOverview();
}

// Guards the drawing into context.Sheets().Content(), which belongs to whichever sheet is showing.
// Without it, details of a map already closed could land in another sheet's rows.
bool LegacyWorldMap::SheetOpen() const { return sheetTicket.Open() && AtlasView(); }

// The frontier view clears its own details through its callback; the sheet's rows are left
// untouched in that case.
void LegacyWorldMap::ClearWorldDetails(bool onFrontier) {
  if (onFrontier) {
    if (frontier.clear) frontier.clear();
    return;
  }
  // Dropped before the rows go, so that a refresh set up for them does not run after they are
  // gone.
  context.Sheets().SetRefreshDetails(nullptr);
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  Engine::GameObject& content = rows->GetGameObject();
  // Counting down keeps the remaining indices right even if a child leaves the list at once.
  // Deactivating first hides the row and takes it out of the layout without waiting for its
  // destruction.
  for (size_t i = content.ChildCount(); i-- > 0;) {
    if (Engine::GameObject* child = content.Child(i)) {
      child->SetActive(false);
      Engine::Object::Destroy(child);
    }
  }
}

// Draws the rows that show when nothing is selected. It clears both the selection and the view's
// highlight, so RedrawWorldTarget does nothing until another target is chosen.
void LegacyWorldMap::WorldOverview() {
  if (!SheetOpen()) return;
  ClearWorldDetails(false);
  mapSelection = nullptr;
  if (WorldAtlasGraphic* view = AtlasView()) view->Highlighted = nullptr;
  context.Call("DrawHomeOverview", context.HooksOf<FrontierHooks>().DrawHomeOverview);
  sheet.Help(context.L("Haritayı sürükle; hedefe dokun. Boş alana dokunarak yakınlaş.",
                       "Drag the map; tap a target. Tap empty space to zoom in."));
  const Session::GameSession* session = context.Session();
  const World::WorldMap* world = session ? session->World() : nullptr;
  if (world && world->AlgorithmVersion() != World::WorldAtlas::Version)
    sheet.Paragraph(context.L("Kayıtlı dünyanın yerleşimi korunuyor. Yeni kaynaklar eklendi.",
                              "Your saved world's layout is preserved. New resources are available."));
  sheet.ActionButton("WorldFindMetal", context.L("Yakınımdaki Metal Toplama Alanı", "Nearby Metal Gathering Site"),
                     [this] { FindWorldResource("Metal"); });
  if (RectTransform* rows = context.Sheets().Content()) {
    RectTransform& others = UiBuilder::Create("OtherResources", *rows);
    UiBuilder::FixedHeight(others.GetGameObject(), 42);
    UiBuilder::HorizontalGroup(others.GetGameObject(), 4, {});
    for (const char* id : {"Ionex", "Water", "EnergyCrystal"}) {
      // Each button's lambda keeps its own copy of the resource id, which is needed long after
      // this loop has ended.
      const std::string resource = id;
      Flexible(widgets.MakeButton(others, "WorldFind_" + resource, context.ResourceTitle(resource),
                                  [this, resource] { FindWorldResource(resource); }));
    }
  }
  sheet.ActionButton("WorldFindNpc", context.L("Yakınımdaki uygun NPC", "Nearby available NPC"), [this] {
    // The session is looked up again on the tap rather than captured, because the one that drew
    // the row may have been replaced by then.
    const Session::GameSession* current = context.Session();
    const Fleets::CreatureHuntService* hunts = current ? current->Hunts() : nullptr;
    if (!hunts) return;
    const std::vector<const World::CreatureSlot*> found = hunts->Search(1);
    if (!found.empty() && found.front()) FocusWorld("npc", found.front()->ObjectId());
  });
  if (const Fleets::WorldGathering* gathering = session ? Session::WorldGatheringOf(*session) : nullptr) {
    for (const Core::WorldGatherMission& mission : gathering->State().Missions) {
      // The node id is copied for the lambda, so the tap does not depend on the mission still
      // existing. Slots count from 0 and the caption from 1: slot 0 reads "Gathering fleet 1".
      const int32_t node = mission.Node;
      sheet.ActionButton("WorldMission_" + std::to_string(mission.Slot),
                         context.L("Toplama filosu ", "Gathering fleet ") + std::to_string(mission.Slot + 1),
                         [this, node] { FocusWorld("resource", node); });
    }
  }
  sheet.ActionButton("WorldExploration", context.L("Keşif Ağı", "Exploration Network"), [this] {
    // Must be read before CloseSheet: once the view is going away Looking returns nullopt, and the
    // way back would lose the player's place.
    const std::optional<WorldMapFocus> focus = Looking();
    context.Sheets().CloseSheet();
    context.Call("OpenExploration", context.HooksOf<BuildingRouteHooks>().OpenExploration,
                 std::function<void()>([this, focus] { Reopen(focus); }));
  });
  GateSettlements(sheet.ActionButton("WorldSettlements", context.L("Sömürgelerim", "My settlements"),
                                     [this] { OpenSettlements(); }));
}

// The gate's condition is a function, so it can be asked again after the button is made. It holds
// while an OpenSettlementPanel hook is set, the same hook that OpenSettlements calls. A null
// button is accepted, so the result of ActionButton can be passed straight in.
void LegacyWorldMap::GateSettlements(Engine::UI::Button* button) {
  if (!button) return;
  ActionSlotGate::Bind(*button,
                       [this] { return static_cast<bool>(context.HooksOf<FrontierHooks>().OpenSettlementPanel); });
}

std::optional<WorldMapFocus> LegacyWorldMap::Looking() const {
  const WorldAtlasGraphic* view = AtlasView();
  if (!view) return std::nullopt;
  return WorldMapFocus{view->Centre(), view->Zoom()};
}

// The saved focus is applied last because ShowLegacyWorldMap itself ends up looking at home.
// Without a saved focus the map stays there.
void LegacyWorldMap::Reopen(const std::optional<WorldMapFocus>& focus) {
  ShowLegacyWorldMap();
  WorldAtlasGraphic* view = AtlasView();
  if (view && focus) view->Focus(focus->centre.x, focus->centre.y, focus->zoom);
}

// The place is noted before open runs, since that may replace this sheet. The second function
// given to Navigate is the way back and restores the place.
void LegacyWorldMap::FromLocalWorld(const std::function<void()>& open) {
  const std::optional<WorldMapFocus> focus = Looking();
  context.Sheets().Navigate(open, [this, focus] { Reopen(focus); });
}

void LegacyWorldMap::OpenSettlements() {
  context.Sheets().CloseSheet();
  context.Call("OpenSettlementPanel", context.HooksOf<FrontierHooks>().OpenSettlementPanel);
}

// Picks the nearest node of the resource that still has something left. With nodes at distances 40
// (empty), 55 and 70 it takes the one at 55; on equal distances the first one stays. If none
// qualifies, the view does not move.
void LegacyWorldMap::FindWorldResource(const std::string& resourceId) {
  Session::GameSession* session = context.Session();
  Fleets::WorldGathering* gathering = session ? Session::WorldGatheringOf(*session) : nullptr;
  if (!gathering || !session->PlayerColony().IsValid()) return;
  const Core::WorldCoordinate home = session->PlayerColony();
  std::optional<int32_t> nearest;
  double best = 0;
  for (const World::AtlasEntry& node : gathering->Nodes()) {
    if (node.ResourceId != resourceId) continue;
    const Core::WorldNodeState* state = gathering->NodeState(node.RuntimeId);
    if (!state || state->Remaining <= 0) continue;
    const double distance = Core::WorldDistance::Between(home, node.Coordinate());
    // A NaN accepted as the first distance would never be replaced, because distance < best is
    // false against NaN.
    if (!std::isfinite(distance)) continue;
    if (!nearest || distance < best) {
      nearest = node.RuntimeId;
      best = distance;
    }
  }
  if (nearest) FocusWorld("resource", *nearest);
}

// Does nothing when no marker has this kind and id, which covers targets that appeared after the
// markers were gathered on opening.
void LegacyWorldMap::FocusWorld(const std::string& kind, int32_t id) {
  WorldAtlasGraphic* view = AtlasView();
  if (!view) return;
  const auto found = std::find_if(view->Markers.begin(), view->Markers.end(), [&](const MarkerRef& marker) {
    return marker && marker->Kind == kind && marker->Id == id;
  });
  if (found == view->Markers.end()) return;
  // Holds the marker itself rather than the iterator, so the calls below stay valid even if the
  // view's list changes during them.
  const MarkerRef marker = *found;
  // Another filter could hide the very marker the view is about to move to.
  view->Filter = "all";
  view->Focus(marker->Position.x, marker->Position.y, FocusZoom);
  view->Highlighted = marker;
  SelectWorldTarget(marker);
}

void LegacyWorldMap::RedrawWorldTarget() {
  // Works on a copy because SelectWorldTarget takes its argument by reference and assigns
  // mapSelection while using it.
  if (const MarkerRef marker = mapSelection) SelectWorldTarget(marker);
}

// Draws the details of one marker, for a tap, for FocusWorld and for a redraw. A frontier view,
// when supplied, takes precedence and needs no open world map sheet; otherwise SheetOpen must
// hold. Old rows are cleared before new ones are added, so repeated calls do not pile up.
void LegacyWorldMap::SelectWorldTarget(const MarkerRef& marker) {
  if (!marker) return;
  WorldAtlasGraphic* frontierView = frontier.view ? frontier.view() : nullptr;
  const bool onFrontier = frontierView != nullptr;
  if (!onFrontier && !SheetOpen()) return;
  ClearWorldDetails(onFrontier);
  mapSelection = marker;
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;

  // A level 7 Raider at (412.5, 88.5) reads "Raider · Lv7    X:412 Y:88".
  std::string heading = marker->Name;
  if (marker->Level >= 1) heading += " · Lv" + std::to_string(marker->Level);
  heading += "    X:" + WholeText(marker->Position.x) + " Y:" + WholeText(marker->Position.y);
  sheet.Paragraph(heading, rows);
  // Drawing does not clear the message, so it survives redraws until the back button at the end is
  // pressed.
  if (!worldMessage.empty()) sheet.Paragraph(worldMessage, rows);

  const std::string& kind = marker->Kind;
  // The rows for these two kinds come from the worldMission callback. When it is not set, only the
  // heading, any message and the back button appear.
  if (kind == "resource" || kind == "npc") {
    if (worldMission) worldMission(marker);
  } else if (kind == "bot" || kind == "test-player" || kind == "test-fleet") {
    context.Call("DrawHomeColony", context.HooksOf<FrontierHooks>().DrawHomeColony, marker->Id);
  } else if (kind == "home") {
    sheet.ActionButton(
        "WorldBackColony", context.L("Koloniye dön", "Return to colony"), [this] { context.Sheets().CloseSheet(); },
        rows);
  } else if (kind == "facility") {
    sheet.Paragraph(context.L("Birlik kontrol tesisi. Bonus Birliğin tüm üyelerini kapsar. Ele geçirme ve bonus oranı "
                              "bu testte henüz açık değil.",
                              "Alliance facility. Its bonus covers all members. Capture and bonus values are not "
                              "active in this test."),
                    rows);
  } else if (kind == "fortress") {
    sheet.Paragraph(context.L("Kale ve Colossal yuvası. Kale rallisi bu testte henüz açık değil.",
                              "Fortress and Colossal site. Fortress rallies are not active in this test."),
                    rows);
  } else if (kind == "site") {
    sheet.Paragraph(context.L("Sömürge kuruluşu mevcut Birlik ve Ark koşullarını kullanır.",
                              "Settlement founding uses the existing alliance and Ark requirements."),
                    rows);
    GateSettlements(sheet.ActionButton(
        "WorldOpenSettlements", context.L("Sömürge yönetimi", "Settlement management"), [this] { OpenSettlements(); },
        rows));
  } else {
    // Reached by the kinds without a branch of their own, among them the centre, water and guns.
    sheet.Paragraph(context.L("Stratejik harita yapısı.", "Strategic map structure."), rows);
  }

  // Added whatever the kind, so there is a way back even when a branch above drew nothing.
  // onFrontier is captured by value: the button returns to the overview of the surface it was
  // drawn for.
  sheet.ActionButton(
      "WorldBackTargets", context.L("Hedef arama / aktif filolar", "Search targets / active fleets"),
      [this, onFrontier] {
        worldMessage.clear();
        if (onFrontier) {
          if (frontier.overview) frontier.overview();
        } else {
          WorldOverview();
        }
      },
      rows);
}

void LegacyWorldMap::BuildToolbar(Engine::GameObject& modal, int index) {
  RectTransform& row = ToolRow(modal, "WorldToolbar", 42, index);
  struct Tool {
    const char* id;
    const char* tr;
    const char* en;
    std::function<void(WorldAtlasGraphic&)> action;
  };
  // The two zoom factors are inverses, so a step out and a step in cancel: 3 becomes 2 and then 3
  // again, as long as the view does not limit the zoom in between.
  const Tool tools[] = {
      {"WorldHome", "Kolonim", "Home", [this](WorldAtlasGraphic&) { FocusHome(); }},
      {"WorldOverview", "Genel", "Overview", [](WorldAtlasGraphic& view) { view.Focus(500, 500, 1); }},
      {"WorldZoomOut", "−", "−", [](WorldAtlasGraphic& view) { view.ChangeZoom(2.0f / 3.0f); }},
      {"WorldZoomIn", "+", "+", [](WorldAtlasGraphic& view) { view.ChangeZoom(1.5f); }},
  };
  for (const Tool& tool : tools) {
    // The lambda holds a handle to the view of this opening, so a press after that view is gone
    // does nothing. The action is copied too, because the tools array ends with this method.
    Engine::Handle<WorldAtlasGraphic> shown = atlasView;
    std::function<void(WorldAtlasGraphic&)> action = tool.action;
    Flexible(widgets.MakeButton(row, tool.id, context.L(tool.tr, tool.en), [shown, action] {
      if (WorldAtlasGraphic* view = shown.Get()) action(*view);
    }));
  }
}

void LegacyWorldMap::BuildFilters(Engine::GameObject& modal, int index) {
  RectTransform& row = ToolRow(modal, "WorldFilters", 40, index);
  struct Filter {
    const char* key;
    const char* tr;
    const char* en;
  };
  for (const Filter& filter : {Filter{"all", "Tümü", "All"}, Filter{"resource", "Kaynak", "Resource"},
                               Filter{"npc", "NPC", "NPC"}, Filter{"facility", "Tesis", "Facility"}}) {
    Engine::Handle<WorldAtlasGraphic> shown = atlasView;
    std::string key = filter.key;
    Engine::UI::Button& button = widgets.MakeButton(row, std::string("WorldFilter_") + filter.key,
                                                    context.L(filter.tr, filter.en), [shown, key] {
                                                      if (WorldAtlasGraphic* view = shown.Get()) {
                                                        view->Filter = key;
                                                        // Assigning Filter changes only the value; the mesh
                                                        // is marked so that the markers are drawn again
                                                        // under the new filter.
                                                        view->MarkMeshDirty();
                                                      }
                                                    });
    Flexible(button);
    if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetFontSize(13);
  }
}

void LegacyWorldMap::BuildMapButton(RectTransform& viewport) {
  Engine::UI::Button& button =
      widgets.MakeButton(viewport, "FrontierOverview", context.L("HARİTA", "MAP"), [this] { ShowWorldAtlasCard(); });
  RectTransform& rect = *button.GetRectTransform();
  MapButtonPlace.ApplyTo(rect);
  // Keeps layout groups from moving the button away from the corner that MapButtonPlace gives it.
  if (auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>()) element->SetIgnoreLayout(true);
  SetBackground(button, MapButtonColour);
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    Placed(*caption, Engine::UI::TextAnchor::MiddleCenter, MapCaptionPlace);
    caption->SetFontSize(9);
  }
  RectTransform& miniRect = UiBuilder::Create("MiniMap", rect);
  MapMiniPlace.ApplyTo(miniRect);
  auto* mini = miniRect.GetGameObject().AddComponent<WorldMiniMap>();
  // The mini-map lies on top of the button and would otherwise catch the taps meant for it.
  mini->SetRaycastTarget(false);
  mini->SetView(atlasView.Get());
  mapButton = &button.GetGameObject();
}

// Runs whenever the view reports a change. The button shows only below MiniMapButtonZoom; at
// exactly that zoom it is hidden.
void LegacyWorldMap::ShowMapButton() {
  const WorldAtlasGraphic* view = atlasView.Get();
  Engine::GameObject* button = mapButton.Get();
  if (view && button) button->SetActive(view->Zoom() < MiniMapButtonZoom);
}

// Needs the sheet's scrolling area and a view to mirror, and otherwise leaves things as they are.
void LegacyWorldMap::ShowWorldAtlasCard() {
  SheetScope* scope = context.Sheets().Scope();
  Engine::GameObject* modal = scope ? scope->Sheet() : nullptr;
  Engine::GameObject* rows = modal ? modal->FindChild("Viewport") : nullptr;
  if (!rows || !atlasView.Get()) return;
  // Over the rows' view rather than in its scrolling column, so that it is never taller than what
  // shows; it replaces the card before.
  for (size_t i = rows->ChildCount(); i-- > 0;)
    if (Engine::GameObject* child = rows->Child(i); child && child->Name() == "MiniMapCard")
      Engine::Object::Destroy(child);
  Engine::UI::Image& card =
      UiBuilder::Panel("MiniMapCard", *rows->GetComponent<RectTransform>(), SheetWidgets::CardColour);
  RectTransform& cardRect = *card.GetRectTransform();
  CardPlace.ApplyTo(cardRect);
  Placed(HudWidgets::Label(cardRect, "CardTitle", "MINIMAP", 15, ColonyHudTables::Gold),
         Engine::UI::TextAnchor::MiddleLeft, CardTitlePlace);

  RectTransform& square = UiBuilder::Create("AtlasSquare", cardRect);
  CardSquarePlace.ApplyTo(square);
  RectTransform& mapRect = UiBuilder::Create("StrategicMap", square);
  // The fitter keeps the map square within whatever space is left: an area of 360 by 280 gives a
  // map of 280 by 280.
  auto* fitter = mapRect.GetGameObject().AddComponent<Engine::UI::AspectRatioFitter>();
  fitter->SetAspectRatio(1);
  fitter->SetAspectMode(Engine::UI::AspectRatioFitter::Mode::FitInParent);
  auto* mini = mapRect.GetGameObject().AddComponent<WorldMiniMap>();
  mini->SetExpanded(true);
  mini->SetView(atlasView.Get());
  // A handle rather than a pointer, because the card may already have been replaced or closed when
  // the callback runs.
  Engine::Handle<Engine::GameObject> shownCard = &card.GetGameObject();
  // The card closes first, whether or not a view is left to move. The selection and highlight are
  // dropped since the player chose a place, not a target. The point goes to Focus unchanged, so it
  // must already be in map coordinates.
  mini->Selected = [this, shownCard](Vector2 point) {
    if (Engine::GameObject* open = shownCard.Get()) Engine::Object::Destroy(open);
    mapSelection = nullptr;
    WorldAtlasGraphic* view = atlasView.Get();
    if (!view) return;
    view->Highlighted = nullptr;
    view->Focus(point.x, point.y, MiniMapZoom);
  };

  Placed(HudWidgets::Label(cardRect, "CardHint",
                           context.L("Konuma gitmek için haritaya dokun.", "Tap the map to go to a location."), 12,
                           ColonyHudTables::Muted),
         Engine::UI::TextAnchor::MiddleCenter, CardHintPlace);
}

}  // namespace QuarnHalvane::UI
