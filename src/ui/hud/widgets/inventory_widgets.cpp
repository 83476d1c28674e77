/*
 * Draws the inventory's sheet, its fixed-height rows and the cards in them. The calls depend on
 * each other: InventoryFrame opens the sheet, InventoryRow adds a row to the content of whatever
 * sheet is open, and InventoryCard fills one column of such a row. A card is a HudWidgets button
 * with its own caption hidden and an accent strip, picture, title and count laid over it. Its
 * picture comes from the first source that has one, and a drawn symbol stands in when none does.
 */
#include "ui/hud/widgets/inventory_widgets.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "economy/items/speedup_kind.h"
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
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/quarn_speedup_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

constexpr Engine::Color Violet{0.7f, 0.58f, 0.92f, 1};
constexpr Engine::Color CardFace{0.08f, 0.16f, 0.24f, 1};

// "QuestSpeedup:<kind>:<minutes>" as its kind and minutes; none for any other id.
std::optional<std::pair<Economy::SpeedupKind, int>> QuestSpeedup(std::string_view id) {
  constexpr std::string_view prefix = "QuestSpeedup:";
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  // The first colon after the prefix ends the kind, so anything behind it, further colons
  // included, has to pass as the number.
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<Economy::SpeedupKind> kind = Economy::ParseSpeedupKind(id.substr(0, colon));
  const std::string_view digits = id.substr(colon + 1);
  int minutes = 0;
  // from_chars stops at the first character that is not part of the number, so comparing `end`
  // with the end of the text refuses "60m" (it stops at the m). Empty text and a number too large
  // for int come back as an error; "0" and "-5" parse but fail the test for a positive value.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), minutes);
  if (!kind || error != std::errc{} || end != digits.data() + digits.size() || minutes <= 0) return std::nullopt;
  return std::pair{*kind, minutes};
}

// Gives the rect an image that keeps its proportions and is no touch target, so that it does not
// take the tap meant for the card below it.
void Picture(RectTransform& rect, std::shared_ptr<const Engine::Sprite> sprite) {
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
}

}  // namespace

void InventoryWidgets::InventoryFrame(const std::string& title, std::function<void()> back) const {
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(title, std::move(back));
  // Content is asked for after OpenSheet, so the spacing goes to the new sheet's rows and not to
  // those of an earlier one.
  if (RectTransform* rows = sheets.Content())
    if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) {
      group->SetSpacing(6);
      group->SetPadding({10, 10, 8, 8});
    }
}

// The row gets a height but no layout group: the cards place themselves by anchors, so a row with
// fewer than four cards leaves the other columns empty.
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
                                                    const std::string& iconId, const std::string& fallback,
                                                    const std::string& title, const std::string& count,
                                                    std::function<void()> select) const {
  if (column < 0 || column >= Columns) return nullptr;
  // `id` is moved into the button below, and the picture code still needs its text to recognise a
  // quest speed-up.
  const std::string cardId = id;
  const Engine::Color accent = iconId == "Speedup"         ? ColonyHudTables::Gold
                               : iconId == "ResourceCrate" ? ColonyHudTables::Cyan
                                                           : Violet;
  // A tap on a sheet that has since been replaced does nothing.
  Engine::Handle<Engine::GameObject> drawnOn(context.Sheets().Modal());
  HudSheetHost* sheets = &context.Sheets();
  Engine::UI::Button& card = widgets.MakeButton(row, std::move(id), "", [drawnOn, sheets, select] {
    Engine::GameObject* sheet = drawnOn.Get();
    // Testing for null first matters when no sheet was open at drawing time, as null would
    // otherwise equal a null Modal. The last test covers a sheet that is still the current one but
    // already being closed. Returning here skips just the action; the tick in MakeButton still
    // follows.
    if (!sheet || sheet != sheets->Modal() || sheet->IsDestroyPending()) return;
    if (select) select();
  });
  SetBackground(card, CardFace);
  RectTransform& face = RectTransform::Require(card.GetGameObject());
  // The cast keeps the division from being done in whole numbers. Column 2 of 4 runs from 0.5 to
  // 0.75 of the row's width, less the margins.
  const float from = static_cast<float>(column) / Columns;
  UiPlacement::Span({from, 0}, {from + 1.0f / Columns, 1}, {3, 2, 3, 2}).ApplyTo(face);
  // The caption is empty and the card draws its own labels, so the button's text object is
  // switched off.
  if (Engine::UI::Text* caption = CaptionOf(card)) caption->GetGameObject().SetActive(false);

  Engine::UI::Image& edge = UiBuilder::Panel("Accent", face, accent);
  edge.SetRaycastTarget(false);
  UiPlacement::Top({0, 0, 0, 0}, 3).ApplyTo(*edge.GetRectTransform());

  // The session, its database and the theme may each be null; the lookups below then go on to the
  // built-in art.
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // The picture, and the title where the picture leaves it room.
  [&] {
    // This sits in a lambda so that a branch can return once its picture is done while the count
    // below is still drawn. An id that QuestSpeedup refuses falls through to the general picture.
    if (iconId == "Speedup")
      if (auto speedup = QuestSpeedup(cardId)) {
        RectTransform& art = QuarnSpeedupArt::Create(face, "InventorySpeedupArt", speedup->first, speedup->second, 60,
                                                     context.English());
        UiPlacement::Fill({6, 25, 6, 8}).ApplyTo(art);
        return;
      }
    if (iconId == "ResourceCrate") {
      RectTransform& crate = UiBuilder::Create("Crate", face);
      UiPlacement::Fill({4, 23, 4, 9}).ApplyTo(crate);
      Picture(crate, KitResources::Load("InventoryIcons/resource-crate"));
      // The resource the crate holds, as a corner badge; the title says how much.
      std::shared_ptr<const Engine::Sprite> held = theme ? theme->Get(fallback) : nullptr;
      if (!held) held = QuarnHudArt::Get(fallback);
      // Without art for the resource there is no badge (an empty image would draw a white
      // square), and the amounts may use the corner.
      const bool badged = held != nullptr;
      if (badged) {
        RectTransform& badge = UiBuilder::Create("CrateBadge", face);
        // Hung from the card's top left corner, the badge covers 7 to 31 below the top edge.
        UiPlacement::Box({0, 1}, {4, -7 - 24}, {24, 24}).ApplyTo(badge);
        Picture(badge, std::move(held));
      }
      Placed(HudWidgets::Label(face, "PerCrate", title, 11), TextAnchor::UpperRight,
             UiPlacement::Top({badged ? 24.0f : 5.0f, 0, 5, 6}, 22));
      return;
    }

    // The theme's art wins, then the speed-up picture for that one id, then the built-in art; if
    // all are null, a HudSymbol in the accent colour is drawn.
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
  }();
  Engine::UI::Text& amount = HudWidgets::Label(face, "Count", "×" + count, 12);
  Placed(amount, TextAnchor::MiddleRight, UiPlacement::Bottom({4, 5, 6, 0}, 19));
  return &card;
}

}  // namespace QuarnHalvane::UI
