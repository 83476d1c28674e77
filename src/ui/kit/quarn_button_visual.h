#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The layered plate of a text button (shadow, rim, body, face and an accent underline),
// drawn in place of the face image's flat mesh and tinted from the skin's accent, with hover
// and pressed looks. Icon, transparent and picture buttons keep their own look.
class QuarnButtonVisual final : public Engine::UI::UIBehaviour,
                                public Engine::UI::IMeshModifier,
                                public Engine::UI::IPointerDownHandler,
                                public Engine::UI::IPointerUpHandler,
                                public Engine::UI::IPointerEnterHandler,
                                public Engine::UI::IPointerExitHandler {
 public:
  static constexpr int OutlinePoints = 32;
  static constexpr Engine::Color DisabledAccent{0.38f, 0.43f, 0.49f, 1};

  // What the plate is drawn from.
  struct Look {
    float scale = 1;
    Engine::Color face;
    bool interactable = true;
    bool hovered = false;
    bool pressed = false;
  };

  // Dresses the button; the face is the given image or the button's own. The caption gets a
  // drop shadow one window-scale unit down.
  static QuarnButtonVisual& Apply(Engine::UI::Button& button, Engine::UI::Text* caption,
                                  Engine::UI::Image* face = nullptr);

  // Whether the plate is drawn now: a plain text button built by the kit, opaque, with a
  // visible, non-empty caption.
  bool UsesPlate() const;
  bool Pressed() const { return pressed; }
  bool Hovered() const { return hovered; }

  // A rounded rectangle as a fan of 32 outline points around its centre, shaded from the
  // bottom colour to the top colour; nothing for an empty rectangle.
  static void Fill(Engine::UI::VertexHelper& vertices, std::array<Engine::Vector2, OutlinePoints>& points,
                   Engine::Rect rect, float radius, Engine::Color bottom, Engine::Color top);
  static Engine::Rect Inset(Engine::Rect rect, float amount);
  // The five layers of the plate over the rectangle; nothing below 8 × 8.
  static void DrawPlate(Engine::UI::VertexHelper& vertices, std::array<Engine::Vector2, OutlinePoints>& points,
                        Engine::Rect rect, const Look& look);

  void ModifyMesh(Engine::UI::VertexHelper& vertices) override;
  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;
  void OnPointerEnter(Engine::UI::PointerEventData& data) override;
  void OnPointerExit(Engine::UI::PointerEventData& data) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool focused) override;

 private:
  bool PressedLook() const;
  void Rebuild();

  Engine::Handle<Engine::UI::Image> surface;
  Engine::Handle<Engine::UI::Button> button;
  Engine::Handle<Engine::UI::Text> caption;
  bool pressed = false;
  bool hovered = false;
  bool previousPlate = false;
  bool previousAvailable = false;
  bool seen = false;
  Engine::Color previousColor;
  Engine::Color previousTint;
  std::array<Engine::Vector2, OutlinePoints> points{};
};

}  // namespace QuarnHalvane::UI
