/*
 * Swaps the flat mesh of a button's face for stacked rounded fills and keeps them in step with the
 * button's state. Apply binds the component to face, button and caption; afterwards pointer
 * events, disabling, focus loss and the comparison in LateUpdate lead to Rebuild, which marks the
 * face and its frame dirty. When the face's mesh is next built, ModifyMesh asks UsesPlate and
 * either leaves the mesh alone or clears it and passes a Look to DrawPlate, which paints from back
 * to front through Fill. The hovered and pressed flags carry state from the event handlers to that
 * mesh pass.
 */
#include "ui/kit/quarn_button_visual.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::VertexHelper;

namespace {

constexpr Color BodyBase{0.05f, 0.1f, 0.16f, 1};
constexpr Color ShadeBase{0.018f, 0.04f, 0.07f, 1};

// Alpha is given outright instead of being mixed, so a layer can follow the face's opacity
// whatever its source colours carry.
Color Mix(Color a, Color b, float t, float alpha) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, alpha};
}
Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

}  // namespace

QuarnButtonVisual& QuarnButtonVisual::Apply(Engine::UI::Button& button, Engine::UI::Text* caption,
                                            Engine::UI::Image* face) {
  // With no image to be found the face stays null: the component then sits on the button's own
  // object and UsesPlate answers false.
  if (!face) face = button.GetComponent<Engine::UI::Image>();
  Engine::GameObject& holder = face ? face->GetGameObject() : button.GetGameObject();
  auto* visual = holder.GetComponent<QuarnButtonVisual>();
  // An existing component is bound anew, so applying twice does not stack two mesh modifiers.
  if (!visual) visual = holder.AddComponent<QuarnButtonVisual>();
  visual->surface = face;
  visual->button = &button;
  visual->caption = caption;
  // Values remembered from an earlier binding must not suppress the first rebuild of this one.
  visual->seen = false;
  if (caption) {
    // An outline is a shadow too, but not the drop shadow meant here.
    Engine::UI::Shadow* shadow = nullptr;
    // The loop runs to the end, so of several plain shadows the last one is restyled.
    for (auto* candidate : caption->GetGameObject().GetComponents<Engine::UI::Shadow>())
      if (!dynamic_cast<Engine::UI::Outline*>(candidate)) shadow = candidate;
    if (!shadow) shadow = caption->GetGameObject().AddComponent<Engine::UI::Shadow>();
    shadow->SetEffectColor({0.005f, 0.015f, 0.025f, 0.72f});
    shadow->SetEffectDistance({0, -UiBuilder::Scale(caption->GetGameObject())});
    shadow->SetUseGraphicAlpha(true);
  }
  if (face) face->SetVerticesDirty();
  return *visual;
}

bool QuarnButtonVisual::UsesPlate() const {
  const Engine::UI::Image* face = surface.Get();
  const Engine::UI::Button* target = button.Get();
  const Engine::UI::Text* text = caption.Get();
  if (!IsActiveAndEnabled() || !face || !target || !text) return false;
  if (target->TargetGraphic() != face) return false;
  if (face->GetSprite() != UiBuilder::Rounded()) return false;
  if (face->GetColor().a < 0.9f) return false;
  if (!text->IsActiveAndEnabled()) return false;
  const std::string& words = text->GetText();
  // The unsigned parameter keeps bytes from 128 up non-negative, as std::isspace requires. An
  // empty caption has no byte to match and gives false.
  return std::any_of(words.begin(), words.end(), [](unsigned char c) { return std::isspace(c) == 0; });
}

// An amount above half a side yields a negative size, which Fill skips.
Rect QuarnButtonVisual::Inset(Rect rect, float amount) {
  return Rect::MinMaxRect(rect.XMin() + amount, rect.YMin() + amount, rect.XMax() - amount, rect.YMax() - amount);
}

