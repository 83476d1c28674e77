#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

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

template <class Part>
std::vector<Part*> LiveParts(const GameObject& object) {
  std::vector<Part*> parts = object.GetComponents<Part>();
  std::erase_if(parts, [](const Part* part) { return !LayoutUtility::IsLive(*part); });
  return parts;
}

template <class Part>
bool HasLive(const GameObject& object) {
  for (const Part* part : object.GetComponents<Part>())
    if (LayoutUtility::IsLive(*part)) return true;
  return false;
}

template <class F>
void ForEachActiveChild(const RectTransform& rect, F&& visit) {
  const GameObject& object = rect.GetGameObject();
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject* child = object.Child(i);
    if (child->IsDestroyPending() || !child->ActiveInHierarchy()) continue;
    if (auto* childRect = child->GetComponent<RectTransform>()) visit(*childRect);
  }
}

// Children first, so that a group sums sizes its children have just calculated. It goes
// through objects with elements and through objects with controllers, so that every group the
// setting passes reach has just calculated its inputs.
void PerformCalculation(RectTransform& rect, bool horizontal) {
  const std::vector<ILayoutElement*> elements = LiveParts<ILayoutElement>(rect.GetGameObject());
  if (elements.empty() && !HasLive<ILayoutController>(rect.GetGameObject())) return;
  ForEachActiveChild(rect, [&](RectTransform& child) { PerformCalculation(child, horizontal); });
  for (ILayoutElement* element : elements)
    horizontal ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
}

// Parents first, and on one object its own size before its children's.
void PerformControl(RectTransform& rect, bool horizontal) {
  const std::vector<ILayoutController*> controllers = LiveParts<ILayoutController>(rect.GetGameObject());
  if (controllers.empty()) return;
  for (bool selfPass : {true, false}) {
    for (ILayoutController* controller : controllers) {
      if ((dynamic_cast<ILayoutSelfController*>(controller) != nullptr) != selfPass) continue;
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
  for (RectTransform* parent = rect.ParentRect(); parent && HasLive<ILayoutGroup>(parent->GetGameObject());
       parent = parent->ParentRect())
    root = parent;
  if (root == &rect && !HasLive<ILayoutController>(rect.GetGameObject())) return;

  LayoutQueues& queues = Queues();
  if (root->layoutQueued) return;
  // Each root is laid out at most once per pass: what its own rebuild disturbs is its own doing.
  if (queues.inPass && root->rebuiltInPass == queues.pass) return;
  root->layoutQueued = true;
  queues.roots.emplace_back(root);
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
  return static_cast<size_t>(std::count_if(roots.begin(), roots.end(), [](const auto& handle) { return bool(handle); }));
}

}  // namespace Engine::UI
