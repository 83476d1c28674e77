/*
 * Checks the mailbox in two halves. The first builds one full mailbox, compares its save and
 * server text with hand-written JSON, then reads both texts back and expects equal messages. The
 * second runs Restore, Prune and TakeMessages on small mailboxes and checks which ids survive, the
 * next id and the warnings caught by the fixture. The comparisons are of whole texts, so key order
 * and each null count. The server form of the battle is derived from its save form, so a change to
 * a battle member has to reach the sample mailbox and the Battle text together.
 */
#include "core/save/mailbox_save_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;
using Engine::Json::Profile;

std::string ServerText(const MailboxSaveData& mailbox) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(mailbox, Profile::Server));
}

// A colony battle report filed in a message; its own texts are its record's.
PvpReportSaveData ColonyBattle() {
  PvpReportSaveData pvp;
  pvp.ReportId = "p-2:player:local:1767000000";
  pvp.AttackerOwnerId = "p-2";
  pvp.TurnCount = 6;
  pvp.AttackerGroups = {BattleGroupSaveData{"Raider", 3, 40, 31, 6, 3}};
  return pvp;
}

// Between them the three messages fill every optional member of a message. The third holds several
// contents at once, which the record does not prevent; equality and the JSON form treat each
// member on its own.
MailboxSaveData FullMailbox() {
  MailboxSaveData mailbox;
  MailMessageSaveData battle;
  // The last member stays null: the save text then has no "Rally" key, while the server text has
  // "Rally":null.
  battle.StrategicSource207 = StrategicReportSource207{"acc-1", "world-a", "d-7", "sector:4", "rep-9", std::nullopt};
  battle.Id = 3;
  battle.Timestamp = 1767000000;
  battle.IsRead = true;
  BattleReportSaveData report;
  report.Outcome = Combat::CombatOutcome::DefeatByRetreat;
  report.StrategicTarget = "Kale";
  report.Packed = 40123;
  report.PlayerGroups = {BattleGroupSaveData{"Corvette", 2, 20, 15, 3, 2}};
  // The group without a unit id covers the same split: its key is left out of the save text and is
  // null in the server text. The counts add up in both groups: 15 + 3 + 2 = 20 and 0 + 0 + 5 = 5.
  report.CreatureGroups = {BattleGroupSaveData{std::nullopt, 1, 5, 0, 0, 5}};
  report.Reasons = {BattleReasonSaveData{Combat::ReasonType::Endurance, true, 1.5}};
  // The amounts differ so that a swapped member shows in the text. They give the totals written at
  // the end of the battle: 100 + 20 + 3 = 123 and 40 + 0 + 2 = 42.
  report.RewardMetal = 100;
  report.RewardIonex = 20;
  report.RewardCrystal = 3;
  report.DebrisMetal = 40;
  report.DebrisIonex = 0;
  report.DebrisCrystal = 2;
  report.DebrisSpawned = true;
  report.FluxSpent = 12;
  report.FleetReturning = true;
  battle.Battle = report;

  MailMessageSaveData convoy;
  // Filled by position, in the order the keys stand in the Convoy text: Sequence 4, AcceptedAt 10,
  // VisitAt 20 and so on to Denominator 4. A member added in the middle would shift the values
  // after it.
  convoy.Convoy = ConvoyOrder{"c-1", "p-1", "a-1", "s-1", "t-1", "Closed", 4, 10, 20, 500, 400, 300, 200, 5, 30, 3, 4};
  convoy.Id = 5;
  convoy.Kind = MailKind::Reward;
  convoy.Timestamp = 30;

  MailMessageSaveData other;
  other.QuestDay = 20450;
  other.CommitteeRewardText = "Ödül";
  other.ArenaReward = ArenaRewardMailSaveData{2922, 4, 150};
  other.Id = 6;
  other.Kind = MailKind::Alliance;
  other.Missing = TargetMissingSaveData{TargetKind::Debris, 17, 2003, 6};
  other.Pvp = ColonyBattle();

  mailbox.Messages = {battle, convoy, other};
  // One past the highest id, 6.
  mailbox.NextId = 7;
  return mailbox;
}

