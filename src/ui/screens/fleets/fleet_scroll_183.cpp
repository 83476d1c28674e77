/*
 * Capture turns the open sheet's scroll state into a plain value, and Restore applies that value
 * to the sheet drawn afterwards. Rows and controls are kept by name, not by pointer, because a
 * redraw may replace the objects. Restore must therefore run once the new rows exist.
 */
#include "ui/screens/fleets/fleet_scroll_183.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::UI::RectTransform;

// The ScrollRect is looked for on the content's parent; with no content, parent or component the
// result is null.
Engine::UI::ScrollRect* ScrollOf(const HudSheetHost& sheets) {
  RectTransform* content = sheets.Content();
  Engine::GameObject* viewport = content ? content->GetGameObject().Parent() : nullptr;
  return viewport ? viewport->GetComponent<Engine::UI::ScrollRect>() : nullptr;
}

// How far a row's top edge lies below the viewport's top, in the content's own units (the
// canvas may scale the world).
float TopOf(const RectTransform& viewport, const RectTransform& content, const RectTransform& row) {
  // A content 800 high that measures 400 in the world gives scale 0.5, so a world distance of 30
  // returns 60.
  const float local = content.Rect().height;
  const float world = content.WorldRect().height;
  const float scale = local > 0 && world > 0 ? world / local : 1;
  return (viewport.WorldRect().YMax() - row.WorldRect().YMax()) / scale;
}

}  // namespace

FleetScroll183 FleetScroll183::Capture(const HudSheetHost& sheets) {
  FleetScroll183 saved;
  Engine::UI::ScrollRect* scroll = ScrollOf(sheets);
  RectTransform* content = sheets.Content();
  RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  if (!scroll || !content || !viewport) return saved;
  saved.Offset = content->AnchoredPosition().y;
  const Engine::GameObject& rows = content->GetGameObject();
  // Inactive children are counted too: a name used twice could lead Restore to the wrong row.
  std::map<std::string, int> names;
  for (size_t i = 0; i < rows.ChildCount(); ++i) ++names[rows.Child(i)->Name()];
  const float height = viewport->Rect().height;
  for (size_t i = 0; i < rows.ChildCount(); ++i) {
    const Engine::GameObject* child = rows.Child(i);
    if (!child->ActiveInHierarchy() || names[child->Name()] != 1) continue;
    const RectTransform* row = child->GetComponent<RectTransform>();
    if (!row) continue;
    const float top = TopOf(*viewport, *content, *row);
    const float bottom = top + row->Rect().height;
    // top is negative for a row partly scrolled off above, and such a row still counts as in view.
    if (top > height || bottom < 0) continue;
    saved.Anchor = child->Name();
    saved.AnchorTop = top;
    break;
  }
  const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  std::string path;
  // Climbs from the selected control; only reaching the content itself records the path.
  for (const Engine::GameObject* at = events ? events->CurrentSelected() : nullptr; at; at = at->Parent()) {
    if (at == &rows) {
      if (!path.empty()) saved.Selection = path;
      break;
    }
    path = path.empty() ? at->Name() : at->Name() + "/" + path;
  }
  return saved;
}

void FleetScroll183::Restore(const HudSheetHost& sheets, const FleetScroll183& saved) {
  Engine::UI::ScrollRect* scroll = ScrollOf(sheets);
  RectTransform* content = sheets.Content();
  RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  if (!scroll || !content || !viewport) return;
  // Measurements below need fresh layout, the panel before the content inside it.
  if (const SheetScope* scope = sheets.Scope())
    if (RectTransform* panel = scope->Panel()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  float target = saved.Offset;
  // With the content at 100 and the row now 50 down instead of 20, the target becomes 130.
  if (saved.Anchor)
    if (Engine::GameObject* row = content->GetGameObject().FindChild(*saved.Anchor))
      if (const RectTransform* rect = row->GetComponent<RectTransform>())
        target = content->AnchoredPosition().y + TopOf(*viewport, *content, *rect) - saved.AnchorTop;
  const float extent = std::max(0.f, content->Rect().height - viewport->Rect().height);
  target = std::clamp(target, 0.f, extent);
  content->SetAnchoredPosition({content->AnchoredPosition().x, target});
  Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  if (!saved.Selection || !events) return;
  Engine::GameObject* control = content->GetGameObject().Find(*saved.Selection);
  const auto* selectable = control ? control->GetComponent<Engine::UI::Selectable>() : nullptr;
  // A control that is gone or not interactable clears the selection.
  events->SetSelectedGameObject(selectable && selectable->IsInteractable() ? control : nullptr);
}

}  // namespace QuarnHalvane::UI
