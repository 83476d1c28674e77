/*
 * Stores a layout setting and calls SetLayoutDirty when the value differs from the one held, so
 * setting the same value again triggers nothing.
 */
#include "engine/ui/layout_element.h"

namespace Engine::UI {

void LayoutElement::SetIgnoreLayout(bool value) {
  if (ignoreLayout == value) return;
  ignoreLayout = value;
  SetLayoutDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
  if (layoutPriority == value) return;
  layoutPriority = value;
  SetLayoutDirty();
}

void LayoutElement::Set(float& field, float value) {
  if (field == value) return;
  field = value;
  SetLayoutDirty();
}

}  // namespace Engine::UI
