/*
 * Checks the committee records through their JSON text: a document is read into a record, written
 * again and compared as a string, so key order, number formatting and the handling of null all
 * count. The cases pair each record's Save text with its Server text, which differ in that Save
 * leaves out absent members and Server writes them as null. Further tests cover defaults, null
 * collections, the order kept by OrderedSet and the repairs made while a damaged server ledger is
 * read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/committee_account.h"
#include "core/save/committee_remote_view.h"
#include "core/save/committee_save.h"
#include "core/save/save_record_test_support.h"
#include "core/save/server_record_read.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;

// One record's expected texts: Save and Server are the same value in the two profiles, and Default
// is what "{}" becomes in the Save profile. Reread hides the record type, so cases of different
// types fit in one vector.
struct ProfileCase {
  const char* Name;
  std::string Save;
  std::string Server;
  std::string Default;
  std::function<std::string(std::string_view, Profile)> Reread;
};

// T cannot be deduced from the arguments and must be named by the caller. It only selects which
// RereadAs instantiation is stored.
template <typename T>
ProfileCase CaseOf(const char* name, std::string save, std::string server, std::string defaults) {
  return ProfileCase{name, std::move(save), std::move(server), std::move(defaults), &RereadAs<T>};
}

// Shared by the rewards and packs of the ledger case, so a change to the snapshot's written form
// is made once here.
const std::string Crate =
    R"({"TypeId":"SND-007","Version":2,"CommandLevel":12,"NameTr":"Tedarik","NameEn":"Supply","IconKey":"crate",)"
    R"("Resources":{"Ionex":300,"Metal":700}})";

// A ledger with nothing in it, in the Save profile. It serves as the default of the ledger case,
// as a nested value in the view and account cases, and as the expected result when every
// collection is null.
const std::string EmptyLedger =
    R"({"StartedAt":0,"Tokens":0,"Medals":0,"Days":{},"Rewards":{},"Jobs":{},"Cursors":{},"Purchases":{},)"
    R"("Packs":{},"Receipts":[],"WeeklyBonusRemainders":{}})";

std::vector<ProfileCase> Cases() {
  // Quests and Contracts are deliberately out of sorted order, because a set must write them as
  // read. Counters is a std::map and comes out in byte order, where "CreatureWin" precedes
  // "cap:hunt" since capitals sort before small letters. The score 12.50 must keep its trailing
  // zero.
  const std::string day =
      R"({"Closed":true,"CommandLevel":12,"Eligible":true,"ChestCount":6,"Score":12.50,"ScoreReachedAt":1767003600,)"
      R"("Counters":{"CreatureWin":2,"cap:hunt":0.125},"Quests":["daily:3","daily:1"],"Contracts":[2,0],)"
      R"("Rarities":[0,1,2,3]})";
  // Everything in a reward after its Crate, including the closing brace, so the same text can end
  // a reward with a crate and one without.
  const std::string rewardTail =
      R"("Day":20454,"CommandLevel":12,"Tokens":5,"Medals":1,"Bags":2,"Velix":0,"DiamondKeys":0,)"
      R"("PlatinumKeys":1,"Speedup":"Research","Claimed":true,"Delivered":false,"Automatic":true})";
  // Stops just inside the second reward's opening brace, the one place where the two profiles of
  // this ledger differ.
  const std::string ledgerHead = R"({"StartedAt":1767000000,"Tokens":40,"Medals":3,"Days":{"20454":)" + day +
                                 R"(},"Rewards":{"day:20454:0":{"Crate":)" + Crate + "," + rewardTail +
                                 R"(,"week:20454:1":{)";
  // Jobs holds doubles, so a whole number of seconds is written as 10800.0, while the bonus
  // remainder is a Decimal and keeps its scale as 0.50.
  const std::string ledgerTail =
      rewardTail +
      R"(},"Jobs":{"craft:1767000000":10800.0},"Cursors":{"main:Metal":1767003600},"Purchases":{"20454:Overflow":2},)"
      R"("Packs":{"day:20454:0":{"Crate":)" +
      Crate +
      R"(,"Resources":{"Metal":700},"Count":2}},"Receipts":["CreatureWin:hunt:1:3600:1767000000"],)"
      R"("WeeklyBonusRemainders":{"personal:20454":0.50}})";
  const std::string ledgerSave = ledgerHead + ledgerTail;
  // The second reward has no crate. Save goes straight on with "Day", while Server first writes
  // "Crate":null.
  const std::string ledgerServer = ledgerHead + R"("Crate":null,)" + ledgerTail;
  // An empty list and an absent one are different values: in the view case "Weekly":[] is written
  // in both profiles, but the absent "Alliances" is left out of Save and is null in Server. The
  // expected defaults also show which members are optional, as a view read from "{}" writes only
  // Protocol and Now.
  return {
      CaseOf<CommitteeDay>("day", day, day,
                           R"({"Closed":false,"CommandLevel":0,"Eligible":false,"ChestCount":3,"Score":0,)"
                           R"("ScoreReachedAt":0,"Counters":{},"Quests":[],"Contracts":[]})"),
      CaseOf<CommitteeSave>("ledger", ledgerSave, ledgerServer, EmptyLedger),
      CaseOf<CommitteePack>("pack", R"({"Resources":{},"Count":0})", R"({"Crate":null,"Resources":{},"Count":0})",
                            R"({"Resources":{},"Count":0})"),
      CaseOf<CommitteeRemoteView>(
          "view",
          R"({"Protocol":1,"Now":1767003600,"Ledger":)" + EmptyLedger +
              R"(,"Alliance":{"Alliance":"al-1","Name":"Kuzey","Week":20454,"Target":5000,"ReachedAt":0,)"
              R"("Members":["p-1","p-2"],"Contributions":{"p-1":120},"Reached":1,"Score":1200,)"
              R"("RetiredContribution":0},"Badge":{"Rank":2,"Until":1767600000},"Daily":[{"Id":"p-1","Name":"Ayşe",)"
              R"("Rank":1,"Score":45.25,"ReachedAt":1767003000,"FullDays":0}],"Weekly":[],)"
              R"("LastChest":[{"CaptainId":"CAP_B01","Seal":true,"Shards":0,"Percent":0.0}]})",
          R"({"Protocol":1,"Now":1767003600,"Ledger":)" + EmptyLedger +
              R"(,"Alliance":{"Alliance":"al-1","Name":"Kuzey","Week":20454,"Target":5000,"ReachedAt":0,)"
              R"("Members":["p-1","p-2"],"Contributions":{"p-1":120},"Reached":1,"Score":1200,)"
              R"("RetiredContribution":0},"Badge":{"Rank":2,"Until":1767600000},"Daily":[{"Id":"p-1","Name":"Ayşe",)"
              R"("Rank":1,"Score":45.25,"ReachedAt":1767003000,"FullDays":0}],"Weekly":[],"Alliances":null,)"
              R"("LastChest":[{"CaptainId":"CAP_B01","Seal":true,"Shards":0,"Percent":0.0}],"LastDssa":null})",
          R"({"Protocol":1,"Now":0})"),
      CaseOf<CommitteeAccount>(
          "account",
          R"({"Ledger":)" + EmptyLedger +
              R"(,"Commands":{"r-1":"ok"},"Jobs":{"building:7:2:100":{"Kind":"build","End":200,"Minutes":1.5,)"
              R"("Reserved":0,"ObservedAt":150,"Settled":false}},"LastObserved":150,"ProductionCredited":{},)"
              R"("PaidResearch":["r:1"],"RepairCredits":{"wall":2},"DamageReceipts":[],"LastChest":[]})",
          R"({"Ledger":)" + EmptyLedger +
              R"(,"Commands":{"r-1":"ok"},"Jobs":{"building:7:2:100":{"Kind":"build","End":200,"Minutes":1.5,)"
              R"("RepairKey":null,"Reserved":0,"ObservedAt":150,"Settled":false}},"LastObserved":150,)"
              R"("ProductionCredited":{},"PaidResearch":["r:1"],"RepairCredits":{"wall":2},"DamageReceipts":[],)"
              R"("LastChest":[],"LastDssa":null})",
          R"({"Ledger":)" + EmptyLedger +
              R"(,"Commands":{},"Jobs":{},"LastObserved":0,"ProductionCredited":{},"PaidResearch":[],)"
              R"("RepairCredits":{},"DamageReceipts":[],"LastChest":[]})"),
      CaseOf<CommitteeSharedState>(
          "shared state",
          R"({"StartedAt":5,"Alliances":{},"ClosedRanks":["20447"],"SharedAlliance":{"p-1":3},"PvpPairReady":{},)"
          R"("Badges":{"al-1":{"Rank":1,"Until":9}},"ClosedAllianceWeeks":[20447,20440]})",
          R"({"StartedAt":5,"Alliances":{},"ClosedRanks":["20447"],"SharedAlliance":{"p-1":3},"PvpPairReady":{},)"
          R"("Badges":{"al-1":{"Rank":1,"Until":9}},"ClosedAllianceWeeks":[20447,20440]})",
          R"({"StartedAt":0,"Alliances":{},"ClosedRanks":[],"SharedAlliance":{},"PvpPairReady":{},"Badges":{},)"
          R"("ClosedAllianceWeeks":[]})"),
  };
}

TEST(CommitteeRecordsTest, EveryRecordRoundTripsInBothProfilesKeepingDecimalScales) {
  for (const ProfileCase& c : Cases()) {
    // Names the case in a failure message, since all of them run through the same expectations.
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Save, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Save, Profile::Server), c.Server);
    // The explicit nulls of the Server text must read as absent, otherwise they would show up
    // again in the Save text.
    EXPECT_EQ(c.Reread(c.Server, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Server, Profile::Server), c.Server);
    // A document without any keys must give the record's own initialisers.
    EXPECT_EQ(c.Reread("{}", Profile::Save), c.Default);
  }
}

TEST(CommitteeRecordsTest, NewRecordsCarryTheirDefaultsAndNullCollectionsStayEmpty) {
  EXPECT_EQ(CommitteeDay().ChestCount, 3);
  EXPECT_EQ(CommitteeDay().Rarities, std::nullopt);
  EXPECT_EQ(CommitteeReward().Speedup, "General");
  EXPECT_EQ(CommitteeRemoteView().Protocol, 1);
  // Null for a collection counts as empty rather than as a failed read, so the result is the same
  // text as an untouched ledger.
  EXPECT_EQ(Testing::Reread<CommitteeSave>(
                R"({"Days":null,"Rewards":null,"Jobs":null,"Cursors":null,"Purchases":null,"Packs":null,)"
                R"("Receipts":null,"WeeklyBonusRemainders":null})"),
            EmptyLedger);
  EXPECT_EQ(Testing::Reread<CommitteeDay>(R"({"Counters":null,"Quests":null,"Contracts":null,"Rarities":null})"),
            Testing::Reread<CommitteeDay>("{}"));
  // Speedup is a plain string and cannot be absent, so null leaves its default, "General".
  EXPECT_EQ(Testing::Reread<CommitteeReward>(R"({"Speedup":null})"), Testing::Reread<CommitteeReward>("{}"));
}

TEST(CommitteeRecordsTest, SetsKeepTheFirstOfRepeatedEntriesInTheirOrder) {
  // The second "b" and the second 3 are dropped, and the first ones keep their places: [3,1,3]
  // becomes [3,1], not the sorted [1,3].
  EXPECT_EQ(Testing::Reread<CommitteeDay>(R"({"Quests":["b","a","b"],"Contracts":[3,1,3]})"),
            R"({"Closed":false,"CommandLevel":0,"Eligible":false,"ChestCount":3,"Score":0,"ScoreReachedAt":0,)"
            R"("Counters":{},"Quests":["b","a"],"Contracts":[3,1]})");
  OrderedSet<std::string> set{"x", "y", "x"};
  EXPECT_EQ(set.size(), 2u);
  // Insert returns false for an entry already held, and Erase returns true when it removed one.
  // With "x" gone, "y" becomes the first entry.
  EXPECT_FALSE(set.Insert("y"));
  EXPECT_TRUE(set.Erase("x"));
  EXPECT_EQ(*set.begin(), "y");
}

TEST(CommitteeRecordsTest, AServerLedgerDropsBadDayKeysRaritiesAndContractsWithALineEach) {
  // Must exist before the record is read, since the warnings counted at the end are logged during
  // that read.
  Engine::LogCapture log;
  // Five defects: two day keys that are not 64-bit integers (one is text, one is too large), a
  // Rarities list of three entries, and the contracts 4 and -1. Day 20455 is valid and must come
  // through unchanged.
  const auto json = Engine::Json::Parse(
      R"({"Protocol":2,"Ledger":{"Tokens":7,"Days":{"x":{},"99999999999999999999":{},)"
      R"("20454":{"Rarities":[1,2,3],"Contracts":[0,4,-1,3]},"20455":{"Rarities":[0,0,1,2],"Contracts":[1]}}}})");
  ASSERT_TRUE(json.ok);
  const std::optional<CommitteeRemoteView> view = ReadServerRecord<CommitteeRemoteView>(json.Value, "Committee");
  // ASSERT leaves the test on failure, so the dereferences below are reached only with a view that
  // has a ledger.
  ASSERT_TRUE(view && view->Ledger);
  // Kept as read: the event screens refuse it.
  EXPECT_EQ(view->Protocol, 2);
  EXPECT_EQ(view->Ledger->Tokens, 7);
  // Only 20454 and 20455 remain. A bad key costs its own day, not the whole ledger.
  ASSERT_EQ(view->Ledger->Days.size(), 2u);
  const CommitteeDay& damaged = view->Ledger->Days.at(20454);
  EXPECT_EQ(damaged.Rarities, std::nullopt);
  // Copied into a vector to compare the order too: [0,4,-1,3] loses 4 and -1, and 0 and 3 stay in
  // sequence.
  EXPECT_EQ(std::vector<int32_t>(damaged.Contracts.begin(), damaged.Contracts.end()), (std::vector<int32_t>{0, 3}));
  const CommitteeDay& sound = view->Ledger->Days.at(20455);
  // Rarities is a list, not a set, so the repeated 0 must survive.
  EXPECT_EQ(sound.Rarities, (std::vector<int32_t>{0, 0, 1, 2}));
  EXPECT_EQ(sound.Contracts.size(), 1u);
  // The two tags separate the stages: the bad keys are reported by the read under the name passed
  // to it, and the other three defects by CommitteeSave::Repair. The closing bracket keeps
  // "[Committee]" from matching "[CommitteeSave]".
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Committee]"), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[CommitteeSave]"), 3);
}

}  // namespace
}  // namespace QuarnHalvane::Core
