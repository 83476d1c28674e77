/*
 * Draws a mini-game's state as a small 3D stage, renders it into a texture and shows that in a
 * RawImage. Initialize builds the stage, camera and light and has to come first. Render then sets
 * the camera's scale and the field mapping before it places anything, since Point depends on both;
 * it matches actors to bodies by id and ends in Compose, which takes the picture. Between renders
 * Update retires impact bursts and fades the hit flash. Pointer events run the other way, through
 * Aim, from the screen to a target on the field.
 */
#include "ui/screens/minigames/mini_game_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/key_light.h"
#include "engine/scene3d/lit_mesh_renderer.h"
#include "engine/scene3d/primitive_meshes.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/scene3d/text_texture.h"
#include "engine/text/rounding.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "live/minigames/mini_simulation.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MiniBodyKind;
using Core::MiniKind;
using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::SceneTransform;
using Engine::Vector3;
using Engine::UI::RectTransform;

constexpr Color HitFlashColour{1, 0.04f, 0.015f, 0};
constexpr Color ClearColour{0.025f, 0.06f, 0.09f, 1};
constexpr Color DefaultBase{0.13f, 0.2f, 0.27f, 1};
constexpr float RowDepth = 1.35f;
constexpr int FirstRow = -8;
constexpr int LastRow = 27;
// The belt's length is the number of rows times their depth: rows -8 to 27 are 36, and 36 × 1.35 =
// 48.6. Changing a row constant means changing this too, or a gap or an overlap appears where the
// belt wraps.
constexpr float BeltLength = 48.6f;
// The distance from the first row to the stage's zero, 8 × 1.35 = 10.8. Adding it makes the first
// row's depth zero before the wrap.
constexpr float BeltStart = 10.8f;
constexpr double HitFlashSeconds = 0.2;
constexpr double BurstSeconds = 0.12;
constexpr float HeroLine = 16;
constexpr float ShieldLine = 30;
constexpr float Volume = 0.18f;
// How far past the ground seen at the picture's edges a corridor piece may still show: the
// pillars stand 2.45 high under a camera pitched about 60°.
constexpr float VisibleMargin = 3;

// Unscaled time lets the hit flash and the bursts run out even when the game's time scale is
// slowed or stopped.
double Now() { return Engine::Runtime::Current().Time().UnscaledTime(); }

float F(const Engine::Decimal& value) { return static_cast<float>(value.ToDouble()); }

Quaternion Turned() { return Quaternion::Euler(0, 180, 0); }

// Pieces with these names ride the scrolling belt. A new kind of corridor piece stays still until
// its name is added here.
bool IsModelPiece(const std::string& name) {
  return name == "Deck" || name == "Edge" || name == "EdgeLight" || name == "StationPillar" || name == "SafetyStripe";
}

const std::shared_ptr<const Engine::SimpleMesh>& ShapeMesh(std::string_view shape) {
  if (shape == "cylinder") return Engine::PrimitiveMeshes::Cylinder();
  if (shape == "sphere") return Engine::PrimitiveMeshes::Sphere();
  return Engine::PrimitiveMeshes::Cube();
}

// The vector is taken whole or not at all: a wrong length, or one entry that is not a finite
// number, gives the fallback for the three components together.
Vector3 ReadVector(const Engine::Json::Value* value, Vector3 fallback) {
  const Engine::Json::Array* items = value != nullptr ? value->TryGetArray() : nullptr;
  if (items == nullptr || items->size() != 3) return fallback;
  float out[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> number = (*items)[i].TryGetDouble();
    if (!number || !std::isfinite(*number)) return fallback;
    out[i] = static_cast<float>(*number);
  }
  return {out[0], out[1], out[2]};
}

// Family picks the wording: with damage 5, family 0 reads "+5" and family 1 "×5". Other families
// treat damage as a fraction, so 0.25 becomes "+25%" on a second line, under "ATEŞ" for family 2
// and "HASAR" for the rest.
std::string GateText(const Core::MiniBody& body) {
  const std::string damage = body.Damage.ToString();
  if (body.Family == 0) return "+" + damage;
  if (body.Family == 1) return "×" + damage;
  const Engine::Decimal percent = body.Damage * Engine::Decimal(100);
  return std::string(body.Family == 2 ? "ATEŞ" : "HASAR") + "\n+" + percent.Round(0).ToString() + "%";
}

}  // namespace

// The stage stands at this world position. Camera rays hit the ground in world space, so GroundZ
// and Aim subtract it to get back to stage coordinates.
const Vector3 MiniGameView::Origin{5000, 0, 5000};

// Cuts the name at its first space and then at its first dot, so "Blue.001 (Instance)" becomes
// "Blue". A name with neither is returned whole, as find gives npos and substr then takes
// everything.
std::string MiniGameView::ColourName(std::string_view name) {
  std::string_view cut = name.substr(0, name.find(' '));
  cut = cut.substr(0, cut.find('.'));
  return std::string(cut);
}

// A name without an entry, such as the "Armor" of the corridor's edges, gets the default base
// colour instead of failing. Blue, Red and Gold also glow, with an emission of 70% of their base.
MiniGameView::Material MiniGameView::PaletteEntry(const std::string& colourName) {
  static const std::map<std::string, Color, std::less<>> bases = {
      {"Floor", {0.22f, 0.32f, 0.39f, 1}}, {"FloorAlt", {0.19f, 0.28f, 0.34f, 1}}, {"Gold", {1, 0.6f, 0.15f, 1}},
      {"Blue", {0.06f, 0.74f, 1, 1}},      {"Red", {1, 0.19f, 0.13f, 1}},          {"Purple", {0.42f, 0.17f, 0.49f, 1}},
      {"Bone", {0.77f, 0.55f, 0.74f, 1}},  {"Silver", {0.66f, 0.76f, 0.82f, 1}},   {"Dark", {0.045f, 0.08f, 0.11f, 1}},
  };
  const auto found = bases.find(colourName);
  Material material{found != bases.end() ? found->second : DefaultBase};
  if (colourName == "Blue" || colourName == "Red" || colourName == "Gold")
    material.emission = {material.base.r * 0.7f, material.base.g * 0.7f, material.base.b * 0.7f, 0.7f};
  return material;
}

