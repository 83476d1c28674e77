/*
 * Checks that save records survive being written and read again. The economy cases run through one
 * shared loop that compares text with text, while the document tests cover section order, null
 * handling, unknown members and the byte budget for those members. The budget tests capture the
 * log, because the warnings are part of what they check. Two further groups look at helpers that
 * build records: the lane filter, the fresh flux state and the constructors that take values.
 */
#include "core/save/game_save_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Engine::Json::Value;
using Testing::LowerCaseNames;
using Testing::RoundTripOf;

// A case holds a record's name, its text with values mostly unlike the defaults, and the text it
// should write after reading an empty object. Optional members without a value are missing from
// the third part: a default ProductionModifierSaveData writes neither SourceId nor ResourceId.
// KeysAreData marks the records that hold maps whose keys are content, such as resource ids.
std::vector<Testing::RoundTripCase> EconomyCases() {
  return {
      RoundTripOf<PlayerProgressionData>(
          "PlayerProgressionData",
          R"({"CommandCenterLevel":7,"VipLevel":3,"VipPoints":12000000000,"VelixStore":{"Weeks":{"weekly-general-5":1767398400},"Packs":{},"Receipts":{"t1":{"Intent":"buy:weekly-general-5:1:1767398400:48",)"
          R"("Product":"weekly-general-5","Item":"GeneralSpeedup60Minutes","Cost":48,"At":1767400000,"Week":1767398400,"Count":5,)"
          R"("CommandLevel":12}}},)"
          R"("VipLastLoginDay":20450,"VipLadderVersion":5,"VipDailyRewardDay":20449,"VipActivityDay":20448,"VipPacks":[3,1],)"
          R"("SecondBuilderOwned":true,"AccountCreatedTimestamp":1700000000,"FirstReachedCommandCentreFiveTimestamp":1700050000,)"
          R"("DeepestRegionReached":4})",
          R"({"CommandCenterLevel":0,"VipLevel":0,"VipPoints":0,"VelixStore":{"Weeks":{},"Packs":{},"Receipts":{}},"VipLastLoginDay":-1,"VipLadderVersion":0,)"
          R"("VipDailyRewardDay":-1,"VipActivityDay":-1,"VipPacks":[],"SecondBuilderOwned":false,"AccountCreatedTimestamp":0,)"
          R"("FirstReachedCommandCentreFiveTimestamp":0,"DeepestRegionReached":0})",
          Testing::KeysAreData),
      RoundTripOf<PopulationSaveData>(
          "PopulationSaveData",
          R"({"Population":41.75,"Capacity":60.0,"LastSettledTimestamp":1700000100,"RoleAllocation":{"Active":{"Workers":50,)"
          R"("Engineers":0,"Scientists":30,"Nurses":0,"Military":20},"Draft":{"Workers":40,"Engineers":10,"Scientists":30,)"
          R"("Nurses":0,"Military":20},"Confirmed":true,"ReadyAt":1700001900},"Workers":10,"Engineers":5,"Scientists":4,)"
          R"("Military":2})",
          R"({"Population":0.0,"Capacity":0.0,"LastSettledTimestamp":0,"RoleAllocation":{"Active":{"Workers":0,"Engineers":0,)"
          R"("Scientists":0,"Nurses":0,"Military":0},"Draft":{"Workers":100,"Engineers":0,"Scientists":0,"Nurses":0,)"
          R"("Military":0},"Confirmed":false,"ReadyAt":0},"Workers":0,"Engineers":0,"Scientists":0,"Military":0})"),
      RoundTripOf<ProductionModifierSaveData>(
          "ProductionModifierSaveData",
          R"({"SourceId":"vip:ladder","Multiplier":1.1,"EndTimestamp":2000,"StartTimestamp":1000,"Target":"UnitAttack",)"
          R"("ResourceId":"Metal","Operation":"Multiplicative"})",
          R"({"Multiplier":0.0,"EndTimestamp":0,"StartTimestamp":0,"Target":"ResourceProduction","Operation":"Additive"})"),
      RoundTripOf<ProductionLaneSaveData>(
          "ProductionLaneSaveData",
          R"({"LaneId":"SpaceShipyard:0:Production","ServerOwned":true,"Kind":"Repair","BuildingId":"SpaceShipyard",)"
          R"("UnitId":"Corvette","Tier":3,"Quantity":12,"StartedAt":100,"JobId":"job-1","CompletesAt":700,"ScheduledSeconds":600,)"
          R"("ProductionCurve208":2,"NominalSeconds208":812.5,"State":"Collect","BatchCapacity":20,"EnergyCommitment":35.25,)"
          R"("EnergyStalled":true,"PlayerPaused":true})",
          R"({"ServerOwned":false,"Kind":"Production","Tier":1,"Quantity":0,"StartedAt":0,"CompletesAt":0,"ScheduledSeconds":0,)"
          R"("ProductionCurve208":0,"NominalSeconds208":0.0,"State":"Empty","BatchCapacity":0,"EnergyCommitment":-1.0,)"
          R"("EnergyStalled":false,"PlayerPaused":false})"),
      RoundTripOf<UnitProductionSaveData>(
          "UnitProductionSaveData",
          R"({"Lanes":[{"LaneId":"a","ServerOwned":false,"Kind":"Production","Tier":1,)"
          R"("Quantity":1,"StartedAt":0,"CompletesAt":0,"ScheduledSeconds":0,"ProductionCurve208":0,)"
          R"("NominalSeconds208":0.0,"State":"Active","BatchCapacity":0,"EnergyCommitment":-1.0,)"
          R"("EnergyStalled":false,"PlayerPaused":false}]})",
          R"({"Lanes":[]})"),
      RoundTripOf<EnergyAllocationSaveData>(
          "EnergyAllocationSaveData",
          R"({"Resources":[{"BuildingId":"MetalMine","Allocation01":0.75,"Locked":true}],)"
          R"("AutomationHolds":[{"JobId":"research","BuildingId":"ResearchLab","Ceiling01":0.5}]})",
          "{}"),
      RoundTripOf<ResourceEnergyAllocationSaveData>("ResourceEnergyAllocationSaveData",
                                                    R"({"BuildingId":"CrystalMine","Allocation01":1.0,"Locked":false})",
                                                    R"({"Allocation01":0.0,"Locked":false})"),
      RoundTripOf<EnergyAutomationHoldSaveData>("EnergyAutomationHoldSaveData",
                                                R"({"JobId":"arsenal-craft","BuildingId":"Arsenal","Ceiling01":0.25})",
                                                R"({"Ceiling01":0.0})"),
      RoundTripOf<PrologueSupportSaveData>(
          "PrologueSupportSaveData",
          R"({"Active":true,"CompletedAt":1700000000,"CompletionAcknowledged":true,"Used":[{"Key":"MetalMine:2","Count":1}]})",
          R"({"Active":false,"CompletedAt":0,"CompletionAcknowledged":false})"),
      RoundTripOf<PrologueSupportUse>("PrologueSupportUse", R"({"Key":"Depot:1","Count":2})", R"({"Count":0})"),
      RoundTripOf<FluxSaveData>(
          "FluxSaveData", R"({"Current":480,"LastRegenAt":1700000000,"PaidPacketsToday":2,"PaidPacketDayKey":19675})",
          R"({"Current":0,"LastRegenAt":0,"PaidPacketsToday":0,"PaidPacketDayKey":0})"),
      RoundTripOf<DiamondSaveData>("DiamondSaveData", R"({"Balance":9000000000})", R"({"Balance":0})"),
      RoundTripOf<ResourceInventorySnapshot>("ResourceInventorySnapshot", R"({"Amounts":{"Ionex":2.5,"Metal":100.0}})",
                                             R"({"Amounts":{}})", Testing::KeysAreData),
  };
}

