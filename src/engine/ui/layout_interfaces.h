#pragma once

namespace Engine::UI {

// The layout interfaces. Their implementers derive from UIBehaviour too, which registers them
// with their object's rect transform while awake: that is how layout finds them.

// What a component tells layout about the size its object wants. Implemented by layout groups,
// layout elements, and graphics with a natural size (texts, images). A negative value means
// "no opinion" and leaves the property to other elements of the object; among the elements of
// one object that have an opinion, the highest LayoutPriority wins, and equal priorities give
// the largest value. The Calculate… calls come first in each layout pass (horizontal before
// vertical, children before parents), so that an element whose height depends on its width
// (wrapped text) can measure once the width is set.
class ILayoutElement {
 public:
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float MinWidth() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual float FlexibleWidth() const = 0;
  virtual float MinHeight() const = 0;
  virtual float PreferredHeight() const = 0;
  virtual float FlexibleHeight() const = 0;
  virtual int LayoutPriority() const = 0;

 protected:
  ~ILayoutElement() = default;
};

// A component that sets rectangles during layout: horizontal first, then vertical, parents
// before children.
class ILayoutController {
 public:
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

 protected:
  ~ILayoutController() = default;
};

// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {
 protected:
  ~ILayoutGroup() = default;
};

// A controller of its own object's rectangle; runs before the object's groups.
class ILayoutSelfController : public ILayoutController {
 protected:
  ~ILayoutSelfController() = default;
};

// A component that can take its object out of its parent's layout.
class ILayoutIgnorer {
 public:
  virtual bool IgnoreLayout() const = 0;

 protected:
  ~ILayoutIgnorer() = default;
};

}  // namespace Engine::UI
