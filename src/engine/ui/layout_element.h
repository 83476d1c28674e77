#pragma once

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

// Sizes given to layout by hand: min, preferred and flexible width and height, each -1 (no
// opinion) until set, with priority 1 so that they win over what graphics and groups report.
// It can also take its object out of its parent's layout altogether.
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool IgnoreLayout() const override { return ignoreLayout; }
  void SetIgnoreLayout(bool value) { SetLayoutProperty(ignoreLayout, value); }

  float MinWidth() const override { return minWidth; }
  void SetMinWidth(float value) { SetLayoutProperty(minWidth, value); }
  float MinHeight() const override { return minHeight; }
  void SetMinHeight(float value) { SetLayoutProperty(minHeight, value); }
  float PreferredWidth() const override { return preferredWidth; }
  void SetPreferredWidth(float value) { SetLayoutProperty(preferredWidth, value); }
  float PreferredHeight() const override { return preferredHeight; }
  void SetPreferredHeight(float value) { SetLayoutProperty(preferredHeight, value); }
  float FlexibleWidth() const override { return flexibleWidth; }
  void SetFlexibleWidth(float value) { SetLayoutProperty(flexibleWidth, value); }
  float FlexibleHeight() const override { return flexibleHeight; }
  void SetFlexibleHeight(float value) { SetLayoutProperty(flexibleHeight, value); }
  int LayoutPriority() const override { return layoutPriority; }
  void SetLayoutPriority(int value) { SetLayoutProperty(layoutPriority, value); }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

 private:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;
};

}  // namespace Engine::UI
