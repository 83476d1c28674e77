/*
 * Checks that the mailbox travels with the session's tables: built empty for a new colony,
 * captured into a save, loaded from one and emptied when a new colony starts. The tests file mail
 * through the service and compare ids, since those show both what was kept and where numbering
 * goes on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/game_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "engine/log/log.h"
#include "mail/mailbox_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/fake_clock.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'767'000'000;

MailMessageSaveData Stored(int32_t id, int64_t timestamp, bool read) {
  MailMessageSaveData message;
  message.Id = id;
  message.Kind = MailKind::Reward;
  message.Timestamp = timestamp;
  message.IsRead = read;
  return message;
}

std::vector<int32_t> IdsOf(const Mail::MailboxService& mailbox) {
  std::vector<int32_t> ids;
  for (const MailMessageSaveData& message : mailbox.Messages()) ids.push_back(message.Id);
  return ids;
}

// The services keep the addresses of the fixture's database, clock and block reason, so a test's
// services must not outlive the fixture.
class MailSessionTest : public ::testing::Test {
 protected:
  MailSessionTest() { Engine::Log::SetEchoToStderr(false); }

  // The session's tables over a save, as a restore builds them.
  void Restore(SessionServices& services, const GameSaveData& save) {
    services.database = database.get();
    services.clock = &clock.Clock();
    services.saveBlockedReason = &blocked;
    SessionTables::Build(services, &save);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::FakeClock clock{Start};
  // Left empty, which means nothing blocks saving.
  std::optional<std::string> blocked;
};

TEST_F(MailSessionTest, ANewColonyBuildsAnEmptyMailboxAndEverySaveCapturesIt) {
  Testing::SessionColony colony(*database, Start);
  Mail::MailboxService& mail = *colony.services.mail;
  EXPECT_EQ(mail.Count(), 0);
  EXPECT_EQ(mail.NextId(), 1);
  mail.FileQuestReward(20'454);
  mail.FileCommitteeReward(Start, "x");
  // The two filings took ids 1 and 2, so this marks the committee reward, at index 1 of the save,
  // and the next id is 3.
  mail.MarkRead(2);
  const GameSaveData save = SessionTables::BuildSaveData(colony.services);
  ASSERT_EQ(save.Mail.Messages.size(), 2u);
  EXPECT_TRUE(save.Mail.Messages[1].IsRead);
  EXPECT_EQ(save.Mail.NextId, 3);
  // The save holds a copy: filing afterwards leaves it as captured.
  mail.FileQuestReward(20'455);
  EXPECT_EQ(save.Mail.Messages.size(), 2u);
}

TEST_F(MailSessionTest, ARestoreLoadsTheSectionByItsRulesAndANewColonyEmptiesIt) {
  GameSaveData save;
  // Id 7 appears twice: the first, with timestamp 20, is kept and the second dropped. The saved
  // next id of 5 is too low beside id 7, so the next filing gets 8 and the save after it holds 9.
  save.Mail.Messages = {Stored(3, 10, true), Stored(7, 20, false), Stored(7, 30, false)};
  save.Mail.NextId = 5;
  SessionServices services;
  Restore(services, save);
  ASSERT_NE(services.mail, nullptr);
  EXPECT_EQ(IdsOf(*services.mail), (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(services.mail->Find(7)->Timestamp, 20);
  EXPECT_EQ(services.mail->UnreadCount(), 1);
  EXPECT_EQ(services.mail->FileQuestReward(1).Id, 8);
  EXPECT_EQ(SessionTables::BuildSaveData(services).Mail.NextId, 9);

  // Starting over must empty the same mailbox object, so pointers to it stay good, and numbering
  // begins at 1 again.
  Mail::MailboxService* built = services.mail.get();
  SessionTables::StartNewColony(services);
  EXPECT_EQ(services.mail.get(), built);
  EXPECT_EQ(services.mail->Count(), 0);
  EXPECT_EQ(services.mail->FileQuestReward(1).Id, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Session
