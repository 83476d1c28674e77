/*
 * Pins the JSON text of the quest section by comparing whole documents or pieces of them. Section
 * builds a filled document from three variable parts, and RereadAs takes it through a read and a
 * write in the save and server profiles. The committee test changes the ledger between the read
 * and the write, so that it sees which members stay in place. The last two tests cover absent
 * members and damaged keys; for the latter, DropUnreadableKeys works on the parsed value before
 * the record is read and Repair on the record afterwards.
 */
#include "core/save/quest_progress_save.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::RereadAs;

// A full crate, pasted into the chest reward, the growth reward and the pack. The round trip
// compares text, so its members stand in the order in which they must be written back.
const std::string Crate =
    R"({"TypeId":"SND-007","Version":2,"CommandLevel":12,"NameTr":"Tedarik","NameEn":"Supply","IconKey":"crate",)"
    R"("Resources":{"Ionex":300,"Metal":700}})";

// The committee's record as some build wrote it: its numbers and member order must come back as
// they were, whatever this build knows of it.
const std::string Committee = R"({"StartedAt":1767000000,"Score":12.50,"Zeta":[1,2.0],"Alpha":{"b":null}})";

// Pastes its arguments in as raw JSON, so "null" gives a null member; `crate` lands twice, in the
// growth reward and in the pack. The claims 40, 20 and the growth ids b, a are deliberately not
// sorted: a container that sorted them would break the round trip.
std::string Section(const std::string& mailed, const std::string& crate, const std::string& committee) {
  return R"({"Events":{"arena-preparation":{"Day":20400,"Kind":"ArenaSquadPreparationCompleted"},)"
         R"("arena:m-1":{"Day":20454,"Kind":"ArenaRankedCompleted"}},)"
         R"("Journal":{"Initialized":true,"StartedAt":1767000000,"Horizon":1767090000,"LastCommandLevel":12,)"
         R"("Totals":{"earned:Metal":140.5,"hunt":3.0},"Maxima":{"building:MetalMine":9.0},)"
         R"("Days":{"20454":{"Day":20454,"CommandLevel":12,"Budget":5000,"Unlocked":true,"AllBuildingsMax":false,)"
         R"("AllResearchMax":true,"MailFiled":true,"MailedChestRewards":)" +
         mailed +
         R"(,"Counters":{"build-seconds":900.0},"Claimed":[40,20]}},)"
         R"("Receipts":["hunt:7","login:20454"],"WorkCursors":{"build-seconds:job-1":1767003600},)"
         R"("GrowthCompleted":["growth:1:b","growth:1:a"],"GrowthClaimed":["growth:1:a"],)"
         R"("GrowthRewards207":{"growth:1:b":{"Metal":100,"Ionex":50,"SpeedupMinutes":5,"FluxTubes":1,"Velix":2,)"
         R"("Crate":)" +
         crate +
         R"(}},"CaptainKeysClaimed208":["captain-key:1"],"Milestones":[10],)"
         R"("Packs":{"pack-1":{"Metal":700,"Ionex":300,"Crate":)" +
         crate + R"(}},"Speedups":{"5":3,"60":1},"TypedSpeedups":{"Research":{"15":2}},"FluxTubes":4},"Committee":)" +
         committee + "}";
}

