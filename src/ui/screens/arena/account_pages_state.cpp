/*
 * Moves the arena panel's account mode between pages by changing plain state, without touching a
 * widget. An opener resets the page and history, Destination moves on from there, and PageFor
 * turns the resulting state into the page to draw. EntryLayer keeps its own memory between calls,
 * apart from the panel state.
 */
#include "ui/screens/arena/account_pages_state.h"

#include <utility>

namespace QuarnHalvane::UI {

void AccountPagesState::OpenAccount(ArenaPanelState& state, std::function<void()> back) {
  state.returnTo = std::move(back);
  state.accountFromArena = false;
  state.accountHistory.clear();
  state.accountPage = ArenaPanelState::HomePage;
  state.accountForm = true;
  state.deletionForm = false;
}

// Leaves `returnTo` as it was; the flag is what marks the arena as the origin.
void AccountPagesState::OpenAccountFromArena(ArenaPanelState& state) {
  state.accountFromArena = true;
  state.accountForm = true;
  state.accountHistory.clear();
  state.accountPage = ArenaPanelState::HomePage;
}

void AccountPagesState::Destination(ArenaPanelState& state, std::string_view next) {
  if (next == ArenaPanelState::HomePage) {
    state.accountHistory.clear();
  } else if (next != state.accountPage) {
    // Going from home to "security" and then "devices" leaves the history as home, security;
    // asking for "devices" again adds nothing.
    state.accountHistory.push_back(state.accountPage);
  }
  state.accountPage = next;
  state.message.clear();
}

AccountPagesState::Page AccountPagesState::PageFor(const ArenaPanelState& state, bool holdsRecoveryCode) {
  if (state.deletionForm) return Page::Deletion;
  if (holdsRecoveryCode) return Page::RecoveryCode;
  const std::string_view key = state.accountPage;
  if (key == "access") return Page::Access;
  // Four keys share one page, so the page alone does not tell which form is meant; the key still
  // does.
  if (key == "login" || key == "switch-login" || key == "register" || key == "recover") return Page::Credentials;
  if (key == "security") return Page::Security;
  if (key == "devices") return Page::Devices;
  if (key == "name") return Page::Name;
  if (key == "settings") return Page::Settings;
  if (key == "operator") return Page::Operator;
  if (key == "sync") return Page::Sync;
  if (key == "connection") return Page::Connection;
  if (key == "avatar") return Page::Avatar;
  if (key == "referrals") return Page::Referrals;
  return Page::Home;
}

std::string AccountPagesState::LoginAddress(const std::optional<std::string>& accountUrl, std::string_view savedUrl,
                                            std::string_view defaultUrl) {
  // An account address that is set but empty counts as not chosen and falls through to the saved
  // one.
  if (accountUrl && !accountUrl->empty()) return *accountUrl;
  if (!savedUrl.empty()) return std::string(savedUrl);
  return std::string(defaultUrl);
}

AccountPagesState::EntryLayer::Shown AccountPagesState::EntryLayer::Set(bool active, bool arenaLauncherVisible,
                                                                        bool settingsLauncherVisible) {
  Shown shown;
  shown.panelOrder = active ? EntryPanelOrder : PanelOrder;
  shown.sheetOrder = active ? EntrySheetOrder : SheetOrder;
  shown.arenaLauncher = arenaLauncherVisible;
  shown.settingsLauncher = settingsLauncherVisible;
  // Switching off a layer that is not on hands the launchers back as they were passed in, with
  // `changed` false.
  if (!active && !presented) return shown;
  // Recorded only on the way in. A second Set(true) would be passed launchers the layer itself has
  // hidden, and storing those would keep them hidden after it closes.
  if (active && !presented) {
    arenaLauncherWasActive = arenaLauncherVisible;
    settingsLauncherWasActive = settingsLauncherVisible;
  }
  // With the arena launcher visible and the settings launcher hidden beforehand, switching on
  // gives false for both, and switching off gives true and false.
  shown.arenaLauncher = !active && arenaLauncherWasActive;
  shown.settingsLauncher = !active && settingsLauncherWasActive;
  shown.changed = true;
  presented = active;
  return shown;
}

}  // namespace QuarnHalvane::UI
