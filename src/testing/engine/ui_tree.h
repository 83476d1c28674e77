#pragma once

#include <string>

#include "engine/math/math_types.h"
#include "testing/frame_driver.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::Testing {

// A runtime on a fake clock with one root canvas over a screen of the given size, for tests
// of UI trees built in code.
class UiTree {
 public:
  explicit UiTree(Engine::Vector2 screenSize = {1000, 800});
  ~UiTree();
  UiTree(const UiTree&) = delete;
  UiTree& operator=(const UiTree&) = delete;

  FrameDriver& Frames() { return frames; }
  Engine::UI::Canvas& Canvas() { return *canvas; }
  Engine::UI::RectTransform& CanvasRect();

  // A new object with a rect transform, last child of the parent (the canvas by default).
  Engine::UI::RectTransform& Add(std::string name, Engine::UI::RectTransform* parent = nullptr);
  // The same, with point anchors at the parent's centre and the given size.
  Engine::UI::RectTransform& AddSized(std::string name, Engine::Vector2 size,
                                      Engine::UI::RectTransform* parent = nullptr);

  // Runs the frame's layout pass, as drawing would.
  void Layout();

 private:
  FrameDriver frames;
  Engine::UI::Canvas* canvas = nullptr;
};

// A rectangle measured in the parent's rectangle from its upper-left corner, y down: how
// layout code thinks of positions.
struct TopLeftBox {
  float x = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};
TopLeftBox BoxInParent(const Engine::UI::RectTransform& rect);

}  // namespace QuarnHalvane::Testing