TEST(QuestProgressSaveTest, TheSectionRoundTripsInBothProfiles) {
  const std::string mailed =
      R"({"20":{"Metal":10,"Ionex":0,"SpeedupMinutes":0,"FluxTubes":0,"Velix":0,"Crate":)" + Crate + "}}";
  // No optional member is absent here, so both profiles must give back the very same text.
  const std::string save = Section(mailed, Crate, Committee);
  EXPECT_EQ(RereadAs<QuestProgressSave>(save, Profile::Save), save);
  EXPECT_EQ(RereadAs<QuestProgressSave>(save, Profile::Server), save);

  // Absent members: left out in the save profile, written as null for the server, and read
  // back as absent from either.
  const std::string noCrate = R"({"20":{"Metal":10,"Ionex":0,"SpeedupMinutes":0,"FluxTubes":0,"Velix":0}})";
  // The mailed reward lacks its Crate altogether, while the growth reward, the pack and the
  // committee are null: both forms of absence in one document.
  const std::string bare = Section(noCrate, "null", "null");
  std::string leftOut = bare;
  for (const std::string cut : {R"(,"Crate":null)", R"(,"Committee":null)"}) {
    // Searches again from the start after each cut, as the null Crate occurs twice. Each cut takes
    // the comma before the member, and the text stays valid JSON because the members cut are the
    // last of their objects.
    for (std::size_t at = leftOut.find(cut); at != std::string::npos; at = leftOut.find(cut))
      leftOut.erase(at, cut.size());
  }
  EXPECT_EQ(RereadAs<QuestProgressSave>(bare, Profile::Save), leftOut);
  std::string serverNoCrate = bare;
  // The other absent members already stand as null in `bare`; only the mailed reward still needs
  // its null Crate added.
  serverNoCrate.replace(serverNoCrate.find(noCrate), noCrate.size(),
                        R"({"20":{"Metal":10,"Ionex":0,"SpeedupMinutes":0,"FluxTubes":0,"Velix":0,"Crate":null}})");
  // Reads the text without the nulls, so those in the result must come from the writer and not
  // from the input.
  EXPECT_EQ(RereadAs<QuestProgressSave>(leftOut, Profile::Server), serverNoCrate);
}

