/*
 * Checks that the test world's saved state survives reading and writing without a byte changing,
 * and that missing, null, mistyped or oversized input ends in a known result. FullDocument
 * assembles one large JSON text from smaller parts, with orders and battle reports supplied by the
 * Order and Report builders. The tests send text through FromJsonText, then compare members,
 * issues or the text written back. Two signals are kept apart: ok tells whether the document was
 * read as a whole, while an issue names a single value that was left out. Each test builds its own
 * state, so their order does not matter.
 */
#include "core/save/test_world_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "core/save/test_world_content.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::RereadAs;
using Testing::ServerText;

// Goes into the text twice, as the linked profile of colony p-1 and as the profile of the
// expedition p-1 owns, so the two records agree.
constexpr const char* Profile1 = "9b2f6c1e0d8a4b7c8e5f3a2d1c0b9a87";

// Builds an order in which id, operation and target vary while slot, fleet, rate and capacity stay
// fixed. FullDocument embeds the written form of the result, so a member added to the order
// reaches the expected text by itself, whereas the hand-written parts around it must be extended
// by hand.
ColonyDispatch Order(const char* id, const char* operation, const char* target) {
  ColonyDispatch order;
  order.Id = id;
  order.Operation = operation;
  order.Target = target;
  order.Slot = 1;
  // The march in FullDocument states the same load as "Unit_Hauler@2":20, with the middle number
  // behind the @ and the last one as the map value.
  order.Fleet.Entries = {{"Unit_Hauler", 2, 20}};
  order.GatherRate = 1800.0;
  order.Capacity = 20000;
  return order;
}

// Builds a two-sided battle won by "p-1:ord-1" and lost by "creature". The outcome is stored once
// for the report and once per side, so all three have to be set to agree. The full document test
// looks for "creature" at index 1 after reading, so the order of the sides matters.
Combat::CombatReport Report(const char* id) {
  Combat::CombatReport report;
  report.ReportId = id;
  report.Timestamp = 1800000000;
  report.Outcome = Combat::CombatOutcome::Victory;
  // Both sides must exist before they are indexed below, as indexing does not add elements.
  report.Sides.resize(2);
  report.Sides[0].PlayerId = "p-1:ord-1";
  report.Sides[0].Outcome = Combat::CombatOutcome::Victory;
  report.Sides[1].PlayerId = "creature";
  report.Sides[1].Outcome = Combat::CombatOutcome::Defeat;
  return report;
}