// A sine that fades in a straight line to silence and peaks at no more than half of full scale.
// The sample count is cut to a whole number, and a length of zero or less gives an empty clip.
Engine::AudioClip MiniGameView::Tone(float frequency, float seconds) {
  Engine::AudioClip clip;
  clip.name = "Mini impact";
  clip.rate = Engine::AudioClip::DefaultRate;
  const int n = static_cast<int>(seconds * Engine::AudioClip::DefaultRate);
  clip.samples.resize(std::max(0, n));
  for (int i = 0; i < n; ++i) {
    const double decay = 1.0 - static_cast<double>(i) / n;
    clip.samples[i] = static_cast<float>(
        decay * std::sin(2 * std::numbers::pi * frequency * i / Engine::AudioClip::DefaultRate) * 0.5);
  }
  return clip;
}

// Asks for a view tall enough to hold 5.5 units either side of the centre; the field itself
// reaches 5. An aspect of 0.5 needs 5.5 / 0.5 = 11, and a wide area falls back to the base size.
// Aspects below 0.35 or not finite count as 0.35, which also keeps the division away from zero.
float MiniGameView::OrthographicSizeFor(float aspect) {
  const float kept = std::isfinite(aspect) ? std::max(0.35f, aspect) : 0.35f;
  return std::max(BaseOrthographicSize, 5.5f / kept);
}

// Names that share a colour share one palette entry, made on first use and kept until OnDestroy.
const MiniGameView::Material& MiniGameView::Mat(const std::string& name) {
  const std::string colour = ColourName(name);
  auto found = palette.find(colour);
  if (found == palette.end()) found = palette.emplace(colour, PaletteEntry(colour)).first;
  return found->second;
}

void MiniGameView::Paint(GameObject& object, const std::string& colour) {
  auto* renderer = object.GetComponent<Engine::LitMeshRenderer>();
  if (renderer == nullptr) return;
  const Material& material = Mat(colour);
  renderer->SetColor(material.base);
  renderer->SetEmission(material.emission);
}

GameObject& MiniGameView::Shape(const std::shared_ptr<const Engine::SimpleMesh>& mesh, const char* name,
                                GameObject& parent, Vector3 position, Vector3 scale, const std::string& colour,
                                Quaternion rotation) {
  GameObject& object = *GameObject::Create(name, &parent);
  SceneTransform& transform = SceneTransform::Ensure(object);
  transform.SetLocalPosition(position);
  transform.SetLocalScale(scale);
  transform.SetLocalRotation(rotation);
  auto* renderer = object.AddComponent<Engine::LitMeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetLayer(Layer);
  Paint(object, colour);
  return object;
}

// Loads a model once and bakes its parts into one mesh per colour, so an actor needs as many
// renderers as it has colours, not parts. Later calls return the stored meshes. A missing file,
// bad JSON or a model without usable parts throws, and nothing is stored then, so the next call
// tries again.
const std::vector<MiniGameView::MeshPart>& MiniGameView::ModelMeshes(const std::string& name) {
  if (const auto found = modelMeshes.find(name); found != modelMeshes.end()) return found->second;
  const Engine::AssetResult file = Engine::Assets::LoadText(std::string(ModelFolder) + name + ".json");
  const Engine::Json::ParseResult parsed = file.ok ? Engine::Json::Parse(file.text) : Engine::Json::ParseResult{};
  const Engine::Json::Value* parts = parsed.ok ? parsed.Value.Find("parts") : nullptr;
  if (parts == nullptr || parts->TryGetArray() == nullptr) throw std::logic_error(MissingModel + name);

  // One mesh per palette material, each part's triangles placed as the part stands under the
  // model's root.
  std::map<std::string, Engine::SimpleMesh> groups;
  // The map sorts colours by name; this list keeps the order in which the parts first used them,
  // and the meshes are built in that order.
  std::vector<std::string> order;
  for (const Engine::Json::Value& part : *parts->TryGetArray()) {
    const Engine::Json::Value* shapeName = part.Find("shape");
    const Engine::Json::Value* materials = part.Find("materials");
    const std::string* shape = shapeName != nullptr ? shapeName->TryGetString() : nullptr;
    const Engine::Json::Array* names = materials != nullptr ? materials->TryGetArray() : nullptr;
    // A part without a shape name or materials is skipped and the rest of the model still loads.
    // The throw below comes only if no part was usable.
    if (shape == nullptr || names == nullptr || names->empty()) continue;
    // Where a part lists several materials, the last one decides its colour.
    const std::string* last = names->back().TryGetString();
    if (last == nullptr) continue;
    const std::string colour = ColourName(*last);
    Mat(colour);
    const Vector3 position = ReadVector(part.Find("position"), {});
    const Vector3 euler = ReadVector(part.Find("rotation"), {});
    const Vector3 scale = ReadVector(part.Find("scale"), {1, 1, 1});
    const Quaternion rotation = Quaternion::Euler(euler.x, euler.y, euler.z);
    const Engine::SimpleMesh& primitive = *ShapeMesh(*shape);
    if (!groups.contains(colour)) order.push_back(colour);
    Engine::SimpleMesh& into = groups[colour];
    // The primitive's indices start at zero, so they are shifted past the vertices already in the
    // group: after a part of 24 vertices, index 0 of the next one becomes 24.
    const int first = static_cast<int>(into.vertices.size());
    for (const Engine::SimpleMesh::Vertex& vertex : primitive.vertices)
      into.vertices.push_back(
          {rotation.Rotate(Engine::Space::Scale(vertex.position, scale)) + position, vertex.color, vertex.uv});
    // A mirrored part keeps its faces turned outwards.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    // Steps through whole triangles. Swapping the last two corners reverses the winding, which
    // undoes the flip that a negative scale product causes: {-1, 1, 1} swaps, {-1, -1, 1} does
    // not.
    for (size_t i = 0; i + 2 < primitive.indices.size(); i += 3) {
      into.indices.push_back(first + primitive.indices[i]);
      into.indices.push_back(first + primitive.indices[mirrored ? i + 2 : i + 1]);
      into.indices.push_back(first + primitive.indices[mirrored ? i + 1 : i + 2]);
    }
  }
  if (groups.empty()) throw std::logic_error(MissingModel + name);
  std::vector<MeshPart>& meshes = modelMeshes[name];
  for (const std::string& colour : order)
    meshes.emplace_back(std::make_shared<const Engine::SimpleMesh>(std::move(groups[colour])), colour);
  return meshes;
}

