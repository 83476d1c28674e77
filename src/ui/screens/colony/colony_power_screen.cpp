/*
 * Draws the colony power sheet, reached through a hook that takes the caller's way back. It shows
 * the total with its building and research parts, explains what counts, and offers two buttons
 * towards raising it. The figures are bound to the live session and not copied once. The buttons
 * leave through the sheet host's navigation, which is also given a way to reopen this sheet with
 * the same way back.
 */
#include "ui/screens/colony/colony_power_screen.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "economy/buildings/might_calculator.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

ColonyPowerScreen::ColonyPowerScreen(HudContext& context, SheetWidgets& sheet) : context(context), sheet(sheet) {
  context.HooksOf<HubHooks>().OpenColonyPower207 = [this](std::function<void()> back) {
    OpenColonyPower207(std::move(back));
  };
}

void ColonyPowerScreen::OpenColonyPower207(std::function<void()> back) {
  // The way back is copied here and not moved, because the buttons drawn below need it again.
  SheetScope* scope = context.Sheets().OpenSheet(context.L("KOLONİ GÜCÜ", "COLONY POWER"), back);
  if (!scope) return;
  Totals(*scope);
  Explanation();
  WaysToRaise(*scope, back);
}

void ColonyPowerScreen::Totals(SheetScope& scope) {
  const std::string nothing(UiFormat::Nothing);
  std::vector<Engine::UI::Text*> values = sheet.StatCards("PowerTotal207", {context.L("Toplam", "Total")}, {nothing});
  const std::vector<Engine::UI::Text*> parts = sheet.StatCards(
      "PowerParts207", {context.L("Binalar", "Buildings"), context.L("Araştırma", "Research")}, {nothing, nothing});
  // After this the order is total, buildings, research, and it must match the readings listed
  // below, which are paired with the cards by index.
  values.insert(values.end(), parts.begin(), parts.end());
  const QuarnHalvane::Session::GameSession* session = context.Session();
  // Without the colony's Might the cards keep their dash.
  if (!session || !session->Might() || values.size() != 3) return;
  HudContext* shared = &context;
  using Reading = int64_t (Economy::MightCalculator::*)() const;
  const Reading shown[] = {&Economy::MightCalculator::TotalMight, &Economy::MightCalculator::BuildingMight,
                           &Economy::MightCalculator::ResearchMight};
  // Index 1, for example, ties the Buildings card to BuildingMight. The binding captures the
  // context pointer and the reading by value, as it outlives this loop, and looks the session up
  // at each reading. If the session or its Might is gone by then, the card falls back to the dash.
  for (size_t i = 0; i < values.size(); ++i)
    scope.BindText(*values[i], [shared, reading = shown[i]] {
      const QuarnHalvane::Session::GameSession* live = shared->Session();
      const Economy::MightCalculator* might = live ? live->Might() : nullptr;
      return might ? Engine::FormatNumber((might->*reading)(), "N0") : std::string(UiFormat::Nothing);
    });
}

void ColonyPowerScreen::Explanation() {
  sheet.Notice(context.L("Yüklü koloninin güncel görünümü. Sunucudaki profil toplamı son eşitlemeden farklı olabilir.",
                         "Current loaded colony view. The server profile total may differ since the last sync."));
  sheet.Paragraph(context.L(
      "Koloni gücüne yalnız tamamlanmış bina seviyeleri ve araştırmalar eklenir. Birlik, kaptan ve ekipman ayrı bir "
      "koloni gücü kalemi değildir; Arena takım gücü farklı hesaplanır.",
      "Colony power counts completed building levels and research. Units, captains and equipment are not separate "
      "colony power components; Arena squad power uses a different calculation."));
}

void ColonyPowerScreen::WaysToRaise(SheetScope& scope, const std::function<void()>& back) {
  HudContext* shared = &context;
  // Each button leads on only from this sheet, and the way back reopens it with the same back.
  const auto navigate = [&scope, shared, back]<class Hooks>(const char* name, std::function<void()> Hooks::*slot) {
    return scope.Guard([shared, back, name, slot] {
      shared->Sheets().Navigate(
          [shared, name, slot] { shared->Call(name, shared->HooksOf<Hooks>().*slot); },
          [shared, back] { shared->Call("OpenColonyPower207", shared->HooksOf<HubHooks>().OpenColonyPower207, back); });
    });
  };
  // The button is drawn but disabled when no screen has filled its hook by the time the sheet is
  // drawn.
  if (Engine::UI::Button* button =
          sheet.ActionButton("PowerBuildings207", context.L("Binaları geliştir", "Develop buildings"),
                             navigate("OpenBuildings", &BuildingHooks::OpenBuildings)))
    button->SetInteractable(static_cast<bool>(context.HooksOf<BuildingHooks>().OpenBuildings));
  if (Engine::UI::Button* button = sheet.ActionButton("PowerResearch207", context.L("Araştırmaya git", "Open research"),
                                                      navigate("OpenResearch", &BuildingRouteHooks::OpenResearch)))
    button->SetInteractable(static_cast<bool>(context.HooksOf<BuildingRouteHooks>().OpenResearch));
}

}  // namespace QuarnHalvane::UI
