#include "ui/screens/menus/main_menu.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/production/resource_totals.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"

namespace QuarnHalvane::UI {

namespace {

bool IsTopBarResource(std::string_view id) {
  for (std::string_view shown : ColonyHudTables::ResourceIds)
    if (shown == id) return true;
  return false;
}

const Core::ResourceDefinition* Definition(const QuarnHalvane::Session::GameSession* session, std::string_view id) {
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (!database) return nullptr;
  for (const Core::ResourceDefinition* resource : database->Resources())
    if (resource && resource->id == id) return resource;
  return nullptr;
}

// The menu's entries are found by id once the grid drew them; an entry without its screen
// stays visible but cannot be pressed.
void DisableUnless(Engine::UI::RectTransform* content, const std::string& id, bool joined) {
  if (joined || !content) return;
  Engine::GameObject* found = nullptr;
  for (size_t i = 0; !found && i < content->GetGameObject().ChildCount(); ++i)
    found = content->GetGameObject().Child(i)->FindChild(id);
  if (auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr) button->SetInteractable(false);
}

}  // namespace

MainMenu::MainMenu(HudContext& context, SheetWidgets& sheet, CommandChrome& chrome,
                   std::function<void(bool)> setEnglish)
    : context(context), sheet(sheet), chrome(chrome), setEnglish(std::move(setEnglish)) {
  HudHooks& hooks = context.Hooks();
  hooks.OpenMenu = [this] { OpenMenu(); };
  hooks.OpenWorld = [this] { OpenWorld(); };
  chrome.GetActions().OpenResource = [this](const std::string& id) { OpenResource(id); };
  MainMenu::Refresh();
}

void MainMenu::Refresh() {
  CommandChrome::Actions& actions = chrome.GetActions();
  const HudHooks& hooks = context.Hooks();
  if (!hooks.OpenInventory)
    actions.OpenItems = nullptr;
  else if (!actions.OpenItems)
    actions.OpenItems = [this] { OpenItems(); };
  if (!hooks.DrawAlliance)
    actions.OpenAlliance = nullptr;
  else if (!actions.OpenAlliance)
    actions.OpenAlliance = [this] { OpenAlliance(); };
}

std::function<void()> MainMenu::OnMenu(std::function<void()> action) const {
  Engine::Handle<Engine::GameObject> drawnOn = context.Sheets().Modal();
  HudSheetHost* sheets = &context.Sheets();
  return [sheets, drawnOn, action = std::move(action)] {
    Engine::GameObject* open = drawnOn.Get();
    if (open && open == sheets->Modal()) action();
  };
}

void MainMenu::OpenMenu() {
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.L("Menü", "Menu"));
  HudContext* shared = &context;
  HudSheetHost* host = &sheets;
  const HudHooks& hooks = context.Hooks();
  const CommandChrome::Actions& actions = chrome.GetActions();
  CommandChrome::Actions* chromeActions = &chrome.GetActions();
  const std::function<void()> back = [shared] { shared->Call("OpenMenu", shared->Hooks().OpenMenu); };
  const auto fromMenu = [shared, host](const char* name, std::function<void()> HudHooks::*slot) {
    return [shared, host, name, slot] {
      host->FromMenu([shared, name, slot] { shared->Call(name, shared->Hooks().*slot); });
    };
  };
  // Panels outside the HUD: the menu closes first, and a panel that is not in the scene leaves the
  // player on the colony view.
  const auto closeThen = [shared, host, back](const char* name,
                                              std::function<void(std::function<void()>)> HudHooks::*slot) {
    return [shared, host, back, name, slot] {
      host->CloseSheet();
      shared->Call(name, shared->Hooks().*slot, back);
    };
  };

  sheet.Section(nullptr, context.L("KOMUTAN VE GELİŞİM", "COMMANDER & PROGRESS"));
  chrome.ShortcutGrid({
      {"Vip", "VIP", "vip", OnMenu([shared, host, chromeActions] {
         host->FromMenu([shared, chromeActions] { shared->Call("OpenVip", chromeActions->OpenVip); });
       })},
      {"CaptainHall", context.L("Kaptan Salonu", "Captain Hall"), "captains",
       OnMenu(fromMenu("OpenCaptainHall", &HudHooks::OpenCaptainHall))},
      {"Arsenal", "Arsenal", "fleet", OnMenu(closeThen("ShowArsenal", &HudHooks::ShowArsenal))},
      {"Items", context.L("Eşyalar", "Items"), "inventory",
       OnMenu([this, host] { host->FromMenu([this] { OpenItems(); }); })},
  });
  Engine::UI::RectTransform* content = sheets.Content();
  DisableUnless(content, "Vip", static_cast<bool>(actions.OpenVip));
  DisableUnless(content, "CaptainHall", static_cast<bool>(hooks.OpenCaptainHall));
  DisableUnless(content, "Arsenal", static_cast<bool>(hooks.ShowArsenal));
  DisableUnless(content, "Items", static_cast<bool>(hooks.OpenInventory));

  sheet.Section(nullptr, context.L("OPERASYONLAR", "OPERATIONS"));
  chrome.ShortcutGrid({
      {"Dssa", "DSSA · PvE", "fleet", OnMenu(fromMenu("OpenDssa", &HudHooks::OpenDssa))},
      {"Arena", "Arena", "fleet", OnMenu(closeThen("OpenArena", &HudHooks::OpenArena))},
  });
  DisableUnless(content, "Dssa", static_cast<bool>(hooks.OpenDssa));
  DisableUnless(content, "Arena", static_cast<bool>(hooks.OpenArena));