// The meshes are fetched before the object is created, so a model that cannot be loaded throws
// without leaving an empty actor on the stage. Instances share the meshes and differ in their
// transforms.
GameObject& MiniGameView::Model(const std::string& name, GameObject& parent) {
  const std::vector<MeshPart>& meshes = ModelMeshes(name);
  GameObject& object = *GameObject::Create(name, &parent);
  SceneTransform::Ensure(object);
  for (const auto& [mesh, colour] : meshes) {
    GameObject& part = *GameObject::Create("ArmorPart", &object);
    SceneTransform::Ensure(part);
    auto* renderer = part.AddComponent<Engine::LitMeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetLayer(Layer);
    Paint(part, colour);
  }
  return object;
}

// Render and Aim do nothing until this has run, because both check for the camera made here. The
// stage is created without a parent, apart from the view's own object, so OnDestroy has to remove
// it.
void MiniGameView::Initialize(MiniKind gameKind) {
  kind = gameKind;
  GameObject& self = GetGameObject();
  display = self.GetComponent<Engine::UI::RawImage>();
  if (display == nullptr) display = self.AddComponent<Engine::UI::RawImage>();
  display->SetColor(Color::White());
  Engine::UI::Image& flash = UiBuilder::Panel("HitFlash", *GetRectTransform(), HitFlashColour);
  // The flash covers the whole view, so it must not be a raycast target, or it would be hit by
  // pointers in place of the playfield beneath.
  flash.SetRaycastTarget(false);
  UiBuilder::Stretch(*flash.GetRectTransform(), 0);
  hitFlash = &flash;

  GameObject& stage = *GameObject::Create("MiniGameStage");
  SceneTransform::Ensure(stage).SetLocalPosition(Origin);
  world = &stage;

  GameObject& eye = *GameObject::Create("MiniGameCamera", &stage);
  SceneTransform& eyeTransform = SceneTransform::Ensure(eye);
  const Vector3 from{0, 23, -5};
  const Vector3 look = Vector3{0, 0, 8} - from;
  eyeTransform.SetLocalPosition(from);
  // The camera looks from height 23 down to a ground point 13 ahead of it, so the pitch is
  // atan2(23, 13), about 60.5°. The sign of y is turned because a positive pitch looks down.
  const float pitch = static_cast<float>(std::atan2(-look.y, look.z) * 180 / std::numbers::pi);
  eyeTransform.SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
  cameraView = eye.AddComponent<Engine::Camera>();
  // Camera and light are limited to the mini-game's layer, so a renderer added to the stage must
  // be put on that layer to show up in the picture.
  cameraView->SetCullingMask(1u << Layer);
  cameraView->SetBackgroundColor(ClearColour);
  cameraView->SetClipPlanes(0.1f, 80);
  cameraView->SetOrthographicSize(BaseOrthographicSize);
  target = std::make_shared<Engine::RenderTexture>("MiniGamePortrait", TargetWidth, TargetHeight);
  cameraView->SetTargetTexture(target);

  GameObject& lightObject = *GameObject::Create("MiniKeyLight", &stage);
  SceneTransform::Ensure(lightObject).SetLocalRotation(Quaternion::Euler(48, -30, 0));
  auto* light = lightObject.AddComponent<Engine::KeyLight>();
  light->SetIntensity(1.65f);
  light->SetLightColor({0.77f, 0.88f, 1, 1});
  light->SetCullingMask(1u << Layer);

  const auto& cube = Engine::PrimitiveMeshes::Cube();
  for (int i = FirstRow; i <= LastRow; ++i) {
    const float z = i * RowDepth;
    // Comparing with zero rather than one keeps negative rows right, since -7 % 2 is -1 in C++.
    // With 36 rows, both this alternation and the pillars on every third row continue unbroken
    // across the belt's wrap.
    Shape(cube, "Deck", stage, {0, -0.2f, z}, {10.4f, 0.3f, 1.33f}, (i % 2 != 0) ? "FloorAlt" : "Floor");
    for (float s : {-1.0f, 1.0f}) {
      Shape(cube, "Edge", stage, {s * 5.4f, 0.22f, z}, {0.35f, 0.55f, 1.3f}, "Armor");
      Shape(cube, "EdgeLight", stage, {s * 5.2f, 0.52f, z}, {0.08f, 0.06f, 0.72f}, "Blue");
    }
    if (i % 3 == 0) {
      Shape(cube, "StationPillar", stage, {-6, 1.2f, z}, {0.55f, 2.5f, 0.8f}, "Dark");
      Shape(cube, "StationPillar", stage, {6, 1.2f, z}, {0.55f, 2.5f, 0.8f}, "Dark");
      Shape(cube, "SafetyStripe", stage, {-4.75f, -0.025f, z}, {0.12f, 0.03f, 0.65f}, "Gold",
            Quaternion::Euler(0, -25, 0));
      Shape(cube, "SafetyStripe", stage, {4.75f, -0.025f, z}, {0.12f, 0.03f, 0.65f}, "Gold",
            Quaternion::Euler(0, 25, 0));
    }
  }
  // Runs before the guides, hero and shield are added. Each piece's built z is kept because Render
  // works out the scrolled position from it anew, so rounding errors do not build up.
  for (size_t i = 0; i < stage.ChildCount(); ++i) {
    GameObject* child = stage.Child(i);
    if (child != nullptr && IsModelPiece(child->Name())) {
      SceneTransform& transform = SceneTransform::Ensure(*child);
      floorPieces.push_back({&transform, child->GetComponent<Engine::LitMeshRenderer>(), transform.LocalPosition().z});
    }
  }
  // The guides are uniform along their length, so they can stay still while the floor scrolls
  // beneath them.
  Shape(cube, "Guide", stage, {-1.7f, -0.02f, 13}, {0.022f, 0.025f, 49}, "Dark");
  Shape(cube, "Guide", stage, {1.7f, -0.02f, 13}, {0.022f, 0.025f, 49}, "Dark");

  GameObject& heroObject = Model(kind == MiniKind::SealProtocol ? "Orrin" : "Selvin", stage);
  SceneTransform& heroTransform = SceneTransform::Ensure(heroObject);
  heroTransform.SetLocalScale({0.9f, 0.9f, 0.9f});
  heroTransform.SetLocalRotation(Turned());
  hero = &heroObject;
  if (kind == MiniKind::ShieldRicochet) {
    shield = &Shape(cube, "Shield", stage, {}, {2.8f, 0.16f, 0.28f}, "Blue");
    perfect = &Shape(cube, "PerfectZone", stage, {}, {0.8f, 0.18f, 0.3f}, "Gold");
  }

  hitSound = Tone(170, 0.1f);
  reflectSound = Tone(760, 0.065f);
  // Shows a first picture before a real state arrives. It also fills the prior Hp, damage and
  // perfects with which the next Render compares, and stays silent itself because rendered is
  // still false.
  Render(Live::MiniSimulation::Create(kind, 1, 1));
}

