// The arena window in the whole HUD: the main menu's Arena opens it on a new colony's lock card
// and back returns to the menu, its Settings / Account opens account mode; pictures of the lock
// card, of the frame at Command Centre 8 (summary and tabs) and of the recovery-code card in both
// languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/arena_account.h"
#include "core/save/arena_profile.h"
#include "engine/core/game_object.h"
#include "engine/input/clipboard.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/screens/arena/arena_panel.h"

namespace QuarnHalvane::UI {
namespace {

// Each scenario is written once as a member function taking the language, and a pair of tests runs
// it in Turkish and in English. OfflineHud supplies the HUD, the session and the client whose view
// the scenarios fill; the fixture adds the frame driver and the finger.
class ArenaScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ArenaScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  // The guard covers a test whose start failed before there was a HUD to end. The runtime is a
  // member, so it is still alive here.
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  void Begin(bool english) {
    // A fatal assertion leaves only the function it stands in, so each scenario that calls Begin
    // from a helper asks HasFatalFailure before it goes on.
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }
  // Looked up anew on each call and dereferenced at once, so the HUD must be standing. Tests also
  // ask after Back, when the window is not shown, and the lookup has to find it then too.
  ArenaPanel& Panel() { return *Engine::FindFirstObjectByType<ArenaPanel>(true); }
  // False means either that no object has the name or that the press was not taken. The step runs
  // in both cases, so the next lookup sees what the press changed.
  bool Click(std::string_view name) {
    Engine::GameObject* object = ui.FindByName(name);
    const bool clicked = object != nullptr && ui.Click(*object);
    runtime.Step(0.02);
    return clicked;
  }
  // The suffix does more than keep the two languages' files apart: a picture named "_en" counts as
  // English, so its texts are checked for Turkish-only words.
  void Save(const std::string& name, bool english) {
    ui.Frame();
    ui.Frame();
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }
  void MenuToArenaAndBack(bool english);
  void Frame(bool english);
  void Tabs(bool english);
  void RecoveryCard(bool english);
  void EntryLayer(bool english);

  // Declared before the UI driver, whose initialiser takes a reference to it; members are built in
  // this order.
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

void ArenaScenarioTest::MenuToArenaAndBack(bool english) {
  Begin(english);
  // Without this the scenario would go on to press buttons of a HUD that did not start.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Arena"));
  EXPECT_EQ(Title(), "<no sheet>") << "the menu closes under the window";
  ASSERT_TRUE(Panel().Shown());
  EXPECT_TRUE(Panel().Locked());
  EXPECT_NE(ui.FindByText(english ? "Arena locked" : "Arena kilitli"), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Unlocks at Command Centre level 8." : "Komuta Merkezi 8. seviyede açılır."),
            nullptr);
  Save("arena_locked", english);
  // The menu was closed when the window opened, so Back has to open it again rather than uncover
  // it.
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), english ? "Menu" : "Menü");
}

TEST_F(ArenaScenarioTest, TheMenusArenaOpensTheLockCardInTurkishAndBackReturnsToTheMenu) { MenuToArenaAndBack(false); }
TEST_F(ArenaScenarioTest, TheMenusArenaOpensTheLockCardInEnglishAndBackReturnsToTheMenu) { MenuToArenaAndBack(true); }

void ArenaScenarioTest::Frame(bool english) {
  Begin(english);
  if (HasFatalFailure()) return;
  // The client's view is filled before the menu is opened, so the window's first drawing already
  // finds the profile and the account.
  Core::ArenaProfile profile;
  profile.CommandCentre = 8;
  client.EditView().Profile = profile;
  // Puts a progress with its default values in place, so the view holds one rather than none.
  client.EditView().Progress.emplace();
  Core::ArenaAccount account;
  account.Points = 1480;
  account.Tokens = 320;
  account.Used = 2;
  client.EditView().Account = account;
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Arena"));
  ASSERT_TRUE(Panel().Shown());
  // Level 8 is the very level the lock card asks for, so this checks the boundary itself: reaching
  // it is enough.
  EXPECT_FALSE(Panel().Locked());
  // Two attempts are used, and the frame shows what is left: 5 − 2 = 3, hence "3 / 5".
  EXPECT_NE(ui.FindByText("3 / 5"), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Opponents" : "Rakipler"), nullptr);
  Save("arena_frame", english);
}

// The records page built, the other tabs' pages not: one tab to press, three plainly unavailable.
void ArenaScenarioTest::Tabs(bool english) {
  Frame(english);
  if (HasFatalFailure()) return;
  // The slot is filled after Frame has drawn the window, so the tab stays unavailable until the
  // Render below draws it again.
  Panel().PageSlots().Records = [](ArenaPanel& drawn, SheetScope&) {
    drawn.Info(drawn.Words("Kayıtlar", "Records"), "", "RecordsPage");
  };
  Panel().Render();
  // The tabs' object names keep the Turkish word in both languages; only the words drawn on them
  // change. One lookup therefore serves both runs.
  ASSERT_TRUE(Click("arena_tab_Kayıtlar"));
  EXPECT_NE(ui.FindByName("RecordsPage"), nullptr);
  EXPECT_TRUE(ui.IsInteractable(*ui.FindByName("arena_tab_Kayıtlar")));
  // This tab has no page in its slot: it is still drawn, so the lookup finds it, but it takes no
  // press.
  EXPECT_FALSE(ui.IsInteractable(*ui.FindByName("arena_tab_Kadrom")));
  Save("arena_tabs", english);
}

TEST_F(ArenaScenarioTest, TheFrameAtCommandCentreEightInTurkish) { Frame(false); }
TEST_F(ArenaScenarioTest, TheFrameAtCommandCentreEightInEnglish) { Frame(true); }
TEST_F(ArenaScenarioTest, OnlyTheTabOfABuiltPageCanBePressedInTurkish) { Tabs(false); }
TEST_F(ArenaScenarioTest, OnlyTheTabOfABuiltPageCanBePressedInEnglish) { Tabs(true); }

TEST_F(ArenaScenarioTest, TheMenusSettingsOpenAccountModeAndBackOnItsHomeReturnsToTheMenu) {
  Begin(true);
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Settings"));
  ASSERT_TRUE(Panel().Shown());
  EXPECT_TRUE(Panel().State().accountForm);
  EXPECT_NE(ui.FindByText("ACCOUNT"), nullptr);
  // The object name is Turkish on an English screen too, so finding nothing here does mean that
  // the tab is absent.
  EXPECT_EQ(ui.FindByName("arena_tab_Mücadele"), nullptr) << "no arena tabs in account mode";
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), "Menu");
}

