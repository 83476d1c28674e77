/*
 * Drives the mailbox through its public methods alone, checking ids, list order, counts and the
 * number of events raised. Saved sections are built by hand, so that states which filing cannot
 * produce, such as repeated ids or an exhausted id range, can be loaded. Numbering is
 * deterministic, which is why the expected ids are written as literals. The battle tests use a
 * report whose two sides carry the same player and outcome, to show that sides are matched by
 * address.
 */
#include "mail/mailbox_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/world_geometry.h"
#include "engine/log/log.h"
#include "mail/mail_rules.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Mail {
namespace {

using Core::MailboxSaveData;
using Core::MailMessageSaveData;

// Bypasses Add, so a test can choose the id and the read flag freely, including ids a filing would
// not give.
MailMessageSaveData Stored(int32_t id, int64_t timestamp, bool read = false) {
  MailMessageSaveData message;
  message.Id = id;
  message.Kind = Core::MailKind::System;
  message.Timestamp = timestamp;
  message.IsRead = read;
  return message;
}

// Ids in list order, so one comparison checks both which messages were kept and how they are
// arranged.
std::vector<int32_t> IdsOf(const MailboxService& mailbox) {
  std::vector<int32_t> ids;
  for (const MailMessageSaveData& message : mailbox.Messages()) ids.push_back(message.Id);
  return ids;
}

// Counts the Changed events of a mailbox while it lives.
struct ChangeCounter {
  // The lambda holds `this`, so the counter must stay at its address and outlast the changes made
  // to the mailbox. Changes made before it is built are not counted.
  explicit ChangeCounter(MailboxService& mailbox) {
    mailbox.Changed().Subscribe([this] { ++count; });
  }
  int count = 0;
};

// A full mailbox: ids 1..200 stamped 1000 + id, unread, then changed by the case.
MailboxSaveData FullSection(const std::function<void(MailMessageSaveData&)>& change) {
  MailboxSaveData section;
  for (int32_t id = 1; id <= MailRules::MaxMessages; ++id) {
    section.Messages.push_back(Stored(id, 1000 + id));
    // Applied to the stored element after its defaults are set, so a case states only what
    // differs.
    change(section.Messages.back());
  }
  section.NextId = MailRules::MaxMessages + 1;
  return section;
}

TEST(MailboxServiceTest, FilingIntoAFullMailboxPrunesTheOldestReadFirstThenTheOldestUnread) {
  struct Case {
    const char* name;
    std::function<void(MailMessageSaveData&)> change;
    int64_t filedAt;
    int32_t removed;
  };
  const std::vector<Case> cases = {
      // Ten read messages, all newer than every unread one and stamped alike: the lowest id
      // of them goes, not the oldest unread message.
      {"ten read",
       [](MailMessageSaveData& m) {
         if (m.Id >= 60 && m.Id < 70) {
           m.IsRead = true;
           m.Timestamp = 5000;
         }
       },
       9000, 60},
      {"all unread",
       [](MailMessageSaveData& m) {
         // Stamp 10 makes message 100 the oldest although it sits in the middle of the list: age
         // goes by timestamp, not by position or id.
         if (m.Id == 100) m.Timestamp = 10;
       },
       9000, 100},
      // An arena reward of a long-past week: the new message is the oldest and goes at once.
      {"the new one the oldest", [](MailMessageSaveData&) {}, 5, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mailbox;
    const MailboxSaveData section = FullSection(c.change);
    // Exactly 200 messages load without a prune, so the one removal seen below comes from the
    // filing.
    mailbox.LoadFrom(&section);
    ChangeCounter changes(mailbox);
    const MailMessageSaveData filed = mailbox.FileCommitteeReward(c.filedAt, "delivered");
    // Holds in the last case too, where message 201 has already left the list: the result is a
    // copy of what was filed.
    EXPECT_EQ(filed.Id, 201);
    EXPECT_EQ(filed.CommitteeRewardText, "delivered");
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(mailbox.Count(), MailRules::MaxMessages);
    EXPECT_EQ(mailbox.Find(c.removed), nullptr);
    EXPECT_EQ(mailbox.Find(201) != nullptr, c.removed != 201);
    // The number 201 is used up even when its message was pruned at once.
    EXPECT_EQ(mailbox.NextId(), 202);
  }
}

TEST(MailboxServiceTest, IdsAreNeverGivenTwiceAndFilingMarksUnread) {
  MailboxService mailbox;
  mailbox.FileQuestReward(1);
  mailbox.FileQuestReward(2);
  // Carries an id of 99 and a read flag to show that Add ignores both.
  MailMessageSaveData read = Stored(99, 7, true);
  EXPECT_EQ(mailbox.Add(read).Id, 3);
  EXPECT_FALSE(mailbox.Find(3)->IsRead);
  ASSERT_TRUE(mailbox.Delete(3));
  // Message 3 was the newest and is deleted, yet its number is not reused.
  EXPECT_EQ(mailbox.FileQuestReward(3).Id, 4);
  EXPECT_EQ(IdsOf(mailbox), (std::vector<int32_t>{1, 2, 4}));
}

TEST(MailboxServiceTest, LoadingKeepsTheFirstOfEachPositiveIdAndTheNextIdGoesPastThemAll) {
  struct Case {
    const char* name;
    std::vector<MailMessageSaveData> messages;
    int32_t savedNextId;
    std::vector<int32_t> kept;
    int32_t nextFiled;
  };
  // The next id is the larger of the saved one and the highest kept id plus one: ids 3 and 7 with
  // a saved 5 give 8, and with a saved 20 give 20. An empty section with 0 starts at 1.
  const std::vector<Case> cases = {
      {"a repeated id", {Stored(3, 1), Stored(7, 2), Stored(7, 3)}, 5, {3, 7}, 8},
      {"the saved next id above", {Stored(3, 1), Stored(7, 2)}, 20, {3, 7}, 20},
      {"nothing and next id 0", {}, 0, {}, 1},
      {"ids of 0 and below", {Stored(0, 1), Stored(-4, 2), Stored(2, 3)}, 1, {2}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mailbox;
    // Subscribed before the load, so that a stray event from LoadFrom would be counted.
    ChangeCounter changes(mailbox);
    MailboxSaveData section;
    section.Messages = c.messages;
    section.NextId = c.savedNextId;
    mailbox.LoadFrom(&section);
    EXPECT_EQ(IdsOf(mailbox), c.kept);
    // Has to come before the next filing, which raises an event of its own.
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(mailbox.FileQuestReward(1).Id, c.nextFiled);
  }
  // The ids alone cannot tell which of two repeated messages survived; the stamps 2 and 3 can.
  MailboxService first;
  const MailboxSaveData repeated{{Stored(7, 2), Stored(7, 3)}, 1};
  first.LoadFrom(&repeated);
  EXPECT_EQ(first.Find(7)->Timestamp, 2);
}

TEST(MailboxServiceTest, LoadingMoreThanTheBoundDropsReadOnesFirstByAgeWithoutAnEvent) {
  MailboxSaveData section;
  // 250 messages saved newest first; every fifth read.
  for (int32_t id = 1; id <= 250; ++id) section.Messages.push_back(Stored(id, 10'000 - id, id % 5 == 0));
  MailboxService mailbox;
  ChangeCounter changes(mailbox);
  mailbox.LoadFrom(&section);
  // Of the 250 messages 50 are read, exactly the excess over 200, so the prune takes those and no
  // unread one.
  EXPECT_EQ(mailbox.Count(), 200);
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(mailbox.UnreadCount(), 200);
  // The saved order stands: the last of the list is the latest, not the newest stamp.
  EXPECT_EQ(mailbox.Latest()->Id, 249);
  // Message 250 was read and is gone, but its id still counts: the next is 251, not 250.
  EXPECT_EQ(mailbox.NextId(), 251);
}

TEST(MailboxServiceTest, ANullSectionOrANewColonyLeavesAnEmptyMailboxNumberingFromOne) {
  MailboxService mailbox;
  const MailboxSaveData section{{Stored(4, 1, true)}, 9};
  mailbox.LoadFrom(&section);
  EXPECT_TRUE(mailbox.Find(4)->IsRead);  // stays as stored
  // Loading null over a filled mailbox shows that the contents are replaced, not merged.
  mailbox.LoadFrom(nullptr);
  EXPECT_EQ(mailbox.Count(), 0);
  EXPECT_EQ(mailbox.Latest(), nullptr);
  EXPECT_EQ(mailbox.NextId(), 1);
  mailbox.LoadFrom(&section);
  mailbox.StartNew();
  EXPECT_EQ(mailbox.Count(), 0);
  // The section's next id of 9 does not survive StartNew.
  EXPECT_EQ(mailbox.FileQuestReward(1).Id, 1);
}

TEST(MailboxServiceTest, FilingAtTheLastIdNumbersTheKeptMessagesAgainFromOneOnce) {
  // Declared first so that it is in place before the mailbox can log anything.
  Engine::LogCapture log;
  MailboxService mailbox;
  const MailboxSaveData section{{Stored(5, 1, true), Stored(9, 2)}, std::numeric_limits<int32_t>::max()};
  mailbox.LoadFrom(&section);
  // Loading leaves the last id of the range as it is; the renumbering waits for the next filing,
  // so no warning has been logged yet.
  ASSERT_EQ(mailbox.NextId(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "numbered again"), 0);

  const MailMessageSaveData filed = mailbox.FileQuestReward(3);
  // Messages 5 and 9 become 1 and 2, so the filed one takes 3 and the next id is 4.
  EXPECT_EQ(filed.Id, 3);
  EXPECT_EQ(IdsOf(mailbox), (std::vector<int32_t>{1, 2, 3}));
  // The read flag and the timestamp stay with their message while its id changes from 5 to 1 or
  // from 9 to 2.
  EXPECT_TRUE(mailbox.Find(1)->IsRead);
  EXPECT_EQ(mailbox.Find(2)->Timestamp, 2);
  EXPECT_EQ(mailbox.NextId(), 4);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "numbered again"), 1);
  mailbox.FileQuestReward(4);
  // The second filing starts from 4, far from the end of the range, so the warning count stays at
  // one.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "numbered again"), 1);
}

TEST(MailboxServiceTest, MarkingAndDeletingRaiseChangedOnlyWhenSomethingChanged) {
  MailboxService mailbox;
  mailbox.FileQuestReward(1);
  mailbox.FileQuestReward(2);
  mailbox.FileQuestReward(3);
  // Built after the three filings, so the count starts from 0.
  ChangeCounter changes(mailbox);
  EXPECT_EQ(mailbox.DeleteAllRead(), 0);
  EXPECT_FALSE(mailbox.Delete(42));
  EXPECT_FALSE(mailbox.MarkRead(42));
  EXPECT_EQ(changes.count, 0);
  EXPECT_TRUE(mailbox.MarkRead(1));
  // The message is read already, so the repeat returns false and adds no event; the two events
  // below come from messages 1 and 3.
  EXPECT_FALSE(mailbox.MarkRead(1));
  EXPECT_TRUE(mailbox.MarkRead(3));
  EXPECT_EQ(changes.count, 2);
  EXPECT_EQ(mailbox.UnreadCount(), 1);
  EXPECT_EQ(mailbox.DeleteAllRead(), 2);
  // Two messages went in one call, but the count rises only from 2 to 3.
  EXPECT_EQ(changes.count, 3);
  EXPECT_EQ(IdsOf(mailbox), (std::vector<int32_t>{2}));
}

TEST(MailboxServiceTest, RewardNoticesAreStampedAtTheEndOfTheirDayOrArenaWeek) {
  MailboxService mailbox;
  const MailMessageSaveData quest = mailbox.FileQuestReward(20'000);
  EXPECT_EQ(quest.Kind, Core::MailKind::Reward);
  // Day 20000 ends where day 20001 begins, counted in days of 86400 seconds from the Unix epoch.
  EXPECT_EQ(quest.Timestamp, 20'001 * 86'400);
  EXPECT_EQ(quest.QuestDay, 20'000);
  const MailMessageSaveData arena = mailbox.FileArenaReward(2'900, 4, 120);
  // 950400 seconds are 11 days. The epoch fell on a Thursday, so 11 days later is a Monday, the
  // end of week 0; each later week adds 604800 seconds.
  EXPECT_EQ(arena.Timestamp, 2'900 * 604'800 + 950'400);
  EXPECT_EQ(arena.ArenaReward, (Core::ArenaRewardMailSaveData{2'900, 4, 120}));
  Core::ConvoyOrder order;
  order.ClosedAt = 1'767'000'000;
  order.Status = "partial";
  const MailMessageSaveData convoy = mailbox.FileConvoy(order);
  EXPECT_EQ(convoy.Timestamp, order.ClosedAt);
  EXPECT_EQ(convoy.Convoy, order);
  const MailMessageSaveData missing = mailbox.FileTargetMissing(77, Core::TargetKind::Debris, 12, 5'005, 3);
  EXPECT_EQ(missing.Kind, Core::MailKind::System);
  EXPECT_EQ(missing.Missing, (Core::TargetMissingSaveData{Core::TargetKind::Debris, 12, 5'005, 3}));
  EXPECT_EQ(mailbox.FilePvpReport(nullptr), std::nullopt);
  // Quest, arena, convoy and missing target make four; the null PvP report added none.
  EXPECT_EQ(mailbox.Count(), 4);
}

Combat::CombatReportGroup Group(const char* unit, int intact) {
  Combat::CombatReportGroup group;
  group.UnitId = unit;
  group.Tier = 2;
  group.StartCount = 10;
  group.Intact = intact;
  group.Damaged = 1;
  // Makes the three parts add up to the 10 that started: 7 intact and 1 damaged leave 2 permanent
  // losses.
  group.Permanent = 10 - intact - 1;
  return group;
}

// Two sides alike but for their groups, so that only the side's identity tells them apart.
Combat::CombatReport TwinSides() {
  Combat::CombatReport report;
  // Differs from the Victory of both sides, so a test can see whether an outcome came from the
  // report or from a side.
  report.Outcome = Combat::CombatOutcome::Defeat;
  for (const char* unit : {"Unit_Raider", "Unit_Guardian"}) {
    Combat::CombatReportSide side;
    side.PlayerId = "player:local";
    side.Outcome = Combat::CombatOutcome::Victory;
    side.Groups = {Group(unit, 7)};
    report.Sides.push_back(side);
  }
  Combat::CombatReason reason;
  reason.Type = Combat::ReasonType::Tempo;
  reason.Favorable = true;
  reason.Ratio = 1.25;
  report.Reasons = {reason};
  return report;
}

TEST(MailboxServiceTest, ABattleReportTakesItsSidesByIdentityAndItsOutcomeFromThePlayerSide) {
  const Combat::CombatReport report = TwinSides();
  struct Case {
    const char* name;
    const Combat::CombatReport* report;
    // Must point into the report's own Sides, since the enemy is found by comparing addresses.
    const Combat::CombatReportSide* player;
    Combat::CombatOutcome outcome;
    std::vector<std::string> mine, enemy;
  };
  // With no side mine, the outcome falls back to the report's Defeat and the first side, the
  // Raider, counts as the enemy. With no report at all, both lists are empty and the outcome is
  // Draw.
  const std::vector<Case> cases = {
      {"the second side mine",
       &report,
       &report.Sides[1],
       Combat::CombatOutcome::Victory,
       {"Unit_Guardian"},
       {"Unit_Raider"}},
      {"the first side mine",
       &report,
       &report.Sides[0],
       Combat::CombatOutcome::Victory,
       {"Unit_Raider"},
       {"Unit_Guardian"}},
      {"no side mine", &report, nullptr, Combat::CombatOutcome::Defeat, {}, {"Unit_Raider"}},
      {"no report", nullptr, nullptr, Combat::CombatOutcome::Draw, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mailbox;
    const MailMessageSaveData filed = mailbox.FileBattleReport(50, nullptr, c.report, c.player, {}, nullptr, 0, false);
    ASSERT_TRUE(filed.Battle);
    EXPECT_EQ(filed.Battle->Outcome, c.outcome);
    std::vector<std::string> mine, enemy;
    for (const auto& group : filed.Battle->PlayerGroups) mine.push_back(*group.UnitId);
    for (const auto& group : filed.Battle->CreatureGroups) enemy.push_back(*group.UnitId);
    EXPECT_EQ(mine, c.mine);
    EXPECT_EQ(enemy, c.enemy);
    EXPECT_EQ(filed.Battle->Reasons.size(), c.report ? 1u : 0u);
  }
  EXPECT_EQ(MailboxService::EnemyOf(&report, &report.Sides[0]), &report.Sides[1]);
  // With a single side that is the player's own, there is no enemy to return.
  Combat::CombatReport lone;
  lone.Sides.resize(1);
  EXPECT_EQ(MailboxService::EnemyOf(&lone, &lone.Sides[0]), nullptr);
}

TEST(MailboxServiceTest, ABattleReportRecordsTheCreatureRewardAndDebrisButNoWater) {
  const Combat::CombatReport report = TwinSides();
  const World::CreatureSlot creature(3'600, Core::WorldCoordinate::At(120, 845), 5, Core::CreatureVariant::Raider);
  struct Case {
    const char* name;
    std::optional<Core::FleetCargo> reward;
    int32_t metal, ionex, crystal;
  };
  // A cargo of water alone is filed just like no reward, and the 40 water of the full cargo
  // appears nowhere in the report.
  const std::vector<Case> cases = {
      {"no reward", std::nullopt, 0, 0, 0},
      {"water only", Core::FleetCargo{0, 0, 0, 900}, 0, 0, 0},
      {"a full cargo", Core::FleetCargo{10, 20, 30, 40}, 10, 20, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxService mailbox;
    const MailMessageSaveData filed =
        mailbox.FileBattleReport(50, &creature, &report, &report.Sides[0], Core::DebrisOutcome{4, 5, 6, true},
                                 c.reward ? &*c.reward : nullptr, 25, true);
    const Core::BattleReportSaveData& battle = *filed.Battle;
    EXPECT_EQ(filed.Kind, Core::MailKind::BattleReport);
    EXPECT_EQ(filed.Timestamp, 50);
    EXPECT_EQ(battle.CreatureObjectId, 3'600);
    EXPECT_EQ(battle.CreatureLevel, 5);
    EXPECT_EQ(battle.CreatureVariant, Core::CreatureVariant::Raider);
    // The packed index is x plus 1000 times y, here 845120.
    EXPECT_EQ(battle.Packed, 120 + 845 * 1000);
    EXPECT_EQ(battle.StrategicTarget, std::nullopt);
    EXPECT_EQ(battle.RewardMetal, c.metal);
    EXPECT_EQ(battle.RewardIonex, c.ionex);
    EXPECT_EQ(battle.RewardCrystal, c.crystal);
    // The weights 1, 10 and 100 give each amount its own digit, 654 in all, so swapped amounts
    // fail: 5, 4, 6 would give 645.
    EXPECT_EQ(battle.DebrisMetal + battle.DebrisIonex * 10 + battle.DebrisCrystal * 100, 4 + 50 + 600);
    EXPECT_TRUE(battle.DebrisSpawned);
    EXPECT_EQ(battle.FluxSpent, 25);
    EXPECT_TRUE(battle.FleetReturning);
  }
  MailboxService mailbox;
  const MailMessageSaveData plain = mailbox.FileBattleReport(1, nullptr, nullptr, nullptr, {}, nullptr, 0, false);
  // With no creature the position stays at -1, which cannot be mistaken for a real place, as 0
  // would be.
  EXPECT_EQ(plain.Battle->Packed, -1);
  EXPECT_EQ(plain.Battle->CreatureVariant, Core::CreatureVariant::None);
}

TEST(MailboxServiceTest, CaptureHoldsTheMessagesInListOrderAndTheNextId) {
  MailboxService mailbox;
  mailbox.FileQuestReward(5);
  // Its stamp of 3 is far older than the quest notice's, yet it stays second: the list follows
  // filing order, not time.
  mailbox.FileCommitteeReward(3, "x");
  mailbox.MarkRead(1);
  const MailboxSaveData captured = mailbox.Capture();
  ASSERT_EQ(captured.Messages.size(), 2u);
  EXPECT_TRUE(captured.Messages[0].IsRead);
  EXPECT_EQ(captured.Messages[1].CommitteeRewardText, "x");
  EXPECT_EQ(captured.NextId, 3);
  MailboxService copy;
  copy.LoadFrom(&captured);
  // LoadFrom runs the restore, so this also shows that restoring a section that needs no repair
  // changes nothing in it.
  EXPECT_EQ(copy.Capture(), captured);
}

}  // namespace
}  // namespace QuarnHalvane::Mail
