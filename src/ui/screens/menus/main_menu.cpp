/*
 * Draws the HUD's menu sheet and the sheet of a single resource, and installs the callbacks by
 * which the rest of the HUD reaches them. The constructor fills slots in the shared hooks and in
 * the chrome's actions; Refresh then fills or clears the two chrome slots that depend on another
 * screen. OpenMenu builds its sheet from top to bottom: a grid is drawn first, then its entries
 * are looked up by id and gated. The actions read their hook slots when pressed, not when drawn,
 * so a screen that joins while the menu is open is still reached.
 */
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
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"

namespace QuarnHalvane::UI {

namespace {

// The match is exact, case included. SecondaryResources skips these ids, so the menu lists just
// the resources the top bar leaves out.
bool IsTopBarResource(std::string_view id) {
  for (std::string_view shown : ColonyHudTables::ResourceIds)
    if (shown == id) return true;
  return false;
}

// Null without a session, without a database or for an id the database does not hold, so callers
// need no checks of their own before asking.
const Core::ResourceDefinition* Definition(const QuarnHalvane::Session::GameSession* session, std::string_view id) {
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (!database) return nullptr;
  for (const Core::ResourceDefinition* resource : database->Resources())
    if (resource && resource->id == id) return resource;
  return nullptr;
}

// The menu's entries are found by id once the grid drew them; an entry whose screen has not
// joined is drawn disabled, and comes alive in the frame its slot is filled.
void GateEntry(Engine::UI::RectTransform* content, const std::string& id, std::function<bool()> joined) {
  if (!content) return;
  Engine::GameObject* found = nullptr;
  // The grid puts its entries inside rows, so the id is sought through the content's children and
  // not on the content itself. The first hit ends the loop, since `found` is part of its
  // condition.
  for (size_t i = 0; !found && i < content->GetGameObject().ChildCount(); ++i)
    found = content->GetGameObject().Child(i)->FindChild(id);
  if (auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr)
    ActionSlotGate::Bind(*button, std::move(joined));
}

// Whether the hook slot is filled, asked anew each time.
template <class Group, class Slot>
std::function<bool()> Joined(HudContext* shared, Slot Group::*slot) {
  // The closure keeps the pointer to member, not the function in the slot: a copy taken here would
  // freeze the answer at the moment the menu was drawn.
  return [shared, slot] { return static_cast<bool>(shared->HooksOf<Group>().*slot); };
}
// The same question for a slot of the chrome's actions. The bare pointer is kept, so the actions
// object has to outlive the entry.
std::function<bool()> Joined(const CommandChrome::Actions* actions,
                             std::function<void()> CommandChrome::Actions::*slot) {
  return [actions, slot] { return static_cast<bool>(actions->*slot); };
}

// A screen of another feature opened from the menu, whose back returns to it.
template <class Group>
std::function<void()> FromMenu(HudContext* shared, HudSheetHost* host, const char* name,
                               std::function<void()> Group::*slot) {
  return [shared, host, name, slot] {
    // The slot is read inside the callback handed to the host, so the function that counts is the
    // one in the slot when the host runs it.
    host->FromMenu([shared, name, slot] { shared->Call(name, shared->HooksOf<Group>().*slot); });
  };
}

// Panels outside the HUD: the menu closes first, and a panel that is not in the scene leaves the
// player on the colony view.
template <class Group>
std::function<void()> CloseThen(HudContext* shared, HudSheetHost* host, std::function<void()> back, const char* name,
                                std::function<void(std::function<void()>)> Group::*slot) {
  // The closure owns `back` and hands it on without moving it out, so the entry can be pressed
  // more than once.
  return [shared, host, back = std::move(back), name, slot] {
    host->CloseSheet();
    shared->Call(name, shared->HooksOf<Group>().*slot, back);
  };
}

}  // namespace

MainMenu::MainMenu(HudContext& context, SheetWidgets& sheet, CommandChrome& chrome,
                   std::function<void(bool)> setEnglish)
    : context(context), sheet(sheet), chrome(chrome), setEnglish(std::move(setEnglish)) {
  // This slot and the two below capture `this`, so they may be called only while the menu object
  // lives.
  context.HooksOf<SheetHostHooks>().OpenMenu = [this] { OpenMenu(); };
  context.HooksOf<SheetHostHooks>().OpenWorld = [this] { OpenWorld(); };
  chrome.GetActions().OpenResource = [this](const std::string& id) { OpenResource(id); };
  // The qualified name makes plain that no override takes part during construction. The call
  // settles the Items and Alliance slots before the HUD's first own refresh.
  MainMenu::Refresh();
}

// Each of the two slots has three cases: no screen clears it, a screen with an empty slot fills
// it, and a slot already filled is left alone, so repeated refreshes do not replace it.
void MainMenu::Refresh() {
  CommandChrome::Actions& actions = chrome.GetActions();
  if (!context.HooksOf<MenuHooks>().OpenInventory)
    actions.OpenItems = nullptr;
  else if (!actions.OpenItems)
    actions.OpenItems = [this] { OpenItems(); };
  if (!context.HooksOf<MenuHooks>().DrawAlliance)
    actions.OpenAlliance = nullptr;
  else if (!actions.OpenAlliance)
    actions.OpenAlliance = [this] { OpenAlliance(); };
}

std::function<void()> MainMenu::OnMenu(const SheetScope* menu, std::function<void()> action) {
  // A function that does nothing, not an empty std::function: calling an empty one would throw.
  if (!menu) return [] {};
  return menu->Guard(std::move(action));
}

void MainMenu::OpenMenu() {
  HudSheetHost& sheets = context.Sheets();
  // Opened before anything is drawn, because the returned scope guards every action below and the
  // rows have to land in this sheet.
  const SheetScope* menu = sheets.OpenSheet(context.L("Menü", "Menu"));
  // The actions run after this method has returned, so they capture these pointers by value and no
  // reference to a local.
  HudContext* shared = &context;
  HudSheetHost* host = &sheets;
  CommandChrome::Actions* chromeActions = &chrome.GetActions();
  // Goes through the OpenMenu slot instead of capturing `this`: a panel that returns later opens
  // whatever the slot holds then.
  const std::function<void()> back = [shared] { shared->Call("OpenMenu", shared->HooksOf<SheetHostHooks>().OpenMenu); };

  sheet.Section(nullptr, context.L("KOMUTAN VE GELİŞİM", "COMMANDER & PROGRESS"));
  chrome.ShortcutGrid({
      {"Vip", "VIP", "vip",
       OnMenu(menu,
              [shared, host, chromeActions] {
                // OpenVip lives in the chrome's actions and not in a hook group, so the FromMenu
                // template cannot name it; the steps are the same.
                host->FromMenu([shared, chromeActions] { shared->Call("OpenVip", chromeActions->OpenVip); });
              })},
      {"CaptainHall", context.L("Kaptan Salonu", "Captain Hall"), "captains",
       OnMenu(menu, FromMenu(shared, host, "OpenCaptainHall", &MenuHooks::OpenCaptainHall))},
      {"Arsenal", "Arsenal", "fleet",
       OnMenu(menu, CloseThen(shared, host, back, "ShowArsenal", &BuildingRouteHooks::ShowArsenal))},
      {"Items", context.L("Eşyalar", "Items"), "inventory",
       OnMenu(menu, [this, host] { host->FromMenu([this] { OpenItems(); }); })},
  });
  // Kept for the later grids too, which draw into the same sheet.
  Engine::UI::RectTransform* content = sheets.Content();
  GateEntry(content, "Vip", Joined(chromeActions, &CommandChrome::Actions::OpenVip));
  GateEntry(content, "CaptainHall", Joined(shared, &MenuHooks::OpenCaptainHall));
  GateEntry(content, "Arsenal", Joined(shared, &BuildingRouteHooks::ShowArsenal));
  // Asks the inventory hook itself, not the chrome's OpenItems slot. That slot changes only in
  // Refresh, while this entry follows the hook directly.
  GateEntry(content, "Items", Joined(shared, &MenuHooks::OpenInventory));

  sheet.Section(nullptr, context.L("OPERASYONLAR", "OPERATIONS"));
  chrome.ShortcutGrid({
      {"Dssa", "DSSA · PvE", "fleet", OnMenu(menu, FromMenu(shared, host, "OpenDssa", &ReopenHooks::OpenDssa))},
      {"Arena", "Arena", "fleet", OnMenu(menu, CloseThen(shared, host, back, "OpenArena", &MenuHooks::OpenArena))},
  });
  GateEntry(content, "Dssa", Joined(shared, &ReopenHooks::OpenDssa));
  GateEntry(content, "Arena", Joined(shared, &MenuHooks::OpenArena));

  sheet.Section(nullptr, context.L("HESAP VE DESTEK", "ACCOUNT & SUPPORT"));
  Engine::UI::Button* guide = sheet.ActionButton(
      "SelvinGuide", context.L("Selvin · Rehbere devam", "Selvin · Resume guide"), OnMenu(menu, [shared, host] {
        // CloseThen does not fit here, since OpenTutorial takes no way back to the menu.
        host->CloseSheet();
        shared->Call("OpenTutorial", shared->HooksOf<GuideHooks>().OpenTutorial);
      }));
  // Once the route is handed over and no lessons have joined, there is nothing to resume.
  if (guide)
    ActionSlotGate::Bind(*guide, [shared] {
      const GuideHooks& hooks = shared->HooksOf<GuideHooks>();
      // An empty OpenTutorial disables the entry without asking further. With it filled, an empty
      // GuideResumable counts as yes, and a filled one decides by its answer.
      return hooks.OpenTutorial && (!hooks.GuideResumable || shared->Call("GuideResumable", hooks.GuideResumable));
    });
  // Read once: the caption does not follow the mailbox while the menu is open.
  const int64_t unread = context.Call("UnreadMailCount", chrome.GetSources().UnreadMailCount);
  std::string messages = context.L("Mesajlar", "Messages");
  // Zero leaves the bare caption. The grouping of digits follows the language: 1234 reads
  // "Messages · 1,234" in English and "Mesajlar · 1.234" in Turkish.
  if (unread > 0) messages += " · " + Engine::FormatNumber(unread, "N0");
  chrome.ShortcutGrid({
      {"Mail", messages, "mail",
       OnMenu(menu,
              [shared, host, chromeActions] {
                host->CloseSheet();
                shared->Call("OpenMail", chromeActions->OpenMail);
              })},
      {"Settings", context.L("Ayarlar / Hesap", "Settings / Account"), "settings",
       OnMenu(menu, CloseThen(shared, host, back, "OpenAccount", &MenuHooks::OpenAccount))},
      {"About", context.L("Hakkında / Lisanslar", "About / Licenses"), "info",
       OnMenu(menu,
              [shared, menu] {
                // Unlike the entries above, this one leaves the menu open and passes the menu's
                // sheet on as the parent. `menu` needs no null check, because OnMenu drops the
                // action when there is none.
                shared->Call("ShowAbout", shared->HooksOf<MenuHooks>().ShowAbout, menu->Sheet(), shared->English());
              })},
  });
  GateEntry(content, "Mail", Joined(chromeActions, &CommandChrome::Actions::OpenMail));
  GateEntry(content, "Settings", Joined(shared, &MenuHooks::OpenAccount));
  GateEntry(content, "About", Joined(shared, &MenuHooks::ShowAbout));

  SecondaryResources(menu);

  const bool english = context.English();
  // The word before the dot is in the current language; the one after it names the language a
  // press switches to.
  sheet.ActionButton("Language", english ? "Language · Türkçe" : "Dil · English", OnMenu(menu, [this, english] {
                       if (setEnglish) setEnglish(!english);
                       // Has to follow setEnglish: the captions are picked while the menu is
                       // drawn, so drawing first would show them in the old language.
                       OpenMenu();
                     }));
}

void MainMenu::SecondaryResources(const SheetScope* menu) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (!database) return;
  // The session cannot be null here, since the database came out of it. The inventory may still be
  // missing, and then each stock counts as 0.
  const Economy::ResourceInventory* inventory = session->Inventory();
  for (const Core::ResourceDefinition* resource : database->Resources()) {
    if (!resource || IsTopBarResource(resource->id)) continue;
    const double stock = inventory ? inventory->Get(resource) : 0;
    // The stock is read once and shortened, so 12,345 appears as "12.3K"; the resource's own sheet
    // has the full number. The action keeps a copy of the id, not the definition's pointer.
    sheet.ActionButton("Resource_" + resource->id, resource->DisplayName() + " · " + HudContext::Compact(stock),
                       OnMenu(menu, [this, id = resource->id] { OpenResource(id); }));
  }
}

