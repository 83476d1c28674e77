/*
 * Keeps a level badge, a name plate with a construction bar and a ready check over colony
 * buildings, and hides whichever finds no room. Build makes the plates once; after that LateUpdate
 * drives Arrange, which re-reads texts and states on a timer but places plates anew on each run.
 * Placement is first come, first served: a plate that gets room adds its rectangle to the shared
 * occupied list, so the calling order is the priority. The same positions then answer taps through
 * BuildingAt, which Build hands to the controller and OnDestroy takes back. Positions and
 * rectangles are in canvas units measured from the canvas's centre, not in pixels.
 */
#include "ui/colony_plates/colony_building_levels.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/building_definition.h"
#include "core/colony_hud_theme.h"
#include "core/colony_service_site.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/render/font.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/quarn_shortcut_plate.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

constexpr Vector2 CanvasReference{390, 844};
constexpr Vector2 Centre{0.5f, 0.5f};
constexpr Vector2 LevelSize{28, 20};
constexpr Vector2 ReadySize{26, 26};
constexpr float BusyMinimumWidth = 112;
constexpr float BusyHeight = 42;
constexpr float IdleHeight = 22;

constexpr Color BadgeColour{0.015f, 0.04f, 0.055f, 0.96f};
constexpr Color BadgeEdge{0.2f, 0.75f, 0.83f, 0.85f};
constexpr Color BadgeInk{0.5f, 1, 0.95f, 1};
constexpr Color TitleInk{0.93f, 0.97f, 1, 1};
constexpr Color TitleShade{0.01f, 0.025f, 0.04f, 0.65f};
constexpr Color BarColour{0.015f, 0.04f, 0.055f, 0.95f};
constexpr Color ElapsedColour{0.12f, 0.58f, 0.65f, 0.9f};
constexpr Color RemainingShade{0.01f, 0.025f, 0.04f, 0.95f};
constexpr Color ReadyColour{0.025f, 0.18f, 0.13f, 0.97f};
constexpr Color ReadyEdge{0.35f, 0.95f, 0.65f, 0.9f};
constexpr Color CheckInk{0.65f, 1, 0.78f, 1};

constexpr UiPlacement TitleLine = UiPlacement::Top({8, 0, 8, 3}, 18);
constexpr UiPlacement Bar = UiPlacement::Bottom({8, 5, 8, 0}, 15);

// Returns a view into the caller's characters, so it must not outlive them; FirstName copies it
// into a string for that reason. Text of nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The display name's first part: names may be joined by "·".
std::string FirstName(const std::string& displayName) {
  // Without a dot, find gives npos and substr keeps the whole name. "Foundry · North" is cut to
  // "Foundry " and trimmed to "Foundry".
  const size_t dot = displayName.find("·");
  return std::string(Trimmed(std::string_view(displayName).substr(0, dot)));
}

void Edge(Engine::GameObject& object, Color colour) {
  auto* outline = object.AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor(colour);
  outline->SetEffectDistance({1, -1});
}

void Shade(Engine::UI::Text& text, Color colour) {
  auto* shadow = text.GetGameObject().AddComponent<Engine::UI::Shadow>();
  shadow->SetEffectColor(colour);
  shadow->SetEffectDistance({0, -1});
}

// Accepts null, and calls the object only when its state differs, so running it on every plate
// each frame costs little.
void SetActive(RectTransform* plate, bool value) {
  if (plate && plate->GetGameObject().ActiveSelf() != value) plate->GetGameObject().SetActive(value);
}

// The tolerance is relative to b but never below 1e-5: around a scale of 3 it is 3e-5. A NaN on
// either side compares false and so counts as a change.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(b)); }

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
  return Engine::Rect::MinMaxRect(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()),
                                  std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax()));
}

}  // namespace

// An empty text is how a building goes without a badge: PlaceLevel skips the plate when its number
// has no text.
std::string ColonyBuildingLevels::LevelText(int32_t lowestBuiltLevel, bool serviceSite) {
  return lowestBuiltLevel < 1 || serviceSite ? std::string() : std::to_string(lowestBuiltLevel);
}

