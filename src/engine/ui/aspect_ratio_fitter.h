#pragma once

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

// Keeps its own object at an aspect ratio (width ÷ height):
// - WidthControlsHeight / HeightControlsWidth: one side follows the other;
// - FitInParent: the largest rectangle of that ratio inside the parent, centred;
// - EnvelopeParent: the smallest rectangle of that ratio covering the parent, centred (a
//   backdrop picture that must fill the screen without distortion).
// The two parent modes stretch the anchors over the parent and set the size beyond them.
class AspectRatioFitter final : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  Mode AspectMode() const { return aspectMode; }
  void SetAspectMode(Mode value) { SetLayoutProperty(aspectMode, value); }
  // Clamped to 0.001..1000.
  float AspectRatio() const { return aspectRatio; }
  void SetAspectRatio(float value);

  // The height-controls-width mode acts with the horizontal sizes; the others with the
  // vertical ones, once the parent's and the object's own width are final.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  Mode aspectMode = Mode::None;
  float aspectRatio = 1;
};

}  // namespace Engine::UI
