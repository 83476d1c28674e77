#include "ui/screens/colony/colony_power_screen.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "economy/buildings/might_calculator.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;

ColonyPowerScreen::ColonyPowerScreen(HudContext& context, SheetWidgets& sheet) : context(context), sheet(sheet) {
  context.Hooks().OpenColonyPower207 = [this](std::function<void()> back) { OpenColonyPower207(std::move(back)); };
}

void ColonyPowerScreen::OpenColonyPower207(std::function<void()> back) {
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.L("KOLONİ GÜCÜ", "COLONY POWER"), back);
  if (!sheets.Content()) return;
  const Engine::Handle<GameObject> drawnOn = sheets.Modal();
  const std::string nothing(UiFormat::Nothing);
  const std::vector<Engine::UI::Text*> total =
      sheet.StatCards("PowerTotal207", {context.L("Toplam", "Total")}, {nothing});
  const std::vector<Engine::UI::Text*> parts = sheet.StatCards(
      "PowerParts207", {context.L("Binalar", "Buildings"), context.L("Araştırma", "Research")}, {nothing, nothing});
  sheet.Notice(context.L("Yüklü koloninin güncel görünümü. Sunucudaki profil toplamı son eşitlemeden farklı olabilir.",
                         "Current loaded colony view. The server profile total may differ since the last sync."));
  sheet.Paragraph(context.L(
      "Koloni gücüne yalnız tamamlanmış bina seviyeleri ve araştırmalar eklenir. Birlik, kaptan ve ekipman ayrı bir "
      "koloni gücü kalemi değildir; Arena takım gücü farklı hesaplanır.",
      "Colony power counts completed building levels and research. Units, captains and equipment are not separate "
      "colony power components; Arena squad power uses a different calculation."));

  HudContext* shared = &context;
  // Each button leads on only from this sheet, and the way back reopens it with the same back.
  const auto navigate = [shared, drawnOn, back](const char* name, std::function<void()> HudHooks::*slot) {
    return [shared, drawnOn, back, name, slot] {
      if (!drawnOn.Get() || drawnOn.Get() != shared->Sheets().Modal()) return;
      shared->Sheets().Navigate(
          [shared, name, slot] { shared->Call(name, shared->Hooks().*slot); },
          [shared, back] { shared->Call("OpenColonyPower207", shared->Hooks().OpenColonyPower207, back); });
    };
  };
  const HudHooks& hooks = context.Hooks();
  if (Engine::UI::Button* button =
          sheet.ActionButton("PowerBuildings207", context.L("Binaları geliştir", "Develop buildings"),
                             navigate("OpenBuildings", &HudHooks::OpenBuildings)))
    button->SetInteractable(static_cast<bool>(hooks.OpenBuildings));
  if (Engine::UI::Button* button = sheet.ActionButton("PowerResearch207", context.L("Araştırmaya git", "Open research"),
                                                      navigate("OpenResearch", &HudHooks::OpenResearch)))
    button->SetInteractable(static_cast<bool>(hooks.OpenResearch));

  std::vector<Engine::Handle<Engine::UI::Text>> values;
  for (Engine::UI::Text* text : total) values.emplace_back(text);
  for (Engine::UI::Text* text : parts) values.emplace_back(text);
  const auto refresh = [shared, drawnOn, values] {
    if (!drawnOn.Get() || drawnOn.Get() != shared->Sheets().Modal()) return;
    const QuarnHalvane::Session::GameSession* session = shared->Session();
    const Economy::MightCalculator* might = session ? session->Might() : nullptr;
    if (!might || values.size() != 3) return;
    const int64_t shown[] = {might->TotalMight(), might->BuildingMight(), might->ResearchMight()};
    for (size_t i = 0; i < 3; ++i)
      if (Engine::UI::Text* text = values[i].Get()) text->SetText(Engine::FormatNumber(shown[i], "N0"));
  };
  sheets.SetRefreshDetails(refresh);
  refresh();
}

}  // namespace QuarnHalvane::UI