// Hours are not wrapped into days: 3725 seconds give 01:02:05 and 90000 give 25:00:00. At zero or
// below the time is up but the building still counts as busy, so a waiting text stands in for the
// digits.
std::string ColonyBuildingLevels::CountdownText(int64_t remainingSeconds, bool english) {
  if (remainingSeconds <= 0) return english ? "Confirming…" : "Doğrulanıyor…";
  return fmt::format("{:02}:{:02}:{:02}", remainingSeconds / 3600, remainingSeconds / 60 % 60, remainingSeconds % 60);
}

// The cap at 0.99 keeps a bar from looking complete while its building is still busy. NaN needs
// its own test because clamp would pass it through to the anchor.
float ColonyBuildingLevels::FillOf(float progress) {
  return std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 0.99f);
}

// The 16 units leave 8 on each side of the title. A title 60.2 wide gives 61 + 16 = 77 when idle,
// but 112 when busy, so that the countdown has room under a short name.
Vector2 ColonyBuildingLevels::NamePlateSize(float titlePreferredWidth, bool busy) {
  return {std::max(std::ceil(titlePreferredWidth) + 16, busy ? BusyMinimumWidth : 0.0f),
          busy ? BusyHeight : IdleHeight};
}

// Grows the rectangle by Spacing on all four sides and looks for an overlap with the taken ones as
// they are. The comparisons are strict, so plates exactly Spacing apart do not collide; an empty
// list leaves everything free.
bool ColonyBuildingLevels::IsFree(const Engine::Rect& rect, const std::vector<Engine::Rect>& taken) {
  const float left = rect.XMin() - Spacing;
  const float right = rect.XMax() + Spacing;
  const float bottom = rect.YMin() - Spacing;
  const float top = rect.YMax() + Spacing;
  for (const Engine::Rect& other : taken)
    if (left < other.XMax() && right > other.XMin() && bottom < other.YMax() && top > other.YMin()) return false;
  return true;
}

// The result points into the plates vector and holds only while that vector is neither grown nor
// reordered. Records whose building handle has gone null are passed over.
const ColonyBuildingLevels::BuildingPlates* ColonyBuildingLevels::PlatesOf(const std::string& technicalId) const {
  for (const BuildingPlates& record : plates)
    if (const ColonyScene::GroundPilotBuilding* view = record.view.Get(); view && view->TechnicalId() == technicalId)
      return &record;
  return nullptr;
}

void ColonyBuildingLevels::SetReservedAreas(ReservedAreas areas) {
  reservedAreas = std::move(areas);
  // Makes the next Arrange count as due, so new areas take effect without waiting out the refresh
  // interval.
  nextRefresh = 0;
}

void ColonyBuildingLevels::Start() { Build(); }

void ColonyBuildingLevels::Build() {
  session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
  controller = GetComponent<ColonyScene::GroundPilotController>();
  worldCamera = controller ? controller->View() : Engine::Camera::Main();
  // The claim captures this object, so it must not outlive it; OnDestroy clears it.
  if (controller) controller->SetTapClaim([this](Vector2 screenPoint) { return BuildingAt(screenPoint); });
  Engine::GameObject* object = Engine::GameObject::Create(CanvasName, &GetGameObject());
  canvasRect = &RectTransform::Require(*object);
  canvas = object->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(SortingOrder);
  auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution(CanvasReference);
  scaler->SetMatchWidthOrHeight(0.5f);
  occupied.reserve(66);
  visible.reserve(66);
  for (ColonyScene::GroundPilotBuilding* view :
       GetRuntime().Scenes().FindObjectsByType<ColonyScene::GroundPilotBuilding>(true))
    Create(*view);
  // The order decides who wins: within a placement pass earlier records claim room first, and
  // BuildingAt tests them first. Sorting by id makes it independent of the order in which the
  // scene lists its buildings.
  std::stable_sort(plates.begin(), plates.end(), [](const BuildingPlates& a, const BuildingPlates& b) {
    return a.view->TechnicalId() < b.view->TechnicalId();
  });
}