// Written and default texts are compared as strings, so a changed key, order, number format or
// default shows up as a failure here.
TEST(GameSaveDataTest, EveryEconomyRecordRoundTripsWithItsKeysAndDefaults) {
  for (const auto& c : EconomyCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Written), c.Written);
    // Lower-casing the names must not matter for field names, and the text comes back in the
    // proper case. Where map keys are data the check is skipped, since "Metal" turned into "metal"
    // would be a different key and could not come back.
    if (c.CaseBlind) {
      EXPECT_EQ(c.Reread(LowerCaseNames(c.Written)), c.Written);
    }
    // An empty object shows the defaults that are not zero, such as a Tier of 1, an
    // EnergyCommitment of -1.0 or a Draft with 100 Workers.
    EXPECT_EQ(c.Reread("{}"), c.Default);
  }
}

std::vector<std::string> TopLevelKeys(const std::string& text) {
  std::vector<std::string> keys;
  // Held in a named variable because the loop below refers to the object inside it. A temporary in
  // the loop header could be gone before the first step.
  const Value document = Engine::Json::Parse(text).Value;
  for (const auto& member : document.AsObject()) keys.push_back(member.Name);
  return keys;
}

// Every section present, with the extras after them.
GameSaveData FullSave() {
  GameSaveData save;
  save.Convoy.emplace();
  // These verbatim sections start as null, which the Save profile leaves out, so an empty object
  // is enough to make them appear. WorldMap is not listed because it already starts as an empty
  // object.
  for (Value* raw : {&save.ColonyLink, &save.Ark207, &save.Shipment207, &save.ResourceRewards208, &save.Salvage207}) {
    *raw = Engine::Json::Object();
  }
  save.WorldGathering.emplace();
  save.Arena.emplace();
  save.DefenseRepair.emplace();
  save.ColonyPvpEconomy.emplace();
  save.PrologueSupport.emplace();
  save.ProductionBuffer.emplace();
  save.Flux.emplace();
  save.Diamond.emplace();
  save.Arsenal.emplace();
  save.Quests.emplace();
  return save;
}

