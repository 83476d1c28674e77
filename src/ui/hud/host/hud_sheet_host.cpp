/*
 * Builds the one open sheet or modal and works out where its back button leads. Both ways of
 * opening first go through PrepareSheet, which updates the way, picks the back action and destroys
 * the old sheet; only then are the new widgets and their scope made. Navigate and Reopening leave
 * pending values that PrepareSheet reads while their callback runs, so the callback must open its
 * sheet before it returns. BackSheet raises a flag that tells PrepareSheet the next sheet is a
 * return and not a step on. CloseSheet forgets the way and the remembered backs, while
 * DestroySheet alone keeps them.
 */
#include "ui/hud/host/hud_sheet_host.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/escape_key_back.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {
// Shared by sheets and modals, so both draw on the same layer.
constexpr int SheetSortingOrder = 135;
constexpr Engine::Color HeaderRuleColor{0.22f, 0.39f, 0.47f, 1};
}  // namespace

HudSheetHost::HudSheetHost(HudContext& context) : context(context) {}

HudSheetHost::~HudSheetHost() = default;

SheetScope* HudSheetHost::OpenSheet(const std::string& title, std::function<void()> back) {
  // Runs before the safe area is looked up, so the old sheet is gone even when null is returned.
  // The title has then joined the way, but with no modal open the next PrepareSheet clears it.
  PrepareSheet(title, std::move(back));
  if (Engine::GameObject* drawer = context.Drawer()) drawer->SetActive(false);
  RectTransform* safe = context.Safe();
  if (!safe) return nullptr;

  Engine::UI::Image& sheet = UiBuilder::Panel("ColonySheet", *safe, ColonyHudTables::Surface);
  RectTransform& sheetRect = *sheet.GetRectTransform();
  UiBuilder::Stretch(sheetRect, 4);
  LumoraSkin::Frame(sheetRect);
  Engine::GameObject& sheetObject = sheet.GetGameObject();
  auto* canvas = sheetObject.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SheetSortingOrder);
  UiBuilder::VerticalGroup(sheetObject, 10, {16, 16, 14, 16});

  // The buttons call the host rather than hold the back action, so a press uses the sheetBack of
  // that moment.
  UiBuilder::WindowHeader(
      sheetRect, title, [this] { BackSheet(); }, [this] { CloseSheet(); }, "Close");
  sheetObject.AddComponent<EscapeKeyBack>();
  UiBuilder::Divider("HeaderRule", sheetRect, HeaderRuleColor, 1);

  Engine::UI::Image& viewport = UiBuilder::Panel("Viewport", sheetRect, {0, 0, 0, 0});
  Engine::GameObject& viewportObject = viewport.GetGameObject();
  // The viewport takes the height left under the header and the rule, and the mask cuts off rows
  // scrolled beyond it.
  viewportObject.AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  viewportObject.AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect* scroll = &UiBuilder::ScrollColumn(viewportObject);

  RectTransform& rows = UiBuilder::Create("Content", *viewport.GetRectTransform());
  // Anchored and pivoted at the top edge, so the column is as wide as the viewport and grows
  // downwards; its height comes from the fitter below.
  rows.SetAnchorMin({0, 1});
  rows.SetAnchorMax({1, 1});
  rows.SetPivot({0.5f, 1});
  rows.SetSizeDelta({0, 0});
  rows.SetAnchoredPosition({0, 0});
  UiBuilder::VerticalGroup(rows.GetGameObject(), 12, {2, 2, 0, 16});
  rows.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(&rows);
  scroll->SetViewport(viewport.GetRectTransform());

  modal = &sheetObject;
  content = &rows;
  scope = std::make_unique<SheetScope>(sheetObject, rows);
  return scope.get();
}

SheetScope* HudSheetHost::OpenModal(const std::string& name) {
  PrepareSheet(name, {});
  if (Engine::GameObject* drawer = context.Drawer()) drawer->SetActive(false);
  RectTransform* safe = context.Safe();
  if (!safe) return nullptr;
  // The parent of the safe area is the HUD's root; without one that has a RectTransform the modal
  // falls back to the safe area.
  Engine::GameObject* hud = safe->GetGameObject().Parent();
  RectTransform* root = hud ? hud->GetComponent<RectTransform>() : nullptr;
  RectTransform& modalRect = UiBuilder::Create(name, root ? *root : *safe);
  UiBuilder::Stretch(modalRect, 0);
  Engine::GameObject& modalObject = modalRect.GetGameObject();
  auto* canvas = modalObject.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SheetSortingOrder);
  modal = &modalObject;
  content = &modalRect;
  scope = std::make_unique<SheetScope>(modalObject, modalRect);
  return scope.get();
}