void ColonyBuildingLevels::Create(ColonyScene::GroundPilotBuilding& view) {
  const std::string& id = view.TechnicalId();
  if (id == "CommandCenter") MarkLocalCentre(view);
  BuildingPlates record;
  record.view = &view;
  Engine::GameObject& object = view.GetGameObject();

  Engine::UI::Image& badge = UiBuilder::Panel("Level:" + id, *canvasRect, BadgeColour);
  // The plates do not catch UI raycasts themselves. A tap on one is matched to its building by
  // BuildingAt instead.
  badge.SetRaycastTarget(false);
  Edge(badge.GetGameObject(), BadgeEdge);
  record.level = badge.GetRectTransform();
  UiPlacement::Centred(Centre, LevelSize).ApplyTo(*record.level);
  record.number = &UiBuilder::Label("Number", *record.level, 14, BadgeInk, Engine::FontStyle::Bold,
                                    Engine::UI::TextAnchor::MiddleCenter);
  UiPlacement::Fill().ApplyTo(*record.number->GetRectTransform());

  RectTransform& name = UiBuilder::Create("BuildingName:" + id, *canvasRect);
  name.GetGameObject().AddComponent<QuarnShortcutPlate>();
  UiPlacement::Box(Centre, {-BusyMinimumWidth / 2, 0}, {BusyMinimumWidth, IdleHeight}).ApplyTo(name);
  // With the pivot on the lower edge, a plate's position is its bottom centre and extra height
  // grows upwards. NameGap relies on this.
  name.SetPivot({0.5f, 0});
  record.nameOpacity = name.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
  record.nameOpacity->SetBlocksRaycasts(false);
  record.nameOpacity->SetInteractable(false);
  record.name = &name;
  record.title = &Placed(
      UiBuilder::Label("Title", name, 11, TitleInk, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter),
      Engine::UI::TextAnchor::MiddleCenter, TitleLine);
  // A name containing markup characters is shown as written instead of being parsed as tags.
  record.title->SetSupportRichText(false);
  // The title may overflow its line because Refresh sizes the plate from the title's preferred
  // width, which wrapping would spoil.
  record.title->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  Shade(*record.title, TitleShade);

  RectTransform& bar = UiBuilder::Create("ConstructionProgress", name);
  Bar.ApplyTo(bar);
  record.progress = bar.GetGameObject().AddComponent<Engine::UI::Image>();
  record.progress->SetColor(BarColour);
  record.progress->SetRaycastTarget(false);
  RectTransform& elapsed = UiBuilder::Create("Elapsed", bar);
  UiPlacement::Fill().ApplyTo(elapsed);
  auto* elapsedImage = elapsed.GetGameObject().AddComponent<Engine::UI::Image>();
  elapsedImage->SetColor(ElapsedColour);
  elapsedImage->SetRaycastTarget(false);
  record.fill = &elapsed;
  record.remaining = &UiBuilder::Label("Remaining", bar, 10, Color::White(), Engine::FontStyle::Bold,
                                       Engine::UI::TextAnchor::MiddleCenter);
  UiPlacement::Fill().ApplyTo(*record.remaining->GetRectTransform());
  record.remaining->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  Shade(*record.remaining, RemainingShade);
  // Refresh switches the bar on once an instance is busy.
  bar.GetGameObject().SetActive(false);

  Engine::UI::Image& ready = UiBuilder::Panel("ReadyProduction:" + id, *canvasRect, ReadyColour);
  ready.SetRaycastTarget(false);
  Edge(ready.GetGameObject(), ReadyEdge);
  record.ready = ready.GetRectTransform();
  UiPlacement::Box(Centre, {-ReadySize.x / 2, 0}, ReadySize).ApplyTo(*record.ready);
  record.ready->SetPivot({0.5f, 0});
  RectTransform& check = UiBuilder::Create("ReadyCheck", *record.ready);
  UiBuilder::Stretch(check, 5);
  auto* symbol = check.GetGameObject().AddComponent<HudSymbol>();
  symbol->SetSymbol("✓");
  symbol->SetColor(CheckInk);
  symbol->SetRaycastTarget(false);

  // All three start hidden; Arrange shows those it has found room for.
  SetActive(record.name, false);
  SetActive(record.level, false);
  SetActive(record.ready, false);
  // A starting value only. Settle replaces it, and the record counts as unsettled until then.
  record.anchor = Engine::SceneTransform::TransformPoint(&object, {});
  plates.push_back(std::move(record));
}

void ColonyBuildingLevels::MarkLocalCentre(ColonyScene::GroundPilotBuilding&) {
  // The ring of the player's "Centre" cosmetic around the Command Centre belongs to the world
  // cosmetics, which the game does not have yet: until then the centre carries nothing.
}

