/*
 * Dresses UI panels from their object name and image colour, then keeps gradient and outline
 * current. LumoraSkin::Surface is the entry point: it attaches a LumoraSurface to the panel and
 * adds child objects for the outline and, on windows, the starfield. LumoraSurface recolours the
 * panel's vertices during a mesh rebuild, while HudFrame builds its own mesh from the parent's
 * image and button. Nothing signals a colour or button change, so HudFrame::LateUpdate polls for
 * it and dirties both meshes. LumoraBackdropFit likewise polls its rectangle and re-crops the
 * starfield when the size changes.
 */
#include "ui/kit/lumora_skin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_button_visual.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Engine::UI::VertexHelper;

namespace {

// Tints the fill of a disabled button. Its red and green differ by only 0.04, so Gradient() treats
// it as neutral and mixes in less of it. DisabledEdge below is the outline's counterpart.
constexpr Color DisabledTint{0.35f, 0.39f, 0.44f, 1};
constexpr Color WindowHigh{0.055f, 0.12f, 0.195f, 1};
constexpr Color DisabledEdge{0.24f, 0.29f, 0.36f, 1};

float MaxChannel(Color c) { return std::max({c.r, c.g, c.b}); }

// a + (b − a) × t in red, green and blue; alpha from a.
Color MixRgb(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Exact comparison works here because Accent() returns the palette constants unaltered.
bool RgbEquals(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// True when the object's button visual draws a plate of its own. Gradient and outline both stand
// down then.
bool DrawsPlate(const Engine::GameObject& object) {
  const auto* visual = object.GetComponent<QuarnButtonVisual>();
  return visual && visual->UsesPlate();
}

}  // namespace

// Squared RGBA distance, so the limit of 1e-10 means a distance of 1e-5. One 8-bit step (1/255) in
// a single channel gives about 1.5e-5 squared, which already counts as a change.
bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Case-sensitive substring match, so "SliderTrack" is plain through "Track". A new panel name that
// happens to contain one of these parts loses its skin.
bool LumoraSkin::Plain(std::string_view name) {
  static constexpr std::string_view plainParts[] = {"Viewport", "Dimmer",   "Overlay", "Track",   "Fill",    "Thumb",
                                                    "Handle",   "Selected", "Rule",    "Divider", "WorldMap"};
  for (std::string_view part : plainParts)
    if (name.find(part) != std::string_view::npos) return true;
  // Whole name only: "AccentBar" is still skinned.
  return name == "Accent";
}

// "Sheet" matches anywhere in the name, the others only as the whole name, so "DrawerRow" is no
// window. A name can be both plain and a window ("WorldMapSheet"); Surface() tests Plain() first,
// so it stays flat.
bool LumoraSkin::Window(std::string_view name) {
  if (name.find("Sheet") != std::string_view::npos) return true;
  return name == "NavigationDrawer" || name == "Drawer" || name == "ArsenalBackdrop" || name == "SettingsAbout" ||
         name == "MailDetail";
}

// The tests run in order and the first match wins. (0.9, 0.5, 0.2) is warm, and 0.5 exceeds 0.42 ×
// 0.9 = 0.378, so it is gold; with green at 0.2 it would be red. A grey needs red above 0.15 to
// become slate, so (0.1, 0.1, 0.1) falls through to ice.
Color LumoraSkin::Accent(Color c) {
  if (c.r > 1.35f * c.b && c.r > 1.3f * c.g) return c.g > 0.42f * c.r ? Gold : Red;
  if (c.g > 1.5f * c.r && c.g > 1.12f * c.b) return Green;
  if (std::fabs(c.r - c.g) < 0.035f && std::fabs(c.g - c.b) < 0.035f && c.r > 0.15f) return Slate;
  return Ice;
}

void LumoraSkin::Surface(Engine::UI::Image& image) {
  const Color color = image.GetColor();
  const std::string& name = image.GetGameObject().Name();
  if (color.a < 0.2f || MaxChannel(color) > 0.9f || Plain(name)) return;
  image.GetGameObject().AddComponent<LumoraSurface>();
  RectTransform& owner = RectTransform::Require(image.GetGameObject());
  // The backdrop is optional, the frame is not: Frame() runs even if Backdrop() found no texture.
  if (Window(name)) Backdrop(owner);
  Frame(owner);
}

void LumoraSkin::Backdrop(RectTransform& owner) {
  Engine::GameObject& object = owner.GetGameObject();
  if (object.FindChild(BackdropName)) return;
  // Asked of the loader each time, which keeps its pictures, so a new loader is followed at once
  // and missing art is tried again next time.
  const std::shared_ptr<const Engine::Sprite> space = KitResources::Load(SpaceTexture);
  if (!space) return;
  RectTransform& rect = UiBuilder::Create(std::string(BackdropName), owner);
  Engine::GameObject& child = rect.GetGameObject();
  // Keeps a layout group on the panel from arranging this child along with the panel's content.
  child.AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
  auto* raw = child.AddComponent<Engine::UI::RawImage>();
  raw->SetTexture(space->texture, space->textureSize);
  // White leaves the texture's own colours; the low alpha lets the gradient show through.
  raw->SetColor({1, 1, 1, 0.1f});
  raw->SetRaycastTarget(false);
  // Inset by 3 on each side, so the stars stay within the outline.
  UiBuilder::Stretch(rect, 3);
  // First sibling, so it is drawn behind the panel's other children.
  child.SetSiblingIndex(0);
  child.AddComponent<LumoraBackdropFit>();
}

void LumoraSkin::Frame(RectTransform& owner) {
  Engine::GameObject& object = owner.GetGameObject();
  if (object.FindChild(FrameName)) return;
  RectTransform& rect = UiBuilder::Create(std::string(FrameName), owner);
  Engine::GameObject& child = rect.GetGameObject();
  child.AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
  auto* frame = child.AddComponent<HudFrame>();
  frame->SetRaycastTarget(false);
  frame->SetOwner(object.GetComponent<Engine::UI::Image>());
  UiBuilder::Stretch(rect, 0);
  child.SetSiblingIndex(0);
  // The frame has just taken index 0, which pushed the backdrop to 1. Moving the backdrop back
  // leaves backdrop 0, frame 1, content after them.
  if (Engine::GameObject* backdrop = object.FindChild(BackdropName)) backdrop->SetSiblingIndex(0);
}

// --- LumoraSurface

void LumoraSurface::SetPalette(Color low, Color high) {
  customPalette = true;
  paletteLow = low;
  paletteHigh = high;
  if (auto* graphic = GetComponent<Engine::UI::Graphic>()) graphic->SetVerticesDirty();
}

std::array<Color, 2> LumoraSurface::Gradient() const {
  const auto* graphic = GetComponent<Engine::UI::Graphic>();
  const Color c = graphic ? graphic->GetColor() : Color::White();
  const Color accent = LumoraSkin::Accent(c);
  const auto* button = GetComponent<Engine::UI::Button>();
  Color tint = accent;
  bool neutral = false;
  if (button) {
    tint = button->IsInteractable() ? accent : DisabledTint;
    // Of the possible tints only Slate (red and green 0.09 apart) and DisabledTint (0.04) pass;
    // Red and Green are too far apart. It applies to buttons only and picks the weaker mixes
    // below.
    neutral =
        !RgbEquals(tint, LumoraSkin::Ice) && !RgbEquals(tint, LumoraSkin::Gold) && std::fabs(tint.r - tint.g) < 0.15f;
  }
  // Maps a strongest channel of 0.1 to 0 and of 0.46 or more to 1. It affects only panels without
  // a button: at 0.28 it is 0.5, giving mixes of 0.09 and 0.225.
  const float brightness = std::clamp((MaxChannel(c) - 0.1f) / 0.36f, 0.0f, 1.0f);
  const float lowMix = std::clamp(neutral ? 0.1f : button ? 0.17f : 0.07f + 0.04f * brightness, 0.0f, 1.0f);
  const float highMix = std::clamp(neutral ? 0.23f : button ? 0.38f : 0.18f + 0.09f * brightness, 0.0f, 1.0f);
  Color low = MixRgb(LumoraSkin::Navy, tint, lowMix);
  Color high = MixRgb(LumoraSkin::Navy, tint, highMix);
  // Later blocks win: window colours replace the tinted ones, and a custom palette replaces both.
  if (LumoraSkin::Window(GetGameObject().Name())) {
    low = LumoraSkin::Navy;
    high = WindowHigh;
  }
  if (customPalette) {
    low = paletteLow;
    high = paletteHigh;
  }
  return {low, high};
}

// Recolours the vertices in place and leaves their count and positions alone, so the image keeps
// its shape.
void LumoraSurface::ModifyMesh(VertexHelper& vertices) {
  if (!IsActiveAndEnabled() || vertices.VertexCount() == 0 || DrawsPlate(GetGameObject())) return;
  const auto [low, high] = Gradient();
  const RectTransform* rectTransform = GetRectTransform();
  const Rect rect = rectTransform ? rectTransform->Rect() : Rect{};
  for (Engine::UI::UIVertex& vertex : vertices.Mesh().vertices) {
    // Height within the panel, 0 at the bottom and 1 at the top. The clamp holds vertices outside
    // the rectangle to the end colours, and a flat rectangle uses the low colour throughout.
    const float f = rect.height == 0 ? 0 : std::clamp((vertex.position.y - rect.YMin()) / rect.height, 0.0f, 1.0f);
    // Squaring keeps the lower part dark: halfway up, only a quarter of the change to the high
    // colour has happened.
    const Color mixed = MixRgb(low, high, f * f);
    vertex.color = {mixed.r, mixed.g, mixed.b, vertex.color.a};
  }
}

// --- LumoraBackdropFit

Rect LumoraBackdropFit::CoverUv(Vector2 size, Vector2 textureSize) {
  const float r = size.x / size.y;
  const float q = textureSize.y > 0 ? textureSize.x / textureSize.y : 1;
  if (r < q) return {(1 - r / q) / 2, 0, r / q, 1};
  return {0, (1 - q / r) / 2, 1, q / r};
}

void LumoraBackdropFit::LateUpdate() {
  auto* raw = GetComponent<Engine::UI::RawImage>();
  const RectTransform* rect = GetRectTransform();
  if (!raw || !rect) return;
  const Vector2 size = rect->Rect().Size();
  // A rectangle without height is not remembered, so it is tried again next frame, and CoverUv()
  // never divides by zero height.
  if (size == previous || size.y <= 0) return;
  previous = size;
  // Dividing by the current UV extent takes the crop of an earlier pass back out of the preferred
  // size, giving the whole texture's size. The floor prevents a division by zero.
  const Vector2 textureSize{raw->PreferredWidth() / std::max(raw->UvRect().width, 1e-6f),
                            raw->PreferredHeight() / std::max(raw->UvRect().height, 1e-6f)};
  raw->SetUvRect(CoverUv(size, textureSize));
}

// --- HudFrame

void HudFrame::SetEdge(Color value) {
  edge = value;
  SetVerticesDirty();
}

void HudFrame::SetCommandChrome(bool value) {
  commandChrome = value;
  SetVerticesDirty();
}

void HudFrame::SetOwner(Engine::UI::Image* value) {
  owner = value;
  SetVerticesDirty();
}

void HudFrame::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
  // Fallback for a frame whose owner was not set. If the parent has no image either, the outline
  // uses the edge field.
  if (!owner)
    if (Engine::GameObject* parent = GetGameObject().Parent()) owner = parent->GetComponent<Engine::UI::Image>();
}

std::array<Vector2, HudFrame::PathPoints> HudFrame::Path(Rect rect, float cut, float inset) {
  // The radius shrinks by only 0.35 of the inset, and never below 2, so that inner outlines keep
  // visibly round corners.
  const float radius = std::max(2.0f, cut - 0.35f * inset);
  const Vector2 centres[4] = {
      {rect.XMax() - inset - radius, rect.YMin() + inset + radius},
      {rect.XMax() - inset - radius, rect.YMax() - inset - radius},
      {rect.XMin() + inset + radius, rect.YMax() - inset - radius},
      {rect.XMin() + inset + radius, rect.YMin() + inset + radius},
  };
  std::array<Vector2, PathPoints> points;
  constexpr float degrees = 3.14159265358979f / 180;
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 6; ++j) {
      // Each corner sweeps 90 degrees in five steps of 18, starting at −90 (straight down) for the
      // bottom-right. The straight sides arise from joining one corner's last point to the next
      // one's first.
      const float angle = (k * 90.0f - 90.0f + j * 18.0f) * degrees;
      points[k * 6 + j] = centres[k] + Vector2(std::cos(angle), std::sin(angle)) * radius;
    }
  return points;
}

