/*
 * Checks the rules for reward mails and their inbox: what may be collected, which ids are daily
 * VIP keys, when Enqueue stores, ignores or refuses a mail, and how an inbox passes through JSON.
 * Several tests take a valid mail from the Mail helper, change one thing through a table of cases
 * and then look at the inbox. The last one reads a server record, where wrongly keyed mails are
 * dropped.
 */
#include "core/save/reward_inbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "core/save/server_record_read.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;

// With a non-blank id this mail passes Enqueue as it stands, so a case can break one property at a
// time. Its single attachment asks for no choice.
RewardMail Mail(std::string id, std::vector<RewardAttachment> attachments = {{"Item", "GeneralSpeedup5Minutes", 2}}) {
  RewardMail mail;
  mail.Id = std::move(id);
  mail.Title = "Günlük ödül";
  mail.VipLevel = 3;
  mail.Attachments = std::move(attachments);
  return mail;
}

// Checking RequiresChoice beside the collectable ids tells a mail held back by its choice from one
// held back because it is claimed or archived.
TEST(RewardInboxTest, ACollectableMailIsUnclaimedUnarchivedAndNeedsNoChoice) {
  struct Case {
    const char* name;
    std::function<void(RewardMail&)> change;
    bool collectable;
    bool choice;
  };
  const std::vector<Case> cases = {
      {"plain", [](RewardMail&) {}, true, false},
      {"claimed at 1", [](RewardMail& m) { m.ClaimedAt = 1; }, false, false},
      {"claimed at a negative time", [](RewardMail& m) { m.ClaimedAt = -5; }, true, false},
      {"archived", [](RewardMail& m) { m.Archived = true; }, false, false},
      {"a shard choice among others",
       [](RewardMail& m) {
         // The plain attachment stays in front of this one; a single choice holds the whole mail
         // back.
         m.Attachments.push_back({"ShardChoice", "epic", 10});
       },
       false, true},
      {"a resource choice",
       [](RewardMail& m) {
         m.Attachments = {{"ResourceChoice", "SND-009", 1}};
       },
       false, true},
      {"a choice kind in another case",
       [](RewardMail& m) {
         // Kinds are compared with their case, so this counts as an ordinary attachment.
         m.Attachments = {{"resourcechoice", "x", 1}};
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardMail mail = Mail("m");
    c.change(mail);
    EXPECT_EQ(mail.RequiresChoice(), c.choice);
    RewardInbox inbox;
    inbox.Messages["m"] = mail;
    EXPECT_EQ(inbox.CollectableIds(), c.collectable ? std::vector<std::string>{"m"} : std::vector<std::string>{});
  }
}

TEST(RewardInboxTest, CollectableIdsAreOrderedByUtf16CodeUnits) {
  RewardInbox inbox;
  // U+FB01 sorts after U+1F600 in UTF-16 (a surrogate pair below U+E000), before it in UTF-8.
  for (const char* id : {"b", "A", "a", "\xEF\xAC\x81", "\xF0\x9F\x98\x80"}) inbox.Messages[id] = Mail(id);
  // The map keeps byte order, with EF before F0, so this list is reached only if CollectableIds
  // sorts again.
  EXPECT_EQ(inbox.CollectableIds(), (std::vector<std::string>{"A", "a", "b", "\xF0\x9F\x98\x80", "\xEF\xAC\x81"}));
  EXPECT_TRUE(RewardInbox().CollectableIds().empty());
}

// The texts 007, +5 and -0 do not write back to themselves, 9223372036854775808 is one above the
// 64-bit maximum, and login:5:1 brings a fourth part.
TEST(RewardInboxTest, DailyVipKeysAreExactlyThreeCanonicalParts) {
  struct Case {
    std::optional<std::string> id;
    bool daily;
  };
  const std::vector<Case> cases = {
      {"vip:login:20250", true}, {"vip:gift:0", true},
      {"vip:activity:-1", true}, {"vip:login:-9223372036854775808", true},
      {"vip:login:007", false},  {"vip:login:+5", false},
      {"vip:login: 5", false},   {"vip:login:-0", false},
      {"vip:login:", false},     {"vip:login:9223372036854775808", false},
      {"vip:vip:3", false},      {"vip:login:5:1", false},
      {"VIP:login:1", false},    {"vip:Login:1", false},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("<absent>"));
    RewardMail mail;
    mail.Id = c.id;
    EXPECT_EQ(mail.IsVipDaily(), c.daily);
  }
}

TEST(RewardInboxTest, EnqueueStoresOnceKeepsIdenticalResendsAndRefusesChangedOnes) {
  // The two attachments differ, which the case that swaps them depends on.
  const RewardMail first = Mail("vip:login:20250", {{"K1", "I1", 500}, {"K2", "I2", 2}});
  struct Case {
    const char* name;
    std::function<void(RewardMail&)> resend;
    const char* refusal;  // null: the first mail stays as stored
  };
  const std::vector<Case> cases = {
      {"the same mail", [](RewardMail&) {}, nullptr},
      {"only its times and state differ",
       [](RewardMail& m) {
         // None of these three belongs to the compared content, so the resend is accepted, and the
         // stored mail must not take them over.
         m.CreatedAt = 99;
         m.ClaimedAt = 5;
         m.Archived = true;
       },
       nullptr},
      {"an empty title for an absent one", [](RewardMail& m) { m.Title = ""; }, RewardInboxRefusalError::Immutable},
      {"a count changed", [](RewardMail& m) { m.Attachments[0].Count = 501; }, RewardInboxRefusalError::Immutable},
      {"attachments reordered", [](RewardMail& m) { std::swap(m.Attachments[0], m.Attachments[1]); },
       RewardInboxRefusalError::Immutable},
      {"another VIP level", [](RewardMail& m) { m.VipLevel = 4; }, RewardInboxRefusalError::Immutable},
      {"an attachment more",
       [](RewardMail& m) {
         m.Attachments.push_back({"K3", "I3", 1});
       },
       RewardInboxRefusalError::Immutable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardInbox inbox;
    inbox.Enqueue(first);
    RewardMail resend = first;
    c.resend(resend);
    if (c.refusal) {
      try {
        inbox.Enqueue(resend);
        // Reached when Enqueue did not throw; without it a missing refusal would go unnoticed.
        ADD_FAILURE() << "not refused";
      } catch (const RewardInboxRefusalError& refusal) {
        EXPECT_STREQ(refusal.what(), c.refusal);
      }
    } else {
      inbox.Enqueue(resend);
    }
    ASSERT_EQ(inbox.Messages.size(), 1u);
    // The default equality also covers times and state and tells an absent title from an empty
    // one, so it is stricter than SameContent.
    EXPECT_EQ(inbox.Messages.at("vip:login:20250"), first);
  }
}

TEST(RewardInboxTest, AnAbsentTitleAndAnEmptyOneAreTheSameContent) {
  RewardMail absent = Mail("m");
  absent.Title.reset();
  RewardMail empty = absent;
  empty.Title = "";
  RewardInbox inbox;
  inbox.Enqueue(absent);
  EXPECT_NO_THROW(inbox.Enqueue(empty));
  // The title stays absent because the accepted resend leaves the stored mail alone.
  EXPECT_EQ(inbox.Messages.at("m").Title, std::nullopt);
}

// A joined signature "T|3|3|K1:I1:500" would hold both: the title and the kind carry the
// separators.
TEST(RewardInboxTest, SeparatorsInsideTheTextsDoNotMakeTwoMailsEqual) {
  RewardMail first = Mail("m", {{"K1", "I1", 500}});
  first.Title = "T|3";
  RewardMail other = Mail("m", {{"3|K1", "I1", 500}});
  other.Title = "T";
  RewardInbox inbox;
  inbox.Enqueue(first);
  EXPECT_THROW(inbox.Enqueue(other), RewardInboxRefusalError);
  // Here one item text holds the separators, against two real attachments; the different list
  // lengths already set the mails apart.
  RewardMail joined = Mail("n", {{"K1", "I1:500;K2", 2}});
  RewardMail split = Mail("n", {{"K1", "I1", 500}, {"K2", "", 2}});
  inbox.Enqueue(joined);
  EXPECT_THROW(inbox.Enqueue(split), RewardInboxRefusalError);
  EXPECT_EQ(inbox.Messages.at("m").Title, "T|3");
}

// The inbox holds one valid mail before each refusal, so the test can show that it is left
// untouched.
TEST(RewardInboxTest, InvalidMailsAreRefusedAndLeaveTheInboxAsItWas) {
  struct Case {
    const char* name;
    std::function<void(RewardMail&)> change;
  };
  const std::vector<Case> cases = {
      {"no id", [](RewardMail& m) { m.Id.reset(); }},
      {"an empty id", [](RewardMail& m) { m.Id = ""; }},
      {"three spaces", [](RewardMail& m) { m.Id = "   "; }},
      {"no attachments", [](RewardMail& m) { m.Attachments.clear(); }},
      {"a count of 0",
       [](RewardMail& m) {
         // The valid attachment before it does not help: one count below 1 refuses the whole mail.
         m.Attachments.push_back({"K", "I", 0});
       }},
      {"a negative count", [](RewardMail& m) { m.Attachments[0].Count = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardInbox inbox;
    inbox.Enqueue(Mail("kept"));
    RewardMail mail = Mail("new");
    c.change(mail);
    try {
      inbox.Enqueue(mail);
      ADD_FAILURE() << "not refused";
    } catch (const RewardInboxRefusalError& refusal) {
      // The text is spelled out instead of taken from the constant, so a change to what the
      // screens show is noticed here.
      EXPECT_STREQ(refusal.what(), "Ödül içeriği geçersiz.");
    }
    ASSERT_EQ(inbox.Messages.size(), 1u);
    EXPECT_TRUE(inbox.Messages.contains("kept"));
  }
}

TEST(RewardInboxTest, TheInboxRoundTripsInBothProfiles) {
  const std::string save =
      R"({"Messages":{"vip:gift:3":{"Id":"vip:gift:3","Title":"Hediye","CreatedAt":1767000000,"ClaimedAt":0,)"
      R"("Archived":false,"VipLevel":3,"Attachments":[{"Kind":"Item","Item":"GeneralSpeedup5Minutes","Count":2}]}}})";
  // The server form writes absent texts as null, here the title and the item, while the save form
  // leaves them out.
  const std::string server =
      R"({"Messages":{"vip:gift:3":{"Id":"vip:gift:3","Title":null,"CreatedAt":0,"ClaimedAt":0,)"
      R"("Archived":false,"VipLevel":0,"Attachments":[{"Kind":"ShardChoice","Item":null,"Count":1}]}}})";
  EXPECT_EQ(Testing::RereadAs<RewardInbox>(save, Profile::Save), save);
  EXPECT_EQ(Testing::RereadAs<RewardInbox>(server, Profile::Server), server);
  // A null map reads as an empty one and is written back as an empty object.
  EXPECT_EQ(Testing::Reread<RewardInbox>(R"({"Messages":null})"), R"({"Messages":{}})");
  EXPECT_EQ(Testing::Reread<RewardMail>(R"({"Attachments":null})"),
            R"({"CreatedAt":0,"ClaimedAt":0,"Archived":false,"VipLevel":0,"Attachments":[]})");
}

TEST(RewardInboxTest, AServerInboxDropsMailsKeyedOtherThanByTheirOwnId) {
  Engine::LogCapture log;
  // Of the five mails, b carries another Id, the blank one fails although key and Id agree, and d
  // has no Id.
  const auto json = Engine::Json::Parse(
      R"({"Messages":{"a":{"Id":"a","Attachments":[{"Kind":"Item","Item":"x","Count":1}]},"b":{"Id":"c"},)"
      R"("   ":{"Id":"   "},"d":{},"e":{"Id":"e","ClaimedAt":"soon"}}})");
  ASSERT_TRUE(json.ok);
  const std::optional<RewardInbox> inbox = ReadServerRecord<RewardInbox>(json.Value, "RewardInbox");
  ASSERT_TRUE(inbox);
  std::vector<std::string> keys;
  for (const auto& [key, mail] : inbox->Messages) keys.push_back(key);
  // The mail with a member that does not fit keeps the rest of it.
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "e"}));
  // Three warnings belong to the dropped mails; the fourth is left for e, whose ClaimedAt is a
  // text.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[RewardInbox]"), 4);
  // A default-built value gives no inbox at all, which a caller can tell from an empty one.
  EXPECT_EQ(ReadServerRecord<RewardInbox>(Engine::Json::Value(), "RewardInbox"), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Core