// Reads the slow-changing state of one building into its plates: texts, flags and plate size, but
// no position. Arrange calls it only when due, and only after checking that the session has
// buildings and the view is still there.
void ColonyBuildingLevels::Refresh(BuildingPlates& record, bool english) {
  ColonyScene::GroundPilotBuilding& view = *record.view;
  const std::string& id = view.TechnicalId();
  const Engine::GameObject& object = view.GetGameObject();
  const bool serviceSite = object.GetComponent<Core::ColonyServiceSite>() != nullptr;
  const Economy::BuildingInstance* busy = nullptr;
  int32_t lowest = std::numeric_limits<int32_t>::max();
  // Several instances may share one id, and the badge shows the weakest built one: built levels 5
  // and 3 give 3. An instance not yet built does not lower the number but can still supply the
  // countdown, which comes from the first busy instance found.
  for (const Economy::BuildingInstance* instance : session->Buildings()->GetAll()) {
    if (!instance || instance->Definition().id != id) continue;
    if (instance->IsBuilt()) lowest = std::min(lowest, instance->Level());
    if (!busy && instance->IsBusy()) busy = instance;
  }
  // The untouched maximum means that nothing with this id is built; it becomes 0, which LevelText
  // turns into no badge.
  const int32_t level = lowest == std::numeric_limits<int32_t>::max() ? 0 : lowest;
  SetText(record.number, LevelText(level, serviceSite));

  const Core::GameClock* clock = session->Clock();
  // Cleared first, so the flag also falls when the clock, the production service or the last built
  // instance is absent.
  record.productionReady = false;
  if (level >= 1 && clock)
    if (const Economy::UnitProductionService* production = session->UnitProduction())
      for (const Economy::ProductionLane& lane : production->Lanes())
        if (lane.BuildingId() == id && lane.Kind() == Core::ProductionLaneKind::Production &&
            lane.IsReadyForCollection(clock->Now())) {
          record.productionReady = true;
          break;
        }

  // A service site uses its own title, other buildings the theme's name. Whichever comes out empty
  // falls back to the first part of the view's display name.
  std::string title;
  if (serviceSite) {
    title = std::string(Core::ColonyServiceSite::Title(id, english));
  } else if (const Core::GameDatabase* database = session->Database()) {
    if (const Core::ColonyHudTheme* theme = database->ColonyHudTheme())
      title = theme->BuildingName(id, english).value_or("");
  }
  if (title.empty()) title = FirstName(view.DisplayName(english));
  SetText(record.title, title);

  record.constructionBusy = busy != nullptr;
  Engine::GameObject& bar = record.progress->GetGameObject();
  if (bar.ActiveSelf() != record.constructionBusy) bar.SetActive(record.constructionBusy);
  if (busy && clock) {
    const Core::Countdown& countdown = busy->ConstructionCountdown();
    // The elapsed image stretches between its anchors, so the right anchor is the filled share:
    // 0.25 colours the left quarter of the bar.
    record.fill->SetAnchorMax({FillOf(countdown.Progress01(*clock)), 1});
    SetText(record.remaining, CountdownText(countdown.RemainingSeconds(*clock), english));
  }
  // Must follow the title's SetText, since the width is measured from the new text. The size set
  // here also feeds NameGap and the height of the ready check.
  const Vector2 size = NamePlateSize(record.title->PreferredWidth(), record.constructionBusy);
  if (record.name->SizeDelta() != size) record.name->SetSizeDelta(size);
}

