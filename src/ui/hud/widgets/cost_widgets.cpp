/*
 * Builds the pieces that show resources and costs: a card panel, an icon, a clipped label and a
 * row of cost cells. The row filters its costs, makes one cell for each that is left and composes
 * it from the icon and label helpers. A cell's colour and stock line come from a small update
 * function, run once while building and, if the caller passes a list, kept there for later
 * refreshes. These updates read the stock from the HUD context, so the context has to outlive
 * them.
 */
#include "ui/hud/widgets/cost_widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

Engine::UI::Image& CostWidgets::ResourceCard(std::string name, RectTransform& parent, float height) {
  Engine::UI::Image& card = UiBuilder::Panel(std::move(name), parent, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(card.GetGameObject(), height);
  return card;
}

// The object is named after the resource id, which BuildCostRow relies on to find the icon again
// and move it.
void CostWidgets::ResourceIcon(RectTransform& parent, std::string_view id, float x, float y, float size) const {
  RectTransform& rect = UiBuilder::Create("Icon:" + std::string(id), parent);
  UiPlacement::Box({0, 0}, {x, y}, {size, size}).ApplyTo(rect);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  // The session, its database and the theme may each be missing; the drawn symbol is then used, as
  // for a resource without a sprite.
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  if (auto sprite = theme ? theme->Get(id) : nullptr) {
    image->SetSprite(std::move(sprite));
    return;
  }
  // Just the image component is switched off. Its object stays as the parent of the drawn symbol,
  // so the name and the placement are the same in both cases.
  image->SetEnabled(false);
  RectTransform& drawn = UiBuilder::Create("ResourceSymbol", rect);
  UiBuilder::Stretch(drawn, 3);
  auto* symbol = drawn.GetGameObject().AddComponent<ResourceSymbol>();
  symbol->SetWater(id == "Water");
  symbol->SetColor(ColonyHudTables::ResourceAccent(id));
  symbol->SetRaycastTarget(false);
}

// The anchors run from (x0, y0) to (x1, y1). `l` and `b` move the lower-left corner and `r` and
// `t` the upper-right one, positive being right and up. Span takes its last two values as insets
// from the right and top, hence the changed signs.
Engine::UI::Text& CostWidgets::ResourceText(RectTransform& parent, std::string name, const std::string& text, int size,
                                            Engine::Color colour, float x0, float y0, float x1, float y1, float l,
                                            float b, float r, float t) {
  Engine::UI::Text& label = HudWidgets::Label(parent, std::move(name), text, size, colour);
  label.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  UiPlacement::Span({x0, y0}, {x1, y1}, {l, b, -r, -t}).ApplyTo(*label.GetRectTransform());
  return label;
}

RectTransform* CostWidgets::BuildCostRow(RectTransform& parent, const std::vector<Core::ResourceAmount>& costs,
                                         bool funded, RefreshList* refresh) const {
  const std::vector<Core::ResourceAmount> shown = ShownCosts(costs);
  // Leaves before anything is created, so a cost with nothing to show adds no empty row to the
  // parent.
  if (shown.empty()) return nullptr;

  RectTransform& row = UiBuilder::Create("ResourceCosts", parent);
  UiBuilder::FixedHeight(row.GetGameObject(), 80);
  // Kept as a float so that the shares below aren't cut to whole numbers. With three costs the
  // second cell runs from 1/3 to 2/3 of the row's width.
  const float count = static_cast<float>(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string id = shown[i].resource->id;
    const double amount = shown[i].amount;
    RectTransform& cell = UiBuilder::Create("Cost:" + id, row);
    UiPlacement::Span({static_cast<float>(i) / count, 0}, {static_cast<float>(i + 1) / count, 1}, {2, 0, 2, 0})
        .ApplyTo(cell);
    ResourceIcon(cell, id, 0, 0, 32);
    // ResourceIcon places from the lower-left corner, so the icon is moved here to the cell's top
    // centre: 16 to either side of the middle, from 34 to 2 below the top edge.
    if (Engine::GameObject* icon = cell.GetGameObject().FindChild("Icon:" + id))
      UiPlacement::Box({0.5f, 1}, {-16, -34}, {32, 32}).ApplyTo(RectTransform::Require(*icon));
    // Anchored to the top edge, this line takes the band from 61 to 33 below it, just under the
    // icon. The stock line follows from 79 to 60, inside the row's height of 80.
    Engine::UI::Text& amountText = ResourceText(cell, "CostAmount", funded ? "0" : HudContext::Compact(amount), 16,
                                                ColonyHudTables::Ink, 0, 1, 1, 1, 0, -61, 0, -33);
    amountText.SetAlignment(TextAnchor::MiddleCenter);
    // Starts empty; the update below writes the text before the function returns.
    Engine::UI::Text& available =
        ResourceText(cell, "CostAvailable", "", 10, ColonyHudTables::Muted, 0, 1, 1, 1, 0, -79, 0, -60);
    available.SetAlignment(TextAnchor::MiddleCenter);

    // The update captures the context's address and not `this`, so it stays usable after the
    // CostWidgets object is gone.
    const HudContext* shared = &context;
    // The id and the amount are copied, so a changed cost needs a new row. The texts are held by
    // handles that are tested at each run, so an update that outlives its row skips them.
    auto update = [shared, id, amount, funded, amountHandle = Engine::Handle<Engine::UI::Text>(&amountText),
                   availableHandle = Engine::Handle<Engine::UI::Text>(&available)] {
      const double stock = shared->ResourceAmount(id);
      if (Engine::UI::Text* text = amountHandle.Get())
        text->SetColor(funded || stock >= amount ? ColonyHudTables::Ink : ShortColour);
      if (Engine::UI::Text* text = availableHandle.Get())
        text->SetText(funded ? shared->L("Destekli", "Funded")
                             : shared->L("Mevcut ", "Owned ") + HudContext::Compact(stock));
    };
    // Run here once so that the row is right from the start, also when there is no refresh list,
    // as with CostGrid. It has to come before the move into the list.
    update();
    if (refresh) refresh->push_back(std::move(update));
  }
  return &row;
}

}  // namespace QuarnHalvane::UI