// A document as the server writes it, every record of it present and away from its defaults.
// Map keys stand in the server's order, not sorted.
std::string FullDocument() {
  // The name holds non-ASCII letters and angle brackets, which the writer must put out as they
  // stand, without escapes, for the texts to match. Number forms matter as well: 20.0 in Resources
  // has to keep its fraction, while X and Y stay whole. Shipyard comes before CommandCenter to
  // show that map order is kept.
  const std::string colony =
      R"({"Id":"p-1","Name":"Yıldız <b>Kalesi</b>","Alliance":"a-1","IsBot":false,"PvpReady":true,"X":130,"Y":150,)"
      R"("Buildings":{"Shipyard":9,"CommandCenter":12},"Resources":{"Metal":1500.5,"Ionex":20.0},)"
      R"("Ready":{"Unit_Raider@2":40},"Damaged":{"Unit_Raider@2":3},"Upgrade":"Shipyard","UpgradeAt":1800007200,)"
      R"("March":{"GatherReturnProtocol208":1,"GatherReturnAcceptedAt208":1799999500,"Kind":"frontier-gather",)"
      R"("Target":"frontier-resource-3","Phase":"gathering","X":130,"Y":140,"StartsAt":1799999000,)"
      R"("NextAt":1800040000,"TravelSeconds":600,"Resource":"Ionex","Cargo":8000,"BattleVictory":false,)"
      R"("Rewards":{"BlueCaptainSkillBook":1},"Units":{"Unit_Hauler@2":20},"Damaged":{},"LinkedOrder":)" +
      ServerText(Order("ord-1", "gather", "frontier-resource-3")) +
      R"(},"NextActionAt":1800000600,"ProtectedUntil":1800050000,"Gathered":98000,"Upgrades":31,"Battles":4,)"
      R"("LastSeenAt":1799999000,"LinkedProfile":")" +
      Profile1 + R"("})";
  // The counterpart to the colony above: null members, empty maps and zeros that must be written
  // back and not dropped. The text is used twice, as the second colony and as the carrier of the
  // expedition, so a change here alters both places.
  const std::string bot =
      R"({"Id":"bot-3","Name":"Korsan Üssü","Alliance":null,"IsBot":true,"PvpReady":false,"X":412,"Y":388,)"
      R"("Buildings":{"CommandCenter":8},"Resources":{},"Ready":{},"Damaged":{},"Upgrade":null,"UpgradeAt":0,)"
      R"("March":null,"NextActionAt":0,"ProtectedUntil":0,"Gathered":0,"Upgrades":0,"Battles":0,"LastSeenAt":0,)"
      R"("LinkedProfile":null})";
  // One creature and one resource spawn, so that members which are null or zero in one are filled
  // in the other. The Gathering entry ties in with the rest of the document: its fleet is the
  // resource spawn's occupant, and its cargo of 8000 equals that of the march of p-1. PerSecond is
  // written 0.50, and the trailing zero must survive.
  const std::string frontier =
      R"({"Seed":1049,"Serial":12,"SettledAt":1800000000,"DistributionVersion":2,"Spawns":[)"
      R"({"Id":"frontier-creature-12","Kind":"creature","Resource":null,"Occupant":null,"Sector":27,"Level":7,)"
      R"("X":412.5,"Y":388.25,"BornAt":1799990000,"ExpiresAt":1800086400,"ReadyAt":0,"EmptySince":0,)"
      R"("Remaining":0,"Capacity":0,"InCombat":true,"Spent":false,"ResourceEncounter208":false,)"
      R"("SearchOwner208":null,"SearchIdleAt208":0},)"
      R"({"Id":"frontier-resource-3","Kind":"resource","Resource":"Ionex","Occupant":"p-1:ord-1","Sector":9,)"
      R"("Level":4,"X":130.0,"Y":140.0,"BornAt":1799000000,"ExpiresAt":1800900000,"ReadyAt":0,"EmptySince":0,)"
      R"("Remaining":52000,"Capacity":60000,"InCombat":false,"Spent":false,"ResourceEncounter208":true,)"
      R"("SearchOwner208":"p-1","SearchIdleAt208":1800003600}],)"
      R"("Gathering":[{"Fleet":"p-1:ord-1","Spawn":"frontier-resource-3","Resource":"Ionex","LastAt":1800000000,)"
      R"("Cargo":8000,"Capacity":20000,"PerSecond":0.50,"Fraction":0.25,"Returning":false,"Delivered":false}]})";
  // Profile1 is wrapped in std::string because it follows a bare literal here, and two character
  // pointers cannot be joined with +. In the colony text the chain is already a std::string at
  // that point, so no wrapping is needed. Recalls lists rc-2 before rc-1 and gives rc-2 a null,
  // which covers both key order and an entry without a text.
  const std::string expedition =
      R"({"FluxDebit207":{"AcceptedAt":1799990000,"Amount":10,"Before":{"Current":500,"LastRegenAt":1799980000,)"
      R"("PaidPacketsToday":0,"PaidPacketDayKey":20833},"After":{"Current":490,"LastRegenAt":1799990000,)"
      R"("PaidPacketsToday":0,"PaidPacketDayKey":20833}},"TerritoryBinding207":{"Alliance":"a-1",)"
      R"("TargetOwner":"a-2","ProtectedUntil":0,"HeadquartersAlliance":"a-2","HeadquartersStartedAt":1799000000},)"
      R"("Owner":"p-1","Profile":")" +
      std::string(Profile1) +
      R"(","AutoRegistration":null,"WeeklyHuntProtocol208":1,)"
      R"("WeeklyHuntAcceptedAt208":1799990001,"NormalAuthority":true,"AutoHullAuthority207":false,)"
      R"("Digest":"3f9a","Order":)" +
      ServerText(Order("ord-2", "hunt", "frontier-creature-12")) + R"(,"Carrier":)" + bot +
      R"(,"Error":null,"Complete":true,"CompletedAt":1800000000,"Battle":)" + ServerText(Report("b-1")) +
      R"(,"StrategicBattles":[{"Report":)" + ServerText(Report("b-2")) +
      R"(,"Debris":{"Metal":400,"Ionex":200,"Crystal":150,"MeetsSpawnThreshold":true},"AvailableAt":1800000100}],)"
      R"("CreatureLevel":7,"CreatureVariant":2,"TargetX":412,"TargetY":388,"FluxRefund":3,)"
      R"("RallyTargetLost207":true,"ReturnReason":"victory","Debris":{"Metal":40,"Ionex":20,"Crystal":15,)"
      R"("MeetsSpawnThreshold":false},"Recalls":{"rc-2":null,"rc-1":"Geri çağrı reddedildi."}})";
  // After reading, the sector list must hold exactly these two entries, whatever number a new
  // network starts with. Entries kept from the defaults would show up in the written text and
  // break the comparison.
  const std::string network =
      R"({"Version":1,"SettledAt":1800000000,"Sectors":[{"Sector":0,"Owner":"a-1","Connected":true,)"
      R"("DisconnectedUntil":0,"ProtectedUntil":1800003600,"Garrison":["p-1:ord-4"]},{"Sector":1,"Owner":null,)"
      R"("Connected":false,"DisconnectedUntil":1800001000,"ProtectedUntil":0,"Garrison":[]}],)"
      R"("Headquarters":[{"Alliance":"a-1","SiteId":"hq-site-4","Root":0,"StartedAt":1799000000,)"
      R"("WorkSettledAt":1799500000,"Work":300000.0,"CompletedAt":1799500000,"FirstCaptureDeadline":1799586400,)"
      R"("Established":true,"Removed":false,"RecoverUntil":0,"DemolitionWork":12.5,"DemolitionSettledAt":0,)"
      R"("SalvageIssued":false}],"ReturnOrders":["ord-9"],"AppliedBattles":["b-1"],"Insignia":{"a-1":120},)"
      R"("RewardedColossals":["frontier-colossal-2"],"HighestColossal":{"a-1":8}})";
  // The share spells its member "CommandCentre", while the building maps use the key
  // "CommandCenter". Both spellings are part of the format: a member name the reader does not know
  // is dropped, so unifying them on one side would lose the value.
  const std::string harvest =
      R"({"Fields":[{"Id":"hf-1","Alliance":"a-1","Resource":"Metal","CloseReason":null,"Sector":18,"X":300,)"
      R"("Y":310,"Level":3,"CreatedAt":1799990000,"ExpiresAt":1800076400,"SettledAt":1800000000,"Price":400,)"
      R"("Sequence":2,"Closed":false,"Paused":false,"Shares":{"p-1":{"CommandCentre":12,"Level":2,"Quota":9000,)"
      R"("Extracted":1200}},"Visits":[{"Fleet":"p-1:ord-3","Owner":"p-1","Phase":"gathering","Reason":null,)"
      R"("ArrivedAt":1799995000,"Sequence":1,"EndedAt":0,"Capacity":20000,"Cargo":1200,"PerSecond":0.40,)"
      R"("Fraction":0.60}]}],"AllianceNextAt":{"a-1":1800600000},"PersonalNextAt":{"p-1":1800100000}})";
  // Amounts appear both as whole numbers and as decimals such as 1200.50, and each must come back
  // in the form it had. The budget's Error is an empty string, not null, and has to stay one.
  const std::string funds =
      R"({"Alliances":{"a-1":{"Free":{"Metal":1000,"Ionex":50},"Access":[{"At":1799000000,"Open":true}],)"
      R"("Donations":[{"Id":"d-1","Owner":"p-1","Resource":"Metal","Amount":1000,"At":1799001000}],)"
      R"("Budgets":[{"Id":"fb-1","Alliance":"a-1","War":"centre:1800100800","Proposer":"p-1","Approver":"p-2",)"
      R"("Error":"","StartsAt":1800100800,"EndsAt":1800108000,"LockedAt":1800090000,"SettledAt":0,)"
      R"("Rejected":false,"Resources":{"Metal":600},"Caps":{"p-1":{"Metal":300}},)"
      R"("Compositions":{"p-1":{"Unit_Raider@2":40}},"Reference":{"p-1":{"Unit_Raider@2":{"Metal":120}}}}]}},)"
      R"("Accounts":{"p-1":{"ProductionSettledAt":1799000000,"ProductionAuthority":true,"Jobs":{"lane:1":)"
      R"({"Id":"j-1","Unit":"Unit_Raider","Lane":"shipyard","Tier":2,"Count":10,"Collected":false,)"
      R"("StartedAt":1799000500,"Personal":{"Metal":100},"Subsidy":{"Metal":50}}},"Investments":)"
      R"({"Unit_Raider@2":{"Count":40,"Paid":{"Metal":1200.50}}},"Support":[{"Id":"s-1","Alliance":"a-1",)"
      R"("War":"centre:1799496000","Unit":"Unit_Raider","Tier":2,"ExpiresAt":1800700000,"Remaining":{"Metal":80},)"
      R"("Awarded":{"Metal":100}}]}},"Losses":[{"Id":"l-1","Owner":"p-1","Alliance":"a-1",)"
      R"("War":"centre:1799496000","Unit":"Unit_Raider","Tier":2,"Count":5,"At":1799500000,"Processed":true,)"
      R"("Debris":{"Metal":20},"Other":{},"Eligible":{"Metal":100}}]})";
  // The entry in RewardLocks is the reward's War and Owner joined by a colon: "centre:1799496000"
  // and "p-1" give "centre:1799496000:p-1". In the term, Decision is null while SelectedBy is an
  // empty string, so the two kinds of "nothing" are tested side by side.
  const std::string centre =
      R"({"SeasonStartsAt":1798000000,"SeasonEndsAt":1806000000,"Season":2,"NpcDefeated":true,)"
      R"("GunHealth":[1.0,0.5,0.25,0.0],"FirstCaptures":[{"Season":2,"At":1798500000,"Alliance":"a-1",)"
      R"("Tag":"YLD","Leader":"p-2"}],"Rewards":[{"War":"centre:1799496000","Owner":"p-1","Alliance":"a-1",)"
      R"("FrozenAt":1799503200,"DeliveredAt":0,"ReferenceHealth":1000.0,"Damage":250.5,"Points":0,)"
      R"("ReferenceCost":{"Metal":5000,"Ionex":800},"Battles":["b-7","b-8"]}],"RewardsEnabledAt":1798000000,)"
      R"("RewardLocks":["centre:1799496000:p-1"],"GoverningAlliance":"a-1","Terms":[{"Id":"centre:1799496000",)"
      R"("Alliance":"a-1","AllianceName":"Yıldızlar","Decision":null,"SelectedBy":"","SelectedAt":0,)"
      R"("Automatic":false,"StartedAt":1799503200}],"Officers":[{"Id":"off-1","Office":"science","Player":"p-3",)"
      R"("Name":"Ada","Alliance":"a-1","AppointedBy":"p-2","StartedAt":1799510000,"EndsAt":1800114800,)"
      R"("RevokedAt":0}]})";
  // The protocol's EndsAt is 9223372036854775807, the largest signed 64-bit value. It must be read
  // as an integer, since a double would round it up to 9223372036854775808. The key "4" under
  // Guards is text in JSON but a number in memory, and the round's key ends in its own StartsAt.
  const std::string strategic =
      R"({"StartedAt":1790000000,"Funds":)" + funds +
      R"(,"Convoys":{"a-1":{"Alliance":"a-1","FirstAt":1799000000,"NextAt":1800200000,"Streak":3,)"
      R"("Access":[{"At":1799000000,"Open":true},{"At":1799500000,"Open":false}]}},"Centre":)" +
      centre +
      R"(,"RingOpenedAt":[1790000000,1791000000,0,0],"Rounds":{"castle:1799690400":{"Site":"castle-3",)"
      R"("StartsAt":1799690400,"EndsAt":1799697600,"Rosters":{"a-1":["p-1","p-2"]},"ControlSeconds":{"a-1":3600},)"
      R"("ControlReachedAt":{"a-1":1799694000},"Initialized":true,"Closed":true,"HolderAtEnd":"a-1",)"
      R"("Winner":"a-1","DefenderAlliance":"a-2"}},"Strongholds":{"castle-3":{"Site":"castle-3","Owner":"a-1",)"
      R"("CapturedAt":1799697600,"ProtectedUntil":1799784000,"ControlSettledAt":1799697600,"SiegeUntil":0,)"
      R"("BusyUntil":0,"FirstCaptureDefenseUntil":1799700000,"Garrison":["p-1:ord-4"],"Npc":{"Fleet":)"
      R"({"Owner":"npc","Groups":[{"UnitId":"Unit_Guardian","Tier":3,"Count":200,"Morale":0.75}]},"Battle":"b-9",)"
      R"("BusyUntil":0,"Defeated":true}}},"Web":{"a-1":{"ActiveNodes":["node-4","node-9"],"Protocols":[)"
      R"({"Recipe":2,"Slot":0,"Matrix":false,"ActiveAt":1799000000,"EndsAt":9223372036854775807,)"
      R"("LockedUntil":1799086400,"Nodes":["node-4","node-9"]}],"MatrixReadyAt":[0,1799100000]}},)"
      R"("Guards":{"4":{"Fleet":null,"Battle":"","BusyUntil":0,"Defeated":false}}})";
  // Joins the parts in the order in which the writer puts out its members; moving one here breaks
  // the comparison even though the JSON would mean the same. The null in the debris list has to
  // keep its place. The variant 7 is stored and written back like any other number, although
  // CreatureVariant gives no result for it.
  return R"({"Version":1,"SettledAt":1800000000,"Revision":88,"WarEnabled":true,"LayoutVersion":1,)"
         R"("ColonyLinkProtocol":1,"TestOpenRings":2,"Frontier":)" +
         frontier + R"(,"Colonies":[)" + colony + "," + bot +
         R"(],"Appearances":{"p-1":{"CaptainAvatar":null,"FreeAvatar":"fleet","UploadedAvatar":null,)"
         R"("AvatarOwner":null,"Equipped":{"Avatar":"fleet","March":"trail-gold"},"Expires":{"trail-gold":1800500000}}},)"
         R"("Nodes":[{"Id":"node-1","Resource":"Metal","X":10,"Y":20,"Level":3,"Capacity":5000,"Remaining":1200,)"
         R"("RespawnSeconds":3600,"ReadyAt":1800001000,"ReservedBy":"bot-3"}],)"
         R"("Events":[{"At":1799999999,"Kind":"battle","Text":"Korsan Üssü <i>saldırdı</i>"}],"Expeditions":[)" +
         expedition +
         R"(],"Debris":{"Fields":[{"Id":3,"Packed":388412,"SpawnedAt":1800000000,"ExpiresAt":1800086400,)"
         R"("RemainingMetal":400,"RemainingIonex":200,"RemainingCrystal":150},null],"NextId":4},)"
         R"("Rallies":[{"Id":"rl-1","Owner":"p-1","Alliance":"a-1","Target":"castle-3","OpenedAt":1799990000,)"
         R"("ExpiresAt":1799993600,"LaunchedAt":1799991000,"BattleAt":1799992000,"FinishAt":1799993000,)"
         R"("Resolved":true,"Success":false,"Error":"Hedef kayboldu.","Capacity":5,"Orders":["o-1"],)"
         R"("GiftRecipients":["p-2"],"Participants":{"o-1":"p-1"}}],"RallyRewards":{"rl-1":[{"Id":"rr-1",)"
         R"("Item":"Metal","Count":5000,"ExpiresAt":1800086400,"Claimed":false}]},"Network":)" +
         network + R"(,"Harvest":)" + harvest +
         R"(,"HarvestFields":[{"Id":"hf-1","Alliance":"a-1","Resource":"Metal","Sector":18,"X":300,"Y":310,)"
         R"("Level":3,"Gathering":1,"Waiting":0,"ExpiresAt":1800076400,"Paused":false}],"Strategic":)" +
         strategic + R"(,"CreatureVariants208":{"frontier-creature-12":2,"frontier-creature-13":7}})";
}