// Folds what decides where a building stands and shows into one number, so that Arrange can tell
// cheaply whether the anchors must be sought again. The camera's position is left out on purpose
// of the anchors: panning does not disturb them. Anything new that changes what PickAt returns for
// a building has to be mixed in here too, or old anchors stay in use.
uint64_t ColonyBuildingLevels::StandingState() const {
  uint64_t hash = 14695981039346656037ull;
  // Multiplying after each XOR makes the order count, so two buildings swapping states do not
  // cancel out.
  const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
  const auto mixPoint = [&mix](Vector3 point) {
    for (const float value : {point.x, point.y, point.z}) mix(std::bit_cast<uint32_t>(value));
  };
  // The view keeps its angle; should it turn, every footprint shows otherwise.
  const Engine::Quaternion turn = projection.inverseRotation;
  for (const float value : {turn.x, turn.y, turn.z, turn.w}) mix(std::bit_cast<uint32_t>(value));
  for (const BuildingPlates& record : plates) {
    const ColonyScene::GroundPilotBuilding* view = record.view.Get();
    const Engine::GameObject* object = view ? &view->GetGameObject() : nullptr;
    // A vanished or inactive building still mixes in a 0, so its going or coming back changes the
    // result.
    mix(object && object->ActiveInHierarchy());
    if (!object) continue;
    mixPoint(Engine::SceneTransform::TransformPoint(object, {}));
    // Its picture, ruin, foundation, model or construction work, and the box it is picked by.
    for (size_t i = 0; i < object->ChildCount(); ++i)
      if (const Engine::GameObject* child = object->Child(i)) mix(child->ActiveSelf());
    if (const auto* picture = object->GetComponent<ColonyScene::ColonyIllustratedBuilding187>())
      mix(picture->IsIllustrationVisible());
    // Packs two flags into separate bits: enabled and solid is 2, enabled trigger 3, disabled
    // trigger 1, disabled and solid 0.
    if (const auto* box = object->GetComponent<Engine::BoxCollider>()) mix(box->Enabled() * 2 + box->IsTrigger());
  }
  return hash;
}

// Finds the world point the plates hang from. Each early return leaves the record unsettled with
// the footprint's middle as its anchor, so Arrange tries again on its next run.
void ColonyBuildingLevels::Settle(BuildingPlates& record) {
  // The footprint lies under the building's object, centred on it.
  const Vector3 middle = Engine::SceneTransform::TransformPoint(&record.view->GetGameObject(), {});
  record.anchor = middle;
  const ColonyScene::GroundPilotController* owner = controller.Get();
  // The search projects with worldCamera but picks through the controller, so the two answers
  // agree only if both use the same camera.
  if (!owner || owner->View() != worldCamera.Get() || !cameraLive) return;
  // Sought once it comes near the screen, as its pictures come to be drawn.
  const Vector3 seen = projection.WorldToScreenPoint(middle);
  const Engine::Rect& pixels = projection.pixels;
  // The margin is a quarter of the view on each side: for a view 400 pixels wide starting at 0, x
  // from -100 to 500 is accepted. Writing the depth test as a negation also turns away NaN.
  if (!(seen.z > 0) || seen.x < pixels.XMin() - pixels.width / 4 || seen.x > pixels.XMax() + pixels.width / 4 ||
      seen.y < pixels.YMin() - pixels.height / 4 || seen.y > pixels.YMax() + pixels.height / 4)
    return;
  record.anchor = StandingPoint(*record.view, middle);
  record.settled = true;
}

// Looks for a spot where this building is not hidden behind another, so its plates do not seem to
// belong to the one in front. Settle has already made sure that the controller exists.
Vector3 ColonyBuildingLevels::StandingPoint(const ColonyScene::GroundPilotBuilding& view, Vector3 middle) const {
  // Points over the inner part of the footprint, nearest the middle on the screen first. The view
  // is orthographic, so what a point shows does not change as the camera pans or zooms.
  const ColonyScene::GroundPilotController& owner = *controller;
  // Fractions of the footprint's size, giving 5 × 5 = 25 points. On a side 10 long they lie at 0,
  // ±1.5 and ±3.
  constexpr std::array<float, 5> Steps{0.0f, -0.15f, 0.15f, -0.3f, 0.3f};
  const Engine::Vector2 size = view.FootprintSize();
  const Vector3 seen = projection.WorldToScreenPoint(middle);
  std::array<std::pair<float, Vector3>, Steps.size() * Steps.size()> points;
  size_t count = 0;
  for (const float x : Steps)
    for (const float z : Steps) {
      const Vector3 at = middle + Vector3{x * size.x, 0, z * size.y};
      const Vector3 screen = projection.WorldToScreenPoint(at);
      const float dx = screen.x - seen.x;
      const float dy = screen.y - seen.y;
      points[count++] = {dx * dx + dy * dy, at};
    }
  // The middle has distance 0 and is therefore tried first. Equal distances keep the loop's order,
  // so the same view leads to the same choice each time.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, at] : points) {
    const Vector3 screen = projection.WorldToScreenPoint(at);
    // A point where nothing is picked is accepted as well; only another building there rules it
    // out. If all points are covered, the middle is used after all.
    const ColonyScene::GroundPilotBuilding* shown = owner.PickAt({screen.x, screen.y});
    if (!shown || shown == &view) return at;
  }
  return middle;
}

