#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/screens/arena/arena_panel_state.h"

namespace QuarnHalvane::UI {

// Account mode of the arena panel without a widget: entering it, the page router and its
// history, the address sign-in uses and the entry layer's orders and launchers.
class AccountPagesState {
 public:
  static constexpr int PanelOrder = 120;
  static constexpr int SheetOrder = 130;
  static constexpr int EntryPanelOrder = 2001;
  static constexpr int EntrySheetOrder = 2010;

  // What RenderAccount draws.
  enum class Page {
    Deletion,
    RecoveryCode,
    Home,
    Access,
    Credentials,
    Security,
    Devices,
    Name,
    Settings,
    Operator,
    Sync,
    Connection,
    Avatar,
    Referrals
  };

  // Account home, history cleared, deletion form closed; `back` runs once when back leaves home.
  static void OpenAccount(ArenaPanelState& state, std::function<void()> back);
  // Account home from the arena home page: back on home returns to the arena.
  static void OpenAccountFromArena(ArenaPanelState& state);
  // Navigation: "home" empties the history, another key pushes the current one unless it is the
  // page shown. The caller empties the password fields and redraws.
  static void Destination(ArenaPanelState& state, std::string_view next);
  // The router: the deletion form above a pending recovery code above the page key; a key not
  // known draws home.
  static Page PageFor(const ArenaPanelState& state, bool holdsRecoveryCode);
  // The address sign-in uses: the connection page's choice, else the saved connection's, else
  // the default.
  static std::string LoginAddress(const std::optional<std::string>& accountUrl, std::string_view savedUrl,
                                  std::string_view defaultUrl);

  // The entry layer's memory of the two launchers: which were visible before the layer hid them.
  struct EntryLayer {
    bool presented = false;
    bool arenaLauncherWasActive = false;
    bool settingsLauncherWasActive = false;

    struct Shown {
      int panelOrder = PanelOrder;
      int sheetOrder = SheetOrder;
      bool arenaLauncher = false;
      bool settingsLauncher = false;
      // False when switching off a sheet not presented: nothing of the layout is to change.
      bool changed = false;
    };
    // Switches the layer with the launchers' current visibility; the launchers are visible only
    // while the layer is off and they were visible before it came on.
    Shown Set(bool active, bool arenaLauncherVisible, bool settingsLauncherVisible);
  };
};

}  // namespace QuarnHalvane::UI