// Any difference in member order, number form, escaping or null handling makes the text comparison
// fail. The member checks after it show that values also landed in the right records, which equal
// texts alone would not tell.
TEST(TestWorldStateTest, AFullDocumentReadsAndWritesBackByteForByte) {
  const std::string text = FullDocument();
  TestWorldState document;
  const auto result = Engine::Json::FromJsonText(text, document);
  ASSERT_TRUE(result.ok) << result.error;
  // A skipped value leaves ok true, so the issues are examined separately. Each becomes a failure
  // of its own with its path, which points to the member at fault faster than a difference between
  // two long texts.
  for (const auto& issue : result.Issues) ADD_FAILURE() << issue.Path << ": " << issue.Message;
  EXPECT_EQ(ServerText(document), text);
  // Sends the writer's own output through a second read and write, so the format has to be stable
  // and not just match once.
  EXPECT_EQ(RereadAs<TestWorldState>(ServerText(document), Profile::Server), text);

  // A few values from deep inside, read where they belong.
  ASSERT_EQ(document.Colonies.size(), 2u);
  // These assertions end the test before an empty optional would be dereferenced below.
  ASSERT_TRUE(document.Colonies[0].March.has_value());
  ASSERT_TRUE(document.Colonies[0].March->LinkedOrder.has_value());
  EXPECT_EQ(document.Colonies[0].March->LinkedOrder->Id, "ord-1");
  EXPECT_FALSE(document.Colonies[1].Alliance.has_value());
  ASSERT_EQ(document.Expeditions.size(), 1u);
  EXPECT_EQ(document.Expeditions[0].Carrier->Id, "bot-3");
  EXPECT_EQ(document.Expeditions[0].Battle->Sides[1].PlayerId, "creature");
  EXPECT_EQ(*document.Expeditions[0].Recalls.Find("rc-1"), "Geri çağrı reddedildi.");
  // A null recall is an entry that exists without a value: Find returns the entry, and the
  // optional inside it is empty. Dropping such entries on reading would turn the lookup into a
  // missing key.
  EXPECT_FALSE(document.Expeditions[0].Recalls.Find("rc-2")->has_value());
  EXPECT_EQ(document.Spawns().size(), 2u);
  // Compared as text because the number of decimals counts: 0.50 and 0.5 are equal as doubles but
  // differ in the document.
  EXPECT_EQ(document.Frontier->Gathering[0].PerSecond.ToString(), "0.50");
  EXPECT_EQ(
      document.Strategic.Funds.Accounts.at("p-1").Investments.Find("Unit_Raider@2")->Paid.Find("Metal")->ToString(),
      "1200.50");
  EXPECT_EQ(document.Strategic.Centre.GunHealth, (std::vector<double>{1.0, 0.5, 0.25, 0.0}));
  // The fleet is held as a general JSON value and not as a typed record, so the test asks for its
  // kind instead of a member.
  EXPECT_TRUE(document.Strategic.Strongholds.at("castle-3").Npc->Fleet.IsObject());
  // Looked up with the number 4, which shows that the text key "4" was converted on reading.
  EXPECT_EQ(document.Strategic.Guards.at(4).Battle, "");
  EXPECT_EQ(document.RallyRewards.at("rl-1")[0].Count, 5000);
}

