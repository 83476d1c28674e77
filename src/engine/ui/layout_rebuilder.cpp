#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

namespace {

// Layout bookkeeping is process-wide, like the one screen it serves. Handles turn null when a
// queued object is freed, whichever runtime owned it.
struct LayoutQueues {
  std::vector<Handle<RectTransform>> roots;
  std::vector<Handle<RectTransform>> sizeChecks;
  int rebuilding = 0;
  bool inPass = false;
  uint64_t pass = 0;
};

LayoutQueues& Queues() {
  static LayoutQueues queues;
  return queues;
}

// Keeps the rebuilding flag right when a layout part throws.
struct RebuildScope {
  explicit RebuildScope(bool pass) : wasInPass(Queues().inPass) {
    ++Queues().rebuilding;
    if (pass) Queues().inPass = true;
  }
  ~RebuildScope() {
    --Queues().rebuilding;
    Queues().inPass = wasInPass;
  }
  RebuildScope(const RebuildScope&) = delete;
  RebuildScope& operator=(const RebuildScope&) = delete;
  bool wasInPass;
};

// The live parts of an object that implement an interface, in the order they woke.
template <class Interface>
std::vector<UIBehaviour*> LiveParts(const RectTransform& rect, Interface* (UIBehaviour::*as)() const) {
  std::vector<UIBehaviour*> found;
  for (UIBehaviour* part : rect.Parts())
    if ((part->*as)() && part->IsLayoutLive()) found.push_back(part);
  return found;
}

bool HasLiveController(const RectTransform& rect) {
  for (const UIBehaviour* part : rect.Parts())
    if (part->AsLayoutController() && part->IsLayoutLive()) return true;
  return false;
}

bool HasLiveGroup(const RectTransform& rect) {
  for (const UIBehaviour* part : rect.Parts())
    if (part->IsLayoutGroup() && part->IsLayoutLive()) return true;
  return false;
}

template <class F>
void ForEachActiveChild(const RectTransform& rect, F&& visit) {
  for (const Handle<RectTransform>& handle : rect.ChildRects()) {
    RectTransform* child = handle.Get();
    if (child && child->IsActiveForLayout()) visit(*child);
  }
}

// Children first, so that a group sums sizes its children have just calculated. It goes
// through objects with elements and through objects with controllers, so that every group the
// setting passes reach has just calculated its inputs.
void PerformCalculation(RectTransform& rect, bool horizontal) {
  const std::vector<UIBehaviour*> elements = LiveParts(rect, &UIBehaviour::AsLayoutElement);
  if (elements.empty() && !HasLiveController(rect)) return;
  ForEachActiveChild(rect, [&](RectTransform& child) { PerformCalculation(child, horizontal); });
  for (UIBehaviour* part : elements) {
    ILayoutElement* element = part->AsLayoutElement();
    horizontal ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
  }
}

// Parents first, and on one object its own size before its children's.
void PerformControl(RectTransform& rect, bool horizontal) {
  const std::vector<UIBehaviour*> controllers = LiveParts(rect, &UIBehaviour::AsLayoutController);
  if (controllers.empty()) return;
  for (bool selfPass : {true, false}) {
    for (UIBehaviour* part : controllers) {
      if (part->IsLayoutSelfController() != selfPass) continue;
      ILayoutController* controller = part->AsLayoutController();
      horizontal ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
    }
  }
  ForEachActiveChild(rect, [&](RectTransform& child) { PerformControl(child, horizontal); });
}

int Depth(const RectTransform& rect) {
  int depth = 0;
  for (const GameObject* node = rect.GetGameObject().Parent(); node; node = node->Parent()) ++depth;
  return depth;
}

bool InScope(const RectTransform& rect, const Canvas* filter) {
  return !filter || Canvas::FindRootCanvas(rect.GetGameObject()) == filter;
}

// Removes and returns the live entries in scope; the others stay queued.
std::vector<RectTransform*> Take(std::vector<Handle<RectTransform>>& queue, const Canvas* filter) {
  std::vector<RectTransform*> taken;
  std::vector<Handle<RectTransform>> kept;
  for (const Handle<RectTransform>& handle : queue) {
    RectTransform* rect = handle.Get();
    if (!rect) continue;
    (InScope(*rect, filter) ? taken.push_back(rect) : kept.push_back(handle));
  }
  queue = std::move(kept);
  return taken;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (rect.IsDestroyPendingInHierarchy()) return;
  RectTransform* root = &rect;
  for (RectTransform* parent = rect.ParentRect(); parent && HasLiveGroup(*parent); parent = parent->ParentRect())
    root = parent;
  if (root == &rect && !HasLiveController(rect)) return;

  LayoutQueues& queues = Queues();
  if (root->layoutQueued) return;
  // Each root is laid out at most once per pass: what its own rebuild disturbs is its own doing.
  if (queues.inPass && root->rebuiltInPass == queues.pass) return;
  root->layoutQueued = true;
  queues.roots.emplace_back(root);
}

void LayoutRebuilder::MarkLayoutForMove(RectTransform& rect) {
  const RectTransform* parent = rect.ParentRect();
  bool placed = parent && HasLiveGroup(*parent);
  for (const UIBehaviour* part : rect.Parts())
    placed = placed || (part->IsLayoutLive() && dynamic_cast<const AspectRatioFitter*>(part));
  if (placed) MarkLayoutForRebuild(rect);
}

void LayoutRebuilder::QueueSizeCheck(RectTransform& rect) {
  if (rect.sizeCheckQueued) return;
  rect.sizeCheckQueued = true;
  Queues().sizeChecks.emplace_back(&rect);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  RebuildScope scope(false);
  Rebuild(layoutRoot);
}

void LayoutRebuilder::RebuildPending() { RebuildPending(nullptr); }

void LayoutRebuilder::RebuildPending(Canvas& rootCanvas) { RebuildPending(&rootCanvas); }

void LayoutRebuilder::RebuildPending(const Canvas* filter) {
  LayoutQueues& queues = Queues();
  if (queues.rebuilding > 0) return;
  RebuildScope scope(true);
  const uint64_t pass = ++queues.pass;
  // Every round first turns size changes into marks, then lays out the marked roots. A root is
  // done once per pass, so the rounds end; the bound is a guard only.
  for (int round = 0; round < 64; ++round) {
    for (RectTransform* rect : Take(queues.sizeChecks, filter)) {
      rect->sizeCheckQueued = false;
      if (rect->sizeWatchers == 0) continue;
      const Vector2 size = rect->Rect().Size();
      if (size == rect->checkedSize) continue;
      rect->checkedSize = size;
      MarkLayoutForRebuild(*rect);
    }
    std::vector<RectTransform*> batch = Take(queues.roots, filter);
    if (batch.empty()) break;
    for (RectTransform* rect : batch) rect->layoutQueued = false;
    std::stable_sort(batch.begin(), batch.end(),
                     [](const RectTransform* a, const RectTransform* b) { return Depth(*a) < Depth(*b); });
    for (RectTransform* rect : batch) {
      if (rect->rebuiltInPass == pass) continue;
      rect->rebuiltInPass = pass;
      Rebuild(*rect);
    }
  }
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  if (root.IsDestroyPendingInHierarchy() || !root.GetGameObject().ActiveInHierarchy()) return;
  PerformCalculation(root, true);
  PerformControl(root, true);
  PerformCalculation(root, false);
  PerformControl(root, false);
}

bool LayoutRebuilder::IsRebuilding() { return Queues().rebuilding > 0; }

size_t LayoutRebuilder::PendingCount() {
  const auto& roots = Queues().roots;
  return static_cast<size_t>(
      std::count_if(roots.begin(), roots.end(), [](const auto& handle) { return bool(handle); }));
}

}  // namespace Engine::UI
