/*
 * Builds a canvas and the objects under it for tests, and measures the resulting rectangles.
 */
#include "testing/ui_tree.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace QuarnHalvane::Testing {

using Engine::GameObject;
using Engine::UI::RectTransform;

UiTree::UiTree(Engine::Vector2 screenSize) {
  // Set before the canvas exists, so the canvas starts out with this size.
  Engine::UI::Canvas::SetScreenSize(screenSize);
  GameObject* root = GameObject::Create("Canvas");
  canvas = root->AddComponent<Engine::UI::Canvas>();
}

UiTree::~UiTree() = default;

RectTransform& UiTree::CanvasRect() { return *canvas->GetRectTransform(); }

RectTransform& UiTree::Add(std::string name, RectTransform* parent) {
  // A null parent means the canvas, so no object is left outside the tree.
  GameObject* object = GameObject::Create(std::move(name), &(parent ? *parent : CanvasRect()).GetGameObject());
  return RectTransform::Require(*object);
}

RectTransform& UiTree::AddSized(std::string name, Engine::Vector2 size, RectTransform* parent) {
  RectTransform& rect = Add(std::move(name), parent);
  rect.SetSizeDelta(size);
  return rect;
}

void UiTree::Layout() { Engine::UI::LayoutRebuilder::RebuildPending(); }

// Turns y-up edges into distances from the parent's upper-left corner. In a parent spanning -50 to
// 50 both ways, a child with its left edge at -40 and its upper edge at 30 gets x = 10 and top =
// 20.
TopLeftBox BoxInParent(const RectTransform& rect) {
  const Engine::Rect inParent = rect.RectInParent();
  const RectTransform* parent = rect.ParentRect();
  // Without a parent the distances are taken from the origin.
  const Engine::Rect parentRect = parent ? parent->Rect() : Engine::Rect{};
  return TopLeftBox{inParent.XMin() - parentRect.XMin(), parentRect.YMax() - inParent.YMax(), inParent.width,
                    inParent.height};
}

}  // namespace QuarnHalvane::Testing