// A section added to the field table has to be added to this list at the same place. One that can
// be null also needs an entry in the filter further down.
TEST(GameSaveDataTest, SectionsAreWrittenInTheirFixedOrder) {
  const std::vector<std::string> expected{"ResourceModelVersion",
                                          "Convoy",
                                          "ColonyPvpEconomy",
                                          "ColonyLink",
                                          "Ark207",
                                          "Shipment207",
                                          "ResourceRewards208",
                                          "Salvage207",
                                          "Arena",
                                          "Quests",
                                          "WorldGathering",
                                          "SchemaVersion",
                                          "EnergyAllocation",
                                          "Settlements",
                                          "Alliance",
                                          "Colonisation",
                                          "Logistics",
                                          "Assaults",
                                          "PrologueSupport",
                                          "LastSaveTimestamp",
                                          "LastProductionTimestamp",
                                          "LastSeenTimestamp",
                                          "Resources",
                                          "ProductionBuffer",
                                          "Buildings",
                                          "Progression",
                                          "Population",
                                          "Modifiers",
                                          "Research",
                                          "Captains",
                                          "Fleet",
                                          "Exploration",
                                          "WorldMap",
                                          "Dssa",
                                          "UnitProduction",
                                          "Debris",
                                          "Flux",
                                          "Mail",
                                          "Diamond",
                                          "Garrison",
                                          "Defense",
                                          "DefenseRepair",
                                          "Arsenal",
                                          "Shield",
                                          "Recovery",
                                          "PlunderLedger"};
  // FullSave is needed here because the Save profile would leave out sections that are null.
  EXPECT_EQ(TopLevelKeys(FullSave().ToJsonText(Profile::Save)), expected);
  // The server profile writes the same members in the same order, nulls included.
  EXPECT_EQ(TopLevelKeys(GameSaveData().ToJsonText(Profile::Server)), expected);

  // A new document leaves out the sections that are null; typed records are always written.
  std::vector<std::string> present;
  for (const std::string& key : expected) {
    // The two suffix tests cover the four numbered sections: Ark207, Shipment207 and Salvage207 by
    // the first, ResourceRewards208 by the second. WorldMap passes the filter and is expected,
    // since its default is an empty object and not null.
    if (key != "Convoy" && key != "ColonyPvpEconomy" && key != "ColonyLink" && !key.ends_with("207") &&
        !key.ends_with("208") && key != "Arena" && key != "Quests" && key != "WorldGathering" &&
        key != "PrologueSupport" && key != "ProductionBuffer" && key != "Flux" && key != "Diamond" &&
        key != "DefenseRepair" && key != "Arsenal") {
      present.push_back(key);
    }
  }
  EXPECT_EQ(TopLevelKeys(GameSaveData().ToJsonText(Profile::Save)), present);
}