// Maps field to stage coordinates. Field x runs from 0 to 100 across a stage width of -5 to 5, so
// 75 becomes 2.5. Field y uses the scale and offset that Render has just set, so the result is out
// of date if Point is called before them.
Vector3 MiniGameView::Point(double x, double y, float height) const {
  return {static_cast<float>((x - 50) * 0.1), height, static_cast<float>(fieldOffset + y * fieldScale)};
}

// Finds the ground's z at a height in the picture, with v 0 at the bottom edge and 1 at the top,
// by casting a ray down the middle column. It depends on the camera's current size. Without a
// camera or a hit it falls back to 16 units over the picture's height.
float MiniGameView::GroundZ(float v) const {
  if (cameraView == nullptr) return v * 16;
  const Engine::Ray ray = cameraView->ScreenPointToRay({0.5f * TargetWidth, v * static_cast<float>(TargetHeight)});
  const std::optional<float> distance = Engine::RaycastPlane(ray, {0, 1, 0}, Origin);
  if (!distance) return v * 16;
  return ray.At(*distance).z - Origin.z;
}

// Adds the step's bounce to the actor's present height, so the caller must set the position afresh
// before each call or the figure would climb. The index shifts the phase, which keeps figures from
// stepping in unison; the roll stays within 2° either way.
void MiniGameView::Walk(GameObject& actor, int tick, int index, float scale) {
  const float s = std::sin(0.18f * tick + index);
  SceneTransform& transform = SceneTransform::Ensure(actor);
  Vector3 position = transform.LocalPosition();
  position.y += std::abs(s) * 0.045f;
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(Quaternion::Euler(0, 180, 2 * s));
  transform.SetLocalScale({scale, scale, scale});
}

GameObject& MiniGameView::Gate(const Core::MiniBody& body) {
  GameObject& gate = *GameObject::Create("ChoiceGate", world.Get());
  SceneTransform::Ensure(gate);
  const auto& cube = Engine::PrimitiveMeshes::Cube();
  Shape(cube, "GatePost", gate, {-1.35f, 0.9f, 0}, {0.16f, 1.8f, 0.18f}, "Blue");
  Shape(cube, "GatePost", gate, {1.35f, 0.9f, 0}, {0.16f, 1.8f, 0.18f}, "Blue");
  Shape(cube, "GateTop", gate, {0, 1.8f, 0}, {2.85f, 0.14f, 0.18f}, "Blue");

  const std::string text = GateText(body);
  // A reference into the cache, so the id assigned below is stored for later gates with the same
  // text. The picture is then drawn once per text and removed in OnDestroy.
  Engine::TextureId& texture = gateTexts[text];
  Engine::Vector2 size{1, 1};
  if (texture == Engine::NoTexture) {
    Engine::UI::PixelTexture picture =
        Engine::TextTexture::Draw(*UiBuilder::Font(), text, 64, Color::White(), "ChoiceText");
    texture = Engine::UI::PixelTextures::Add(std::move(picture));
  }
  if (const Engine::UI::PixelTexture* picture = Engine::UI::PixelTextures::Find(texture))
    size = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
  // 64-pixel glyphs at a character size of 0.1: about 0.64 units a line.
  const float height = size.y / 64 * 0.64f;
  // Keeps the picture's proportions: one of 256 by 128 pixels is 1.28 units high and 1.28 × 256 /
  // 128 = 2.56 wide. If the picture is not found, the size stays 1 by 1 and the label is tiny.
  const float width = height * size.x / std::max(1.0f, size.y);
  auto mesh = std::make_shared<Engine::SimpleMesh>();
  mesh->AddQuad({-width / 2, -height / 2, 0}, {width / 2, -height / 2, 0}, {width / 2, height / 2, 0},
                {-width / 2, height / 2, 0}, Color::White());
  // The picture's rows run from the top.
  for (Engine::SimpleMesh::Vertex& vertex : mesh->vertices) vertex.uv.y = 1 - vertex.uv.y;
  mesh->texture = texture;
  GameObject& label = *GameObject::Create("ChoiceText", &gate);
  SceneTransform& transform = SceneTransform::Ensure(label);
  transform.SetLocalPosition({0, 1.25f, 0});
  // Leans the label back by 55°, close to the camera's pitch, so the text is seen almost face on.
  transform.SetLocalRotation(Quaternion::Euler(55, 0, 0));
  auto* renderer = label.AddComponent<Engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetLayer(Layer);
  renderer->SetSortingOrder(1);
  return gate;
}