void ColonyBuildingLevels::RefreshReserved() {
  // If the callback fails midway, the areas it had already added are dropped with the rest, and
  // the plates are laid out as if nothing were reserved.
  reservedScreen.clear();
  if (reservedAreas &&
      !Engine::GuardedCall("ColonyBuildingLevels", "ReservedAreas", {}, [this] { reservedAreas(reservedScreen); }))
    reservedScreen.clear();
  reserved.clear();
  // Dividing by a zero or NaN scale would give useless rectangles, so the list stays empty. As an
  // example of the conversion below, at scale 2 on a canvas 390 wide, pixel x 100 becomes 50 - 195
  // = -145.
  if (!(canvasScale > 0)) return;
  // Into the plates' own units, about the canvas's centre, where they hang from.
  for (const Engine::Rect& area : reservedScreen)
    reserved.emplace_back(area.x / canvasScale - canvasSize.x / 2, area.y / canvasScale - canvasSize.y / 2,
                          area.width / canvasScale, area.height / canvasScale);
}

void ColonyBuildingLevels::RefreshCaptionArea() {
  captionArea.reset();
  const Engine::UI::Text* caption = controller ? controller->Caption() : nullptr;
  // Stored before the early returns, because Arrange compares against it: a hidden caption would
  // otherwise look changed on each run.
  captionText = caption ? caption->GetText() : std::string();
  if (!caption || captionText.empty() || !caption->IsActiveAndEnabled() ||
      !caption->GetGameObject().ActiveInHierarchy() || !(canvasScale > 0))
    return;
  const RectTransform* line = caption->GetRectTransform();
  if (!line) return;
  // The line is as wide as the screen; its centred text takes only its own width of it.
  const Engine::Rect own = line->WorldRect();
  const Engine::TextLayoutResult glyphs = caption->LayoutGlyphs();
  // When the layout gives no glyphs, the whole line is kept clear instead of a strip with no
  // width.
  const float width = glyphs.glyphs.empty() ? own.width : std::min(own.width, glyphs.width);
  const float pixels = line->CanvasScaleFactor();
  // Two scales meet here: the caption's own canvas factor leads to pixels, then this canvas's
  // scale leads to the plates' units. The strip is built outwards from the line's centre, matching
  // the centred text.
  const Engine::Rect screen((own.Center().x - width / 2) * pixels, own.y * pixels, width * pixels, own.height * pixels);
  captionArea = Engine::Rect(screen.x / canvasScale - canvasSize.x / 2, screen.y / canvasScale - canvasSize.y / 2,
                             screen.width / canvasScale, screen.height / canvasScale);
}

void ColonyBuildingLevels::LateUpdate() { Arrange(GetRuntime().Time().UnscaledTime()); }