void QuarnButtonVisual::Fill(VertexHelper& vertices, std::array<Vector2, OutlinePoints>& outline, Rect rect,
                             float radius, Color bottom, Color top) {
  if (rect.width <= 0 || rect.height <= 0) return;
  // Corners may not overlap: a 40 × 10 rectangle asked for radius 50 gets 5, making its short ends
  // half circles.
  const float rho = std::min({radius, rect.width / 2, rect.height / 2});
  const Vector2 centres[4] = {{rect.XMax() - rho, rect.YMin() + rho},
                              {rect.XMax() - rho, rect.YMax() - rho},
                              {rect.XMin() + rho, rect.YMax() - rho},
                              {rect.XMin() + rho, rect.YMin() + rho}};
  constexpr float degrees = 3.14159265358979f / 180;
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 8; ++j) {
      // Corner k sweeps 90 degrees in 8 points with both ends included, starting straight down at
      // the bottom right and going counterclockwise. The straight sides are simply the steps from
      // one corner's last point to the next one's first.
      const float angle = (k * 90.0f - 90.0f + j * 90.0f / 7) * degrees;
      outline[k * 8 + j] = centres[k] + Vector2(std::cos(angle), std::sin(angle)) * rho;
    }
  const Vector2 uv{0.5f, 0.5f};
  // Taken before adding vertices, so that several fills can share one mesh.
  const auto centre = static_cast<uint32_t>(vertices.VertexCount());
  vertices.AddVert({rect.Center(), Color::Lerp(bottom, top, 0.5f), uv});
  for (const Vector2& point : outline) {
    // Rounding in the sine can put a point slightly outside the rectangle; the division is sound
    // because empty heights returned above.
    const float f = std::clamp((point.y - rect.YMin()) / rect.height, 0.0f, 1.0f);
    vertices.AddVert({point, Color::Lerp(bottom, top, f), uv});
  }
  // For j = 32 the last index wraps to centre + 1, closing the fan.
  for (uint32_t j = 1; j <= OutlinePoints; ++j)
    vertices.AddTriangle(centre, centre + j, centre + j % OutlinePoints + 1);
}

void QuarnButtonVisual::DrawPlate(VertexHelper& vertices, std::array<Vector2, OutlinePoints>& outline, Rect rect,
                                  const Look& look) {
  if (rect.width < 8 || rect.height < 8) return;
  const float s = look.scale;
  // At scale 1 a 200 × 44 plate gets min(10, 10.12, 46) = 10, while a 60 × 30 one is limited by
  // its height to 6.9.
  const float radius = std::min({10 * s, 0.23f * rect.height, 0.23f * rect.width});
  const Color accent = look.interactable ? LumoraSkin::Accent(look.face) : DisabledAccent;
  const bool sunk = look.pressed && look.interactable;
  const float alpha = look.face.a;

  Color body = Mix(BodyBase, accent, look.interactable ? 0.58f : 0.3f, 1);
  if (look.interactable && look.hovered) body = Mix(body, Color::White(), 0.06f, 1);
  Color shade = Mix(ShadeBase, accent, look.interactable ? 0.22f : 0.12f, 1);
  // Depth is the strip left open beneath the body; shrinking it is what makes a pressed plate look
  // sunk.
  float depth = 3.5f * s;
  if (sunk) {
    shade = Darker(shade, 0.78f);
    body = Darker(body, 0.78f);
    depth = 1 * s;
  }

  Fill(vertices, outline, rect, radius, {0.005f, 0.012f, 0.022f, alpha}, {0.025f, 0.055f, 0.085f, alpha});

  Rect rim = Inset(rect, 0.7f * s);
  // The rim's bottom rises by a quarter of the depth: at scale 1 it lies 0.7 + 0.875 = 1.575 above
  // the edge at rest and 0.95 when sunk.
  rim = Rect::MinMaxRect(rim.XMin(), rim.YMin() + 0.25f * depth, rim.XMax(), rim.YMax());
  Fill(vertices, outline, rim, radius, Mix(shade, accent, 0.26f, alpha),
       Mix(accent, Color::White(), 0.23f, 0.92f * alpha));

  Rect bodyRect = Inset(rect, 1.8f * s);
  // At scale 1 and height 44 the body spans 5.3 to 42.2 at rest and 2.8 to 40.7 when sunk, so both
  // edges move down.
  bodyRect = Rect::MinMaxRect(bodyRect.XMin(), bodyRect.YMin() + depth, bodyRect.XMax(),
                              bodyRect.YMax() - (sunk ? 1.5f * s : 0));
  const Color shadeColor{shade.r, shade.g, shade.b, alpha};
  Fill(vertices, outline, bodyRect, std::max(2 * s, radius - 1.5f * s), shadeColor, {body.r, body.g, body.b, alpha});

  Fill(vertices, outline, Inset(bodyRect, s), std::max(2 * s, radius - 2.5f * s), shadeColor,
       Mix(body, accent, 0.07f, alpha));

  const float underline = std::min(24 * s, 0.16f * rect.width);
  // The line covers 1.2 to 2 scale units above the bottom edge, which stays below the body even
  // when sunk (2.8).
  const Rect line{rect.Center().x - underline / 2, rect.YMin() + 1.2f * s, underline, 0.8f * s};
  const Color lineColor{accent.r, accent.g, accent.b, look.interactable ? 0.55f : 0.18f};
  Fill(vertices, outline, line, 0.3f * s, lineColor, lineColor);
}