GameObject& MiniGameView::NewActor(const Core::MiniBody& body, const Core::MiniState& state) {
  GameObject& stage = *world.Get();
  const float elite = body.Elite ? 1.2f : 0.85f;
  const auto model = [&](const char* name, float scale) -> GameObject& {
    GameObject& actor = Model(name, stage);
    SceneTransform& transform = SceneTransform::Ensure(actor);
    transform.SetLocalScale({scale, scale, scale});
    transform.SetLocalRotation(Turned());
    return actor;
  };
  // A new body kind needs a case of its own below, because made is dereferenced straight after the
  // switch.
  GameObject* made = nullptr;
  switch (body.Kind) {
    case MiniBodyKind::Drone:
    case MiniBodyKind::Rapid:
      made = &model("Drone", elite);
      break;
    case MiniBodyKind::Turret:
      made = &model("Turret", elite);
      break;
    case MiniBodyKind::Armored:
      made = &model("Armored", elite);
      break;
    case MiniBodyKind::Obstacle:
      made = &model("Barricade", elite);
      break;
    case MiniBodyKind::Rescue:
      made = &model("Robot", 0.6f);
      break;
    case MiniBodyKind::Swarm:
    case MiniBodyKind::Rusher:
    case MiniBodyKind::Spitter:
    case MiniBodyKind::Leaper:
      made = &model("Creature", elite);
      break;
    case MiniBodyKind::Shot: {
      const float size = body.Family == 2 ? 0.5f : 0.32f;
      // Size and colour here are just the starting look: Render sets both again for a shot, as it
      // may be reflected or telegraphed later.
      made = &Shape(Engine::PrimitiveMeshes::Sphere(), "Projectile", stage, {}, {size, size, size},
                    body.Reflected ? "Blue" : "Red");
      break;
    }
    case MiniBodyKind::Gate:
      made = &Gate(body);
      break;
    case MiniBodyKind::Hazard:
      made = &Shape(Engine::PrimitiveMeshes::Cylinder(), "Warning", stage, {}, {2.4f, 0.025f, 2.4f}, "Red");
      break;
  }
  GameObject& actor = *made;
  // The landing mark is a child of the stage, not of the leaper, so it stays on its line while the
  // leaper moves. For the same reason Render has to destroy it separately when the body goes.
  if (body.Kind == MiniBodyKind::Leaper) {
    const double line = Live::MiniSimulation::RunnerRevision(state) ? 16 : 24;
    landingWarnings[body.Id] = &Shape(Engine::PrimitiveMeshes::Cylinder(), "LandingWarning", stage,
                                      Point(F(body.X), line, 0.02f), {2, 0.025f, 2}, "Red");
  }
  // The bar is a child of the actor, so it moves and scales with it and is destroyed with it.
  // Bodies without a maximum Hp get no bar.
  if (body.MaxHp > Engine::Decimal(0))
    healthBars[body.Id] =
        &Shape(Engine::PrimitiveMeshes::Cube(), "EnemyHealth", actor, {0, 1.4f, 0.4f}, {1, 0.05f, 0.09f}, "Red");
  const bool shot = body.Kind == MiniBodyKind::Shot;
  // Placed exactly on its spot, because Render moves actors only part of the way to their goal and
  // a new one would otherwise glide in from the stage's origin.
  SceneTransform::Ensure(actor).SetLocalPosition(Point(F(body.X), F(body.Y), shot ? 0.9f : 0));
  return actor;
}

void MiniGameView::Burst(Vector3 point) {
  GameObject& impact = Shape(Engine::PrimitiveMeshes::Sphere(), "Impact", *world.Get(), point + Vector3{0, 0.6f, 0},
                             {0.5f, 0.5f, 0.5f}, "Gold");
  bursts.emplace_back(&impact, Now() + BurstSeconds);
}