TEST(GameSaveDataTest, ADocumentWithOnlyTheSchemaReadsAsDefaults) {
  // The second text gives null to one member of several kinds: a number, records, a list, an
  // optional section and a verbatim one. Both texts must end in the same state, so an explicit
  // null here counts the same as a missing member.
  for (const char* text :
       {R"({"SchemaVersion": 26})", R"({"SchemaVersion": 26, "Progression": {"VipLastLoginDay": null}, "Fleet": null,)"
                                    R"( "Settlements": null, "Alliance": null, "Flux": null, "Ark207": null})"}) {
    SCOPED_TRACE(text);
    GameSaveData save;
    Engine::Json::ReadContext context;
    ASSERT_TRUE(save.ReadFrom(Engine::Json::Parse(text).Value, context));
    EXPECT_FALSE(context.HasIssues());
    EXPECT_EQ(save.SchemaVersion, 26);
    // The default is -1, so this would catch a null that was read as 0.
    EXPECT_EQ(save.Progression.VipLastLoginDay, -1);
    // Compared with a new record and not with zeros, because the default draft gives 100 to
    // Workers.
    EXPECT_EQ(save.Population.RoleAllocation, PopulationAllocationSave());
    EXPECT_TRUE(save.Settlements.empty());
    EXPECT_EQ(save.Alliance.AllianceId, std::nullopt);
    EXPECT_TRUE(save.Ark207.IsNull());
    EXPECT_FALSE(save.Flux.has_value());
    EXPECT_TRUE(save.ExtraMembers.Empty());
    GameSaveData fresh;
    fresh.SchemaVersion = 26;
    // Comparing the whole text covers the sections not checked one by one above. SchemaVersion is
    // the one member the input set, so the fresh record needs it too.
    EXPECT_EQ(save.ToJsonText(Profile::Save), fresh.ToJsonText(Profile::Save));
  }
}