void HudFrame::Ring(VertexHelper& vertices, Rect rect, float cut, float insetA, float insetB, Color colorA,
                    Color colorB) {
  const auto a = Path(rect, cut, insetA);
  const auto b = Path(rect, cut, insetB);
  // Indices start from the vertices already present, so several rings and lines can share one
  // mesh.
  const auto first = static_cast<uint32_t>(vertices.VertexCount());
  for (int i = 0; i < PathPoints; ++i) {
    // The two outlines alternate, so point i has its vertices at first + 2i and first + 2i + 1.
    // The triangles below rely on that layout.
    vertices.AddVert({a[i], colorA, {0.5f, 0.5f}});
    vertices.AddVert({b[i], colorB, {0.5f, 0.5f}});
  }
  for (uint32_t i = 0; i < PathPoints; ++i) {
    // The wrap from 23 to 0 closes the band.
    const uint32_t next = (i + 1) % PathPoints;
    const uint32_t ai = first + 2 * i, bi = ai + 1, an = first + 2 * next, bn = an + 1;
    vertices.AddTriangle(ai, an, bn);
    vertices.AddTriangle(ai, bn, bi);
  }
}

void HudFrame::Line(VertexHelper& vertices, Vector2 from, Vector2 to, float thickness, Color color) {
  const Vector2 along = to - from;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  // A segment without length has no direction; the normal below would divide by zero.
  if (length <= 0) return;
  const Vector2 normal = Vector2(-along.y, along.x) / length * (thickness / 2);
  const auto first = static_cast<uint32_t>(vertices.VertexCount());
  vertices.AddVert({from - normal, color, {0.5f, 0.5f}});
  vertices.AddVert({from + normal, color, {0.5f, 0.5f}});
  vertices.AddVert({to + normal, color, {0.5f, 0.5f}});
  vertices.AddVert({to - normal, color, {0.5f, 0.5f}});
  vertices.AddTriangle(first, first + 1, first + 2);
  vertices.AddTriangle(first, first + 2, first + 3);
}

