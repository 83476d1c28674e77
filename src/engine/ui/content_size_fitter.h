#pragma once

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

// Sizes its own object to the object's min or preferred layout size along each axis (keeping
// the anchors), as scroll content grows to the height of its rows.
class ContentSizeFitter final : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return horizontalFit; }
  void SetHorizontalFit(FitMode value) { SetLayoutProperty(horizontalFit, value); }
  FitMode VerticalFit() const { return verticalFit; }
  void SetVerticalFit(FitMode value) { SetLayoutProperty(verticalFit, value); }

  void SetLayoutHorizontal() override { FitAlongAxis(0); }
  void SetLayoutVertical() override { FitAlongAxis(1); }

 private:
  void FitAlongAxis(int axis);

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine::UI