TEST(GameSaveDataTest, ServerSectionsAndUnknownMembersSurviveARoundTripByteForByte) {
  GameSaveData save;
  save.SchemaVersion = 26;
  save.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  // These values break if a verbatim section is converted on the way: 2.50 would lose its last
  // zero, the 21-digit number is too wide for 64 bits, and the inner null and empty object could
  // be left out.
  save.Ark207 = Engine::Json::Parse(
                    R"({"Expeditions":[{"Id":"e1","Eta":2.50,"Big":123456789012345678901,"Gone":null}],"Zed":{}})")
                    .Value;
  save.WorldMap = Engine::Json::Parse(R"({"Roster":[{"Id":"CAP_A01","Level":3}],"FutureFlag":true})").Value;
  // A default slot puts a typed list entry into the document, so the comparison also covers a
  // record nested in a section.
  save.Fleet.Slots.push_back(FleetSlotSaveData{});
  // Built as a value, not as text, so that foreign sections can be appended before it is written
  // out.
  Value document = save.ToJson(Profile::Save);
  // Sections of a newer build, which this one must write back after its own.
  document.AsObject().Set("FutureSection", Engine::Json::Parse(R"({"b":1,"a":[null,"x"]})").Value);
  // Made from number text so that the trailing zeros of 1.500 are there to be checked.
  document.AsObject().Set("FutureNumber", Value::FromNumberText("1.500").value());
  const std::string written = Engine::Json::WriteIndented(document);

  GameSaveData read;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(read.ReadFrom(Engine::Json::Parse(written).Value, context));
  EXPECT_FALSE(context.HasIssues());
  EXPECT_EQ(read.ExtraMembers.Size(), 2u);
  // Equal text proves three things at once: the known sections kept their content, the extras kept
  // theirs, and the extras came back after the known sections in the order they were read.
  EXPECT_EQ(read.ToJsonText(Profile::Save), written);

  // An unknown member between known ones comes back after them, unchanged.
  GameSaveData middle;
  // Later stands between two known members in this input. LastSaveTimestamp follows it here but
  // comes before it in the output, because the table's fields are written first.
  ASSERT_TRUE(middle.ReadFrom(
      Engine::Json::Parse(R"({"SchemaVersion":26,"Later":{"k":[1]},"LastSaveTimestamp":5})").Value, context));
  const Value again = middle.ToJson(Profile::Save);
  const auto& members = again.AsObject();
  EXPECT_EQ(members.MemberAt(members.Size() - 1).Name, "Later");
  EXPECT_EQ(Engine::Json::WriteCompact(*again.Find("Later")), R"({"k":[1]})");
  EXPECT_EQ(again.Find("LastSaveTimestamp")->AsInt64(), 5);

  // A known name in another case is a section, never an extra.
  GameSaveData cased;
  // The name is matched without regard to case, and the content goes to Ark207 as it stands.
  ASSERT_TRUE(cased.ReadFrom(Engine::Json::Parse(R"({"schemaversion":26,"ark207":{"x":1}})").Value, context));
  EXPECT_TRUE(cased.ExtraMembers.Empty());
  EXPECT_EQ(Engine::Json::WriteCompact(cased.Ark207), R"({"x":1})");
}

