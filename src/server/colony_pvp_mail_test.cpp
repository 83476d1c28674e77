/*
 * Checks that the server's new battle reports and convoy notices reach the local mailbox once,
 * numbered by the local side. The helpers build message and mailbox texts, Merge runs on three
 * such documents, and FiledIn reduces the merged messages to id, kind and time for comparison. The
 * cases cover duplicates, mail deleted on the phone, local ids that do not load, and server
 * messages that must refuse the merge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

// The time is written to both the message and the report inside it, so a check on the message's
// time holds whichever of the two the filing uses.
std::string Report(int id, const char* reportId, int64_t at) {
  return "{\"Id\": " + std::to_string(id) + ", \"Kind\": 0, \"Timestamp\": " + std::to_string(at) +
         ", \"IsRead\": false, \"Pvp\": {\"ReportId\": \"" + reportId + "\", \"Timestamp\": " + std::to_string(at) +
         ", \"TurnCount\": 4}}";
}
std::string Notice(int id, const char* orderId, int64_t closed) {
  return "{\"Id\": " + std::to_string(id) + ", \"Kind\": 2, \"Timestamp\": " + std::to_string(closed) +
         ", \"IsRead\": true, \"Convoy\": {\"Id\": \"" + orderId + "\", \"ClosedAt\": " + std::to_string(closed) + "}}";
}
// The next id is not worked out from the messages. An emptied mailbox can thus still say 3, as one
// that has already given out ids 1 and 2.
std::string Mail(const std::vector<std::string>& messages, int next) {
  std::string text = "{\"Mail\": {\"Messages\": [";
  for (std::size_t at = 0; at < messages.size(); ++at) text += (at ? ", " : "") + messages[at];
  return text + "], \"NextId\": " + std::to_string(next) + "}}";
}

struct Filed {
  int32_t Id;
  std::string Kind;  // "pvp:<report id>" or "convoy:<order id>"
  int64_t Timestamp;
};

// Follows pointers without checks, so it needs a successful merge in which each message has an
// integer Id and Timestamp.
std::vector<Filed> FiledIn(const MergeOutcome& outcome) {
  std::vector<Filed> filed;
  for (const Engine::Json::Value& message : *outcome.At("Mail")->Find("Messages")->TryGetArray()) {
    const Engine::Json::Value* pvp = message.Find("Pvp");
    const Engine::Json::Value* convoy = message.Find("Convoy");
    // A null member counts as absent, so a message written with an empty Pvp beside its Convoy is
    // still listed as a convoy.
    std::string kind = pvp && !pvp->IsNull()         ? "pvp:" + *pvp->Find("ReportId")->TryGetString()
                       : convoy && !convoy->IsNull() ? "convoy:" + *convoy->Find("Id")->TryGetString()
                                                     : "other";
    filed.push_back(
        {static_cast<int32_t>(*message.Find("Id")->TryGetInt64()), kind, *message.Find("Timestamp")->TryGetInt64()});
  }
  return filed;
}

TEST(ColonyPvpMail, FilesTheServersNewReportsAndNoticesIntoTheLocalMailbox) {
  const std::string base = Mail({Report(1, "r1", 100)}, 2);
  // The phone read and filed its own mail since; its ids run ahead of the server's.
  const std::string local = Mail({Report(1, "r1", 100), Notice(2, "local-order", 150), Report(3, "r2", 160)}, 4);
  // The server knows r1 (in the baseline), r2 (the phone has it already), a new r3 and an order.
  const std::string server = Mail(
      {Report(1, "r1", 100), Report(2, "r2", 160), Report(3, "r3", 170), Notice(4, "o9", 180), Report(5, "r3", 170)},
      6);
  const MergeOutcome outcome = Merge(base, local, server);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const std::vector<Filed> filed = FiledIn(outcome);
  // Three local messages plus r3 and o9. The baseline holds r1, the phone already has r2, and the
  // second r3 meets the one just filed. ASSERT stops the test here, before the indexes below could
  // run past the end.
  ASSERT_EQ(filed.size(), 5u);
  EXPECT_EQ(filed[2].Kind, "pvp:r2");
  // The server's ids 3 and 4 are not kept: the local NextId of 4 numbers r3 as 4 and o9 as 5,
  // which leaves NextId at 6.
  EXPECT_EQ(filed[3].Id, 4);
  EXPECT_EQ(filed[3].Kind, "pvp:r3");
  EXPECT_EQ(filed[3].Timestamp, 170);
  EXPECT_EQ(filed[4].Id, 5);
  EXPECT_EQ(filed[4].Kind, "convoy:o9");
  EXPECT_EQ(filed[4].Timestamp, 180);
  EXPECT_EQ(outcome.At("Mail")->Find("NextId")->TryGetInt64(), 6);
}

TEST(ColonyPvpMail, WhatTheBaselineAlreadyHadIsNotFiledAgain) {
  // The player deleted the notice and the report locally: the server's copies must not bring
  // them back.
  const std::string base = Mail({Notice(1, "o1", 50), Report(2, "r0", 55)}, 3);
  const MergeOutcome outcome =
      Merge(base, Mail({}, 3), Mail({Notice(1, "o1", 50), Report(2, "r0", 55), Report(3, "r1", 60)}, 4));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const std::vector<Filed> filed = FiledIn(outcome);
  // Of the server's three messages only r1 is missing from the baseline, so it is the one that may
  // appear.
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(filed[0].Kind, "pvp:r1");
}

TEST(ColonyPvpMail, TheLocalMailboxLoadsAsTheSaveDoes) {
  // Ids of 0 and repeated ids are dropped by the load, as when the save is read.
  const MergeOutcome outcome = Merge(Mail({}, 1), Mail({Report(0, "a", 1), Report(2, "b", 2), Report(2, "c", 3)}, 3),
                                     Mail({Report(1, "n", 9)}, 2));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const std::vector<Filed> filed = FiledIn(outcome);
  // Report a has id 0 and c repeats id 2, which leaves b. The new report n then takes id 3, the
  // local NextId, not the 1 it had on the server.
  ASSERT_EQ(filed.size(), 2u);
  EXPECT_EQ(filed[0].Kind, "pvp:b");
  EXPECT_EQ(filed[1].Kind, "pvp:n");
  EXPECT_EQ(filed[1].Id, 3);
}

TEST(ColonyPvpMail, AServerReportThatDoesNotFitIsRefused) {
  // Each text fails at a later step than the one before or deeper in the record: a message that is
  // no object, a Pvp that is no object, a ReportId that is no text, and a report whose Timestamp
  // cannot be read.
  for (const char* message : {R"("text")", R"({"Id": 1, "Pvp": "r1"})", R"({"Id": 1, "Pvp": {"ReportId": 7}})",
                              R"({"Id": 1, "Pvp": {"ReportId": "r", "Timestamp": "later"}})"})
    EXPECT_EQ(Merge(Mail({}, 1), Mail({}, 1), Mail({message}, 2)).error, Conflict("Mail")) << message;
}

}  // namespace
}  // namespace QuarnHalvane::Server