// Brings the stage in line with the state and takes the picture. The order matters: camera size,
// then field mapping, then positions, and Compose last. Bodies are matched by id, so an id that
// stays in the state keeps its actor, and one that disappears loses it.
void MiniGameView::Render(const Core::MiniState& state) {
  GameObject* stage = world.Get();
  if (stage == nullptr || cameraView == nullptr) return;
  RectTransform* rect = GetRectTransform();
  const Engine::Rect area = rect != nullptr ? rect->Rect() : Engine::Rect{};
  const float aspect = std::max(0.35f, area.width / std::max(1.0f, area.height));
  cameraView->SetOrthographicSize(OrthographicSizeFor(aspect));
  cameraView->SetAspect(static_cast<float>(TargetWidth) / TargetHeight);

  float scroll = 0;
  // Measured after the orthographic size is set, since that size decides how much ground the
  // picture shows.
  const float g0 = GroundZ(0);
  const float g1 = GroundZ(1);
  if (kind == MiniKind::SealProtocol) {
    // Fits 165 field units between the picture's lower and upper edges. With this offset, field y
    // -15 falls on the lower edge and y 150 on the upper one, whatever the camera's size.
    fieldScale = (g1 - g0) / 165;
    fieldOffset = g0 + 15 * fieldScale;
    // Taken from the state's own time and not added up per frame, so the same state gives the same
    // floor however often it is drawn.
    scroll = F(state.Seconds()) * 13 * F(Live::MiniSimulation::Tempo(state)) * fieldScale;
  } else {
    fieldScale = 0.1f;
    fieldOffset = 0;
  }
  for (FloorPiece& piece : floorPieces) {
    SceneTransform* transform = piece.transform.Get();
    if (transform == nullptr) continue;
    Vector3 position = transform->LocalPosition();
    // Wraps the scrolled row into one belt length. A row built at -10.8 with a scroll of 1 has
    // depth -1; fmod keeps the sign, so 48.6 is added, and the row reappears at 47.6 - 10.8 =
    // 36.8, at the far end.
    float depth = std::fmod(piece.built + BeltStart - scroll, BeltLength);
    if (depth < 0) depth += BeltLength;
    position.z = depth - BeltStart;
    transform->SetLocalPosition(position);
    // Rows of the belt beyond the picture are not drawn; the margins hold the tallest piece.
    if (Engine::LitMeshRenderer* renderer = piece.renderer.Get())
      renderer->SetForceHidden(position.z < g0 - VisibleMargin || position.z > g1 + VisibleMargin);
  }

  // In the shield game the hero stands at the centre and state.X moves the shield instead.
  const double heroX = kind == MiniKind::SealProtocol ? state.X.ToDouble() : 50;
  if (GameObject* heroObject = hero.Get()) {
    SceneTransform::Ensure(*heroObject).SetLocalPosition(Point(heroX, HeroLine, 0));
    Walk(*heroObject, state.Tick, 0, 0.9f);
  }
  if (kind == MiniKind::ShieldRicochet) {
    if (GameObject* bar = shield.Get())
      SceneTransform::Ensure(*bar).SetLocalPosition(Point(state.X.ToDouble(), ShieldLine, 0.65f));
    if (GameObject* zone = perfect.Get()) {
      SceneTransform& transform = SceneTransform::Ensure(*zone);
      transform.SetLocalPosition(Point(state.X.ToDouble(), ShieldLine, 0.68f));
      transform.SetLocalScale({state.SkillActive() ? 1.4f : 0.8f, 0.18f, 0.32f});
    }
  }

  if (kind == MiniKind::SealProtocol) {
    // Figures are kept for reuse: the squad grows when needed, and surplus figures are hidden, not
    // destroyed. The count is held between 0 and MaxSquad.
    const int count = std::clamp(state.Robots, 0, MaxSquad);
    while (static_cast<int>(squad.size()) < count) {
      GameObject& figure = Model("Robot", *stage);
      SceneTransform& transform = SceneTransform::Ensure(figure);
      transform.SetLocalScale({0.42f, 0.42f, 0.42f});
      transform.SetLocalRotation(Turned());
      squad.emplace_back(&figure);
    }
    const Vector3 base = Point(heroX, HeroLine, 0);
    for (int i = 0; i < static_cast<int>(squad.size()); ++i) {
      GameObject* figure = squad[i].Get();
      if (figure == nullptr) continue;
      const bool visible = i < count;
      if (figure->ActiveSelf() != visible) figure->SetActive(visible);
      if (!visible) continue;
      const int row = i / 5;
      const int column = i % 5;
      // Rows hold five, and a short row is centred on its own number. Of seven robots, the second
      // row has two, at -0.29 and 0.29 from the hero's x and 0.72 + 0.44 = 1.16 behind.
      const int inRow = std::min(5, count - 5 * row);
      SceneTransform::Ensure(*figure).SetLocalPosition(
          base + Vector3{(column - (inRow - 1) / 2.0f) * 0.58f, 0, -0.72f - 0.44f * row});
      Walk(*figure, state.Tick, i + 1, 0.42f);
    }
  }

  std::map<int32_t, const Core::MiniBody*> live;
  for (const Core::MiniBody& body : state.Bodies) live[body.Id] = &body;
  // Actors whose body has left the state go first. The iterator moves on through erase's return
  // value, as the erased one is no longer valid.
  for (auto it = actors.begin(); it != actors.end();) {
    if (live.contains(it->first)) {
      ++it;
      continue;
    }
    GameObject* object = it->second.Get();
    if (object != nullptr) {
      // A body that disappears bursts only if it was the last shot's target and the shot is at
      // most five ticks old: a shot at tick 100 counts up to tick 105. A negative LastShotTick
      // fails the test.
      if (it->first == state.LastShotTargetId && state.LastShotTick >= 0 && state.Tick - state.LastShotTick <= 5)
        Burst(SceneTransform::Ensure(*object).LocalPosition());
      // Hidden at once, so the picture taken at the end of this Render leaves it out whenever the
      // destruction itself takes effect.
      object->SetActive(false);
      Engine::Object::Destroy(object);
    }
    if (const auto warning = landingWarnings.find(it->first); warning != landingWarnings.end()) {
      if (GameObject* marker = warning->second.Get()) {
        marker->SetActive(false);
        Engine::Object::Destroy(marker);
      }
      landingWarnings.erase(warning);
    }
    healthBars.erase(it->first);
    it = actors.erase(it);
  }
  for (const Core::MiniBody& body : state.Bodies) {
    if (!actors.contains(body.Id)) actors[body.Id] = &NewActor(body, state);
    GameObject* actor = actors[body.Id].Get();
    if (actor == nullptr) continue;
    SceneTransform& transform = SceneTransform::Ensure(*actor);
    const bool shot = body.Kind == MiniBodyKind::Shot;
    const Vector3 goal = Point(F(body.X), F(body.Y), shot ? 0.9f : 0);
    const Vector3 at = transform.LocalPosition();
    // Covers 80% of the remaining way per render, which smooths the jumps between states: a gap of
    // 1 shrinks to 0.2 and then to 0.04.
    Vector3 next = at + (goal - at) * 0.8f;
    // Hovering kinds get their height directly from a sine of the tick, past the smoothing. The
    // body's id shifts the phase, so neighbours bob out of step.
    if (body.Kind == MiniBodyKind::Drone || body.Kind == MiniBodyKind::Rapid || body.Kind == MiniBodyKind::Turret)
      next.y = goal.y + 0.15f * std::sin(0.05f * state.Tick + body.Id);
    transform.SetLocalPosition(next);
    if (shot) {
      Paint(*actor, body.Reflected ? "Blue" : (body.Family == 4 ? "Purple" : "Red"));
      float size = body.Family == 2 ? 0.5f : 0.32f;
      // Until its telegraph tick a shot pulses between 1.2 and 1.8 times its normal size.
      if (state.Tick < body.Telegraph) size *= 1.5f + 0.3f * std::sin(0.3f * state.Tick);
      transform.SetLocalScale({size, size, size});
    }
    if (const auto bar = healthBars.find(body.Id); bar != healthBars.end())
      if (GameObject* object = bar->second.Get()) {
        // The share of Hp left is the bar's width, so 30 of 40 gives 0.75. The clamp keeps the bar
        // from turning inside out below zero or growing past full. The cube is centred, so it
        // shrinks from both ends.
        const float share = body.MaxHp > Engine::Decimal(0) ? std::clamp(F(body.Hp) / F(body.MaxHp), 0.0f, 1.0f) : 0.0f;
        SceneTransform::Ensure(*object).SetLocalScale({share, 0.05f, 0.09f});
      }
  }

  // The beam is hidden first and shown again below only while the last shot is recent, so no other
  // branch has to switch it off.
  if (weaponBeam != nullptr) weaponBeam->SetForceHidden(true);
  if (kind == MiniKind::SealProtocol && state.LastShotTick >= 0 && state.Tick - state.LastShotTick <= 5) {
    if (weaponBeam == nullptr) {
      GameObject& beam = *GameObject::Create("ShotFlash", stage);
      SceneTransform::Ensure(beam);
      weaponBeam = beam.AddComponent<Engine::LineRenderer>();
      weaponBeam->SetLayer(Layer);
      weaponBeam->SetSortingOrder(2);
      weaponBeam->SetColor(PaletteEntry("Gold").base);
    }
    // The line's width is in pixels: the mean of its two ends at the camera's scale.
    const float pixelsPerUnit = TargetHeight / (2 * cameraView->OrthographicSize());
    weaponBeam->SetWidthPixels(std::max(1.0f, 0.05f * pixelsPerUnit));
    weaponBeam->SetPoints(
        {Point(F(state.LastShotFromX), HeroLine, 1), Point(F(state.LastShotX), F(state.LastShotY), 0.6f)}, false);
    weaponBeam->SetForceHidden(false);
  }

  // Losing Hp or taking more damage than at the last render starts the flash and the sound. The
  // priors must be stored after these comparisons, or no change would ever be seen.
  if (rendered && (state.Hp < priorHp || state.DamageTaken > priorDamage)) {
    impactUntil = Now() + HitFlashSeconds;
    Engine::AudioOutput::Play(hitSound, Volume);
  }
  if (rendered && state.Perfects > priorPerfect) Engine::AudioOutput::Play(reflectSound, Volume);
  priorHp = state.Hp;
  priorDamage = state.DamageTaken;
  priorPerfect = state.Perfects;
  rendered = true;
  FadeHitFlash();
  Compose();
}

