// The mail panel from the running HUD through the UI driver, and its pictures on the phone's
// 390 × 844 screen in both languages, for the eye: build/<profile>/artifacts/mail_*.png.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "mail/mailbox_service.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_env.h"
#include "testing/ui_driver.h"
#include "ui/screens/mail/mail_panel.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MailKind;
using Core::MailMessageSaveData;

// The id is left unset; the tests count on the mailbox numbering messages from 1 in the order they
// are added.
MailMessageSaveData Battle(int64_t timestamp, bool victory) {
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Battle.emplace();
  message.Battle->Outcome = victory ? Combat::CombatOutcome::Victory : Combat::CombatOutcome::Defeat;
  message.Battle->CreatureLevel = 7;
  // In each row the third number is the sum of the last three, as in 12 = 8 + 3 + 1; keep that
  // balance when changing a row.
  message.Battle->PlayerGroups = {{"Unit_Raider", 1, 12, 8, 3, 1}, {"Unit_Guardian", 2, 6, 5, 1, 0}};
  message.Battle->CreatureGroups = {{"Unit_Raider", 1, 10, 0, 2, 8}};
  message.Battle->RewardMetal = 1250;
  message.Battle->RewardIonex = 300;
  return message;
}

// Shares its kind with Battle() and differs in the payload it fills. The attacker lost and the
// report is seen from the defender, so this is a defence that held.
MailMessageSaveData Pvp(int64_t timestamp) {
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Pvp.emplace();
  message.Pvp->Timestamp = timestamp;
  message.Pvp->Perspective = Core::PvpReportPerspective::Defender;
  message.Pvp->AttackerOutcome = Combat::CombatOutcome::Defeat;
  message.Pvp->TurnCount = 4;
  message.Pvp->AttackerGroups = {{"Unit_Raider", 1, 14, 4, 2, 8}};
  message.Pvp->DefenderGroups = {{"Unit_Guardian", 2, 9, 6, 2, 1}};
  return message;
}

class MailPanelDriverTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  MailPanelDriverTest() : OfflineHud(MailScreens::Rows()) {}

  // A failed assertion here returns from this helper only, so a caller that must stop has to check
  // HasFatalFailure() itself.
  void Start(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    mail = session->Mail();
    ASSERT_NE(mail, nullptr);
  }
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  void Save(const std::string& name, bool english) {
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }
  void Pictures(bool english);
  // Dereferences the lookup unchecked, so call it only once a click on HudMail has made the panel.
  MailPanel& Panel() const { return *Engine::FindFirstObjectByType<MailPanel>(); }
  // False both when no object has that name and when the driver's click fails.
  bool Click(std::string_view name) {
    Engine::GameObject* object = driver.FindByName(name);
    return object != nullptr && driver.Click(*object);
  }

  Testing::FrameDriver runtime;
  // Built from runtime, so it must stay declared after it.
  Testing::UiDriver driver{runtime};
  // Fixes the time zone so that dates drawn from the fixed timestamps do not depend on the
  // machine.
  Testing::ScopedEnv zone{"TZ", "UTC0"};
  Mail::MailboxService* mail = nullptr;
};

TEST_F(MailPanelDriverTest, TheMailShortcutOpensABattleReportThatIsDeletedThenDeleteReadClearsTheRead) {
  Start(true);
  mail->Add(Battle(1767000000, true));
  mail->Add(Battle(1767003600, false));
  mail->Add(Pvp(1767007200));
  ASSERT_TRUE(Click("HudMail"));
  ASSERT_TRUE(Panel().ListVisible());
  EXPECT_NE(driver.FindByText("3 / 200  ·  3 unread"), nullptr);

  // Row 1 is the second battle (newest first: the colony battle, then it).
  ASSERT_TRUE(Click("Row1"));
  EXPECT_EQ(Panel().OpenId(), 2);
  EXPECT_NE(driver.FindByName("MailDetail"), nullptr);
  ASSERT_TRUE(Click("Delete"));
  EXPECT_EQ(mail->Find(2), nullptr);
  EXPECT_EQ(driver.FindByName("MailDetail"), nullptr);

  // Open the colony battle, back to the list, and delete what was read.
  ASSERT_TRUE(Click("Row0"));
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().DetailVisible());
  // Opening a message marks it read. Messages 2 and 3 were both opened, but 2 is already deleted,
  // which leaves one.
  EXPECT_NE(driver.FindByText("Delete read (1)"), nullptr);
  ASSERT_TRUE(Click("DeleteRead"));
  EXPECT_EQ(mail->Count(), 1);
  EXPECT_EQ(mail->Find(3), nullptr);
  EXPECT_NE(driver.FindByText("1 / 200  ·  1 unread"), nullptr);
  EXPECT_FALSE(driver.IsInteractable(*driver.FindByName("DeleteRead")));
}

// One language a test: each makes its own session, which the HUD finds.
void MailPanelDriverTest::Pictures(bool english) {
  Start(english);
  if (HasFatalFailure()) return;
  // The panel is made at its first opening.
  ASSERT_TRUE(Click("HudMail"));
  Save("mail_empty", english);
  // Makes messages 1 to 4 an hour apart, with victories at even i; the quest notice becomes 5 and
  // the colony battle 6.
  for (int i = 0; i < 4; ++i) mail->Add(Battle(1767000000 + i * 3600, i % 2 == 0));
  mail->FileQuestReward(20450);
  mail->Add(Pvp(1767090000));
  mail->MarkRead(2);
  // The mailbox was changed directly, so redraw now instead of waiting for the half-second
  // refresh.
  Panel().Refresh();
  Save("mail_list", english);
  // Newest first: the colony battle, the quest notice, then the fleet battles.
  ASSERT_TRUE(Click("Row2"));
  // The rows run 6, 5, 4, 3, 2, 1, so Row2 is message 4, the defeat made at i = 3.
  EXPECT_EQ(Panel().OpenId(), 4);
  Save("mail_detail_battle", english);
  ASSERT_TRUE(Click("Back"));
  ASSERT_TRUE(Click("Row0"));
  EXPECT_EQ(Panel().OpenId(), 6);
  Save("mail_detail_pvp", english);
}

TEST_F(MailPanelDriverTest, PicturesInTurkish) { Pictures(false); }
TEST_F(MailPanelDriverTest, PicturesInEnglish) { Pictures(true); }

}  // namespace
}  // namespace QuarnHalvane::UI
