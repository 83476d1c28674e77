/*
 * Pins the JSON text of the records a linked colony and the server exchange, and of the link
 * section in the save. Most checks compare exact strings, so member order, number form and nulls
 * all count. Two forms of text occur: in the server profile an empty AutoRally is written as null,
 * in the save profile it is left out. Read and HuntOrder supply the parsing step and a sample
 * order, and the later tests turn to reading: missing collections, wrongly typed members and
 * defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/save/auto_rally_instruction.h"
#include "core/save/colony_dispatch.h"
#include "core/save/colony_expedition.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_request.h"
#include "core/save/colony_link_save.h"
#include "core/save/frontier_rally.h"
#include "core/save/game_save_data.h"
#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;
using Testing::ServerText;

// Parses the text into a default-built T. A failed read marks the test as failed but does not stop
// it, so the caller still gets a record. Issues with single members leave the result ok, so a
// caller who cares about them must pass a vector, whose old content is replaced.
template <typename T>
T Read(std::string_view text, std::vector<Engine::Json::ReadIssue>* issues = nullptr) {
  T record;
  const auto result = Engine::Json::FromJsonText(text, record);
  EXPECT_TRUE(result.ok) << result.error;
  if (issues != nullptr) *issues = result.Issues;
  return record;
}

// A filled-in hunt order shared by several tests. The gather rates, Capacity and Rally keep their
// defaults, so the expected text also shows how untouched members are written. Changing a value
// here means changing the digest test's literal as well.
ColonyDispatch HuntOrder() {
  ColonyDispatch order;
  order.Id = "0f8e3d2c1b0a49f8a7e6d5c4b3a29180";
  order.Slot = 2;
  order.Operation = "hunt";
  order.HuntProtocol207 = 1;
  order.FluxProtocol207 = 1;
  order.Target = "frontier-creature-41";
  // Each entry is unit id, tier and count: 120 of Unit_Raider at tier 3 and 40 of Unit_Robot at
  // tier 1.
  order.Fleet.Entries = {{"Unit_Raider", 3, 120}, {"Unit_Robot", 1, 40}};
  order.Fleet.AssignedCaptainId = "CAP_B01";
  // 1.25f has an exact binary form, so it prints as 1.25 whether held as a float or a double; 1.1f
  // widened to a double would print its rounding error. Never shows up in the text as
  // 9223372036854775807, the largest int64_t.
  order.Modifiers = {ProductionModifierRecord::From(ProductionModifier(
      "research:raider", 1.25f, ProductionModifier::Never, ModifierTarget::UnitAttack, "", ModifierOperation::Additive,
      ModifierScope{UnitFamily::Ship, Combat::ShipClass::Raider, 2, 0, {Combat::ShipClass::Civilian}}, 1700000000))};
  order.Speed = 12.5;
  order.Navigation = 0.1;
  order.FluxCost = 10;
  return order;
}

// What the server takes its digest over: members in their fixed order, enums as numbers, nulls
// written, doubles shortest with ".0" when whole. The roster is the roster's own text.
TEST(ColonyLinkRecordsTest, ADispatchIsWrittenAsTheDigestExpects) {
  const ColonyDispatch order = HuntOrder();
  // Adjacent literals join without a separator, so the commas have to stand inside them. The
  // roster part comes from its own writer, so a change of the roster's format does not fail this
  // test.
  const std::string expected =
      R"({"GatherReturnProtocol208":0,"Id":"0f8e3d2c1b0a49f8a7e6d5c4b3a29180","Slot":2,"Operation":"hunt",)"
      R"("HuntProtocol207":1,"FluxProtocol207":1,"Target":"frontier-creature-41","Fleet":{"Entries":[)"
      R"({"UnitId":"Unit_Raider","Tier":3,"Count":120},{"UnitId":"Unit_Robot","Tier":1,"Count":40}],)"
      R"("AssignedCaptainId":"CAP_B01","IsEmpty":false},"Captains":)" +
      ServerText(CaptainRosterSaveData{}) +
      R"(,"Modifiers":[{"sourceId":"research:raider","multiplier":1.25,"startTimestamp":1700000000,)"
      R"("endTimestamp":9223372036854775807,"target":7,"resourceId":null,"operation":0,"scope":{"unitFamily":1,)"
      R"("shipClass":1,"minTier":2,"maxTier":0,"excludeShipClasses":[4]}}],"Speed":12.5,"Navigation":0.1,)"
      R"("GatherRate":0.0,"GatherBaseRate":0.0,"Capacity":0,"FluxCost":10,"Rally":null})";
  EXPECT_EQ(ServerText(order), expected);
  // Reading and writing again must give the same text, or a digest taken over an order that had
  // been read would differ from the one taken before.
  EXPECT_EQ(RereadAs<ColonyDispatch>(expected, Profile::Server), expected);
}

TEST(ColonyLinkRecordsTest, ARequestIsWrittenWithItsResourcesInTheirOrder) {
  ColonyLinkRequest request;
  request.Profile = "5d41402abc4b2a76b9719d911017c592";
  request.Buildings = {{"CommandCenter", 5}, {"Shipyard", 3}};
  // The names are not in alphabetical order and the expected text repeats them as they stand, so a
  // map that sorts its keys would fail here.
  request.Resources = {{"Metal", 1200.5}, {"Ionex", 300.0}, {"Water", 0.0}, {"EnergyCrystal", 12.0}};
  const std::string plain =
      R"({"GatherReturnProtocol208":0,"Profile":"5d41402abc4b2a76b9719d911017c592",)"
      R"("Buildings":{"CommandCenter":5,"Shipyard":3},)"
      R"("Resources":{"Metal":1200.5,"Ionex":300.0,"Water":0.0,"EnergyCrystal":12.0},"Dispatch":null,)"
      R"("Recall":null,"RallyAction":null,"RallyMemberOrder208":null,"Rally":null,"Claim":null,"AutoRally":null})";
  EXPECT_EQ(ServerText(request), plain);
  EXPECT_EQ(RereadAs<ColonyLinkRequest>(plain, Profile::Server), plain);

  // The same request now carries an order, a recall, a claim and an auto-rally command. The
  // members left alone must still appear as null between them.
  request.GatherReturnProtocol208 = 1;
  request.Dispatch = HuntOrder();
  request.Recall = ColonyRecall{"aa", "0f8e3d2c1b0a49f8a7e6d5c4b3a29180"};
  request.Claim = "reward-1";
  request.AutoRally = AutoRallyCommand{"cc", "dd", false, std::nullopt};
  const std::string carrying = ServerText(request);
  // The match runs from Dispatch to the closing brace, as the plain request has already covered
  // the front. The recall shows no Charged member because it is empty and omitted.
  EXPECT_NE(carrying.find(R"("Dispatch":)" + ServerText(HuntOrder()) +
                          R"(,"Recall":{"Id":"aa","Mission":"0f8e3d2c1b0a49f8a7e6d5c4b3a29180"},)"
                          R"("RallyAction":null,"RallyMemberOrder208":null,"Rally":null,"Claim":"reward-1",)"
                          R"("AutoRally":{"Id":"cc","Registration":"dd","Enable":false,"Template":null}})"),
            std::string::npos)
      << carrying;
  EXPECT_EQ(RereadAs<ColonyLinkRequest>(carrying, Profile::Server), carrying);
}

// One row per record: what a new one writes, and its full text reading back the same, with its
// member names in lower case too, and unknown members ignored.
TEST(ColonyLinkRecordsTest, EveryRecordReadsBackWhatItWrites) {
  // Default is the text of a record read from an empty object, and Full is a text with its members
  // filled in. Reread hides the record's type behind std::function, so one array can hold rows for
  // different records.
  struct Case {
    const char* Name;
    std::string Default;
    std::string Full;
    std::function<std::string(std::string_view)> Reread;
  };
  // The type_identity argument carries no data; it lets T be deduced from an ordinary call. The
  // result is a second lambda fixed to that T.
  const auto reread = []<typename T>(std::type_identity<T>) {
    return [](std::string_view text) { return RereadAs<T>(text, Profile::Server); };
  };
  // An empty HeadquartersStartedAt is left out of the territory binding, while the auto-rally
  // command writes its empty members as null. The full rally uses capacity 4, so the default of 5
  // cannot hide a member that was not read, and it lists participant o2 before o1, so sorted keys
  // would fail.
  const Case cases[] = {
      {"recall", R"({"Id":"","Mission":""})", R"({"Id":"r1","Mission":"m1"})",
       reread(std::type_identity<ColonyRecall>{})},
      {"flux debit",
       R"({"AcceptedAt":0,"Amount":0,"Before":{"Current":0,"LastRegenAt":0,"PaidPacketsToday":0,"PaidPacketDayKey":0},)"
       R"("After":{"Current":0,"LastRegenAt":0,"PaidPacketsToday":0,"PaidPacketDayKey":0}})",
       R"({"AcceptedAt":1700000100,"Amount":10,"Before":{"Current":500,"LastRegenAt":1700000000,)"
       R"("PaidPacketsToday":1,"PaidPacketDayKey":19675},"After":{"Current":490,"LastRegenAt":1700000100,)"
       R"("PaidPacketsToday":1,"PaidPacketDayKey":19675}})",
       reread(std::type_identity<ColonyFluxDebit207>{})},
      {"territory binding", R"({"Alliance":"","TargetOwner":"","ProtectedUntil":0,"HeadquartersAlliance":""})",
       R"({"Alliance":"a1","TargetOwner":"a2","ProtectedUntil":1700003600,"HeadquartersAlliance":"a2",)"
       R"("HeadquartersStartedAt":1699990000})",
       reread(std::type_identity<TerritoryTargetBinding207>{})},
      {"auto-rally command", R"({"Id":"","Registration":null,"Enable":false,"Template":null})",
       R"({"Id":"c1","Registration":null,"Enable":true,"Template":)" + ServerText(HuntOrder()) + "}",
       reread(std::type_identity<AutoRallyCommand>{})},
      {"auto-rally instruction",
       R"({"HullAuthority207":false,"ReleaseAcknowledged207":false,"Id":"","Profile":"","Alliance":"","Template":)" +
           ServerText(ColonyDispatch{}) + R"(,"Enabled":false,"BusyOrder":null,"Reason":null,"Sequence":0})",
       R"({"HullAuthority207":true,"ReleaseAcknowledged207":true,"Id":"i1","Profile":"p1","Alliance":"a1",)"
       R"("Template":)" +
           ServerText(HuntOrder()) +
           R"(,"Enabled":true,"BusyOrder":"o7","Reason":"Birlik rallisi bekleniyor.","Sequence":42})",
       reread(std::type_identity<AutoRallyInstruction>{})},
      {"auto-rally receipt", R"({"Id":"","Digest":"","Error":null})",
       R"({"Id":"c1","Digest":"ab12","Error":"Rally Ofisi kapalı."})", reread(std::type_identity<AutoRallyReceipt>{})},
      {"rally",
       R"({"Id":"","Owner":"","Alliance":"","Target":"","OpenedAt":0,"ExpiresAt":0,"LaunchedAt":0,"BattleAt":0,)"
       R"("FinishAt":0,"Resolved":false,"Success":false,"Error":"","Capacity":5,"Orders":[],"GiftRecipients":[],)"
       R"("Participants":{}})",
       R"({"Id":"rl1","Owner":"p1","Alliance":"a1","Target":"centre","OpenedAt":1,"ExpiresAt":2,"LaunchedAt":3,)"
       R"("BattleAt":4,"FinishAt":5,"Resolved":true,"Success":true,"Error":"","Capacity":4,"Orders":["o1","o2"],)"
       R"("GiftRecipients":["p2"],"Participants":{"o2":"p2","o1":"p1"}})",
       reread(std::type_identity<FrontierRally>{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread("{}"), c.Default);
    EXPECT_EQ(c.Reread(c.Full), c.Full);
    // Names match on reading whatever their case, but are written back in their proper case, hence
    // the comparison with the unchanged Full.
    EXPECT_EQ(c.Reread(LowerCaseNames(c.Full)), c.Full);
    // substr(1) cuts the opening brace off Full so that the unknown member can be put in front.
    // Its value nests an array, an object and a null, which the reader has to skip as a whole to
    // find the real members after it.
    EXPECT_EQ(c.Reread(R"({"Unknown":[1,{"x":null}],)" + c.Full.substr(1)), c.Full);
  }
}

TEST(ColonyLinkRecordsTest, ANewLinkHasAFreshProfileAndEmptyCollections) {
  const ColonyLinkSave link = ColonyLinkSave::New();
  // The profile is 32 lower-case hex digits without dashes, and the next check wants a second link
  // to get a different one.
  EXPECT_TRUE(std::regex_match(link.Profile, std::regex("[0-9a-f]{32}"))) << link.Profile;
  EXPECT_NE(ColonyLinkSave::New().Profile, link.Profile);
  EXPECT_FALSE(link.Account.has_value());
  // A new link is complete because its collections are present, though empty; a missing one would
  // make it incomplete.
  EXPECT_TRUE(link.IsComplete());
  // The profile differs on each run, so it is spliced into the expected text instead of being
  // written out.
  EXPECT_EQ(ServerText(link), R"({"Profile":")" + link.Profile +
                                  R"(","Account":null,"Pending":[],"Applied":[],"AppliedBattleReports":[],)"
                                  R"("Recalls":[],"Unloaded":{},"RewardClaims":[],"AppliedRewards":[],)"
                                  R"("StoredItems":{},"AutoRally":null,"PendingAutoRally":null})");

  // Read back from either profile's text, the profile and the missing account stay.
  for (const std::string& text : {ServerText(link), Testing::SaveText(link)}) {
    SCOPED_TRACE(text);
    const auto read = Read<ColonyLinkSave>(text);
    EXPECT_EQ(read.Profile, link.Profile);
    EXPECT_FALSE(read.Account.has_value());
    EXPECT_TRUE(read.IsComplete());
    EXPECT_EQ(ServerText(read), ServerText(link));
  }
}

// The server's copy is merged only when complete, so an absent or null collection must read as
// missing, never as empty.
TEST(ColonyLinkRecordsTest, AMissingCollectionIsToldApartFromAnEmptyOne) {
  // Applied repeats "a" and RewardClaims puts w2 before w1, so that the checks at the end can tell
  // a set without repeats from a list that keeps its order. Each row below is made by cutting or
  // changing one member of this text.
  const std::string complete =
      R"({"Profile":"p","Account":"acc-1","Pending":[],"Applied":["a","b","a"],"AppliedBattleReports":[],)"
      R"("Recalls":[{"Id":"r1","Mission":"m1"}],"Unloaded":{"Metal":10.5,"Ionex":2.0},"RewardClaims":["w2","w1"],)"
      R"("AppliedRewards":[],"StoredItems":{"BlueCaptainSkillBook":3},"AutoRally":null,"PendingAutoRally":null})";
  struct Case {
    const char* Name;
    std::string Text;
    bool Complete;
    std::function<bool(const ColonyLinkSave&)> Missing;
  };
  // Where the value of `member` starts and ends in the complete text.
  const auto span = [&](const std::string& member) {
    // The closing quote and the colon are part of the search, so Applied does not match
    // AppliedBattleReports or AppliedRewards.
    const std::size_t at = complete.find("\"" + member + "\":");
    // Skips the name, its two quotes and the colon. For Pending that is 7 + 3 = 10 characters,
    // which puts end on the opening bracket.
    std::size_t end = at + member.size() + 3;
    // The depth becomes 1 at the opening bracket, and the loop stops at the bracket that brings it
    // back to 0, so nested objects stay inside the span. The value must therefore be an array or
    // an object: with a string or null the depth is 0 at once and the span would end after one
    // character.
    for (int depth = 0; end < complete.size(); ++end) {
      if (complete[end] == '[' || complete[end] == '{') ++depth;
      if (complete[end] == ']' || complete[end] == '}') --depth;
      if (depth == 0) break;
    }
    // One past the closing bracket, which makes the range half-open.
    return std::pair{at, end + 1};
  };
  const auto without = [&](const std::string& member) {
    const auto [at, end] = span(member);
    // The extra 1 removes the comma after the value, so this works for a member that has another
    // one behind it. PendingAutoRally, the last one, is not cut this way.
    return std::string(complete).erase(at, end - at + 1);
  };
  const auto nulled = [&](const std::string& member) {
    const auto [at, end] = span(member);
    // The same offset as in span, so the name and colon stay and only the value gives way to null.
    const std::size_t value = at + member.size() + 3;
    return std::string(complete).replace(value, end - value, "null");
  };
  // Each of the eight collections is absent or null in a row of its own. The rows for Pending and
  // Applied also require the other one to be present, so a reader that gave up on the whole record
  // would not pass.
  const Case cases[] = {
      {"complete", complete, true, [](const ColonyLinkSave&) { return true; }},
      {"lower-case names", LowerCaseNames(complete), true, [](const ColonyLinkSave&) { return true; }},
      {"nothing", "{}", false, [](const ColonyLinkSave& l) { return !l.Pending && !l.Applied && !l.StoredItems; }},
      {"no Pending", without("Pending"), false, [](const ColonyLinkSave& l) { return !l.Pending && l.Applied; }},
      {"null Applied", nulled("Applied"), false, [](const ColonyLinkSave& l) { return !l.Applied && l.Pending; }},
      {"null AppliedBattleReports", nulled("AppliedBattleReports"), false,
       [](const ColonyLinkSave& l) { return !l.AppliedBattleReports; }},
      {"null Recalls", nulled("Recalls"), false, [](const ColonyLinkSave& l) { return !l.Recalls; }},
      {"null Unloaded", nulled("Unloaded"), false, [](const ColonyLinkSave& l) { return !l.Unloaded; }},
      {"no RewardClaims", without("RewardClaims"), false, [](const ColonyLinkSave& l) { return !l.RewardClaims; }},
      {"null AppliedRewards", nulled("AppliedRewards"), false,
       [](const ColonyLinkSave& l) { return !l.AppliedRewards; }},
      {"no StoredItems", without("StoredItems"), false, [](const ColonyLinkSave& l) { return !l.StoredItems; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<Engine::Json::ReadIssue> issues;
    const auto link = Read<ColonyLinkSave>(c.Text, &issues);
    // A missing or null collection is not a reading issue. It can be seen only in the empty
    // optional and in IsComplete, so code that merges has to ask.
    EXPECT_TRUE(issues.empty());
    EXPECT_EQ(link.IsComplete(), c.Complete);
    EXPECT_TRUE(c.Missing(link));
  }

  const auto link = Read<ColonyLinkSave>(complete);
  EXPECT_EQ(link.Account, "acc-1");
  // A set keeps the first of a repeated id.
  EXPECT_EQ(std::vector<std::string>(link.Applied->begin(), link.Applied->end()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*link.RewardClaims, (std::vector<std::string>{"w2", "w1"}));
  // Find returns a pointer, so the test stops here if the key is absent instead of dereferencing
  // null on the next line.
  ASSERT_NE(link.Unloaded->Find("Metal"), nullptr);
  EXPECT_EQ(*link.Unloaded->Find("Metal"), 10.5);
  EXPECT_EQ(*link.StoredItems->Find("BlueCaptainSkillBook"), 3);
}

TEST(ColonyLinkRecordsTest, AWronglyTypedMemberKeepsItsValueAndIsReported) {
  struct Case {
    const char* Text;
    const char* Path;
  };
  // A path joins members and map keys with dots and puts list positions in brackets, counted from
  // 0: the 3 is the second entry, hence Applied[1]. A stored item's count must be whole, so 1.5 is
  // reported too.
  const Case cases[] = {
      {R"({"Profile":7,"Applied":[]})", "Profile"},
      {R"({"Profile":"p","Applied":["a",3,"b"]})", "Applied[1]"},
      {R"({"Profile":"p","Unloaded":{"Metal":"lots"}})", "Unloaded.Metal"},
      {R"({"Profile":"p","StoredItems":{"x":1.5}})", "StoredItems.x"},
      {R"({"Profile":"p","Pending":[{"Slot":"two"}]})", "Pending[0].Slot"},
      {R"({"Profile":"p","Account":false})", "Account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::vector<Engine::Json::ReadIssue> issues;
    const auto link = Read<ColonyLinkSave>(c.Text, &issues);
    // Exactly one issue means that the wrong value was reported once and caused no further ones.
    // The assertion also guards the access to issues[0].
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].Path, c.Path);
    // Holds in each row: five do not mention the account, and the last gives it a wrong type,
    // which leaves it unset.
    EXPECT_FALSE(link.Account.has_value());
  }
  std::vector<Engine::Json::ReadIssue> issues;
  const auto link =
      Read<ColonyLinkSave>(R"({"Profile":"p","Applied":["a",3,"b"],"Pending":[{"Slot":"two"}]})", &issues);
  // The wrong entry is skipped and the list closes up, so nothing marks the place where the 3
  // stood.
  EXPECT_EQ(std::vector<std::string>(link.Applied->begin(), link.Applied->end()), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(link.Pending->size(), 1u);
  // The order stays in the list although its Slot could not be read, and the slot keeps its
  // default of 0. Such an order looks like one for slot 0 unless the issues are looked at.
  EXPECT_EQ((*link.Pending)[0].Slot, 0);
}

// Until the colony link reads it, the save keeps "ColonyLink" as it found it; the typed record
// must be able to take it over without changing a byte of it.
TEST(ColonyLinkRecordsTest, TheSavesSectionReadsTypedAndWritesBackUnchanged) {
  // AutoRally and the Template of the pending command are absent here. They have to stay absent
  // when written back, which the save profile does and the server profile does not.
  const std::string section = R"({
    "Profile": "9b2f6c1e0d8a4b7c8e5f3a2d1c0b9a87",
    "Account": "player-204",
    "Pending": [)" + Testing::SaveText(HuntOrder()) +
                              R"(],
    "Applied": ["4c1d", "77ab"],
    "AppliedBattleReports": ["report-9"],
    "Recalls": [{"Id": "5e6f", "Mission": "0f8e3d2c1b0a49f8a7e6d5c4b3a29180"}],
    "Unloaded": {"Metal": 1250.75, "EnergyCrystal": 3.0},
    "RewardClaims": ["rr-2"],
    "AppliedRewards": ["rr-1"],
    "StoredItems": {"CelestialCaptainSkillBook": 2},
    "PendingAutoRally": {"Id": "a0b1", "Registration": "c2d3", "Enable": false}
  })";
  const std::string save = R"({"SchemaVersion": 26, "ColonyLink": )" + section + "}";
  GameSaveData data;
  Engine::Json::ReadContext context;
  // The first of two stages: the whole save is read, with the section kept as a plain JSON value.
  // The second stage below turns that value into the typed record.
  ASSERT_TRUE(data.ReadFrom(Engine::Json::Parse(save).Value, context));
  ASSERT_TRUE(data.ColonyLink.IsObject());

  ColonyLinkSave link;
  // A context of its own, so the check for issues covers the section alone and not the rest of the
  // save.
  Engine::Json::ReadContext typed;
  ASSERT_TRUE(Engine::Json::FromJson(data.ColonyLink, link, typed));
  EXPECT_FALSE(typed.HasIssues());
  EXPECT_TRUE(link.IsComplete());
  EXPECT_FALSE(link.AutoRally.has_value());
  ASSERT_TRUE(link.PendingAutoRally.has_value());
  EXPECT_EQ(link.PendingAutoRally->Registration, "c2d3");
  // This compares parsed values; the next check compares compact text, which also pins the order
  // of members and the form of numbers such as 3.0.
  EXPECT_EQ(Engine::Json::ToJson(link, Profile::Save), Engine::Json::Parse(section).Value);
  EXPECT_EQ(Testing::SaveText(link), Engine::Json::WriteCompact(data.ColonyLink));
}

TEST(ColonyLinkRecordsTest, ARallyWithoutCapacityHoldsFive) {
  // The second text mixes lower and upper case in its names and gives Participants as null, which
  // must read as an empty map.
  for (const char* text : {R"({"Id":"r"})", R"({"id":"r","ORDERS":["o1"],"Participants":null})"}) {
    SCOPED_TRACE(text);
    const auto rally = Read<FrontierRally>(text);
    EXPECT_EQ(rally.Id, "r");
    EXPECT_EQ(rally.Capacity, 5);
    EXPECT_TRUE(rally.Participants.empty());
  }
  // A null keeps the default of 5, while an explicit 0 is a value like others and is taken as it
  // stands.
  EXPECT_EQ(Read<FrontierRally>(R"({"Capacity":null})").Capacity, 5);
  EXPECT_EQ(Read<FrontierRally>(R"({"Capacity":0})").Capacity, 0);
}

TEST(ColonyLinkRecordsTest, AnAbsentOrEmptyAccountIsNoLink) {
  struct Case {
    const char* Text;
    std::optional<std::string_view> Linked;
  };
  // Absent and null must give the same empty result. The last row spells the member in lower case,
  // so a reader that minds case would lose the link.
  const Case cases[] = {
      {R"({"Profile":"p"})", std::nullopt},
      {R"({"Profile":"p","Account":null})", std::nullopt},
      {R"({"Profile":"p","Account":""})", std::nullopt},
      {R"({"Profile":"p","account":"player-7"})", "player-7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read<ColonyLinkSave>(c.Text).LinkedAccount(), c.Linked) << c.Text;
}

}  // namespace
}  // namespace QuarnHalvane::Core