// The committee ledger reads typed; what this build does not know of it stays where it stood
// when the ledger changes, and a field the object did not hold follows the ones it did.
TEST(QuestProgressSaveTest, TheCommitteeLedgerIsTypedAndKeepsWhatItDoesNotKnow) {
  // The ledger members that none of the objects below hold. A changed ledger appends them with
  // their empty values, in this order.
  const std::string rest = R"("Days":{},"Rewards":{},"Jobs":{},"Cursors":{},"Purchases":{},"Packs":{},"Receipts":[],)"
                           R"("WeeklyBonusRemainders":{})";
  struct Case {
    const char* Name;
    std::string Read;  // the ledger as some build wrote it
    std::function<void(QuestCommitteeSave&)> Change;
    std::string Written;  // none: left out
  };
  // In the second case StartedAt goes from 1767000000 to 1767000001 where it stands, 12.50 keeps
  // its last zero, and Tokens, Medals and the rest follow at the end. In the third, "tokens" is
  // read as Tokens and keeps its own spelling and first place when 3 becomes 4.
  const Case cases[] = {
      {"Unchanged", Committee, [](QuestCommitteeSave&) {}, Committee},
      {"AHeldFieldChanged", Committee, [](QuestCommitteeSave& c) { c.Ledger->StartedAt += 1; },
       R"({"StartedAt":1767000001,"Score":12.50,"Zeta":[1,2.0],"Alpha":{"b":null},"Tokens":0,"Medals":0,)" + rest +
           "}"},
      {"AFieldUnderAnotherCase", R"({"tokens":3,"Zeta":1})", [](QuestCommitteeSave& c) { c.Ledger->Tokens = 4; },
       R"({"tokens":4,"Zeta":1,"StartedAt":0,"Medals":0,)" + rest + "}"},
      {"ANewLedger", "null", [](QuestCommitteeSave& c) { c.Ledger.emplace().Medals = 2; },
       R"({"StartedAt":0,"Tokens":0,"Medals":2,)" + rest + "}"},
      {"ALedgerRemoved", Committee, [](QuestCommitteeSave& c) { c.Ledger.reset(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QuestProgressSave record;
    const auto result = Engine::Json::FromJsonText(R"({"Committee":)" + c.Read + "}", record);
    // Members this build does not know, such as Zeta, must not be reported as issues.
    ASSERT_TRUE(result.ok && result.Issues.empty());
    EXPECT_EQ(record.Committee.Ledger.has_value(), c.Read != "null");
    c.Change(record.Committee);
    const std::string written = Testing::SaveText(record);
    const std::size_t at = written.find(R"("Committee":)");
    // Removing the ledger must leave the member out, even though the object it was read from had
    // been kept.
    if (c.Written.empty()) {
      EXPECT_EQ(at, std::string::npos) << written;
    } else {
      ASSERT_NE(at, std::string::npos) << written;
      // `"Committee":` is 12 characters long, and the 13th taken off the length is the section's
      // closing brace. This works only while Committee is the section's last member.
      EXPECT_EQ(written.substr(at + 12, written.size() - at - 13), c.Written);
    }
  }
  QuestProgressSave typed;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Committee":)" + Committee + "}", typed).ok);
  EXPECT_EQ(typed.Committee.Ledger->StartedAt, 1'767'000'000);
}

// Compares written texts: a null or missing member, at the top or inside the journal, must leave
// the default in place.
TEST(QuestProgressSaveTest, MissingOrNullMembersReadAsANewRecord) {
  const std::string fresh = Testing::SaveText(QuestProgressSave{});
  for (const char* text : {R"({})", R"({"Events":null,"Journal":null,"Committee":null})",
                           R"({"Journal":{"GrowthRewards207":null,"Days":null}})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RereadAs<QuestProgressSave>(text, Profile::Save), fresh);
  }
  // Spelled out in full so that a changed default, name or member order shows up here. Committee
  // does not appear, as a new record has no ledger.
  EXPECT_EQ(fresh, R"({"Events":{},"Journal":{"Initialized":false,"StartedAt":0,"Horizon":0,"LastCommandLevel":0,)"
                   R"("Totals":{},"Maxima":{},"Days":{},"Receipts":[],"WorkCursors":{},"GrowthCompleted":[],)"
                   R"("GrowthClaimed":[],"GrowthRewards207":{},"CaptainKeysClaimed208":[],"Milestones":[],"Packs":{},)"
                   R"("Speedups":{},"TypedSpeedups":{},"FluxTubes":0}})");
}

// A damaged key or count costs only itself: the rest of the journal reads, with the entry
// dropped or fixed.
TEST(QuestProgressSaveTest, DamagedKeysAndCountsAreDroppedOrFixed) {
  struct Case {
    const char* Name;
    const char* Journal;
    const char* Expected;  // the journal's members that differ from a new one, as written
  };
  // Minutes "0" and "-5" are integers, so they pass the key check and fall to Repair, whereas
  // "five" goes before the read. The milestone 3000000000 is a number but exceeds the int32_t
  // maximum of 2147483647, so it is dropped like "ten". Expected texts that end in an open object
  // check just the start of that entry.
  const Case cases[] = {
      {"MinutesThatAreNoNumber", R"({"Speedups":{"five":3,"5":2}})", R"("Speedups":{"5":2})"},
      {"TypedMinutesThatAreNoNumber", R"({"TypedSpeedups":{"Repair":{"x":1,"30":1}}})",
       R"("TypedSpeedups":{"Repair":{"30":1}})"},
      {"NegativeCount", R"({"Speedups":{"5":-1,"15":1}})", R"("Speedups":{"15":1})"},
      {"MinutesBelowOne", R"({"TypedSpeedups":{"Research":{"0":4,"-5":1,"1":1}}})",
       R"("TypedSpeedups":{"Research":{"1":1}})"},
      {"NegativeTubes", R"({"FluxTubes":-3})", R"("FluxTubes":0)"},
      {"DayKeyThatIsNoNumber", R"({"Days":{"today":{"Day":3},"4":{"Day":4}}})", R"("Days":{"4":{"Day":4,)"},
      {"DayUnderAnotherKey", R"({"Days":{"4":{"Day":9}}})", R"("Days":{"4":{"Day":4,)"},
      {"MilestoneThatIsNoNumber", R"({"Milestones":["ten",10,3000000000]})", R"("Milestones":[10])"},
      {"ChestThatIsNoNumber", R"({"Days":{"4":{"Day":4,"Claimed":["x",20],"MailedChestRewards":{"y":{},"40":{}}}}})",
       R"("MailedChestRewards":{"40":{)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Engine::Json::Value section = Engine::Json::Parse(std::string(R"({"Journal":)") + c.Journal + "}").Value;
    // Has to come before FromJson: the check for no issues below holds only if the unreadable keys
    // are already gone.
    QuestProgressSave::DropUnreadableKeys(section);
    QuestProgressSave record;
    Engine::Json::ReadContext context;
    ASSERT_TRUE(Engine::Json::FromJson(section, record, context));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_FALSE(context.HasIssues()) << context.Issues().front().Message;
    record.Repair();
    const std::string written = Testing::SaveText(record);
    EXPECT_NE(written.find(c.Expected), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