void ArenaScenarioTest::RecoveryCard(bool english) {
  // Put back on every way out of the test.
  struct Catch {
    // Holds copies of the texts, since a string_view need not outlive the call that brought it.
    std::vector<std::string> copied;
    Catch() {
      // The replacement captures this object's address, so the catcher has to stay where it was
      // built until its destructor takes the replacement away.
      Engine::Clipboard::ReplaceForTests([this](std::string_view text) {
        copied.emplace_back(text);
        return true;
      });
    }
    ~Catch() { Engine::Clipboard::ReplaceForTests(nullptr); }
  } clipboard;
  std::vector<std::string>& copied = clipboard.copied;
  Begin(english);
  if (HasFatalFailure()) return;
  const std::string code = "QH7K-29XZ-M4PD-81VA";
  // Set before account mode opens, so that its first drawing has a code to show.
  client.recoveryCode = code;
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Settings"));
  ASSERT_TRUE(Panel().Shown());
  EXPECT_NE(ui.FindByText(english ? "Save your recovery code" : "Kurtarma kodunu sakla"), nullptr);
  EXPECT_NE(ui.FindByText(code), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Copy code" : "Kodu kopyala"), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Saved · hide" : "Sakladım · gizle"), nullptr);
  Save("account_recovery", english);
  ASSERT_TRUE(Click("arena_recovery_copy"));
  // Comparing the whole list also proves that one press copies once: a second copy would make it
  // two entries long.
  EXPECT_EQ(copied, std::vector<std::string>{code});
  ASSERT_TRUE(Click("arena_recovery_hide"));
  // Hiding drops the code from the client itself, not just the card from the screen.
  EXPECT_EQ(client.recoveryCode, std::nullopt);
  EXPECT_EQ(ui.FindByText(code), nullptr);
  EXPECT_TRUE(Panel().Shown()) << "the account home stays";
  // The code was held, drawn and copied by now, and none of these may write it to the log.
  EXPECT_FALSE(log.Contains(code));
}

// The same account mode as from the menu's Settings, but Back leads elsewhere: the window goes
// back to the sheet it was opened from, not to a fixed one.
TEST_F(ArenaScenarioTest, TheProfileSheetsAccountOpensAccountModeAndBackOnItsHomeReturnsToTheProfile) {
  Begin(true);
  ASSERT_TRUE(Click("Profile"));
  ASSERT_EQ(Title(), "Commander profile");
  ASSERT_TRUE(Click("Account"));
  ASSERT_TRUE(Panel().Shown());
  EXPECT_TRUE(Panel().State().accountForm);
  EXPECT_EQ(Title(), "<no sheet>") << "the profile sheet closes under the window";
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), "Commander profile");
}

// The window as the entry gate's sign-in surface: raised in the lower part of the screen, its
// header lower without the brand line; the gate's leaving puts the whole window back.
void ArenaScenarioTest::EntryLayer(bool english) {
  Begin(english);
  if (HasFatalFailure()) return;
  // The slots are indexed by the page's enum value. A small page stands in this one, with a line
  // of text and an input, so the scenario does not depend on the real sign-in page.
  Panel().PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Access)] = [](ArenaPanel& drawn,
                                                                                         SheetScope&) {
    drawn.Info(drawn.Words("Giriş yöntemi seç", "Choose how to sign in"), "", "AccessPage");
    drawn.AccountInput("arena_account_name", "Ada", false);
  };
  // The layer is set before the window opens, so its first drawing is already the lowered one.
  Panel().SetEntryLayer(true);
  Panel().OpenEntryAccount();
  ASSERT_TRUE(Panel().Shown());
  EXPECT_NE(ui.FindByText(english ? "ACCOUNT SIGN-IN" : "HESABA GİRİŞ"), nullptr);
  // Reached through the heading's parent and kept as a reference across the Render below, so the
  // header's objects must outlive a redraw; the last check reads the same object again.
  Engine::GameObject& brand = *Panel().Heading()->GetGameObject().Parent()->FindChild("Brand");
  EXPECT_FALSE(brand.ActiveSelf());
  Save("account_entry", english);
  Panel().SetEntryLayer(false);
  Panel().Render();
  EXPECT_TRUE(brand.ActiveSelf());
}

TEST_F(ArenaScenarioTest, TheEntryLayerShowsTheTurkishSignInInTheLowerScreen) { EntryLayer(false); }
TEST_F(ArenaScenarioTest, TheEntryLayerShowsTheEnglishSignInInTheLowerScreen) { EntryLayer(true); }

TEST_F(ArenaScenarioTest, AHeldRecoveryCodeShowsItsTurkishCardCopiesAndHides) { RecoveryCard(false); }
TEST_F(ArenaScenarioTest, AHeldRecoveryCodeShowsItsEnglishCardCopiesAndHides) { RecoveryCard(true); }

}  // namespace
}  // namespace QuarnHalvane::UI