// RewardTotal and DebrisTotal close the object; they are computed on writing and have no stored
// member behind them.
const std::string Battle =
    R"("Battle":{"Outcome":"DefeatByRetreat","CreatureObjectId":0,"CreatureLevel":0,"StrategicTarget":"Kale",)"
    R"("CreatureVariant":"None","Packed":40123,"PlayerGroups":[{"UnitId":"Corvette","Tier":2,"StartCount":20,)"
    R"("Intact":15,"Damaged":3,"Permanent":2}],"CreatureGroups":[{"Tier":1,"StartCount":5,"Intact":0,"Damaged":0,)"
    R"("Permanent":5}],"Reasons":[{"Type":"Endurance","Favorable":true,"Ratio":1.5}],"RewardMetal":100,)"
    R"("RewardIonex":20,"RewardCrystal":3,"DebrisMetal":40,"DebrisIonex":0,"DebrisCrystal":2,"DebrisSpawned":true,)"
    R"("FluxSpent":12,"FleetReturning":true,"RewardTotal":123,"DebrisTotal":42})";
// One text serves both profiles: no member is null, and Status is a string rather than an enum, so
// it stays quoted in the server text too.
const std::string Convoy =
    R"("Convoy":{"Id":"c-1","Owner":"p-1","Alliance":"a-1","Source":"s-1","Target":"t-1","Status":"Closed",)"
    R"("Sequence":4,"AcceptedAt":10,"VisitAt":20,"Requested":500,"Reserved":400,"Delivered":300,"Paid":200,)"
    R"("FeePaid":5,"ClosedAt":30,"Numerator":3,"Denominator":4})";

// An absent optional has no key here, but a plain member at its default is still written, such as
// "Timestamp":0 in the third message. Statics of one file are initialized in order of definition,
// so this must stay below Battle and Convoy.
const std::string FullSaveText =
    R"({"Messages":[{"StrategicSource207":{"Account":"acc-1","Profile":"world-a","Mission":"d-7",)"
    R"("Target":"sector:4","Report":"rep-9"},"Id":3,"Kind":"BattleReport","Timestamp":1767000000,"IsRead":true,)" +
    Battle + R"(},{)" + Convoy + R"(,"Id":5,"Kind":"Reward","Timestamp":30,"IsRead":false},)" +
    R"({"QuestDay":20450,"CommitteeRewardText":"Ödül","ArenaReward":{"Week":2922,"Rank":4,"Tokens":150},"Id":6,)"
    R"("Kind":"Alliance","Timestamp":0,"IsRead":false,"Missing":{"Kind":"Debris","TargetId":17,"Packed":2003,)"
    R"("FluxRefunded":6},"Pvp":)" +
    Testing::SaveText(ColonyBattle()) + R"(}],"NextId":7})";

// Numbers for names and nulls written; the origin still never written while null.
std::string ServerBattle() {
  // Each quoted name occurs once in Battle, so replacing the first match is enough. The quotes are
  // part of the match, which leaves a bare number: "None" becomes 0. A name no longer in Battle
  // would make replace throw, as find would return npos.
  std::string text = Battle;
  for (const auto& [name, number] : std::vector<std::pair<std::string, std::string>>{
           {R"("DefeatByRetreat")", "3"}, {R"("None")", "0"}, {R"("Endurance")", "4"}}) {
    text.replace(text.find(name), name.size(), number);
  }
  // 19 is the length of the matched text, from the opening quote to the brace, so the null goes in
  // as the group's first key.
  text.replace(text.find(R"("CreatureGroups":[{)"), 19, R"("CreatureGroups":[{"UnitId":null,)");
  return text;
}

// Here the kinds are 0, 2 and 3, and absent contents are null. The second and third messages still
// start at "QuestDay", without a key for the missing origin.
const std::string FullServerText =
    R"({"Messages":[{"StrategicSource207":{"Account":"acc-1","Profile":"world-a","Mission":"d-7",)"
    R"("Target":"sector:4","Report":"rep-9","Rally":null},"QuestDay":null,"CommitteeRewardText":null,"Convoy":null,)"
    R"("ArenaReward":null,"Id":3,"Kind":0,"Timestamp":1767000000,"IsRead":true,)" +
    ServerBattle() + R"(,"Missing":null,"Pvp":null},{"QuestDay":null,"CommitteeRewardText":null,)" + Convoy +
    R"(,"ArenaReward":null,"Id":5,"Kind":2,"Timestamp":30,"IsRead":false,"Battle":null,"Missing":null,"Pvp":null},)" +
    R"({"QuestDay":20450,"CommitteeRewardText":"Ödül","Convoy":null,"ArenaReward":{"Week":2922,"Rank":4,"Tokens":150},)"
    R"("Id":6,"Kind":3,"Timestamp":0,"IsRead":false,"Battle":null,"Missing":{"Kind":3,"TargetId":17,"Packed":2003,)"
    R"("FluxRefunded":6},"Pvp":)" +
    Testing::ServerText(ColonyBattle()) + R"(}],"NextId":7})";

