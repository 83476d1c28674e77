#include "ui/hud/widgets/inventory_widgets.h"

#include <memory>
#include <utility>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

constexpr Engine::Color Violet{0.7f, 0.58f, 0.92f, 1};
constexpr Engine::Color CardFace{0.08f, 0.16f, 0.24f, 1};

}  // namespace

void InventoryWidgets::InventoryFrame(const std::string& title, std::function<void()> back) const {
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(title, std::move(back));
  if (RectTransform* rows = sheets.Content())
    if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) {
      group->SetSpacing(6);
      group->SetPadding({10, 10, 8, 8});
    }
}

RectTransform* InventoryWidgets::InventoryRow(std::string id) const {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) {
    Engine::Log::Warning("[ColonyHud] InventoryRow needs an open sheet; nothing was built");
    return nullptr;
  }
  RectTransform& row = UiBuilder::Create(std::move(id), *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), RowHeight);
  return &row;
}

Engine::UI::Button* InventoryWidgets::InventoryCard(RectTransform& row, int column, std::string id,
                                                    const std::string& iconId, const std::string&,
                                                    const std::string& title, const std::string& count,
                                                    std::function<void()> select) const {
  if (column < 0 || column >= Columns) return nullptr;
  const Engine::Color accent = iconId == "Speedup"         ? ColonyHudTables::Gold
                               : iconId == "ResourceCrate" ? ColonyHudTables::Cyan
                                                           : Violet;
  // A tap on a sheet that has since been replaced does nothing.
  Engine::Handle<Engine::GameObject> drawnOn(context.Sheets().Modal());
  HudSheetHost* sheets = &context.Sheets();
  Engine::UI::Button& card = widgets.MakeButton(row, std::move(id), "", [drawnOn, sheets, select] {
    Engine::GameObject* sheet = drawnOn.Get();
    if (!sheet || sheet != sheets->Modal() || sheet->IsDestroyPending()) return;
    if (select) select();
  });
  SetBackground(card, CardFace);
  RectTransform& face = RectTransform::Require(card.GetGameObject());
  const float from = static_cast<float>(column) / Columns;
  UiPlacement::Span({from, 0}, {from + 1.0f / Columns, 1}, {3, 2, 3, 2}).ApplyTo(face);
  if (Engine::UI::Text* caption = CaptionOf(card)) caption->GetGameObject().SetActive(false);

  Engine::UI::Image& edge = UiBuilder::Panel("Accent", face, accent);
  edge.SetRaycastTarget(false);
  UiPlacement::Top({0, 0, 0, 0}, 3).ApplyTo(*edge.GetRectTransform());

  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  std::shared_ptr<const Engine::Sprite> sprite = theme ? theme->Get(iconId) : nullptr;
  if (!sprite && iconId == "Speedup") sprite = HudReferenceArt::Speedup();
  if (!sprite) sprite = QuarnHudArt::Get(iconId);
  RectTransform& picture = UiBuilder::Create(sprite ? "Icon" : "ItemSymbol", face);
  if (sprite) {
    UiPlacement::Fill({10, 40, 10, 7}).ApplyTo(picture);
    auto* icon = picture.GetGameObject().AddComponent<Engine::UI::Image>();
    icon->SetSprite(std::move(sprite));
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
  } else {
    UiPlacement::Fill({16, 40, 16, 9}).ApplyTo(picture);
    auto* symbol = picture.GetGameObject().AddComponent<HudSymbol>();
    symbol->SetSymbol(iconId == "Book" ? "book" : iconId == "XpBottle" ? "xp-bottle" : "inventory");
    symbol->SetColor(accent);
    symbol->SetRaycastTarget(false);
  }

  Engine::UI::Text& name = HudWidgets::Label(face, "Name", title, 11);
  Placed(name, TextAnchor::MiddleCenter, UiPlacement::Bottom({3, 22, 3, 0}, 27));
  Engine::UI::Text& amount = HudWidgets::Label(face, "Count", "×" + count, 12);
  Placed(amount, TextAnchor::MiddleRight, UiPlacement::Bottom({4, 5, 6, 0}, 19));
  return &card;
}

}  // namespace QuarnHalvane::UI