  sheet.Section(nullptr, context.L("HESAP VE DESTEK", "ACCOUNT & SUPPORT"));
  Engine::UI::Button* guide = sheet.ActionButton(
      "SelvinGuide", context.L("Selvin · Rehbere devam", "Selvin · Resume guide"), OnMenu([shared, host] {
        host->CloseSheet();
        shared->Call("OpenTutorial", shared->Hooks().OpenTutorial);
      }));
  if (guide && !hooks.OpenTutorial) guide->SetInteractable(false);
  // Read once: the caption does not follow the mailbox while the menu is open.
  const int64_t unread = context.Call("UnreadMailCount", chrome.GetSources().UnreadMailCount);
  std::string messages = context.L("Mesajlar", "Messages");
  if (unread > 0) messages += " · " + Engine::FormatNumber(unread, "N0");
  chrome.ShortcutGrid({
      {"Mail", messages, "mail", OnMenu([shared, host, chromeActions] {
         host->CloseSheet();
         shared->Call("OpenMail", chromeActions->OpenMail);
       })},
      {"Settings", context.L("Ayarlar / Hesap", "Settings / Account"), "settings",
       OnMenu(closeThen("OpenAccount", &HudHooks::OpenAccount))},
      {"About", context.L("Hakkında / Lisanslar", "About / Licenses"), "info", OnMenu([shared, host] {
         shared->Call("ShowAbout", shared->Hooks().ShowAbout, host->Modal(), shared->English());
       })},
  });
  DisableUnless(content, "Mail", static_cast<bool>(actions.OpenMail));
  DisableUnless(content, "Settings", static_cast<bool>(hooks.OpenAccount));
  DisableUnless(content, "About", static_cast<bool>(hooks.ShowAbout));

  SecondaryResources();

  const bool english = context.English();
  sheet.ActionButton("Language", english ? "Language · Türkçe" : "Dil · English", OnMenu([this, english] {
                       if (setEnglish) setEnglish(!english);
                       OpenMenu();
                     }));
}

void MainMenu::SecondaryResources() {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (!database) return;
  const Economy::ResourceInventory* inventory = session->Inventory();
  for (const Core::ResourceDefinition* resource : database->Resources()) {
    if (!resource || IsTopBarResource(resource->id)) continue;
    const double stock = inventory ? inventory->Get(resource) : 0;
    sheet.ActionButton("Resource_" + resource->id, resource->DisplayName() + " · " + HudContext::Compact(stock),
                       OnMenu([this, id = resource->id] { OpenResource(id); }));
  }
}

std::string MainMenu::ResourceSheetTitle(const std::string& id) const {
  if (id == "diamond") return "Velix";
  if (id == "Water") return context.L("Su", "Water");
  if (id == "EnergyCrystal") return context.L("Kristal", "Crystal");
  const Core::ResourceDefinition* resource = Definition(context.Session(), id);
  return resource ? resource->DisplayName() : id;
}

void MainMenu::OpenResource(const std::string& id) {
  const std::string title = ResourceSheetTitle(id);
  context.Sheets().OpenSheet(title);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  const auto icon = theme ? theme->Get(id) : nullptr;
  sheet.HeroCard("ResourceHero", title, context.L("Koloni deposu", "Colony storage"),
                 icon ? icon->texture : Engine::NoTexture, id, 98);
  const std::vector<Engine::UI::Text*> balance = sheet.StatCards(
      "Balance", {context.L("Kullanılabilir", "Available")}, {Engine::FormatNumber(context.ResourceAmount(id), "N0")});
  std::vector<Engine::UI::Text*> production;
  if (id != "diamond")
    production = sheet.StatCards(
        "Production", {context.L("Kapasite", "Capacity"), context.L("Net / saat", "Net / hour")}, {"—", "—"});
  std::vector<Engine::Handle<Engine::UI::Text>> balanceText(balance.begin(), balance.end());
  std::vector<Engine::Handle<Engine::UI::Text>> productionText(production.begin(), production.end());
  const HudContext* shared = &context;
  const auto refresh = [shared, id, balanceText, productionText] {
    if (!balanceText.empty())
      if (Engine::UI::Text* text = balanceText[0].Get())
        text->SetText(Engine::FormatNumber(shared->ResourceAmount(id), "N0"));
    if (productionText.size() < 2) return;
    const QuarnHalvane::Session::GameSession* session = shared->Session();
    const Core::ResourceDefinition* resource = Definition(session, id);
    const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
    const Economy::ProductionSystem* production = session ? session->ProductionSystem() : nullptr;
    if (Engine::UI::Text* capacity = productionText[0].Get()) {
      const double value = inventory && resource ? inventory->GetCapacity(resource) : 0;
      // A resource without a storage limit has no number to show.
      capacity->SetText(std::isfinite(value) ? Engine::FormatNumber(value, "N0") : "∞");
    }
    if (Engine::UI::Text* net = productionText[1].Get())
      net->SetText(
          Engine::FormatNumber(production && resource ? production->GetNetPerHour().Get(resource) : 0.0, "N1"));
  };
  refresh();
  context.Sheets().SetRefreshDetails(refresh);
}

void MainMenu::OpenWorld() { context.Call("ShowWorldMap", context.Hooks().ShowWorldMap); }

void MainMenu::OpenAlliance() { context.Call("DrawAlliance", context.Hooks().DrawAlliance); }

void MainMenu::OpenItems() { context.Call("OpenInventory", context.Hooks().OpenInventory); }

}  // namespace QuarnHalvane::UI