// Takes the stage's picture and swaps it into the display. If a part is missing or the render
// fails, the picture already shown stays.
void MiniGameView::Compose() {
  if (!target || cameraView == nullptr || display == nullptr) return;
  if (!target->Render(*cameraView)) return;
  Engine::UI::PixelTexture picture;
  picture.name = target->Name();
  picture.width = target->Width();
  picture.height = target->Height();
  picture.rgba = target->Pixels();
  picture.filter = Engine::TextureFilter::Linear;
  picture.readable = false;
  // The new texture is shown before the old one is removed, so the display does not refer to a
  // removed texture in between. Without the removal, each render would leave a picture behind in
  // PixelTextures.
  const Engine::TextureId old = shown;
  shown = Engine::UI::PixelTextures::Add(std::move(picture));
  display->SetTexture(shown, {static_cast<float>(target->Width()), static_cast<float>(target->Height())});
  if (old != Engine::NoTexture) Engine::UI::PixelTextures::Remove(old);
}

// Falls from 0.25 to 0 over the flash's 0.2 seconds: with 0.1 seconds left it is 0.125. Now needs
// a current runtime, so without one the answer is 0.
float MiniGameView::HitFlashAlpha() const {
  if (!Engine::Runtime::HasCurrent()) return 0;
  return 0.25f * static_cast<float>(std::clamp((impactUntil - Now()) / HitFlashSeconds, 0.0, 1.0));
}

void MiniGameView::FadeHitFlash() {
  if (hitFlash == nullptr) return;
  Color colour = HitFlashColour;
  colour.a = HitFlashAlpha();
  // Sets the colour only when the alpha has changed, so a finished flash does not touch the image
  // on each update.
  if (hitFlash->GetColor().a != colour.a) hitFlash->SetColor(colour);
}

