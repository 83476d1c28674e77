#include "ui/hud/widgets/item_detail_widgets.h"

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/text_anchor.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/hud_title_fit.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

RectTransform* ItemDetailWidgets::Open(std::string_view widget, bool rows) const {
  HudSheetHost& sheets = context.Sheets();
  if (rows) {
    if (RectTransform* content = sheets.Content()) return content;
  } else if (GameObject* sheet = sheets.Modal()) {
    return &RectTransform::Require(*sheet);
  }
  Engine::Log::Warning("[ColonyHud] " + std::string(widget) + " needs an open sheet; nothing was built");
  return nullptr;
}

std::shared_ptr<const Engine::Sprite> ItemDetailWidgets::ItemPicture(const std::string& iconId) const {
  if (iconId == "ResourceCrate") return KitResources::Load("InventoryIcons/resource-crate");
  if (iconId == "Speedup") return HudReferenceArt::Speedup();
  if (iconId == "Chest") return HudReferenceArt::Chest(false);
  if (iconId == "DiamondChest") return HudReferenceArt::Chest(true);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  return theme ? theme->Get(iconId) : nullptr;
}

std::string ItemDetailWidgets::MarketSymbol(const std::string& iconId) {
  if (iconId == "diamond") return "velix";
  if (iconId == "missions") return "status";
  if (iconId == "energy") return "\u03df";
  if (iconId == "arena") return "trophy";
  return iconId;
}

Engine::UI::Image* ItemDetailWidgets::ItemHero(const std::string& title, const std::string& description,
                                               const std::string& iconId, const std::string& owned,
                                               std::shared_ptr<const Engine::Sprite> picture) const {
  RectTransform* rows = Open("ItemHero", true);
  if (!rows) return nullptr;
  Engine::UI::Image& card = UiBuilder::Panel("ItemHero", *rows, SheetWidgets::CardColour);
  UiBuilder::FixedHeight(card.GetGameObject(), 132);
  RectTransform& rect = *card.GetRectTransform();

  Engine::UI::Image& plate = UiBuilder::Panel("ItemPlate", rect, PlateColour);
  plate.SetRaycastTarget(false);
  UiPlacement::Box({0, 0.5f}, {12, -49}, {98, 98}).ApplyTo(*plate.GetRectTransform());
  if (!picture) picture = ItemPicture(iconId);
  RectTransform& art = UiBuilder::Create("ItemArt", *plate.GetRectTransform());
  if (picture) {
    UiBuilder::Stretch(art, 6);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  } else {
    UiBuilder::Stretch(art, 18);
    const bool book = iconId == "Book" || iconId == "book";
    auto* symbol = art.GetGameObject().AddComponent<HudSymbol>();
    symbol->SetSymbol(book                   ? "book"
                      : iconId == "VIP"      ? "captains"
                      : iconId == "diamond"  ? "velix"
                      : iconId == "XpBottle" ? "xp-bottle"
                                             : "inventory");
    symbol->SetColor(book ? ColonyHudTables::Cyan : ColonyHudTables::Gold);
    symbol->SetRaycastTarget(false);
  }

  Engine::UI::Text& heading = Placed(HudWidgets::Label(rect, "ItemTitle", title, 20, ColonyHudTables::Gold),
                                     TextAnchor::MiddleLeft, UiPlacement::Top({122, 0, 10, 10}, 53));
  Engine::UI::Text& detail = Placed(HudWidgets::Label(rect, "ItemDescription", description, 12, ColonyHudTables::Muted),
                                    TextAnchor::UpperLeft, UiPlacement::Fill({122, 34, 10, 64}));
  Placed(HudWidgets::Label(rect, "ItemStock", owned, 14), TextAnchor::MiddleLeft,
         UiPlacement::Bottom({122, 8, 10, 0}, 24));
  card.GetGameObject().AddComponent<HudTitleFit>()->ConfigureItem(&heading, &detail);
  return &card;
}

void ItemDetailWidgets::MarketArt(RectTransform& parent, const std::string& iconId,
                                  std::shared_ptr<const Engine::Sprite> picture,
                                  std::optional<Engine::Color> accent) const {
  if (!picture) picture = ItemPicture(iconId);
  RectTransform& art = UiBuilder::Create("ProductArt", parent);
  if (picture) {
    UiBuilder::Stretch(art, 4);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return;
  }
  UiBuilder::Stretch(art, 10);
  if (iconId == "Water") {
    auto* drop = art.GetGameObject().AddComponent<ResourceSymbol>();
    drop->SetWater(true);
    drop->SetColor(ColonyHudTables::Cyan);
    drop->SetRaycastTarget(false);
    return;
  }
  auto* symbol = art.GetGameObject().AddComponent<HudSymbol>();
  symbol->SetSymbol(MarketSymbol(iconId));
  symbol->SetColor(accent.value_or(ColonyHudTables::Cyan));
  symbol->SetRaycastTarget(false);
}

