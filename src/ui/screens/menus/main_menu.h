#pragma once

#include <functional>
#include <string>

#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::UI {

class CommandChrome;
class HudContext;
class SheetScope;
class SheetWidgets;

// The HUD's hub of everything that is not a colony building (commander progress, operations,
// account and support, the secondary resources, the language), the sheet of one resource, and
// the one-line openers of the world map, the alliance and the inventory. The menu keeps no
// state: every OpenMenu draws it anew from the session. An entry whose screen has not joined is
// drawn disabled.
class MainMenu final : public HudFeature {
 public:
  // `setEnglish` stores the language and rebuilds the HUD when it changed.
  MainMenu(HudContext& context, SheetWidgets& sheet, CommandChrome& chrome, std::function<void(bool)> setEnglish);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  void OpenMenu();
  // A database resource id or "diamond"; an unknown id shows its id and a balance of 0.
  void OpenResource(const std::string& id);
  void OpenWorld();
  void OpenAlliance();
  void OpenItems();

  // The chrome's Items and Alliance buttons lead through the openers only while a screen stands
  // behind them; otherwise their slots stay empty and they are drawn disabled.
  void Refresh() override;

  // "Velix" for "diamond", the HUD's own names of water and crystal, else the database's
  // display name, else the id.
  std::string ResourceSheetTitle(const std::string& id) const;

 private:
  void SecondaryResources(const SheetScope* menu);
  // The action, run only while `menu` is the open sheet; nothing without a menu.
  static std::function<void()> OnMenu(const SheetScope* menu, std::function<void()> action);

  HudContext& context;
  SheetWidgets& sheet;
  CommandChrome& chrome;
  std::function<void(bool)> setEnglish;
};

}  // namespace QuarnHalvane::UI