void HudSheetHost::PrepareSheet(const std::string& title, std::function<void()> back) {
  // Kept by title, so the caller's back still wins when the sheet redraws itself later with a back
  // of its own.
  if (pendingSheetBack) callerReturns[title] = pendingSheetBack;
  // With no sheet showing the player starts a new way.
  if (!modal.Get()) way.clear();
  // The place matters for titles that change: "Mine 1" redrawn as "Mine 2" under the place "Mine "
  // is the same step. Without a pending place only titles are compared.
  const auto onTheWay = std::find_if(way.begin(), way.end(), [&](const Step& step) {
    return step.title == title || (!pendingPlace.empty() && step.place == pendingPlace);
  });
  std::function<void()> earlier;
  if (onTheWay != way.end()) {
    // Redrawn or gone back to: the sheet keeps the back it had, and the way ends with it.
    way.erase(onTheWay + 1, way.end());
    Step& step = way.back();
    step.title = title;
    if (!pendingPlace.empty()) step.place = pendingPlace;
    if (pendingReopen) step.reopen = pendingReopen;
    earlier = step.back;
  } else {
    // A step on from the open sheet returns to it; a back action that leads off the way takes
    // the place of the sheet it left.
    if (returning && !way.empty()) {
      // No earlier back is taken here. Otherwise a menu reached by going back from S would lead to
      // S again.
      way.pop_back();
    } else if (!way.empty()) {
      earlier = way.back().reopen;
    }
    way.push_back({title, pendingPlace.empty() ? title : pendingPlace, pendingReopen, {}});
  }
  // The order of choice is the caller's back, the opener's own, the one from the way, and last the
  // one remembered for this title.
  if (auto caller = callerReturns.find(title); caller != callerReturns.end()) {
    back = caller->second;
  } else if (!back && earlier) {
    back = earlier;
  } else if (!back) {
    if (auto remembered = sheetReturns.find(title); remembered != sheetReturns.end()) back = remembered->second;
  }
  // Used up by the first sheet, so a second one opened within the same Navigate does not inherit
  // it.
  pendingSheetBack = nullptr;
  DestroySheet();
  sheetBack = back;
  // The way is never empty here, as the title was either found or pushed. The step keeps the back
  // for when the player returns to it.
  way.back().back = sheetBack;
  if (sheetBack) sheetReturns[title] = sheetBack;
}

void HudSheetHost::SetContent(Engine::UI::RectTransform* rows) { content = rows; }

void HudSheetHost::DestroySheet() {
  context.Call("ClearTutorialAction", context.Hooks().ClearTutorialAction);
  // The scope first: what the sheet's callbacks hold goes dark before its widgets go.
  scope.reset();
  refreshDetails = nullptr;
  if (Engine::GameObject* open = modal.Get()) {
    // Destruction takes effect at the end of the frame, so the sheet is hidden now and does not
    // show beside its successor.
    open->SetActive(false);
    Engine::Object::Destroy(open);
  }
  modal = nullptr;
  content = nullptr;
}

void HudSheetHost::BackSheet() {
  if (!sheetBack) {
    CloseSheet();
    return;
  }
  // The action usually opens the sheet before, which replaces this one and with it sheetBack.
  const std::function<void()> back = sheetBack;
  // The former value is put back rather than false, so a back action run inside another leaves the
  // outer one still returning, also after an exception.
  const bool outer = returning;
  returning = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{returning, outer};
  back();
}

void HudSheetHost::CloseSheet() {
  sheetReturns.clear();
  callerReturns.clear();
  way.clear();
  sheetBack = nullptr;
  DestroySheet();
}

void HudSheetHost::SetReopen(std::function<void()> reopen) {
  // Ignored without an open sheet, as the last step would then belong to one already gone. Call it
  // after opening.
  if (modal.Get() && !way.empty()) way.back().reopen = std::move(reopen);
}

void HudSheetHost::Reopening(const std::string& place, std::function<void()> reopen,
                             const std::function<void()>& open) {
  struct Restore {
    std::string& place;
    std::function<void()>& reopen;
    std::string outerPlace;
    std::function<void()> outerReopen;
    ~Restore() {
      place = std::move(outerPlace);
      reopen = std::move(outerReopen);
    }
  } restore{pendingPlace, pendingReopen, pendingPlace, pendingReopen};
  // The outer values were copied above, before these lines overwrite them, so nested calls and
  // exceptions both restore them.
  pendingPlace = place;
  pendingReopen = std::move(reopen);
  if (open) open();
}

std::vector<std::string> HudSheetHost::Way() const {
  std::vector<std::string> titles;
  for (const Step& step : way) titles.push_back(step.title);
  return titles;
}

void HudSheetHost::Navigate(const std::function<void()>& open, std::function<void()> back) {
  pendingSheetBack = std::move(back);
  // Clears the pending back even if `open` throws or opens nothing; otherwise the next unrelated
  // sheet would take it.
  struct ClearPending {
    std::function<void()>& pending;
    ~ClearPending() { pending = nullptr; }
  } clear{pendingSheetBack};
  if (open) open();
}

void HudSheetHost::FromMenu(const std::function<void()>& open) {
  HudContext* shared = &context;
  Navigate(open, [shared] { shared->Call("OpenMenu", shared->Hooks().OpenMenu); });
}

void HudSheetHost::FromWorld(const std::function<void()>& open) {
  HudContext* shared = &context;
  // Read before `open` runs, so the back action holds the view the player left and not a later
  // one.
  const std::optional<WorldMapFocus> focus = context.Call("AtlasView", context.Hooks().AtlasView);
  Navigate(open, [shared, focus] {
    shared->Call("OpenWorld", shared->Hooks().OpenWorld);
    if (focus) shared->Call("FocusWorldMap", shared->Hooks().FocusWorldMap, *focus);
  });
}

void HudSheetHost::SetRefreshDetails(std::function<void()> value) {
  if (scope)
    scope->SetRefresh(std::move(value));
  else
    refreshDetails = std::move(value);
}

const std::function<void()>& HudSheetHost::RefreshDetails() const { return scope ? scope->Refresh() : refreshDetails; }

void HudSheetHost::AddRefreshDetails(std::function<void()> value) {
  if (scope) {
    scope->AddRefresh(std::move(value));
    return;
  }
  // An empty function must not join the chain, since calling it would throw.
  if (!value) return;
  if (!refreshDetails) {
    refreshDetails = std::move(value);
    return;
  }
  // Wraps the chain so far and runs it first, which keeps the order of adding.
  refreshDetails = [before = std::move(refreshDetails), after = std::move(value)] {
    before();
    after();
  };
}

}  // namespace QuarnHalvane::UI
