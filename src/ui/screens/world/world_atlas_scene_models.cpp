// What the frontier stage places on its ground: decorations and marker models from per-key
// pools, marches gliding between refreshes, their routes and wakes, the selection ring, and the
// questions the view and captions ask of them (tap, bounds, display position).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/model_reader.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_colony_art_205.h"
#include "ui/screens/world/world_creature_motion.h"
#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_ship.h"

namespace QuarnHalvane::UI {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using namespace std::string_view_literals;

namespace {

using Marker = WorldAtlasGraphic::Marker;
using Presentation = WorldMapPresentation;

constexpr float Pi = 3.14159265358979f;
// The ground's daylight, which the models are shaded by too.
constexpr float Ambient = 0.36f;
constexpr float DaylightIntensity = 1.15f;
// UpdateRoutes replaces the alpha of these three with its own value for each route, so on the
// drawn lines just the red, green and blue count.
constexpr Engine::Color IncomingColour{1, 0.26f, 0.19f, 1};
constexpr Engine::Color ReturningColour{1, 0.71f, 0.25f, 1};
constexpr Engine::Color RouteColour{0.22f, 0.83f, 1, 1};

// Kept squared to spare the root, so callers compare it with a squared limit.
float SquaredLength(Vector2 v) { return v.x * v.x + v.y * v.y; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A map point as a point under the stage's root, which stands at the elevation.
Vector3 Local(Vector2 mapPoint, float lift) {
  // Lines take points relative to the root, whereas models are given the full world position
  // through SetPosition; without the subtraction the elevation would be added twice.
  return WorldStageSpace::World(mapPoint, lift) - Vector3{0, WorldStageSpace::Elevation, 0};
}

// A name inside the model folder: no path of its own.
bool PlainKey(std::string_view key) {
  // Either kind of slash is refused, and so is ".." anywhere, even inside a name such as "a..b".
  // An empty key fails too.
  return !key.empty() && key.find('/') == std::string_view::npos && key.find('\\') == std::string_view::npos &&
         key.find("..") == std::string_view::npos;
}

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling. The object itself is not tested, and the first match wins where names repeat.
Engine::GameObject* FindDescendant(Engine::GameObject& object, std::string_view name) {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::GameObject* child = object.Child(i);
    if (!child) continue;
    if (child->Name() == name) return child;
    if (Engine::GameObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

// to_chars ignores the locale and writes the shortest text that reads back as the same float, so
// 12.5 becomes "12.5". Place hashes this text, so equal positions must give equal characters. If
// the conversion fails nothing is appended.
void AppendNumber(std::string& into, float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec == std::errc()) into.append(buffer, end);
}

// Joins the boxes of those renderers that have one. The result is empty if none has, which callers
// can tell apart from a box of no size.
template <typename Renderers>
std::optional<Engine::Bounds> United(const Renderers& renderers) {
  std::optional<Engine::Bounds> united;
  for (const Engine::SceneRenderer* renderer : renderers)
    if (const std::optional<Engine::Bounds> box = renderer->WorldBounds()) {
      if (united)
        united->Encapsulate(*box);
      else
        united = box;
    }
  return united;
}

}  // namespace

// Map direction (0, 1) gives atan2(0, -1), 180 degrees, plus 180 is a full circle and so no turn;
// (1, 0) gives 90 + 180 = 270. A zero direction has no meaningful heading, so UpdateMarches tests
// the length first.
Engine::Quaternion WorldAtlasScene::Heading(Vector2 direction) {
  // (0, 0, −1) is the turn's zero; the map's y runs along −z.
  const float degrees = std::atan2(direction.x, -direction.y) * 180 / Pi;
  return Engine::Quaternion::AngleAxis(degrees + 180, {0, 1, 0});
}

// The marker's own ModelKey comes first; an empty one is filled in from the kind, with "Colony"
// for any kind not listed. ResolveModelKey then has the last word, so the key returned may differ
// from both.
std::string WorldAtlasScene::ModelKeyOf(const Marker& marker) {
  std::string_view key = marker.ModelKey;
  if (key.empty()) {
    const std::string_view kind = marker.Kind;
    if (kind == "centre"sv)
      key = "Citadel";
    else if (kind == "fortress"sv)
      key = "Fortress";
    else if (kind == "signal"sv)
      key = "Signal";
    else if (kind == "node"sv)
      key = "Node";
    else if (kind == "site"sv)
      key = "Site";
    else if (kind == "test-fleet"sv)
      key = "Fleet";
    else
      key = "Colony";
  }
  return std::string(WorldColonyArt205::ResolveModelKey(marker, key));
}

// Three names must match in full, while "Colossal" is a prefix. Place asks this when it builds an
// object, and a match is what gives the model its motion component.
bool WorldAtlasScene::IsCreatureKey(std::string_view key) {
  return key == "Scuttler"sv || key == "Hornback"sv || key == "Grazer"sv || key.starts_with("Colossal"sv);
}

// The same tag yields the same phase, so a creature placed again after a refresh keeps its rhythm.
// For "A" the hash is 17 * 31 + 65 = 592 and the phase 592 * 0.017 = 10.064; an empty tag gives 17
// * 0.017 = 0.289.
double WorldAtlasScene::CreaturePhase(std::string_view tag) {
  // Over the tag's 16-bit units (UTF-16, as the server's clients count text); wraps in 32 bits.
  uint32_t h = 17;
  const auto unit = [&h](uint32_t c) { h = h * 31u + c; };
  const auto continuation = [&tag](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(tag[at]) & 0x3Fu);
  };
  for (size_t i = 0; i < tag.size();) {
    const auto byte = static_cast<unsigned char>(tag[i]);
    uint32_t code = byte;
    size_t length = 1;
    // The size tests keep the reads inside the tag. A lead byte without enough bytes after it is
    // tried as a shorter form and in the end taken as a unit by itself, so the loop still advances
    // by at least one.
    if (byte >= 0xF0 && i + 3 < tag.size()) {
      code = (byte & 0x07u) << 18 | continuation(i + 1) << 12 | continuation(i + 2) << 6 | continuation(i + 3);
      length = 4;
    } else if (byte >= 0xE0 && i + 2 < tag.size()) {
      code = (byte & 0x0Fu) << 12 | continuation(i + 1) << 6 | continuation(i + 2);
      length = 3;
    } else if (byte >= 0xC0 && i + 1 < tag.size()) {
      code = (byte & 0x1Fu) << 6 | continuation(i + 1);
      length = 2;
    }
    // Code points above 0xFFFF count as two units, a surrogate pair. U+1F600 less 0x10000 is
    // 0xF600, which gives 0xD83D and 0xDE00. Hashing it as one unit would change the phase.
    if (code > 0xFFFF) {
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
    i += length;
  }
  // The low 16 bits of the hash set the range: from 0 to 65535 * 0.017, about 1114.1.
  return static_cast<double>(h % 65536u) * 0.017;
}

// The margin widens the view rectangle on all four sides, in the rectangle's own units, so that a
// model whose centre lies just outside still counts. The lower edges are inclusive and the upper
// ones exclusive. A point that is not finite is out of view.
bool WorldAtlasScene::InView(Vector2 mapPoint, float margin) const {
  if (!Finite(mapPoint)) return false;
  const Vector2 p = Project(mapPoint);
  const Rect r = ViewRect();
  return p.x >= r.XMin() - margin && p.x < r.XMax() + margin && p.y >= r.YMin() - margin && p.y < r.YMax() + margin;
}

Vector2 WorldAtlasScene::ProjectWorld(Vector3 world) const { return stageCamera.ProjectWorld(ViewRect(), world); }

// Returns a pointer to the entry held in sources, or null when the model can't be drawn. The
// counter goes up just for keys not asked for before.
const std::shared_ptr<const Engine::ModelTemplate>* WorldAtlasScene::Template(const std::string& key) {
  if (const auto found = sources.find(key); found != sources.end()) return found->second ? &found->second : nullptr;
  ++templateLookups;
  std::shared_ptr<const Engine::ModelTemplate> model;
  if (!PlainKey(key)) {
    Engine::Log::Warning("[WorldAtlasScene] The model key '" + key + "' is not a name in the model folder; not drawn.");
  } else {
    Engine::ModelReadResult read;
    // The fallback to "Colony" applies when the first file is missing. One that exists but fails
    // to read keeps its error, which is logged below. The fallback model is stored under the
    // requested key.
    if (key == WorldColonyArt205::Key) {
      read = Engine::ModelReader::Load(WorldColonyArt205::ResourcePath);
      if (read.missing) read = Engine::ModelReader::Load(std::string(ModelFolder) + "/Colony");
    } else {
      read = Engine::ModelReader::Load(std::string(ModelFolder) + "/" + key);
    }
    if (!read.ok)
      Engine::Log::Warning("[WorldAtlasScene] The model '" + key + "' is not drawn: " + read.error);
    else if (!read.model->HasFaces())
      Engine::Log::Warning("[WorldAtlasScene] The model '" + key + "' has no faces; not drawn.");
    else
      model = read.model;
  }
  // A failure is stored as well, as a null model. Later requests for the key then end at the
  // lookup above, with no second read and no repeated warning on each refresh.
  const auto [at, added] = sources.emplace(key, std::move(model));
  return at->second ? &at->second : nullptr;
}

bool WorldAtlasScene::HasTemplate(const std::string& key) { return Template(key) != nullptr; }

// Changes the alpha and keeps the colour's other channels. Values from 0.9999 up become exactly 1.
void WorldAtlasScene::SetOpacity(Engine::SceneRenderer& renderer, float opacity) {
  Engine::Color colour = renderer.GetColor();
  colour.a = opacity >= 0.9999f ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
  renderer.SetColor(colour);
}

// visible[i] and inUse[i] describe the same model: the first holds the key of the pool, the second
// the record that goes back to it. Both lists must therefore grow and empty together. A record
// whose object has been destroyed is returned too; Place and PlaceMarch notice that and build a
// new one.
void WorldAtlasScene::Release() {
  for (size_t i = 0; i < visible.size() && i < inUse.size(); ++i) {
    std::unique_ptr<Pooled>& record = inUse[i];
    if (Engine::GameObject* object = record->object.Get()) object->SetActive(false);
    pool[visible[i].Key].push_back(std::move(record));
  }
  visible.clear();
  inUse.clear();
}

// Compares the view with the memo taken by the last FullRefresh. The limit 1e-10 is a squared
// distance, so a move of the centre by 0.00001 is enough.
bool WorldAtlasScene::NeedsRefresh() {
  const WorldAtlasGraphic* graphic = view.Get();
  if (!graphic || !camera) return false;
  if (SquaredLength(graphic->Centre() - memo.centre) >= 1e-10f || std::fabs(graphic->Zoom() - memo.zoom) > 0.0001f ||
      graphic->PresentationRevision() != memo.revision || graphic->Filter != memo.filter || OrbitDegrees != memo.orbit)
    return true;
  const double now = GetRuntime().Time().UnscaledTime();
  // The march test compares markers with placed models, so it runs at most once in each half
  // second of the unscaled clock, and just when the cheaper tests above found no change.
  if (now < nextMarchCheck) return false;
  nextMarchCheck = now + 0.5;
  return MarchesOutOfPlace();
}

// Finds marches that have glided into or out of view since the last refresh, which the memo can't
// show. It reads the view without a null test; NeedsRefresh has made that test already.
bool WorldAtlasScene::MarchesOutOfPlace() const {
  const WorldAtlasGraphic& graphic = *view.Get();
  const float zoom = graphic.Zoom();
  for (const WorldAtlasGraphic::MarkerRef& marker : graphic.Markers) {
    if (!marker || !marker->March || !graphic.Visible(*marker) || !Presentation::UsesModel(*marker, zoom)) continue;
    // The margin has to stay equal to the 45 used in FullRefresh. With a different one, a march
    // between the two edges would ask for a refresh at each check.
    const bool inView = InView(marker->March->Position(), 45);
    const bool placed =
        std::any_of(visible.begin(), visible.end(), [&](const Placed& p) { return p.Marker.get() == marker.get(); });
    if (inView != placed) return true;
  }
  return false;
}

// Release runs before the first Place, so that the models on show go back to their pools and can
// be taken again at once instead of being built anew. The memo stores the same five values that
// NeedsRefresh compares; one added there must be added here, or refreshes would not stop.
void WorldAtlasScene::FullRefresh() {
  WorldAtlasGraphic* graphic = view.Get();
  if (!graphic || !camera) return;
  UpdateCamera();
  Release();
  const float zoom = graphic->Zoom();
  memo.centre = graphic->Centre();
  memo.zoom = zoom;
  memo.filter = graphic->Filter;
  memo.revision = graphic->PresentationRevision();
  memo.orbit = OrbitDegrees;
  ++fullRefreshes;
  ++content;
  // Decorations appear from zoom 3 up and go in before the markers, so they come first in visible.
  if (zoom >= 3) PlaceDecorations(zoom);
  for (const WorldAtlasGraphic::MarkerRef& marker : graphic->Markers) {
    if (!marker || !graphic->Visible(*marker)) continue;
    const Vector2 at = marker->PresentedPosition();
    // Bad numbers would spread through the projection and the scale, so such a marker is skipped.
    // The list of reported markers keeps the warning to one per marker object, however often the
    // refresh runs.
    if (!Finite(at) || !Finite(marker->Position) || !std::isfinite(marker->WorldSize)) {
      if (std::find(reported.begin(), reported.end(), marker.get()) == reported.end()) {
        reported.push_back(marker.get());
        Engine::Log::Warning("[WorldAtlasScene] The marker '" + marker->Name + "' (" + marker->Kind +
                             ") has a position or size that is not a number; not drawn.");
      }
      continue;
    }
    if (!InView(at, 45) || !Presentation::UsesModel(*marker, zoom)) continue;
    // Spreads the facings by position and level, yet stays the same from one refresh to the next
    // as it uses the fixed Position. With x = 120 and level 3 the sum is 231, the remainder 31 and
    // the yaw -19. Among markers, Place applies it to the kind "npc".
    const float yaw = std::fmod(marker->Position.x + static_cast<float>(marker->Level) * 37, 100.0f) - 50;
    Place(ModelKeyOf(*marker), at, Presentation::ModelSize(*marker), yaw, marker,
          Presentation::ModelOpacity(*marker, zoom));
  }
}

// Expects a live view, which FullRefresh has checked. It first gathers the markers that keep their
// ground clear, then the decorations in view, and then places the nearest ones that fit.
void WorldAtlasScene::PlaceDecorations(float zoom) {
  const WorldAtlasGraphic& graphic = *view.Get();
  blockers.clear();
  blockerSizes.clear();
  for (const WorldAtlasGraphic::MarkerRef& marker : graphic.Markers) {
    if (!marker || marker->Kind == "site"sv || marker->Kind == "hq-site"sv) continue;
    const Vector2 at = marker->PresentedPosition();
    // The margin is wider than the 45 for decorations because a large marker just outside the view
    // can still reach over ground inside it.
    if (!InView(at, 110)) continue;
    blockers.push_back(at);
    blockerSizes.push_back(Presentation::ModelSize(*marker));
  }
  candidates.clear();
  const Vector2 centre = graphic.Centre();
  field.Nearby(graphic.GroundFootprint(), [this, centre](const WorldDecorationField::Decoration& decoration) {
    if (InView(decoration.Position, 45))
      candidates.push_back({SquaredLength(decoration.Position - centre), &decoration});
    return true;
  });
  // Nearest first; equal distances keep the field's order, which the pointers into it follow.
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
  // Counts decorations really placed: blocked, faded or undrawable ones use up none of the limit.
  // As the nearest come first, it is the farthest that are dropped.
  const int limit = zoom < 14 ? 40 : 96;
  int placed = 0;
  for (const auto& [distance, decoration] : candidates) {
    if (placed >= limit) break;
    float opacity = 1;
    if (decoration->Model == "PurpleGrove"sv || decoration->Model == "PurpleScrub"sv) {
      // These two models fade in between zoom 11 and 16: at 13.5 the opacity is 0.5. At 11 and
      // below they are skipped altogether.
      opacity = std::clamp((zoom - 11) / 5, 0.0f, 1.0f);
      if (opacity <= 0) continue;
    }
    bool blocked = false;
    for (size_t i = 0; i < blockers.size() && !blocked; ++i) {
      // The clear distance grows with both sizes. A decoration of size 2 near a marker of size 3
      // needs 1.1 + 2.4 + 1.2 = 4.7, compared squared as 22.09.
      const float reach = 0.55f * decoration->Size + 0.8f * blockerSizes[i] + 1.2f;
      blocked = SquaredLength(blockers[i] - decoration->Position) < reach * reach;
    }
    if (blocked) continue;
    if (Place(decoration->Model, decoration->Position, decoration->Size, decoration->Rotation, nullptr, opacity))
      ++placed;
  }
}

// Takes a model from the pool of its key or builds one, then resets, scales and turns it and
// records it in visible and inUse. A null marker means a decoration. False means no template could
// be had, and then neither list has changed.
bool WorldAtlasScene::Place(const std::string& key, Vector2 position, float size, float yaw,
                            const WorldAtlasGraphic::MarkerRef& marker, float opacity) {
  if (marker && marker->Kind == "test-fleet"sv) {
    const int32_t artClass = marker->March ? marker->March->ArtClass : 0;
    // The result is cached per art class even when there is no illustration, so the load is tried
    // once. Without one the marker falls through to the ordinary model below.
    auto found = illustrations.find(artClass);
    if (found == illustrations.end())
      found = illustrations.emplace(artClass, ShipyardShipArt::LoadIllustration(artClass)).first;
    if (found->second) {
      PlaceMarch(marker, position, opacity);
      return true;
    }
  }
  const std::shared_ptr<const Engine::ModelTemplate>* model = Template(key);
  if (!model) return false;
  std::unique_ptr<Pooled> record;
  if (auto stack = pool.find(key); stack != pool.end() && !stack->second.empty()) {
    record = std::move(stack->second.back());
    stack->second.pop_back();
  }
  // A pooled record may have outlived its object, so the object is tested as well as the record.
  if (!record || !record->object.Get()) {
    record = std::make_unique<Pooled>();
    Engine::GameObject* object = Engine::ModelReader::Instantiate(*model, root.Get(), Layer);
    record->object = object;
    // Stored before any turn is applied. Later turns are multiplied onto this rotation, not onto
    // the current one, so they don't pile up when the object is reused.
    record->ownRotation = Engine::SceneTransform::Ensure(*object).LocalRotation();
    const Vector3 towardsLight = -Engine::Quaternion::Euler(55, -35, 0).Forward();
    for (Engine::SceneRenderer* renderer : object->GetComponentsInChildren<Engine::SceneRenderer>(true)) {
      // Lines stay out of the record's list, so they neither widen the measured bounds nor receive
      // the opacity or the sorting order.
      if (dynamic_cast<Engine::LineRenderer*>(renderer)) continue;
      if (auto* shaded = dynamic_cast<Engine::ModelRenderer*>(renderer))
        shaded->SetDaylight(towardsLight, Ambient, DaylightIntensity);
      renderer->SetSortingOrder(ModelOrder);
      record->renderers.push_back(renderer);
    }
    if (IsCreatureKey(key)) record->motion = object->AddComponent<WorldCreatureMotion>();
    // The two detail levels are switched further down, and just when both were found; a model
    // without them is shown as it is.
    if (key == WorldColonyArt205::Key) {
      record->detail[0] = FindDescendant(*object, "LOD0");
      record->detail[1] = FindDescendant(*object, "LOD1");
    }
    ++createdObjects;
  }
  Engine::GameObject& object = *record->object.Get();
  Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(object);
  // A reused object still has the pose, scale and turn of its last use. They must be undone before
  // the bounds are measured, or the new scale would be worked out from an already scaled model.
  if (record->motion) record->motion->ResetPose();
  object.SetActive(true);
  transform.SetLocalScale({1, 1, 1});
  transform.SetLocalRotation(record->ownRotation);
  if (record->detail[0] && record->detail[1]) {
    const int lod = std::clamp(WorldColonyArt205::LodForZoom(view.Get() ? view.Get()->Zoom() : 0), 0, 1);
    record->detail[lod]->SetActive(true);
    record->detail[1 - lod]->SetActive(false);
  }
  transform.SetPosition(WorldStageSpace::World(position, 0));

  const std::optional<Engine::Bounds> united = United(record->renderers);
  for (Engine::SceneRenderer* renderer : record->renderers) SetOpacity(*renderer, opacity);
  // The model is fitted by its larger horizontal side; height plays no part. Extents of 2 and 1.5
  // make a width of 4, so size 6 gives scale 1.5. The floor of 0.01 prevents division by zero for
  // a model without bounds.
  const float extent = united ? 2 * std::max(united->extents.x, united->extents.z) : 0;
  const float scale = size / std::max(0.01f, extent);
  transform.SetLocalScale({scale, scale, scale});
  // Decorations and the kind "npc" take the yaw. Other markers get a turn of zero, and marches are
  // turned afterwards by UpdateMarches.
  const bool turns = !marker || marker->Kind == "npc"sv;
  transform.SetLocalRotation(Engine::Quaternion::AngleAxis(turns ? yaw : 0, {0, 1, 0}) * record->ownRotation);

  if (record->motion) {
    double phase = 0;
    if (marker && !marker->Tag.empty()) {
      phase = CreaturePhase(marker->Tag);
    } else {
      // Without a tag, the key and position stand in for it, as in "Grazer12.5:-3". That text is
      // the same at each refresh, so the phase is too.
      std::string tag = key;
      AppendNumber(tag, position.x);
      tag += ':';
      AppendNumber(tag, position.y);
      phase = CreaturePhase(tag);
    }
    // The second argument grows with size up to a cap: size 4 gives 2.6, and from about 4.92 on it
    // stays at 3.2. The Animate call that follows replaces the pose reset above straight away.
    record->motion->Bind(WorldStageSpace::World(position, 0), std::min(3.2f, 0.65f * size), phase);
    record->motion->Animate(GetRuntime().Time().UnscaledTime() + phase);
  }
  // A record that once had cosmetics is called again even if its new marker has none, with both
  // flags off, so that a reused model doesn't show those of its former marker. They are switched
  // on just above 0.99 opacity.
  if (SetCosmetics && ((marker && (marker->CosmeticCentre || marker->CosmeticTrail)) || record->cosmetics)) {
    const bool on = marker && opacity > 0.99f;
    SetCosmetics(object, on && marker->CosmeticCentre, on && marker->CosmeticTrail);
    record->cosmetics = true;
  }
  // The pointer to the renderers stays good after the next line, because moving the unique_ptr
  // leaves the record itself where it is on the heap.
  visible.push_back({key, &object, marker, &record->renderers, nullptr, record->motion});
  inUse.push_back(std::move(record));
  return true;
}

// The counterpart of Place for ships drawn from an illustration. The pool key holds the art class,
// so a reused ship already has the right picture and Initialize runs just for new objects. No size
// is taken and no scale is set here.
void WorldAtlasScene::PlaceMarch(const WorldAtlasGraphic::MarkerRef& marker, Vector2 position, float opacity) {
  const int32_t artClass = marker && marker->March ? marker->March->ArtClass : 0;
  std::string key = MarchKeyPrefix + std::to_string(artClass);
  std::unique_ptr<Pooled> record;
  if (auto stack = pool.find(key); stack != pool.end() && !stack->second.empty()) {
    record = std::move(stack->second.back());
    stack->second.pop_back();
  }
  if (!record || !record->object.Get()) {
    record = std::make_unique<Pooled>();
    Engine::GameObject* object = Engine::GameObject::Create(key, root.Get());
    Engine::SceneTransform::Ensure(*object);
    record->object = object;
    record->ship = object->AddComponent<WorldMarchShip>();
    const auto found = illustrations.find(artClass);
    record->ship->Initialize(found != illustrations.end() ? found->second
                                                          : ShipyardShipArt::LoadIllustration(artClass));
    if (Engine::MeshRenderer* body = record->ship->Body()) {
      body->SetSortingOrder(ModelOrder);
      record->renderers.push_back(body);
    }
    ++createdObjects;
  }
  Engine::GameObject& object = *record->object.Get();
  object.SetActive(true);
  // The lift must match the 1.4 for ships in UpdateMarches, or a ship would jump in height after
  // each refresh.
  Engine::SceneTransform::Ensure(object).SetPosition(WorldStageSpace::World(position, 1.4f));
  for (Engine::SceneRenderer* renderer : record->renderers) SetOpacity(*renderer, opacity);
  Vector2 direction{};
  // The direction is the difference of two projected points, so it follows the route as seen in
  // the view and not on the map. Without a march it stays zero.
  if (marker && marker->March) direction = Project(marker->March->To) - Project(marker->March->From);
  if (camera) record->ship->Face(*camera, direction);
  if (SetCosmetics && ((marker && marker->CosmeticTrail) || record->cosmetics)) {
    SetCosmetics(object, false, marker && marker->CosmeticTrail && opacity > 0.99f);
    record->cosmetics = true;
  }
  visible.push_back({std::move(key), &object, marker, &record->renderers, record->ship, nullptr});
  inUse.push_back(std::move(record));
}

// Moves models that are already placed; adding or removing them is left to the refresh. It walks
// visible and inUse side by side because the stored rotation is in the record.
void WorldAtlasScene::UpdateMarches() {
  if (!camera) return;
  const double now = GetRuntime().Time().UnscaledTime();
  for (size_t i = 0; i < visible.size() && i < inUse.size(); ++i) {
    const Placed& placed = visible[i];
    if (placed.Motion) ++content;  // a creature walks every frame
    if (!placed.Marker || !placed.Marker->March) continue;
    const WorldMarchPresentation& march = *placed.Marker->March;
    const Vector2 at = march.Position();
    if (!Finite(at)) continue;
    float lift = placed.Ship ? 1.4f : 0.45f;
    // A moving march bobs by 0.04 either way; the sine repeats after about 2.09 on the unscaled
    // clock.
    if (march.Moving()) lift += 0.04f * static_cast<float>(std::sin(3 * now));
    Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(*placed.Object);
    transform.SetPosition(WorldStageSpace::World(at, lift));
    const Vector2 d = march.To - march.From;
    // When both ends nearly coincide there is no direction to take, so the last rotation stays.
    // Ship records have no rotation of their own stored, hence the plain turn for them.
    if (SquaredLength(d) > 0.001f) {
      const Engine::Quaternion turn = Heading(d);
      transform.SetLocalRotation(placed.Ship ? turn : turn * inUse[i]->ownRotation);
    }
    if (placed.Ship) placed.Ship->Face(*camera, Project(march.To) - Project(march.From));
    ++content;
  }
}

// Even indices are routes and odd ones wakes, so pair n sits at 2n and 2n + 1. Missing lines are
// created on demand, hidden, and then kept for reuse; the caller must unhide what it fills.
Engine::LineRenderer& WorldAtlasScene::RouteLine(size_t index) {
  while (routes.size() <= index) {
    const bool wake = routes.size() % 2 == 1;
    Engine::LineRenderer& line = MakeLine(wake ? "March engine wake" : "March route", RouteColour, wake ? 2 : 1);
    line.MutablePoints().assign(wake ? 2 : 33, Vector3{});
    // The first point is transparent and the second opaque, so UpdateRoutes must put the tail of
    // the wake first and the march second.
    if (wake) line.SetPointColors({{1, 1, 1, 0}, {1, 1, 1, 1}});
    line.SetForceHidden(true);
    routes.push_back(&line);
  }
  return *routes[index];
}

// The orthographic size is half the height in view: a target 1080 high with size 15 gives 36
// pixels per cell. Without a target the answer is 1.
float WorldAtlasScene::PixelsPerCell() const {
  return target ? static_cast<float>(target->Height()) / (2 * std::max(stageCamera.orthographicSize, 0.0001f)) : 1;
}

void WorldAtlasScene::UpdateRoutes() {
  const WorldAtlasGraphic* graphic = view.Get();
  int used = 0;
  if (graphic && camera) {
    routeOrder.clear();
    // The first pass takes the player's own marches and the highlighted one, the second the rest.
    // When MaxRoutes is reached, it is therefore others' routes that go first.
    for (int pass = 0; pass < 2; ++pass)
      for (const WorldAtlasGraphic::MarkerRef& marker : graphic->Markers) {
        if (!marker || !marker->March || !graphic->Visible(*marker)) continue;
        const bool first = marker->March->Own || marker == graphic->Highlighted;
        if (first == (pass == 0)) routeOrder.push_back(marker.get());
      }
    const Rect rect = ViewRect();
    const float pixelsPerCell = PixelsPerCell();
    for (const Marker* marker : routeOrder) {
      if (used >= MaxRoutes) break;
      const WorldMarchPresentation& march = *marker->March;
      if (!march.Travelling() || !Finite(march.From) || !Finite(march.To)) continue;
      const Vector2 a = Project(march.From), b = Project(march.To);
      // The padding of 8 gives a level or upright route a box with some area. The test compares
      // boxes, so a slanting route that just passes a corner of the view may still be drawn.
      const Rect box = Rect::MinMaxRect(std::min(a.x, b.x) - 8, std::min(a.y, b.y) - 8, std::max(a.x, b.x) + 8,
                                        std::max(a.y, b.y) + 8);
      if (!(box.XMax() > rect.XMin() && box.XMin() < rect.XMax() && box.YMax() > rect.YMin() &&
            box.YMin() < rect.YMax()))
        continue;
      // An incoming tag outranks the returning phase.
      Engine::Color colour = marker->Tag.starts_with("pvp:incoming:"sv)         ? IncomingColour
                             : march.Phase == WorldMarchPresentation::Returning ? ReturningColour
                                                                                : RouteColour;
      colour.a = march.Own ? 0.62f : 0.32f;
      Engine::LineRenderer& route = RouteLine(2 * static_cast<size_t>(used));
      route.SetForceHidden(false);
      route.SetColor(colour);
      // At 36 pixels per cell the line is 3.96 wide; below about 9.1 pixels per cell the minimum
      // of 1 holds.
      route.SetWidthPixels(std::max(1.0f, 0.11f * pixelsPerCell));
      std::vector<Vector3>& points = route.MutablePoints();
      points.resize(33);
      for (int i = 0; i <= 32; ++i) {
        const float t = static_cast<float>(i) / 32;
        points[static_cast<size_t>(i)] = Local(march.From + (march.To - march.From) * t, 0.18f);
      }
      Engine::LineRenderer& wake = RouteLine(2 * static_cast<size_t>(used) + 1);
      const bool moving = march.Moving();
      wake.SetForceHidden(!moving);
      if (moving) {
        const Vector2 p = march.Position();
        const Vector2 along = march.To - march.From;
        const float length = std::sqrt(SquaredLength(along));
        // A route without length gives a zero vector here instead of a division by zero.
        const Vector2 u = length > 0 ? along * (1 / length) : Vector2{};
        // The wake is at most 1.5 long and no longer than the way already covered, so it doesn't
        // stick out behind the starting point: after 0.6 it is 0.6.
        const float tail = std::min(1.5f, std::sqrt(SquaredLength(p - march.From)));
        std::vector<Vector3>& ends = wake.MutablePoints();
        ends.resize(2);
        ends[0] = Local(p - u * tail, 0.5f);
        ends[1] = Local(p, 0.5f);
        wake.SetColor({colour.r, colour.g, colour.b, 1});
        wake.SetWidthPixels(std::max(1.0f, 0.16f * pixelsPerCell));
      }
      ++used;
    }
    if (used > 0) ++content;
  }
  // Hides pairs left over from an earlier call. Without a view or camera the count is 0, so this
  // hides the lot.
  for (size_t i = 2 * static_cast<size_t>(used); i < routes.size(); ++i) routes[i]->SetForceHidden(true);
  // Catches a change in the count, above all the drop to zero, which the increment above misses.
  if (used != routesShown) ++content;
  routesShown = used;
}

// Redraws the ring at the highlighted marker's display position, so it follows marches and
// creatures. The content counter goes up just when the ring appears, vanishes or has a point that
// changed, so a ring at rest adds nothing.
void WorldAtlasScene::UpdateSelection() {
  if (!selection) return;
  const WorldAtlasGraphic* graphic = view.Get();
  const WorldAtlasGraphic::MarkerRef highlighted = graphic ? graphic->Highlighted : nullptr;
  const Vector2 centre = highlighted ? DisplayPosition(*highlighted) : Vector2{};
  // The null test of highlighted comes first and covers graphic too, since highlighted is null
  // without a view.
  if (!highlighted || !graphic->Visible(*highlighted) || !camera || !Finite(centre)) {
    if (!selection->ForceHidden()) ++content;
    selection->SetForceHidden(true);
    return;
  }
  const float scale = graphic->MapScale();
  if (selection->ForceHidden()) ++content;
  selection->SetForceHidden(false);
  // The width in cells is 0.28 or 1.5 / scale, whichever is larger: scale 3 gives 0.5, scale 10
  // gives 0.28. This keeps the ring from thinning out when the map is small.
  selection->SetWidthPixels(std::max(1.0f, std::max(0.28f, 1.5f / std::max(0.01f, scale)) * PixelsPerCell()));
  // Size 4 gives a radius of 2.6; up to size 2 the minimum of 1.3 holds.
  const float radius = std::max(1.3f, 0.65f * Presentation::ModelSize(*highlighted));
  std::vector<Vector3>& points = selection->MutablePoints();
  points.resize(49);
  bool moved = false;
  // 48 steps need 49 points, the last one back at the first to close the ring.
  for (int i = 0; i <= 48; ++i) {
    const float angle = static_cast<float>(i) * 2 * Pi / 48;
    const Vector3 at = Local(centre + Vector2{std::cos(angle), std::sin(angle)} * radius, 0.1f);
    const Vector3 was = points[static_cast<size_t>(i)];
    moved = moved || was.x != at.x || was.y != at.y || was.z != at.z;
    points[static_cast<size_t>(i)] = at;
  }
  if (moved) ++content;
}

// A placed "npc" is asked for its object's current position, as its motion can take it away from
// the marker's own. Otherwise the march's position counts, then the fixed one.
Vector2 WorldAtlasScene::DisplayPosition(const Marker& marker) const {
  if (marker.Kind == "npc"sv)
    for (const Placed& placed : visible)
      if (placed.Marker.get() == &marker && placed.Object) {
        const Vector3 at = Engine::SceneTransform::Ensure(*placed.Object).Position();
        // Undoes the mapping to the stage, where the map's y runs along -z.
        return {at.x, -at.z};
      }
  if (marker.March) return marker.March->Position();
  return marker.Position;
}

// Projects the eight corners of the joined box and encloses them, so the rectangle can be somewhat
// larger than the visible shape. The result is empty if no renderer has bounds.
std::optional<Rect> WorldAtlasScene::ProjectedBounds(const Placed& placed) const {
  if (!placed.Renderers) return std::nullopt;
  const std::optional<Engine::Bounds> united = United(*placed.Renderers);
  if (!united) return std::nullopt;
  const Vector3 low = united->Min(), high = united->Max();
  float xMin = std::numeric_limits<float>::max(), yMin = xMin;
  float xMax = std::numeric_limits<float>::lowest(), yMax = xMax;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the index pick low or high per axis: corner 5 is high x, low y, high z.
    const Vector3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
    const Vector2 q = ProjectWorld(p);
    xMin = std::min(xMin, q.x), xMax = std::max(xMax, q.x);
    yMin = std::min(yMin, q.y), yMax = std::max(yMax, q.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// The rectangle is cleared first, so on false the caller holds a default one and not an old value.
bool WorldAtlasScene::TryGetModelBounds(const Marker& marker, Rect& bounds) const {
  bounds = Rect();
  if (!camera) return false;
  for (const Placed& placed : visible)
    if (placed.Marker.get() == &marker) {
      const std::optional<Rect> box = ProjectedBounds(placed);
      if (!box) return false;
      bounds = *box;
      return true;
    }
  return false;
}

// Picks the marker whose projected centre is nearest to the point, among those whose box contains
// it. Decorations and models below 0.15 opacity can't be hit.
WorldAtlasGraphic::MarkerRef WorldAtlasScene::Hit(Vector2 viewPoint) const {
  const WorldAtlasGraphic* graphic = view.Get();
  if (!graphic || !camera) return nullptr;
  const float zoom = graphic->Zoom();
  WorldAtlasGraphic::MarkerRef best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Placed& placed : visible) {
    if (!placed.Marker || Presentation::ModelOpacity(*placed.Marker, zoom) < 0.15f) continue;
    const std::optional<Rect> box = ProjectedBounds(placed);
    if (!box) continue;
    const Vector2 c = box->Center();
    // Small models get a target of at least 44 by 44: a box 20 wide has a half width of 22, one 60
    // wide 35.
    const float halfWidth = std::max(box->width / 2 + 5, 22.0f), halfHeight = std::max(box->height / 2 + 5, 22.0f);
    if (!(viewPoint.x >= c.x - halfWidth && viewPoint.x < c.x + halfWidth && viewPoint.y >= c.y - halfHeight &&
          viewPoint.y < c.y + halfHeight))
      continue;
    const float distance = SquaredLength(viewPoint - c);
    if (distance < bestDistance) {  // a tie keeps the earlier one
      bestDistance = distance;
      best = placed.Marker;
    }
  }
  return best;
}

int WorldAtlasScene::VisibleModelCount() const {
  return static_cast<int>(
      std::count_if(visible.begin(), visible.end(), [](const Placed& p) { return p.Marker != nullptr; }));
}

int WorldAtlasScene::AnimatedCreatureCount() const {
  return static_cast<int>(
      std::count_if(visible.begin(), visible.end(), [](const Placed& p) { return p.Motion != nullptr; }));
}

// The number as of the last UpdateRoutes call.
int WorldAtlasScene::VisibleRouteCount() const { return routesShown; }

// Entries without a marker are decorations, so this and VisibleModelCount together add up to the
// length of visible.
int WorldAtlasScene::VisibleDecorationCount() const {
  return static_cast<int>(
      std::count_if(visible.begin(), visible.end(), [](const Placed& p) { return p.Marker == nullptr; }));
}

}  // namespace QuarnHalvane::UI
