/*
 * Builds one row card for a ship type: a panel of fixed height with art, a title and a count as
 * its children. The row's parent is settled first, and everything after that hangs off the new
 * panel. Nothing is kept between calls, so a changed count needs a new card or an edit to the
 * returned one.
 */
#include "ui/hud/widgets/ship_summary.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::Text;
using Engine::UI::TextAnchor;

namespace {
constexpr float Height = 68;
// Both horizontal anchors sit on the left edge, so the art keeps its width however wide the card
// is: from 8 to 74, with the title starting at 84.
constexpr UiPlacement ArtPlace = UiPlacement::Span({0, 0}, {0, 1}, {8, 8, -74, 8});
constexpr UiPlacement TitlePlace = UiPlacement::Span({0, 0}, {1, 1}, {84, 0, 70, 0});
constexpr UiPlacement CountPlace = UiPlacement::Span({1, 0}, {1, 1}, {-75, 0, 12, 0});
}  // namespace

Engine::UI::Image* ShipSummary(const HudContext& context, std::string id, const std::string& title, int64_t count,
                               int shipClass, RectTransform* parent) {
  RectTransform* rows = parent ? parent : context.Sheets().Content();
  // Checked before anything is created, so a failed call leaves no half-built row behind.
  if (!rows) {
    Engine::Log::Warning("[ColonyHud] ShipSummary " + id + " needs an open sheet; nothing was built");
    return nullptr;
  }
  // The id is moved away here; the warning above is the last place that may read it.
  Engine::UI::Image& card = UiBuilder::Panel(std::move(id), *rows, SheetWidgets::CardColour);
  UiBuilder::FixedHeight(card.GetGameObject(), Height);
  RectTransform& box = *card.GetRectTransform();

  RectTransform& artRect = UiBuilder::Create("Art", box);
  ArtPlace.ApplyTo(artRect);
  auto* art = artRect.GetGameObject().AddComponent<ShipyardShipArt>();
  art->SetClassIndex(shipClass);
  art->SetRaycastTarget(false);

  Text& name =
      UiBuilder::Label("Title", box, 15, ColonyHudTables::Ink, Engine::FontStyle::Normal, TextAnchor::MiddleLeft);
  // Markup stays off so that a title holding tags is shown letter for letter.
  name.SetSupportRichText(false);
  name.SetRaycastTarget(false);
  name.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
  name.SetText(title);
  BestFit(name, 11, 15);
  TitlePlace.ApplyTo(*name.GetRectTransform());

  Text& number =
      UiBuilder::Label("Count", box, 20, ColonyHudTables::Gold, Engine::FontStyle::Normal, TextAnchor::MiddleRight);
  number.SetSupportRichText(false);
  number.SetRaycastTarget(false);
  // N0 groups the digits and drops decimals, so 1234 reads 1,234 or 1.234 by culture. The double
  // holds counts exactly up to 2^53.
  number.SetText(Engine::FormatNumber(static_cast<double>(count), "N0"));
  CountPlace.ApplyTo(*number.GetRectTransform());
  return &card;
}

}  // namespace QuarnHalvane::UI