Engine::UI::Image* ItemDetailWidgets::DetailStack(std::string id, RectTransform* parent) const {
  RectTransform* holder = parent ? parent : Open("DetailStack", true);
  if (!holder) return nullptr;
  Engine::UI::Image& panel = UiBuilder::Panel(std::move(id), *holder, StackColour);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 8, {12, 12, 12, 12});
  return &panel;
}

Engine::UI::Text& ItemDetailWidgets::DetailCopy(RectTransform& parent, const std::string& text, int size,
                                                std::optional<Engine::Color> colour) {
  Engine::UI::Text& copy = HudWidgets::Label(parent, "DetailCopy", text, size, colour.value_or(ColonyHudTables::Ink));
  auto* element = copy.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = copy.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetMinHeight(1.5f * static_cast<float>(size));
  return copy;
}

Engine::UI::Button* ItemDetailWidgets::DetailFooter(std::string id, const std::string& caption,
                                                    const std::string& noteText, std::function<void()> action,
                                                    Engine::UI::Text** note) const {
  if (note) *note = nullptr;
  // On the sheet itself, below its scrolling rows, so that the action stays in reach.
  RectTransform* sheet = Open("DetailFooter", false);
  Engine::UI::Image* dock = sheet ? DetailStack("ItemActionDock", sheet) : nullptr;
  if (!dock) return nullptr;
  RectTransform& rect = *dock->GetRectTransform();
  Engine::UI::Text& copy = DetailCopy(rect, noteText, 12, ColonyHudTables::Muted);
  copy.SetAlignment(TextAnchor::MiddleCenter);
  if (note) *note = &copy;
  Engine::UI::Button& button = widgets.MakeButton(rect, std::move(id), caption, std::move(action));
  UiBuilder::FixedHeight(button.GetGameObject(), 52);
  if (auto* face = button.GetGameObject().GetComponent<Engine::UI::Image>()) face->SetColor(ActionColour);
  if (GameObject* label = button.GetGameObject().FindChild("Caption"))
    if (auto* text = label->GetComponent<Engine::UI::Text>()) text->SetFontSize(17);
  return &button;
}

void ItemDetailWidgets::ItemResourceRow(const std::vector<std::pair<std::string, int64_t>>& resources) const {
  RectTransform* rows = Open("ItemResourceRow", true);
  if (!rows) return;
  bool any = false;
  for (const auto& [id, amount] : resources) any = any || amount > 0;
  if (!any) return;
  RectTransform& row = UiBuilder::Create("ItemResourceRow", *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), 88);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 5, {});
  for (const auto& [id, amount] : resources)
    if (amount > 0) ResourceTile(row, id, amount);
}

void ItemDetailWidgets::ResourceTile(RectTransform& row, const std::string& id, int64_t amount) const {
  Engine::UI::Image& tile = UiBuilder::Panel("Reward:" + id, row, StackColour);
  auto* element = tile.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  RectTransform& rect = *tile.GetRectTransform();

  RectTransform& iconRect = UiBuilder::Create("ResourceIcon", rect);
  UiPlacement::Box({0.5f, 1}, {-17, -39}, {34, 34}).ApplyTo(iconRect);
  auto* icon = iconRect.GetGameObject().AddComponent<Engine::UI::Image>();
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  if (auto sprite = theme ? theme->Get(id) : nullptr) {
    icon->SetSprite(std::move(sprite));
  } else {
    icon->SetEnabled(false);
    RectTransform& drawn = UiBuilder::Create("ResourceSymbol", iconRect);
    UiBuilder::Stretch(drawn, 0);
    auto* symbol = drawn.GetGameObject().AddComponent<ResourceSymbol>();
    symbol->SetWater(id == "Water");
    symbol->SetColor(ColonyHudTables::ResourceAccent(id));
    symbol->SetRaycastTarget(false);
  }

  Engine::UI::Text& name =
      HudWidgets::Label(rect, "ResourceName", context.ResourceTitle(id), 11, ColonyHudTables::Muted);
  name.SetAlignment(TextAnchor::MiddleCenter);
  UiPlacement::Bottom({2, 24, 2, 0}, 19).ApplyTo(*name.GetRectTransform());
  Engine::UI::Text& value =
      HudWidgets::Label(rect, "ResourceValue", Engine::FormatNumber(amount, "N0"), 16, ColonyHudTables::Gold);
  value.SetAlignment(TextAnchor::MiddleCenter);
  UiPlacement::Bottom({2, 2, 2, 0}, 23).ApplyTo(*value.GetRectTransform());
}

}  // namespace QuarnHalvane::UI