// Without a session, camera or canvas it returns before touching anything, so the plates stay as
// they last were. Otherwise it gathers the taken areas, refreshes and settles the records, places
// plates by priority, and only then switches them on or off.
void ColonyBuildingLevels::Arrange(double now) {
  if (!session || !session->Buildings()) return;
  if (!worldCamera) worldCamera = controller ? controller->View() : Engine::Camera::Main();
  Engine::Camera* camera = worldCamera.Get();
  if (!camera || !canvas) return;
  const float scale = canvas->ScaleFactor();
  // Kept as members because TryProject, the area conversions and BuildingAt all work from them,
  // and BuildingAt runs outside this method.
  canvasScale = scale;
  canvasSize = canvas->CanvasSize();
  // A changed scale forces a refresh ahead of time, since the reserved areas were converted with
  // the old one.
  const bool due = now >= nextRefresh || !Near(scale, measuredScale);
  if (due) {
    nextRefresh = now + RefreshSeconds;
    measuredScale = scale;
    RefreshReserved();
  }
  // A tap names the selection on the caption at once; the plates make way in the same frame.
  static const std::string noCaption;
  const Engine::UI::Text* caption = controller ? controller->Caption() : nullptr;
  if (due || (caption ? caption->GetText() : noCaption) != captionText) RefreshCaptionArea();
  // Read only when due; on other runs it is false, which does no harm because Refresh is not
  // called then.
  const bool english = due && Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1;
  const std::string* selectedId = controller ? controller->SelectedId() : nullptr;
  // Reserved areas and the caption go in before any plate, so no plate can take their room.
  occupied.assign(reserved.begin(), reserved.end());
  if (captionArea) occupied.push_back(*captionArea);
  visible.clear();
  BuildingPlates* selected = nullptr;
  // Taken once so that all plates of this run share one view. StandingState and Settle read it as
  // well, so it must be set before both.
  projection = camera->CurrentProjection();
  cameraLive = camera->Enabled() && camera->GetGameObject().ActiveInHierarchy();
  if (due)
    if (const uint64_t state = StandingState(); state != standingState) {
      standingState = state;
      for (BuildingPlates& record : plates) record.settled = false;
    }
  // Marks the records usable in this run, by index. Those left at 0 are never placed, so the last
  // loop hides their plates.
  available.assign(plates.size(), 0);
  for (size_t i = 0; i < plates.size(); ++i) {
    BuildingPlates& record = plates[i];
    ColonyScene::GroundPilotBuilding* view = record.view.Get();
    if (!view || !view->GetGameObject().ActiveInHierarchy()) continue;
    available[i] = 1;
    if (due) Refresh(record, english);
    if (!record.settled) Settle(record);
    if (record.nameOpacity->Alpha() != 1) record.nameOpacity->SetAlpha(1);
    if (selectedId && view->TechnicalId() == *selectedId) selected = &record;
  }
  // The selected building goes first and is then left out of the passes below, so its plates yield
  // only to the reserved areas, the caption and each other.
  if (selected) {
    PlaceHeader(*selected);
    PlaceLevel(*selected);
  }
  const auto others = [&](auto&& place) {
    for (size_t i = 0; i < plates.size(); ++i)
      if (available[i] && &plates[i] != selected) place(plates[i]);
  };
  // Running or finished work comes before level badges, and plain names come last: where an idle
  // name would overlap another building's badge, the name gives way.
  others([&](BuildingPlates& record) {
    if (record.productionReady || record.constructionBusy) PlaceHeader(record);
  });
  others([&](BuildingPlates& record) { PlaceLevel(record); });
  others([&](BuildingPlates& record) {
    if (!record.productionReady && !record.constructionBusy) PlaceHeader(record);
  });
  // Switched once at the end, so a plate that is shown again keeps its state instead of going off
  // and on within the frame.
  for (BuildingPlates& record : plates) {
    SetActive(record.level, Visible(record.level));
    SetActive(record.name, Visible(record.name));
    SetActive(record.ready, Visible(record.ready));
  }
}

bool ColonyBuildingLevels::Visible(const RectTransform* plate) const {
  return std::find(visible.begin(), visible.end(), plate) != visible.end();
}

// Drops the lower edge by half the height, which centres the plate on the anchor: an idle plate 22
// high spans -11 to 11, a busy one 42 high spans -21 to 21.
float ColonyBuildingLevels::NameGap(const BuildingPlates& record) { return -record.name->SizeDelta().y / 2; }

// A building with finished production shows name and check together or, if the pair does not fit,
// the check alone. Others show just the name plate.
void ColonyBuildingLevels::PlaceHeader(BuildingPlates& record) {
  const float nameGap = NameGap(record);
  if (record.productionReady) {
    Vector2 namePosition, readyPosition;
    Engine::Rect nameRect, readyRect;
    if (TryProject(*record.name, record.anchor, nameGap, namePosition, nameRect) &&
        TryProject(*record.ready, record.anchor, nameGap + record.name->SizeDelta().y + ReadyLift, readyPosition,
                   readyRect)) {
      // The pair is tested as one rectangle, so neither half is shown without the other and
      // nothing slips into the gap between them.
      const Engine::Rect both = Union(nameRect, readyRect);
      if (IsFree(both, occupied)) {
        Show(*record.name, namePosition, both);
        Show(*record.ready, readyPosition, both);
        // Show adds its rectangle on each call, so the union is in the list twice at this point
        // and one copy has to go.
        occupied.pop_back();  // the pair takes one rectangle
        return;
      }
    }
    // Alone, the check takes the name's place.
    TryPlace(*record.ready, record.anchor, nameGap);
    return;
  }
  TryPlace(*record.name, record.anchor, nameGap);
}