std::string MainMenu::ResourceSheetTitle(const std::string& id) const {
  if (id == "diamond") return "Velix";
  if (id == "Water") return context.L("Su", "Water");
  if (id == "EnergyCrystal") return context.L("Kristal", "Crystal");
  // The names above need no session or database. Only this lookup does, and when it fails the raw
  // id becomes the title.
  const Core::ResourceDefinition* resource = Definition(context.Session(), id);
  return resource ? resource->DisplayName() : id;
}

void MainMenu::OpenResource(const std::string& id) {
  const std::string title = ResourceSheetTitle(id);
  SheetScope* scope = context.Sheets().OpenSheet(title);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // Session, database, theme and icon may each be missing; the hero card is then drawn with no
  // texture.
  const auto icon = theme ? theme->Get(id) : nullptr;
  sheet.HeroCard("ResourceHero", title, context.L("Koloni deposu", "Colony storage"),
                 icon ? icon->texture : Engine::NoTexture, id, 98);
  const std::vector<Engine::UI::Text*> balance = sheet.StatCards(
      "Balance", {context.L("Kullanılabilir", "Available")}, {Engine::FormatNumber(context.ResourceAmount(id), "N0")});
  std::vector<Engine::UI::Text*> production;
  // For "diamond" the vector stays empty, and the size check below ends the method before it binds
  // capacity and rate.
  if (id != "diamond")
    production = sheet.StatCards(
        "Production", {context.L("Kapasite", "Capacity"), context.L("Net / saat", "Net / hour")}, {"—", "—"});
  // Without a scope nothing is bound: the balance keeps the number it was drawn with and the other
  // two cards keep their dashes.
  if (!scope) return;
  // The bindings hold the context and a copy of the id, and look up session, definition and
  // inventory at each reading, so none of those pointers can go stale between two readings.
  const HudContext* shared = &context;
  if (!balance.empty() && balance[0])
    scope->BindText(*balance[0], [shared, id] { return Engine::FormatNumber(shared->ResourceAmount(id), "N0"); });
  if (production.size() < 2) return;
  if (production[0])
    scope->BindText(*production[0], [shared, id] {
      const QuarnHalvane::Session::GameSession* session = shared->Session();
      const Core::ResourceDefinition* resource = Definition(session, id);
      const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
      // An unknown id or a missing inventory gives 0, which is finite, so it reads "0" and not the
      // sign for no limit.
      const double value = inventory && resource ? inventory->GetCapacity(resource) : 0;
      // A resource without a storage limit has no number to show.
      return std::isfinite(value) ? Engine::FormatNumber(value, "N0") : std::string("∞");
    });
  if (production[1])
    scope->BindText(*production[1], [shared, id] {
      const QuarnHalvane::Session::GameSession* session = shared->Session();
      const Core::ResourceDefinition* resource = Definition(session, id);
      const Economy::ProductionSystem* system = session ? session->ProductionSystem() : nullptr;
      // One decimal, so a resource that nothing produces or uses reads "0.0".
      return Engine::FormatNumber(system && resource ? system->GetNetPerHour().Get(resource) : 0.0, "N1");
    });
}

// This opener and the two below read their slot at the moment of the call, so a screen that joined
// after construction is reached.
void MainMenu::OpenWorld() { context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap); }

void MainMenu::OpenAlliance() { context.Call("DrawAlliance", context.HooksOf<MenuHooks>().DrawAlliance); }

void MainMenu::OpenItems() { context.Call("OpenInventory", context.HooksOf<MenuHooks>().OpenInventory); }

}  // namespace QuarnHalvane::UI