// Runs on real time, apart from the simulation's ticks. An impact hidden here disappears from the
// shown picture at the next Compose.
void MiniGameView::Update() {
  FadeHitFlash();
  const double now = Now();
  std::erase_if(bursts, [now](auto& burst) {
    if (burst.second > now) return false;
    // The impact may already have been destroyed with the stage; its entry is dropped either way.
    if (GameObject* impact = burst.first.Get()) {
      impact->SetActive(false);
      Engine::Object::Destroy(impact);
    }
    return true;
  });
}

// Turns a screen point into 0 to 1 across the view's rectangle, edges included. A point outside
// still writes viewport but returns false, so callers must check the result first.
bool MiniGameView::ViewportPoint(Engine::Vector2 screenPoint, Engine::Vector2& viewport) const {
  const RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return false;
  const std::optional<Engine::Vector2> local = rect->ScreenToLocalPoint(screenPoint);
  const Engine::Rect area = rect->Rect();
  if (!local || area.width <= 0 || area.height <= 0) return false;
  viewport = {(local->x - area.x) / area.width, (local->y - area.y) / area.height};
  return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
}

// Follows the pointer to the ground and stores its x in hundredths of a field unit. A hit 2 units
// right of the centre gives (2 × 10 + 50) × 100 = 7000. A point outside the view leaves the last
// target in place, and a hit beyond the field is clamped to 0 or 10000.
void MiniGameView::Aim(Engine::Vector2 screenPoint) {
  Engine::Vector2 viewport;
  if (cameraView == nullptr || !ViewportPoint(screenPoint, viewport)) return;
  const Engine::Ray ray = cameraView->ScreenPointToRay(
      {viewport.x * static_cast<float>(TargetWidth), viewport.y * static_cast<float>(TargetHeight)});
  const std::optional<float> distance = Engine::RaycastPlane(ray, {0, 1, 0}, Origin);
  if (!distance) return;
  const double across = ((ray.At(*distance).x - Origin.x) * 10.0 + 50) * 100;
  const double rounded = std::nearbyint(across);
  targetX = static_cast<int>(std::clamp(rounded, 0.0, 10000.0));
}

// The first pointer down steers until it is lifted; a second finger meanwhile is ignored, so the
// target cannot jump between two touches.
void MiniGameView::OnPointerDown(Engine::UI::PointerEventData& data) {
  if (pointer != NoPointer) return;
  pointer = data.pointerId;
  Aim(data.position);
}

// Without the drag threshold the target follows from the first small movement instead of waiting
// for the finger to travel.
void MiniGameView::OnInitializePotentialDrag(Engine::UI::PointerEventData& data) { data.useDragThreshold = false; }

void MiniGameView::OnBeginDrag(Engine::UI::PointerEventData& data) {
  if (data.pointerId == pointer) Aim(data.position);
}

void MiniGameView::OnDrag(Engine::UI::PointerEventData& data) {
  if (data.pointerId == pointer) Aim(data.position);
}

// Takes the last position before letting go of the pointer. The target keeps that value until the
// next touch.
void MiniGameView::OnPointerUp(Engine::UI::PointerEventData& data) {
  if (data.pointerId != pointer) return;
  Aim(data.position);
  pointer = NoPointer;
}

// The camera is switched off and loses its texture before the stage and the texture go. The
// pictures in PixelTextures are held by id and do not go with the stage, so the shown one and the
// gate texts are removed one by one.
void MiniGameView::OnDestroy() {
  if (cameraView != nullptr) {
    cameraView->SetEnabled(false);
    cameraView->SetTargetTexture(nullptr);
  }
  // Camera and beam are plain parts of the stage, so their pointers are cleared before it is
  // destroyed. Render, Compose and Aim then return early if they are still called.
  cameraView = nullptr;
  weaponBeam = nullptr;
  if (GameObject* stage = world.Get()) {
    stage->SetActive(false);
    Engine::Object::Destroy(stage);
  }
  target.reset();
  if (shown != Engine::NoTexture) Engine::UI::PixelTextures::Remove(shown);
  shown = Engine::NoTexture;
  for (auto& [text, texture] : gateTexts)
    if (texture != Engine::NoTexture) Engine::UI::PixelTextures::Remove(texture);
  gateTexts.clear();
  modelMeshes.clear();
  palette.clear();
}

// Counts active figures, because the squad also holds hidden ones kept for reuse.
int MiniGameView::VisibleSquad() const {
  int visible = 0;
  for (const auto& figure : squad)
    if (const GameObject* object = figure.Get(); object != nullptr && object->ActiveSelf()) ++visible;
  return visible;
}

// Positions are relative to the stage, without Origin, and include the lift that Walk adds.
std::vector<Vector3> MiniGameView::SquadPositions() const {
  std::vector<Vector3> positions;
  for (const auto& figure : squad)
    if (GameObject* object = figure.Get(); object != nullptr && object->ActiveSelf())
      positions.push_back(SceneTransform::Ensure(*object).LocalPosition());
  return positions;
}

// Gives null both for an id without an entry and for an actor already destroyed. The lookup avoids
// operator[], which would add an empty entry.
GameObject* MiniGameView::Actor(int32_t id) const {
  const auto found = actors.find(id);
  return found != actors.end() ? found->second.Get() : nullptr;
}

GameObject* MiniGameView::LandingWarning(int32_t id) const {
  const auto found = landingWarnings.find(id);
  return found != landingWarnings.end() ? found->second.Get() : nullptr;
}

MiniGameView::~MiniGameView() = default;

}  // namespace QuarnHalvane::UI
