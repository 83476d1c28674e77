// Account mode over the panel's plain state: entering it, the router and its history, back on
// the account side, the sign-in address and the entry layer.
#include "ui/screens/arena/account_pages_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuarnHalvane::UI {
namespace {

using Page = AccountPagesState::Page;

// Keys match exactly, case included: "Security" with a capital falls to Home just like "" and
// "nowhere". The four keys login, switch-login, register and recover share the one Credentials
// page, so the page alone does not tell which of them is open; accountPage still does.
TEST(AccountPagesStateTest, RouterByKeyWithUnknownKeysAtHome) {
  struct Case {
    std::string key;
    Page page;
  };
  const Case cases[] = {
      {"home", Page::Home},
      {"access", Page::Access},
      {"login", Page::Credentials},
      {"switch-login", Page::Credentials},
      {"register", Page::Credentials},
      {"recover", Page::Credentials},
      {"security", Page::Security},
      {"devices", Page::Devices},
      {"name", Page::Name},
      {"settings", Page::Settings},
      {"operator", Page::Operator},
      {"sync", Page::Sync},
      {"connection", Page::Connection},
      {"avatar", Page::Avatar},
      {"referrals", Page::Referrals},
      {"", Page::Home},
      {"Security", Page::Home},
      {"nowhere", Page::Home},
  };
  for (const Case& c : cases) {
    // A fresh state for each row, because a row ends with deletionForm set and that flag must not
    // reach the next row's first check.
    ArenaPanelState state;
    state.accountPage = c.key;
    EXPECT_EQ(AccountPagesState::PageFor(state, false), c.page) << c.key;
    // A pending recovery code replaces every page; the deletion form stands above it.
    EXPECT_EQ(AccountPagesState::PageFor(state, true), Page::RecoveryCode) << c.key;
    state.deletionForm = true;
    EXPECT_EQ(AccountPagesState::PageFor(state, true), Page::Deletion) << c.key;
  }
}

// Trace of the history: opening starts at home with nothing pushed, the first "security" pushes
// "home", the repeated one pushes nothing, and "devices" pushes "security". That leaves home,
// security. The current page itself is never in the list.
TEST(AccountPagesStateTest, DestinationPushesOnlyAnotherPageAndHomeEmptiesTheHistory) {
  ArenaPanelState state;
  AccountPagesState::OpenAccount(state, nullptr);
  // A leftover message, so that the check after the next call proves a destination clears it.
  state.message = "eski";
  AccountPagesState::Destination(state, "security");
  EXPECT_EQ(state.message, "");
  AccountPagesState::Destination(state, "security");
  AccountPagesState::Destination(state, "devices");
  EXPECT_EQ(state.accountPage, "devices");
  EXPECT_EQ(state.accountHistory, (std::vector<std::string>{"home", "security"}));
  AccountPagesState::Destination(state, "home");
  EXPECT_EQ(state.accountPage, "home");
  EXPECT_TRUE(state.accountHistory.empty());
}

// Back retraces the pushed pages through the frame's back action.
TEST(AccountPagesStateTest, BackRetracesDestinations) {
  int ran = 0;
  ArenaPanelState state;
  AccountPagesState::OpenAccount(state, [&] { ++ran; });
  AccountPagesState::Destination(state, "security");
  AccountPagesState::Destination(state, "devices");
  EXPECT_EQ(state.HeaderBack(false, false).Result, ArenaPanelState::BackResult::Redraw);
  EXPECT_EQ(state.accountPage, "security");
  EXPECT_EQ(state.HeaderBack(false, false).Result, ArenaPanelState::BackResult::Redraw);
  EXPECT_EQ(state.accountPage, "home");
  // The third step finds no pushed page left, so it asks for a close. Asserted, because the return
  // action below is only meant to be taken after a Close.
  ASSERT_EQ(state.HeaderBack(false, false).Result, ArenaPanelState::BackResult::Close);
  // The state does not run the return action itself: the caller takes it out and runs it, and the
  // counter shows it ran once.
  if (auto back = state.TakeReturnTo()) back();
  EXPECT_EQ(ran, 1);
}

// Each field is first given a value that a fresh opening must not keep, so a reset that is left
// out shows up here.
TEST(AccountPagesStateTest, OpeningResetsTheAccountSide) {
  ArenaPanelState state;
  state.accountFromArena = true;
  state.deletionForm = true;
  state.accountPage = "devices";
  state.accountHistory = {"home", "security"};
  AccountPagesState::OpenAccount(state, nullptr);
  EXPECT_TRUE(state.accountForm);
  EXPECT_FALSE(state.accountFromArena || state.deletionForm);
  EXPECT_EQ(state.accountPage, "home");
  EXPECT_TRUE(state.accountHistory.empty());

  // The same leftovers again for the entry from the arena, which differs in that accountFromArena
  // has to end up true.
  state.accountPage = "name";
  state.accountHistory = {"home"};
  AccountPagesState::OpenAccountFromArena(state);
  EXPECT_TRUE(state.accountFromArena && state.accountForm);
  EXPECT_EQ(state.accountPage, "home");
  EXPECT_TRUE(state.accountHistory.empty());
  // Back on home goes back to the arena instead of closing.
  EXPECT_EQ(state.HeaderBack(false, false).Result, ArenaPanelState::BackResult::Redraw);
  EXPECT_FALSE(state.accountForm);
}

TEST(AccountPagesStateTest, LoginAddressPrefersTheChosenThenTheSavedAddress) {
  struct Case {
    std::optional<std::string> chosen;
    std::string saved;
    std::string used;
  };
  const Case cases[] = {
      {std::string("https://a.example"), "https://saved.example", "https://a.example"},
      {std::nullopt, "https://saved.example", "https://saved.example"},
      {std::string(""), "https://saved.example", "https://saved.example"},
      {std::nullopt, "", "https://127.0.0.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccountPagesState::LoginAddress(c.chosen, c.saved, "https://127.0.0.1"), c.used) << c.used;
  }
}

// The first argument switches the layer on or off; the other two tell what the arena and settings
// launchers show at the moment. The result carries the sorting orders and the launcher visibility
// to apply.
TEST(AccountPagesStateTest, EntryLayerRaisesTheWindowAndRestoresTheLaunchers) {
  AccountPagesState::EntryLayer layer;
  // Off while never presented: the launchers stay as they are.
  auto shown = layer.Set(false, true, false);
  EXPECT_FALSE(shown.changed);
  EXPECT_EQ(shown.panelOrder, 120);
  EXPECT_EQ(shown.sheetOrder, 130);
  EXPECT_TRUE(shown.arenaLauncher);
  EXPECT_FALSE(shown.settingsLauncher);

  shown = layer.Set(true, true, false);
  EXPECT_TRUE(shown.changed);
  EXPECT_EQ(shown.panelOrder, 2001);
  EXPECT_EQ(shown.sheetOrder, 2010);
  EXPECT_FALSE(shown.arenaLauncher || shown.settingsLauncher);
  // On again while on: the hidden launchers are not taken as their earlier state.
  shown = layer.Set(true, false, false);
  EXPECT_FALSE(shown.arenaLauncher || shown.settingsLauncher);

  // Both launchers are reported hidden here, yet the arena one comes back: what counts is the pair
  // remembered at the first switch on, true and false.
  shown = layer.Set(false, false, false);
  EXPECT_TRUE(shown.changed);
  EXPECT_EQ(shown.panelOrder, 120);
  EXPECT_TRUE(shown.arenaLauncher);
  EXPECT_FALSE(shown.settingsLauncher);
  // Off a second time changes nothing: the launchers keep what they show now.
  shown = layer.Set(false, false, true);
  EXPECT_FALSE(shown.changed);
  EXPECT_FALSE(shown.arenaLauncher);
  EXPECT_TRUE(shown.settingsLauncher);
}

}  // namespace
}  // namespace QuarnHalvane::UI
