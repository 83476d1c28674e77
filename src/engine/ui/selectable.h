#pragma once

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class Graphic;

// The tint colours of a selectable's states; each multiplies the target graphic's drawing (on
// its renderer colour), times the multiplier, fading over fadeDuration seconds of unscaled time.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

// Base of the widgets a pointer acts on. Its state follows the pointer (inside, down), the
// selection and whether it is interactable (its own flag and every canvas group above it);
// with a colour-tint transition each change fades the target graphic's renderer colour.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Its own flag, the canvas groups above it and being live.
  bool IsInteractable() const;

  Transition GetTransition() const { return transition; }
  void SetTransition(Transition value);
  const ColorBlock& Colors() const { return colors; }
  void SetColors(const ColorBlock& value);
  Graphic* TargetGraphic() const { return targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* value);

  SelectionState CurrentSelectionState() const { return state; }
  bool IsPointerInside() const { return pointerInside; }
  bool IsPointerDown() const { return pointerDown; }

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  Selectable() = default;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Recomputes the state and, when it changed, transitions (at once when instant).
  void EvaluateAndTransition(bool instant);
  virtual void DoStateTransition(SelectionState newState, bool instant);

 private:
  SelectionState ComputeState() const;

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;
  SelectionState state = SelectionState::Normal;
  bool stateApplied = false;
  bool pointerInside = false;
  bool pointerDown = false;
  bool hasSelection = false;
};

}  // namespace Engine::UI