TEST(MailboxSaveDataTest, AFullMailboxIsWrittenInBothProfilesAndReadBack) {
  const MailboxSaveData mailbox = FullMailbox();
  EXPECT_EQ(Testing::SaveText(mailbox), FullSaveText);
  EXPECT_EQ(ServerText(mailbox), FullServerText);
  for (const std::string& text : {FullSaveText, FullServerText}) {
    SCOPED_TRACE(text);
    MailboxSaveData read;
    // The same reader takes both forms, names or numbers and missing keys or nulls. The empty
    // issue list also shows that the two written totals are passed over without complaint.
    const auto result = Engine::Json::FromJsonText(text, read);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.Issues.empty());
    EXPECT_EQ(read.Messages, mailbox.Messages);
    EXPECT_EQ(read.NextId, 7);
  }
}

TEST(MailboxSaveDataTest, TotalsAreWrittenAsSumsAndIgnoredWhenRead) {
  BattleReportSaveData report;
  // The false totals have no effect: the sums come from the members, 5 + 0 + 0 for the reward and
  // 0 for the debris.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"RewardMetal":5,"RewardTotal":999,"DebrisTotal":-4})", report).ok);
  EXPECT_EQ(report.RewardTotal(), 5);
  EXPECT_EQ(report.DebrisTotal(), 0);
  // A battle without a creature.
  EXPECT_EQ(report.CreatureObjectId, 0);
  EXPECT_EQ(report.CreatureVariant, CreatureVariant::None);
  EXPECT_EQ(report.Packed, -1);
  const std::string written = Testing::SaveText(report);
  EXPECT_NE(written.find(R"("RewardTotal":5,"DebrisTotal":0})"), std::string::npos) << written;

  // Three full amounts are held to the 32-bit range rather than wrapping.
  report.RewardMetal = report.RewardIonex = report.RewardCrystal = std::numeric_limits<int32_t>::max();
  report.DebrisMetal = report.DebrisIonex = report.DebrisCrystal = std::numeric_limits<int32_t>::min();
  // The exact sums would be 6442450941 and -6442450944, so each is held at its own end of the
  // range.
  EXPECT_EQ(report.RewardTotal(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(report.DebrisTotal(), std::numeric_limits<int32_t>::min());
}

TEST(MailboxSaveDataTest, AMessageWithoutAnOriginHasNoSuchKeyInEitherProfile) {
  MailMessageSaveData message;
  message.Id = 1;
  MailboxSaveData mailbox;
  mailbox.Messages = {message};
  EXPECT_EQ(Testing::SaveText(mailbox).find("StrategicSource207"), std::string::npos);
  EXPECT_EQ(ServerText(mailbox).find("StrategicSource207"), std::string::npos);
}

// Sets just what the restore and the bound look at; the rest keeps its defaults, so the message
// has no content.
MailMessageSaveData Message(int32_t id, int64_t timestamp, bool read = false) {
  MailMessageSaveData message;
  message.Id = id;
  message.Timestamp = timestamp;
  message.IsRead = read;
  return message;
}

// In list order, unsorted, so that comparing the result also checks the order of the kept
// messages.
std::vector<int32_t> Ids(const MailboxSaveData& mailbox) {
  std::vector<int32_t> ids;
  for (const MailMessageSaveData& message : mailbox.Messages) ids.push_back(message.Id);
  return ids;
}

// GoogleTest builds a new fixture for each test, so the warning counts of one test come from its
// own capture.
class MailboxRulesTest : public ::testing::Test {
 protected:
  MailboxRulesTest() { Engine::Log::SetEchoToStderr(false); }
  Engine::LogCapture log;
};

TEST_F(MailboxRulesTest, RestoreKeepsTheFirstOfEachIdAndFilesPastTheHighest) {
  MailboxSaveData mailbox;
  // Places count from 0 and the null takes one, so the id of -4 is at place 4. The second 3, the
  // null, the 0 and the -4 are dropped, with one warning each.
  ASSERT_TRUE(Engine::Json::FromJsonText(
                  R"({"NextId":5,"Messages":[{"Id":3,"Timestamp":1},{"Id":3,"Timestamp":2},null,{"Id":0},)"
                  R"({"Id":-4},{"Id":9}]})",
                  mailbox)
                  .ok);
  mailbox.Restore();
  EXPECT_EQ(Ids(mailbox), (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(mailbox.Messages[0].Timestamp, 1);
  // The highest kept id is 9, so the saved 5 gives way to 10.
  EXPECT_EQ(mailbox.NextId, 10);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[1].Id repeats 3"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[4].Id is -4"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] "), 4);

  // A saved next id above every kept one stands: ids are never reused.
  MailboxSaveData ahead;
  ahead.Messages = {Message(2, 0)};
  ahead.NextId = 40;
  ahead.Restore();
  EXPECT_EQ(ahead.NextId, 40);
}

TEST_F(MailboxRulesTest, RestoreNumbersTheMessagesAgainRatherThanWrapTheNextId) {
  MailboxSaveData mailbox;
  mailbox.Messages = {Message(std::numeric_limits<int32_t>::max(), 5), Message(7, 1), Message(12, 3)};
  mailbox.NextId = 100;
  mailbox.Restore();
  // The next id would be 2147483648. The numbers follow list order rather than time: the message
  // at time 5 becomes 1 though it is the newest, and the saved 100 gives way to 4.
  EXPECT_EQ(Ids(mailbox), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(mailbox.Messages[0].Timestamp, 5);
  EXPECT_EQ(mailbox.NextId, 4);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.NextId would pass 2147483647"), 1);

  // One below the top still fits.
  MailboxSaveData edge;
  edge.Messages = {Message(std::numeric_limits<int32_t>::max() - 1, 0)};
  edge.Restore();
  EXPECT_EQ(edge.NextId, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(edge.Messages[0].Id, std::numeric_limits<int32_t>::max() - 1);
}

TEST_F(MailboxRulesTest, RestorePastTheBoundKeepsNoRoomForTheMessagesItLost) {
  // A save may carry ten times the bound; the restored mailbox holds the bound, not the room.
  MailboxSaveData mailbox;
  for (int32_t id = 1; id <= 2000; ++id) mailbox.Messages.push_back(Message(id, 1000 + id));
  mailbox.Restore();
  ASSERT_EQ(mailbox.Messages.size(), MailboxSaveData::MaxMessages);
  // Times rise with the ids and all are unread, so the 1800 oldest go and 1801 leads.
  EXPECT_EQ(mailbox.Messages.front().Id, 1801);
  // Erasing from a vector never gives back its room, so the kept messages have to end up in
  // storage of their own size.
  EXPECT_LE(mailbox.Messages.capacity(), MailboxSaveData::MaxMessages);
}

TEST_F(MailboxRulesTest, PruneTakesTheOldestReadMessageFirstThenTheOldestUnread) {
  struct Case {
    const char* name;
    std::vector<MailMessageSaveData> extra;  // after 200 unread messages with ids 1..200 at times 1000+id
    // In ascending order, as the ids found missing are sorted before the comparison.
    std::vector<int32_t> gone;
  };
  // In the third case 202 messages leave two to drop. Ids -3, 1 and 32767 share the earliest time,
  // 1001, so -3 and 1 go and 32767 stays. Prune takes negative ids as they are; refusing them is
  // the restore's work.
  const Case cases[] = {
      {"all unread: the oldest goes", {Message(201, 2000)}, {1}},
      {"one read: it goes even when newest", {Message(201, 5000, true)}, {201}},
      {"equal times: the lower id is older, wherever it was filed",
       {Message(0x7fff, 1001), Message(-3, 1001)},
       {-3, 1}},
      {"two read of equal time: the lower id goes",
       {Message(204, 7, true), Message(203, 7, true), Message(205, 7, true)},
       {203, 204, 205}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxSaveData mailbox;
    for (int32_t id = 1; id <= 200; ++id) mailbox.Messages.push_back(Message(id, 1000 + id));
    for (const MailMessageSaveData& message : c.extra) mailbox.Messages.push_back(message);
    std::vector<int32_t> before = Ids(mailbox);
    mailbox.Prune();
    ASSERT_EQ(mailbox.Messages.size(), MailboxSaveData::MaxMessages);
    std::vector<int32_t> gone;
    const std::vector<int32_t> after = Ids(mailbox);
    for (int32_t id : before)
      if (std::find(after.begin(), after.end(), id) == after.end()) gone.push_back(id);
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, c.gone);
  }
  // The order of the kept messages is the filing order.
  MailboxSaveData mailbox;
  mailbox.Messages = {Message(3, 9), Message(1, 1)};
  // A mailbox within the bound is left as it is: the message at time 9 stays ahead of the one at
  // time 1.
  mailbox.Prune();
  EXPECT_EQ(Ids(mailbox), (std::vector<int32_t>{3, 1}));
}

// The bound as it was first kept: the oldest read message (else the oldest unread) found and
// erased, one at a time, until the mailbox fits.
std::vector<MailMessageSaveData> PrunedOneAtATime(std::vector<MailMessageSaveData> messages) {
  while (messages.size() > MailboxSaveData::MaxMessages) {
    auto oldest = messages.end();
    // The unread pass runs only when the first found no read message. The list is over the bound
    // and so not empty, which means one of the two passes finds a message to erase.
    for (bool read : {true, false}) {
      for (auto it = messages.begin(); it != messages.end(); ++it) {
        // Strict comparisons keep the first in the list when both time and id are equal, so full
        // ties go in filing order.
        const bool older = oldest == messages.end() || it->Timestamp < oldest->Timestamp ||
                           (it->Timestamp == oldest->Timestamp && it->Id < oldest->Id);
        if (it->IsRead == read && older) oldest = it;
      }
      if (oldest != messages.end()) break;
    }
    messages.erase(oldest);
  }
  return messages;
}

TEST_F(MailboxRulesTest, PruneDropsWhatTakingTheOldestOneAtATimeWould) {
  // Few times and ids, so that most messages tie and the filing order must break the ties; each
  // message is told apart by its day.
  for (std::size_t count : {201u, 260u, 450u}) {
    // The sizes reach different depths: 260 has 81 read messages for the 60 to drop, so unread
    // ones stay, while 450 must drop 250, all 141 read and 109 unread.
    SCOPED_TRACE(count);
    std::vector<MailMessageSaveData> messages;
    for (std::size_t i = 0; i < count; ++i) {
      // Ids repeat every 7 messages and times every 11, so a pair comes back after 77: messages 3
      // and 80 are both read, with id 3 and time 1.
      MailMessageSaveData message =
          Message(static_cast<int32_t>(i % 7), static_cast<int64_t>(i * 37 % 11), i % 5 == 0 || i % 7 == 3);
      message.QuestDay = static_cast<int64_t>(i);
      messages.push_back(message);
    }
    MailboxSaveData mailbox;
    mailbox.Messages = messages;
    mailbox.Prune();
    EXPECT_EQ(mailbox.Messages, PrunedOneAtATime(messages));
  }
}

TEST_F(MailboxRulesTest, TakeMessagesDropsOnlyTheDamagedOnesWithTheirPaths) {
  // Places 1, 2, 3 and 5 are damaged in different ways: a null, a text for a number deep inside a
  // battle, an unknown kind name and a bare number. Ids 1 and 4 are whole.
  Engine::Json::Value section =
      Engine::Json::Parse(
          R"({"Messages":[{"Id":1},null,{"Id":2,"Battle":{"PlayerGroups":[{"Tier":"high"}]}},{"Id":3,"Kind":"Gossip"},)"
          R"({"Id":4,"IsRead":true},7],"NextId":8})")
          .Value;
  const auto messages = MailboxSaveData::TakeMessages(section);
  ASSERT_TRUE(messages.has_value());
  MailboxSaveData mailbox;
  mailbox.Messages = *messages;
  EXPECT_EQ(Ids(mailbox), (std::vector<int32_t>{1, 4}));
  EXPECT_TRUE(mailbox.Messages[1].IsRead);
  // The rest of the section stays, so the reader still finds the next id there.
  EXPECT_EQ(Engine::Json::WriteCompact(section), R"({"Messages":[],"NextId":8})");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[1] is null"), 1);
  // The path leads to the innermost member that did not fit, though the whole message is dropped.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[2].Battle.PlayerGroups[0].Tier"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[3].Kind"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Mail.Messages[5]"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] "), 4);

  // What is not a mailbox is left for the reader to refuse.
  for (const char* text : {"null", "[]", R"({"Messages":5})", R"({"NextId":2})"}) {
    Engine::Json::Value other = Engine::Json::Parse(text).Value;
    EXPECT_FALSE(MailboxSaveData::TakeMessages(other).has_value()) << text;
    // A refused section must come out unchanged, so that the reader sees the original fault.
    EXPECT_EQ(Engine::Json::WriteCompact(other), text);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