// Unknown members are written back on every save, so a huge one would grow the file (and the
// memory of every load) with each round trip: only the first megabyte of them is carried.
TEST(GameSaveDataTest, UnknownMembersAreCarriedOnlyUpToTheirBound) {
  Engine::LogCapture log;
  // Keeps the warnings this test provokes out of the test output; the capture above still records
  // them. The echo is switched on again at the end.
  Engine::Log::SetEchoToStderr(false);
  // 200,000 numbers of seven digits with their commas come to about 1,600,000 bytes, so this
  // member alone is over the limit of 1,048,576.
  Engine::Json::Array numbers(200'000, Value(1234567));  // about 1.6 MB of text
  Engine::Json::Object document;
  document.Set("SchemaVersion", Value(26));
  document.Set("Small", Value("kept"));
  document.Set("Huge", Value(std::move(numbers)));
  document.Set("Half", Value(std::string(GameSaveData::MaxExtraMembersBytes / 2, 'h')));
  // Small counts 6 bytes and Half 524,288 + 2 for its quotes, so 524,296 are taken. Other needs
  // 524,290 more, which makes 1,048,586 and misses the limit by 10 bytes.
  document.Set("Other", Value(std::string(GameSaveData::MaxExtraMembersBytes / 2, 'o')));
  GameSaveData read;
  Engine::Json::ReadContext context;
  // The document was built in memory, so no parse has left anything out and the budget is applied
  // by ReadFrom alone.
  ASSERT_TRUE(read.ReadFrom(Value(std::move(document)), context));
  std::vector<std::string> kept;
  for (const Engine::Json::Member& member : read.ExtraMembers) kept.push_back(member.Name);
  // Half comes after Huge and is still kept, which shows that a member refused for its size does
  // not end the carrying.
  EXPECT_EQ(kept, (std::vector<std::string>{"Small", "Half"}));
  // The text stops at the opening bracket, so the byte count that follows is not fixed by this
  // test.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSaveData] Dropping the unknown member 'Huge' ("), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSaveData] Dropping the unknown member 'Other' ("), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "unknown members are carried up to 1048576 bytes in all."), 2);
  Engine::Log::SetEchoToStderr(true);
}

// A save parsed under the save's options never builds the unknown members that reading drops,
// and reads as the whole document does; a file of countless small ones is summed up, not
// named one by one.
TEST(GameSaveDataTest, TheSaveParseLeavesOutWhatReadingWouldDrop) {
  // Reads the same text twice, once after a plain parse and once after a parse with the save's
  // options, and expects equal extras and matching warnings from both.
  Engine::LogCapture log;
  Engine::Log::SetEchoToStderr(false);
  constexpr std::size_t Budget = GameSaveData::MaxExtraMembersBytes;
  // "Small" takes 6 bytes, "Half" Budget / 2 + 2 and "Other" 10 bytes less than the rest, so
  // that Tiny0 and Tiny1 (4 bytes each) still fit and every later one is dropped.
  std::string text = R"({"SchemaVersion": 26, "Small": "kept", "Huge": [)";
  for (int i = 0; i < 200'000; ++i) text += (i > 0 ? ",1234567" : "1234567");
  text += "], \"Half\": \"" + std::string(Budget / 2, 'h') + "\"";
  // Small, Half and Other take 6 + 524,290 + 524,270 = 1,048,566 bytes, which leaves 10. Tiny0 and
  // Tiny1 use 8 of them, and the last 2 are too few for Tiny2.
  text += ", \"Other\": \"" + std::string(Budget / 2 - 20, 'o') + "\"";
  // From Tiny10 on the number has two digits, so the value counts 5 bytes where the earlier ones
  // count 4.
  for (int i = 0; i < 30; ++i) text += ", \"Tiny" + std::to_string(i) + "\": [" + std::to_string(i) + "]";
  text += "}";

  // This parse builds the unknown members in full, so the read that follows does the dropping
  // itself.
  const Engine::Json::ParseResult whole = Engine::Json::Parse(text);
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(text, GameSaveData::ParseOptions());
  ASSERT_TRUE(whole.ok && parsed.ok);
  // Huge is absent from the parsed value itself, so it was left out during the parse and not by
  // the later read.
  EXPECT_EQ(parsed.Value.Find("Huge"), nullptr);
  EXPECT_EQ(parsed.Value.Find("Tiny29"), nullptr);
  // Huge and the 28 members from Tiny2 to Tiny29.
  EXPECT_EQ(parsed.DroppedMemberCount, 29u);
  Engine::Json::ReadContext context;
  GameSaveData fromWhole;
  ASSERT_TRUE(fromWhole.ReadFrom(whole.Value, context));
  // Copied before the log is cleared, so that the second read's warnings can be counted alone and
  // then compared with these.
  const std::vector<Engine::LogEntry> wholeWarnings = log.Entries(Engine::LogLevel::Warning);
  log.Clear();
  GameSaveData fromParsed;
  ASSERT_TRUE(fromParsed.ReadFrom(parsed, context));
  EXPECT_FALSE(context.HasIssues());
  const std::vector<Engine::LogEntry> parsedWarnings = log.Entries(Engine::LogLevel::Warning);

  // Both routes must choose the same members, which holds while the parse and ReadFrom measure
  // sizes alike and share the name test.
  EXPECT_EQ(fromParsed.ExtraMembers, fromWhole.ExtraMembers);
  std::vector<std::string> kept;
  for (const Engine::Json::Member& member : fromParsed.ExtraMembers) kept.push_back(member.Name);
  EXPECT_EQ(kept, (std::vector<std::string>{"Small", "Half", "Other", "Tiny0", "Tiny1"}));
  // Huge and Tiny2 to Tiny8 are named; Tiny9 (4 bytes) and Tiny10 to Tiny29 (5 each) summed.
  for (const auto* warnings : {&wholeWarnings, &parsedWarnings}) {
    // Eight named drops and one line that sums up the rest.
    ASSERT_EQ(warnings->size(), 9u);
    EXPECT_NE((*warnings)[0].message.find("Dropping the unknown member 'Huge' ("), std::string::npos);
    EXPECT_NE((*warnings)[1].message.find("Dropping the unknown member 'Tiny2' (4 bytes or more)"), std::string::npos);
    // 29 dropped less 8 named leaves 21. Their bytes are 4 for Tiny9 and 20 times 5 for Tiny10 to
    // Tiny29, which makes 104.
    EXPECT_EQ((*warnings)[8].message, "[GameSaveData] Dropped 21 more unknown members (104 bytes or more in all).");
  }
  // Starts at 1 because the first warning is the one for Huge, where only the text before the byte
  // count is compared above.
  for (std::size_t i = 1; i < parsedWarnings.size(); ++i)
    EXPECT_EQ(parsedWarnings[i].message, wholeWarnings[i].message);
  Engine::Log::SetEchoToStderr(true);
}

TEST(GameSaveDataTest, ADocumentThatIsNotAnObjectIsNotRead) {
  GameSaveData save;
  // A value unlike the default, so that a record reset by a refused read would be noticed below.
  save.LastSaveTimestamp = 9;
  Engine::Json::ReadContext context;
  EXPECT_FALSE(save.ReadFrom(Engine::Json::Parse("[]").Value, context));
  // A null value is refused just like an array, although null is accepted for the sections inside
  // a document.
  EXPECT_FALSE(save.ReadFrom(Value(), context));
  EXPECT_EQ(save.LastSaveTimestamp, 9);
}

TEST(GameSaveDataTest, OnlyLanesInUseAreSaved) {
  // Lane 0 keeps the default state, which is Empty, and lane 3 sets the same state by hand, so
  // both ways of being empty are covered.
  std::vector<ProductionLaneSaveData> lanes(4);
  lanes[0].LaneId = "empty";
  lanes[1].LaneId = "collect";
  lanes[1].State = ProductionLaneState::Collect;
  lanes[2].LaneId = "active";
  lanes[2].State = ProductionLaneState::Active;
  lanes[3].State = ProductionLaneState::Empty;
  std::vector<std::string> saved;
  // LaneId is optional. Lane 3 has none, so it would show as "?" if it were kept by mistake.
  for (const auto& lane : UnitProductionSaveData::FromLanes(lanes).Lanes) saved.push_back(lane.LaneId.value_or("?"));
  // The lanes kept stay in their original order.
  EXPECT_EQ(saved, (std::vector<std::string>{"collect", "active"}));
}

TEST(GameSaveDataTest, FreshFluxStartsFullOnTheDayOfNow) {
  struct Case {
    int64_t now;
    int64_t day;
  };
  // The day is the number of whole 86,400-second days in the time. The second and third cases lie
  // on both sides of the first day change, and 1,700,000,000 / 86,400 is a little over 19,675.9,
  // which is cut to 19,675.
  for (const Case& c : std::vector<Case>{{0, 0}, {86'399, 0}, {86'400, 1}, {1'700'000'000, 19'675}}) {
    const FluxSaveData flux = FluxSaveData::Fresh(c.now);
    EXPECT_EQ(flux.Current, 500);
    EXPECT_EQ(flux.LastRegenAt, c.now);
    EXPECT_EQ(flux.PaidPacketsToday, 0);
    // The time is added to the message because the loop sets no trace, and a failure would
    // otherwise not tell which case it came from.
    EXPECT_EQ(flux.PaidPacketDayKey, c.day) << c.now;
  }
}

TEST(GameSaveDataTest, SecondConstructorsSetTheirValues) {
  EXPECT_EQ(PlayerProgressionData(6).CommandCenterLevel, 6);
  // Passing a level must leave the other defaults in place, including those that are not zero.
  EXPECT_EQ(PlayerProgressionData(6).VipDailyRewardDay, -1);
  const PopulationSaveData population(12.5, 40.0);
  // Exact comparison works here because the values are stored as given and both can be held
  // exactly in binary.
  EXPECT_EQ(population.Population, 12.5);
  EXPECT_EQ(population.Capacity, 40.0);
}

}  // namespace
}  // namespace QuarnHalvane::Core