// The offset is taken from the name plate's height even when that plate is hidden, so the badge
// does not jump as the name comes and goes.
void ColonyBuildingLevels::PlaceLevel(BuildingPlates& record) {
  // Under the name plate, whether or not the name finds room.
  if (record.number && !record.number->GetText().empty())
    TryPlace(*record.level, record.anchor, NameGap(record) - LevelDrop - LevelSize.y / 2);
}

// Undoes the screen conversion of TryProject with the scale and size from the last Arrange, then
// tests the plates that are showing. Null means that the point is on no plate.
ColonyScene::GroundPilotBuilding* ColonyBuildingLevels::BuildingAt(Vector2 screenPoint) const {
  if (!(canvasScale > 0)) return nullptr;
  const Vector2 point{screenPoint.x / canvasScale - canvasSize.x / 2, screenPoint.y / canvasScale - canvasSize.y / 2};
  for (const BuildingPlates& record : plates)
    for (const RectTransform* plate : {record.name, record.ready, record.level}) {
      if (!plate || !plate->GetGameObject().ActiveInHierarchy()) continue;
      const Engine::Rect own = plate->Rect();
      const Vector2 at = plate->AnchoredPosition();
      if (Engine::Rect(own.x + at.x, own.y + at.y, own.width, own.height).Contains(point)) return record.view.Get();
    }
  return nullptr;
}

void ColonyBuildingLevels::OnDestroy() {
  if (ColonyScene::GroundPilotController* owner = controller.Get()) owner->SetTapClaim({});
}

// On failure the plate is not listed as visible, so Arrange hides it at the end; callers can
// ignore the result.
bool ColonyBuildingLevels::TryPlace(RectTransform& plate, Vector3 point, float gap) {
  Vector2 position;
  Engine::Rect rect;
  if (!TryProject(plate, point, gap, position, rect) || !IsFree(rect, occupied)) return false;
  Show(plate, position, rect);
  return true;
}

// Checks nothing itself, so the caller must have tested the rectangle with IsFree. The rectangle
// may be larger than the plate, as for a name and check pair.
void ColonyBuildingLevels::Show(RectTransform& plate, Vector2 position, const Engine::Rect& rect) {
  if (plate.AnchoredPosition() != position) plate.SetAnchoredPosition(position);
  visible.push_back(&plate);
  occupied.push_back(rect);
}

// Position and rect are meaningful only when it returns true, as some failures come after position
// has been written. It judges the place on the canvas alone; overlaps are left to IsFree.
bool ColonyBuildingLevels::TryProject(const RectTransform& plate, Vector3 point, float gap, Vector2& position,
                                      Engine::Rect& rect) const {
  if (!cameraLive) return false;
  const Vector3 screen = projection.WorldToScreenPoint(point);
  // A point behind the camera would still project to some x and y, so depth is tested first.
  if (!(screen.z > 0)) return false;
  // The overlay canvas covers the screen from its lower-left corner; the plates hang from its
  // centre.
  const float scale = canvasScale;
  const Vector2 size = canvasSize;
  if (!(scale > 0)) return false;
  position = {screen.x / scale - size.x / 2, screen.y / scale - size.y / 2 + gap};
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
  const Engine::Rect own = plate.Rect();
  // The plate's own rectangle is relative to its pivot, so adding the position gives the place it
  // would take, without moving the plate yet.
  rect = Engine::Rect(own.x + position.x, own.y + position.y, own.width, own.height);
  const float halfWidth = size.x / 2;
  const float bottom = -size.y / 2;
  // The whole plate must fit, not just its anchor. The bands are shares of the canvas height
  // counted from the bottom, while the side margin is in canvas units: on a canvas 390 wide the
  // left edge must lie beyond -195 + SideMargin.
  return rect.XMin() > -halfWidth + SideMargin && rect.XMax() < halfWidth - SideMargin &&
         rect.YMin() > bottom + size.y * BottomBand && rect.YMax() < bottom + size.y * TopBand;
}

}  // namespace QuarnHalvane::UI