bool QuarnButtonVisual::PressedLook() const {
  if (pressed) return true;
  const Engine::UI::Button* target = button.Get();
  const Engine::UI::Image* face = surface.Get();
  // Pointer events reach only the button's own object; a face elsewhere reads the tint.
  if (!target || !face || &target->GetGameObject() == &GetGameObject()) return false;
  const Color tint = face->RendererColor();
  const Color pressedTint = target->Colors().pressedColor;
  // The summed difference leaves room for a tint still fading: channels off by 0.01 each add up to
  // 0.03 and count as pressed. Alpha is not compared.
  return std::fabs(tint.r - pressedTint.r) + std::fabs(tint.g - pressedTint.g) + std::fabs(tint.b - pressedTint.b) <=
         0.06f;
}

void QuarnButtonVisual::ModifyMesh(VertexHelper& vertices) {
  if (!UsesPlate()) return;
  // The image's own geometry has to go first, since DrawPlate only appends. UsesPlate has already
  // established that face and target exist.
  vertices.Clear();
  const Engine::UI::Image* face = surface.Get();
  const Engine::UI::Button* target = button.Get();
  const Engine::UI::RectTransform* rect = face->GetRectTransform();
  if (!rect) return;
  Look look;
  look.scale = UiBuilder::Scale(GetGameObject());
  look.face = face->GetColor();
  look.interactable = target->IsInteractable();
  look.hovered = hovered;
  look.pressed = PressedLook();
  DrawPlate(vertices, points, rect->Rect(), look);
}

// The frame is marked along with the face because the two trade places: its mesh is empty while
// the plate shows.
void QuarnButtonVisual::Rebuild() {
  if (Engine::UI::Image* face = surface.Get()) face->SetVerticesDirty();
  if (Engine::GameObject* frame = surface ? surface->GetGameObject().FindChild(LumoraSkin::FrameName) : nullptr)
    if (auto* hudFrame = frame->GetComponent<HudFrame>()) hudFrame->SetVerticesDirty();
}

void QuarnButtonVisual::OnPointerDown(Engine::UI::PointerEventData&) {
  const Engine::UI::Button* target = button.Get();
  if (!target || !target->IsInteractable()) return;
  pressed = true;
  Rebuild();
}

// Unlike the press, the release does not ask whether the button is interactable, so one disabled
// while held still comes up.
void QuarnButtonVisual::OnPointerUp(Engine::UI::PointerEventData&) {
  pressed = false;
  Rebuild();
}

void QuarnButtonVisual::OnPointerEnter(Engine::UI::PointerEventData&) {
  hovered = true;
  Rebuild();
}

void QuarnButtonVisual::OnPointerExit(Engine::UI::PointerEventData&) {
  hovered = false;
  // Sliding off drops the press, and coming back with the pointer still down restores just the
  // hover.
  pressed = false;
  Rebuild();
}

void QuarnButtonVisual::OnDisable() {
  UIBehaviour::OnDisable();
  // The release or exit may not arrive while disabled, and the plate would otherwise return sunk
  // or lit.
  pressed = hovered = false;
  Rebuild();
}

void QuarnButtonVisual::OnApplicationFocus(bool focused) {
  if (focused) return;
  pressed = hovered = false;
  Rebuild();
}

// Catches changes that reach no handler here, such as a new face colour, a fading tint, a caption
// going blank or the button being disabled. The pointer flags are left out of the comparison
// because their handlers rebuild by themselves.
void QuarnButtonVisual::LateUpdate() {
  const Engine::UI::Image* face = surface.Get();
  const Engine::UI::Button* target = button.Get();
  if (!face || !target) return;
  const Color color = face->GetColor();
  const Color tint = face->RendererColor();
  const bool plate = UsesPlate();
  const bool available = target->IsInteractable();
  if (seen && SameColor(color, previousColor) && SameColor(tint, previousTint) && plate == previousPlate &&
      available == previousAvailable)
    return;
  seen = true;
  previousColor = color;
  previousTint = tint;
  previousPlate = plate;
  previousAvailable = available;
  Rebuild();
}

}  // namespace QuarnHalvane::UI