// Clearing comes first, so each early return leaves an empty mesh and no stale outline.
void HudFrame::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  const Engine::GameObject* parent = GetGameObject().Parent();
  if (parent && DrawsPlate(*parent)) return;
  const RectTransform* rectTransform = GetRectTransform();
  if (!rectTransform) return;
  const Rect r = rectTransform->Rect();
  if (r.width < 12 || r.height < 14) return;

  const float s = r.width > 600 ? 2.3f : 1.0f;
  // On a 200 × 44 button the corner is min(8, 0.13 × 44) = 5.72, so small panels get
  // proportionally smaller corners.
  const float cut = std::min(8 * s, 0.13f * std::min(r.width, r.height));
  Engine::UI::Image* ownerImage = owner.Get();
  // The owner's accent takes precedence, so SetEdge() shows only on a frame without an owner. The
  // disabled colour overrides either.
  Color edgeColor = ownerImage ? LumoraSkin::Accent(ownerImage->GetColor()) : edge;
  Engine::UI::Button* ownerButton = button.Get();
  if (ownerButton && !ownerButton->IsInteractable()) edgeColor = DisabledEdge;
  // Fades the outline together with the panel's renderer alpha.
  const float o = ownerImage ? ownerImage->RendererColor().a : 1.0f;

  Ring(vertices, r, cut, 0.8f * s, 1.8f * s, Alpha(edgeColor, 0.4f * o), Alpha(edgeColor, 0.08f * o));
  if (commandChrome) {
    Ring(vertices, r, cut, 2.5f, 3.2f, Alpha(edgeColor, 0.55f * o), Alpha(edgeColor, 0.12f * o));
    const float run = std::min(0.15f * r.width, 22.0f);
    const float left = r.XMin() + cut, right = r.XMax() - cut;
    for (auto [y, thickness, alpha] : {std::array{r.YMax() - 1, 1.8f, 0.9f}, std::array{r.YMin() + 1, 1.1f, 0.65f}}) {
      Line(vertices, {left, y}, {left + run, y}, thickness, Alpha(edgeColor, alpha * o));
      // A negative run draws from the right corner inwards, mirroring the left mark.
      Line(vertices, {right, y}, {right - run, y}, thickness, Alpha(edgeColor, alpha * o));
    }
  }
  const float top = r.YMax() - 1.1f * s;
  Line(vertices, {r.XMin() + cut + 2, top}, {r.XMax() - cut - 2, top}, 0.65f * s, Alpha(edgeColor, 0.7f * o));
  // The button handle is filled in by LateUpdate(), so these marks can appear only after that has
  // run.
  if (ownerButton && r.width > 130 * s) {
    const float run = std::min(28 * s, 0.14f * r.width);
    const float y = r.YMax() - 4 * s;
    const float left = r.XMin() + cut, right = r.XMax() - cut;
    Line(vertices, {left, y}, {left + run, y}, 1.3f * s, Alpha(edgeColor, 0.72f * o));
    Line(vertices, {right, y}, {right - run, y}, 1.3f * s, Alpha(edgeColor, 0.72f * o));
  }
}

void HudFrame::LateUpdate() {
  Engine::UI::Image* ownerImage = owner.Get();
  if (!ownerImage) return;
  // Looked up until found, because a button may be added to the panel after its frame.
  if (!button)
    if (Engine::GameObject* parent = GetGameObject().Parent()) button = parent->GetComponent<Engine::UI::Button>();
  // Includes the renderer colour, so a fade triggers a rebuild as well as a change of the image's
  // own colour.
  const Color effective = ownerImage->GetColor() * ownerImage->RendererColor();
  Engine::UI::Button* ownerButton = button.Get();
  const bool enabled = ownerButton ? ownerButton->IsInteractable() : true;
  // The seen flag forces a refresh on the first pass, when last holds no observed colour yet.
  if (seen && SameColor(effective, last) && enabled == wasEnabled) return;
  seen = true;
  last = effective;
  wasEnabled = enabled;
  SetVerticesDirty();
  // The gradient depends on whether the button is interactable, which leaves the image's colour
  // untouched, so the image has to be told to rebuild.
  ownerImage->SetVerticesDirty();
}

}  // namespace QuarnHalvane::UI