TEST(TestWorldStateTest, AnEmptyDocumentHasItsDefaults) {
  // The second text writes its member names in other letter cases and gives a null for the
  // optional frontier. Both texts must lead to the same state without raising an issue.
  for (const char* text : {"{}", R"({"frontier":null,"TESTOPENRINGS":4})"}) {
    SCOPED_TRACE(text);
    TestWorldState document;
    const auto result = Engine::Json::FromJsonText(text, document);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.Issues.empty());
    EXPECT_EQ(document.Version, 1);
    EXPECT_EQ(document.TestOpenRings, 4);
    EXPECT_EQ(document.ColonyLinkProtocol, 0);
    EXPECT_FALSE(document.Frontier.has_value());
    // With no frontier present, Spawns() must still yield an empty list, so callers can loop over
    // it without checking Frontier first.
    EXPECT_TRUE(document.Spawns().empty());
    // Unlike the other lists, this one does not start empty: a new network already holds one entry
    // per sector.
    EXPECT_EQ(document.Network.Sectors.size(), FrontierNetworkState::SectorCount);
    EXPECT_EQ(document.Debris.NextId, 1);
    // Four rings and four guns exist from the start, the rings with time 0 and the guns at full
    // health of 1.0. Code that indexes these lists relies on that length, so new defaults must
    // keep it.
    EXPECT_EQ(document.Strategic.RingOpenedAt, (std::vector<int64_t>{0, 0, 0, 0}));
    EXPECT_EQ(document.Strategic.Centre.GunHealth, (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
  }
  // The writer leaves no member out, nulls included.
  const std::string written = ServerText(TestWorldState{});
  // The fragments are searched for in compact text, so they contain no spaces. The one for Harvest
  // stops after its first list because further members follow before the closing brace.
  for (const char* member : {R"("Frontier":null)", R"("TestOpenRings":4)", R"("Harvest":{"Fields":[])",
                             R"("Rallies":[])", R"("CreatureVariants208":{})"})
    EXPECT_NE(written.find(member), std::string::npos) << member;
}

// Readers never meet a missing collection: a null one reads as empty, a null record as new.
TEST(TestWorldStateTest, NullCollectionsAndRecordsReadAsEmpty) {
  // The nulls sit at several depths: at the top level, inside list elements, inside a map value
  // and inside a nested record. This covers each way a record is reached, not just direct members.
  const char* text =
      R"({"Colonies":[{"Id":"c","Buildings":null,"Resources":null,"March":{"Units":null,"Rewards":null}}],)"
      R"("Appearances":{"o":{"Equipped":null,"Expires":null}},"Nodes":null,"Events":null,)"
      R"("Expeditions":[{"Order":null,"StrategicBattles":null,"Recalls":null,"Carrier":null}],)"
      R"("Debris":null,"Rallies":[{"Orders":null,"Participants":null}],"RallyRewards":null,"Harvest":null,)"
      R"("HarvestFields":null,"Strategic":{"Funds":null,"Convoys":null,"Centre":{"Terms":null},"Web":null,)"
      R"("Rounds":{"k":{"Rosters":null}}},"CreatureVariants208":null,"Frontier":null})";
  TestWorldState document;
  const auto result = Engine::Json::FromJsonText(text, document);
  ASSERT_TRUE(result.ok);
  // Null counts as a valid way to say "nothing" and raises no issue, in contrast to a value of the
  // wrong type.
  EXPECT_TRUE(result.Issues.empty());
  ASSERT_EQ(document.Colonies.size(), 1u);
  EXPECT_TRUE(document.Colonies[0].Buildings.empty());
  EXPECT_TRUE(document.Colonies[0].March->Units.empty());
  EXPECT_TRUE(document.Appearances.at("o").Equipped.empty());
  ASSERT_EQ(document.Expeditions.size(), 1u);
  EXPECT_TRUE(document.Expeditions[0].StrategicBattles.empty());
  // Carrier is optional, so a null leaves it without a value. Members that are plain collections
  // or records have no such state and fall back to empty or new ones.
  EXPECT_FALSE(document.Expeditions[0].Carrier.has_value());
  // The text gives this rally no capacity, so the 5 comes from the defaults of a new rally.
  EXPECT_EQ(document.Rallies[0].Capacity, 5);
  EXPECT_TRUE(document.Strategic.Centre.Terms.empty());
  EXPECT_TRUE(document.Strategic.Rounds.at("k").Rosters.empty());
  EXPECT_TRUE(document.CreatureVariants208.empty());
  // Debris was null and reads as a new record, whose next id starts at 1 and not at 0.
  EXPECT_EQ(document.Debris.NextId, 1);
}

// Storage and meaning are separate here: the map accepts any 32-bit number, while CreatureVariant
// returns a value just for 1, 2 and 3. Callers therefore get either a variant that VariantUnit can
// name or nothing.
TEST(TestWorldStateTest, OnlyTheThreeKnownVariantsNameAFleet) {
  TestWorldState document;
  ASSERT_TRUE(Engine::Json::FromJsonText(
                  R"({"CreatureVariants208":{"c1":1,"c2":2,"c3":3,"c0":0,"c4":4,"cm":-1,"cbig":2147483647}})", document)
                  .ok);
  struct Case {
    const char* Spawn;
    std::optional<int32_t> Variant;
  };
  // "cbig" holds 2147483647, which fits in 32 bits and is stored, yet lies outside 1 to 3 and
  // gives nothing. "C1" gives nothing because map keys are compared with their case, although
  // member names are not.
  const Case cases[] = {{"c1", 1},
                        {"c2", 2},
                        {"c3", 3},
                        {"c0", std::nullopt},
                        {"c4", std::nullopt},
                        {"cm", std::nullopt},
                        {"cbig", std::nullopt},
                        {"absent", std::nullopt},
                        {"C1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(document.CreatureVariant(c.Spawn), c.Variant) << c.Spawn;
  EXPECT_EQ(TestWorldState::VariantUnit(1), "Unit_Raider");
  EXPECT_EQ(TestWorldState::VariantUnit(2), "Unit_Guardian");
  EXPECT_EQ(TestWorldState::VariantUnit(3), "Unit_Warship");
  EXPECT_EQ(TestWorldState::VariantUnit(4), std::nullopt);

  // A value that is no 32-bit number is left out with an issue, and so has no variant either.
  TestWorldState odd;
  const auto result =
      Engine::Json::FromJsonText(R"({"CreatureVariants208":{"c1":"1","c2":2.5,"c3":3000000000,"c4":2}})", odd);
  ASSERT_TRUE(result.ok);
  // The three issues come from "1", which is a string, 2.5, which has a fraction, and 3000000000,
  // which exceeds 2147483647. The entry c4 is valid and kept, so one bad entry does not cost the
  // rest of the map.
  EXPECT_EQ(result.Issues.size(), 3u);
  EXPECT_EQ(odd.CreatureVariant("c1"), std::nullopt);
  EXPECT_EQ(odd.CreatureVariant("c3"), std::nullopt);
  // The key ends in 4 but the value is 2; the result depends on the stored number alone, not on
  // the name of the spawn.
  EXPECT_EQ(odd.CreatureVariant("c4"), 2);
}

// A wrong type costs just the value concerned: the read still succeeds, an issue gives the path,
// and the member stays as a new document has it.
TEST(TestWorldStateTest, WronglyTypedMembersKeepTheirDefaults) {
  struct Case {
    const char* Text;
    const char* Path;
  };
  // Values are not converted to fit: "4" does not become a number, 1.5 is not cut to 1, and 1 does
  // not stand for true. Paths join members with dots and give list positions from zero in
  // brackets, so the "x" in [1,"x",3,4] is reported at index 1.
  const Case cases[] = {
      {R"({"TestOpenRings":"4"})", "TestOpenRings"},
      {R"({"Version":1.5})", "Version"},
      {R"({"Colonies":{"a":1}})", "Colonies"},
      {R"({"Colonies":[{"X":"130"}]})", "Colonies[0].X"},
      {R"({"Frontier":[1]})", "Frontier"},
      {R"({"Strategic":{"RingOpenedAt":[1,"x",3,4]}})", "Strategic.RingOpenedAt[1]"},
      {R"({"WarEnabled":1})", "WarEnabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TestWorldState document;
    const auto result = Engine::Json::FromJsonText(c.Text, document);
    ASSERT_TRUE(result.ok);
    ASSERT_FALSE(result.Issues.empty());
    EXPECT_EQ(result.Issues[0].Path, c.Path);
    // These three checks run for each case, including those that touch other members, so an error
    // in one place must not disturb another.
    EXPECT_EQ(document.TestOpenRings, 4);
    EXPECT_EQ(document.Version, 1);
    EXPECT_FALSE(document.WarEnabled);
  }
}

// A document larger than the reader's bound is refused as a whole, never half built.
TEST(TestWorldStateTest, AReadCountsAgainstTheMemoryBound) {
  std::string text = R"({"Colonies":[)";
  // The comma goes in front of each colony but the first, as JSON permits none after the last
  // element.
  for (int i = 0; i < 2000; ++i) text += std::string(i ? "," : "") + R"({"Id":"c)" + std::to_string(i) + R"("})";
  text += "]}";
  Engine::Json::ParseOptions tight;
  // The text itself is about 29 KB, far below this bound of 262144 bytes, so its length cannot be
  // the cause of the refusal. What counts is the memory for the 2000 colonies built from it, for
  // which the bound leaves about 131 bytes each.
  tight.MaxBuiltBytes = 256 * 1024;
  TestWorldState document;
  const auto refused = Engine::Json::FromJsonText(text, document, tight);
  EXPECT_FALSE(refused.ok);

  TestWorldState roomy;
  // The same text under the default options must succeed, which proves that it is valid JSON and
  // that the bound alone caused the refusal above.
  const auto read = Engine::Json::FromJsonText(text, roomy);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(roomy.Colonies.size(), 2000u);
}

TEST(TestWorldStateTest, ContentRecordsReadBackWhatTheyWrite) {
  // Costs and stocks carry a fraction even when whole, as in 500.0, whereas levels and seconds do
  // not. The node has a null Resource and ReservedBy, which must be written back as null.
  const std::string content =
      R"({"StartingResources":{"Metal":500.0},"Buildings":{"CommandCenter":[{"Level":2,"Seconds":600,)"
      R"("RequiredCC":1,"Prerequisites":{"Shipyard":1},"Cost":{"Metal":100.0,"Ionex":5.5},"Production":{},)"
      R"("Storage":{"Metal":2000.0},"Demand":1.5,"Output":0.0}]},"Sites":[{"X":4,"Y":9}],"Nodes":[{"Id":"n",)"
      R"("Resource":null,"X":0,"Y":0,"Level":0,"Capacity":0,"Remaining":0,"RespawnSeconds":0,"ReadyAt":0,)"
      R"("ReservedBy":null}],"GatherPerHour":{"Metal":1800.0}})";
  EXPECT_EQ(RereadAs<TestWorldContent>(content, Profile::Server), content);
  EXPECT_EQ(ServerText(TestWorldContent{}),
            R"({"StartingResources":{},"Buildings":{},"Sites":[],"Nodes":[],"GatherPerHour":{}})");
  // A new content record has no buildings, so the defaults of a building level never show in its
  // text and are checked here on their own.
  EXPECT_EQ(ServerText(TestBuildingLevel{}),
            R"({"Level":0,"Seconds":0,"RequiredCC":0,"Prerequisites":{},"Cost":{},"Production":{},"Storage":{},)"
            R"("Demand":0.0,"Output":0.0})");
}

// The strategic state's records one by one: what a new one writes, and a full text reading back
// the same, with lower-case member names (where no map key would change) and unknown members.
TEST(TestWorldStateTest, StrategicRecordsReadBackWhatTheyWrite) {
  // One row per record type. Reread hides the type behind a common signature, so a single loop can
  // serve them all.
  struct Case {
    const char* Name;
    std::string Default;
    std::string Full;
    std::function<std::string(std::string_view)> Reread;
    // Set to false where lower-casing would alter data and not just member names. A map key
    // "Metal" would come back as "metal", and the guard's fleet keeps its inner names as they were
    // given, so neither could match the full text again.
    bool CaseBlind = true;
  };
  // The type cannot be deduced from the text argument, so an empty type_identity value carries it
  // in. The result is a function that reads text as a T and returns what that T writes.
  const auto reread = []<typename T>(std::type_identity<T>) {
    return [](std::string_view text) { return RereadAs<T>(text, Profile::Server); };
  };
  // Several rows hold a deliberate edge case. The round's Winner is null by default and "" in the
  // full text, which must stay distinct; "a2" stands before "a1" to show that order is kept; the
  // guard's fleet contains 2.50 with its trailing zero; and the donation has a negative amount
  // that comes back unchanged.
  const Case cases[] = {
      {"protocol", R"({"Recipe":0,"Slot":0,"Matrix":false,"ActiveAt":0,"EndsAt":0,"LockedUntil":0,"Nodes":[]})",
       R"({"Recipe":1,"Slot":1,"Matrix":true,"ActiveAt":5,"EndsAt":14405,"LockedUntil":14405,"Nodes":["n1","n2","n3"]})",
       reread(std::type_identity<FrontierProtocol>{})},
      {"web", R"({"ActiveNodes":[],"Protocols":[],"MatrixReadyAt":[0,0]})",
       R"({"ActiveNodes":["n1"],"Protocols":[],"MatrixReadyAt":[7,8]})",
       reread(std::type_identity<FrontierWebState>{})},
      {"convoy access", R"({"At":0,"Open":false})", R"({"At":3,"Open":true})",
       reread(std::type_identity<ConvoyAccess>{})},
      {"convoy route", R"({"Alliance":"","FirstAt":0,"NextAt":0,"Streak":0,"Access":[]})",
       R"({"Alliance":"a","FirstAt":1,"NextAt":2,"Streak":3,"Access":[{"At":1,"Open":true}]})",
       reread(std::type_identity<ConvoyRoute>{})},
      {"guard", R"({"Fleet":null,"Battle":"","BusyUntil":0,"Defeated":false})",
       R"({"Fleet":{"Owner":"npc","Sides":[1,2.50,"x"]},"Battle":"b","BusyUntil":4,"Defeated":true})",
       reread(std::type_identity<FrontierControlGuard>{}), false},
      {"round",
       R"({"Site":"","StartsAt":0,"EndsAt":0,"Rosters":{},"ControlSeconds":{},"ControlReachedAt":{},)"
       R"("Initialized":false,"Closed":false,"HolderAtEnd":"","Winner":null,"DefenderAlliance":""})",
       R"({"Site":"signal-2","StartsAt":1,"EndsAt":2,"Rosters":{"a2":["p"],"a1":[]},"ControlSeconds":{"a2":60},)"
       R"("ControlReachedAt":{"a2":2},"Initialized":true,"Closed":false,"HolderAtEnd":"a2","Winner":"",)"
       R"("DefenderAlliance":"a1"})",
       reread(std::type_identity<FrontierWarRound>{}), false},
      {"stronghold",
       R"({"Site":"","Owner":null,"CapturedAt":0,"ProtectedUntil":0,"ControlSettledAt":0,"SiegeUntil":0,)"
       R"("BusyUntil":0,"FirstCaptureDefenseUntil":0,"Garrison":[],"Npc":null})",
       R"({"Site":"centre","Owner":"a1","CapturedAt":1,"ProtectedUntil":2,"ControlSettledAt":3,"SiegeUntil":4,)"
       R"("BusyUntil":5,"FirstCaptureDefenseUntil":6,"Garrison":["f"],"Npc":{"Fleet":null,"Battle":"","BusyUntil":0,)"
       R"("Defeated":false}})",
       reread(std::type_identity<FrontierStronghold>{})},
      {"first capture", R"({"Season":0,"At":0,"Alliance":"","Tag":"","Leader":""})",
       R"({"Season":1,"At":2,"Alliance":"a","Tag":"T","Leader":"p"})",
       reread(std::type_identity<FrontierCentreFirstCapture>{})},
      {"reward entry",
       R"({"War":"","Owner":"","Alliance":"","FrozenAt":0,"DeliveredAt":0,"ReferenceHealth":0.0,"Damage":0.0,)"
       R"("Points":0,"ReferenceCost":{},"Battles":[]})",
       R"({"War":"centre:1","Owner":"p","Alliance":"a","FrozenAt":1,"DeliveredAt":2,"ReferenceHealth":3.5,)"
       R"("Damage":1.25,"Points":40,"ReferenceCost":{"Metal":5},"Battles":["b"]})",
       reread(std::type_identity<CentreRewardEntry>{}), false},
      {"term",
       R"({"Id":"","Alliance":"","AllianceName":"","Decision":null,"SelectedBy":"","SelectedAt":0,)"
       R"("Automatic":false,"StartedAt":0})",
       R"({"Id":"centre:1","Alliance":"a","AllianceName":"A","Decision":"harvest","SelectedBy":"p",)"
       R"("SelectedAt":5,"Automatic":true,"StartedAt":4})",
       reread(std::type_identity<CentreTerm>{})},
      {"officer",
       R"({"Id":"","Office":"","Player":"","Name":"","Alliance":"","AppointedBy":"","StartedAt":0,"EndsAt":0,)"
       R"("RevokedAt":0})",
       R"({"Id":"o","Office":"industry","Player":"p","Name":"N","Alliance":"a","AppointedBy":"l","StartedAt":1,)"
       R"("EndsAt":2,"RevokedAt":3})",
       reread(std::type_identity<CentreOfficer>{})},
      {"donation", R"({"Id":"","Owner":"","Resource":"","Amount":0,"At":0})",
       R"({"Id":"d","Owner":"p","Resource":"Ionex","Amount":-1,"At":9})", reread(std::type_identity<FundDonation>{})},
      {"investment", R"({"Count":0,"Paid":{}})", R"({"Count":2,"Paid":{"Metal":0.125,"Ionex":3}})",
       reread(std::type_identity<FundInvestment>{}), false},
      {"ledger", R"({"Alliances":{},"Accounts":{},"Losses":[]})",
       R"({"Alliances":{"a2":{"Free":{},"Access":[],"Donations":[],"Budgets":[]},"a1":{"Free":{"Metal":1},)"
       R"("Access":[],"Donations":[],"Budgets":[]}},"Accounts":{},"Losses":[]})",
       reread(std::type_identity<FundLedger>{}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An empty object must give the same text as a new record, so a changed default shows up here.
    EXPECT_EQ(c.Reread("{}"), c.Default);
    EXPECT_EQ(c.Reread(c.Full), c.Full);
    // Names in lower case are matched on reading but written back in their proper spelling, so the
    // result equals the full text and not the input.
    if (c.CaseBlind) EXPECT_EQ(c.Reread(Testing::LowerCaseNames(c.Full)), c.Full);
    // substr(1) removes the opening brace so that an unknown member can be put in front:
    // {"At":3,"Open":true} becomes {"Later":{"a":[1,2]},"At":3,"Open":true}. The unknown member
    // must vanish without disturbing those after it. This needs a full text with at least one
    // member, or the comma would be left dangling.
    EXPECT_EQ(c.Reread(R"({"Later":{"a":[1,2]},)" + c.Full.substr(1)), c.Full);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
