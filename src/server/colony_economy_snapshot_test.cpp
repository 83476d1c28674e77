/*
 * Parses literal JSON worlds and checks what the economy snapshot makes of them: reading a reply,
 * comparing documents without their nulls, converting a save record, merging three worlds, and
 * judging local travel and shared-world dispatches. The table-driven groups keep their inputs as
 * text in a case struct, and one parameterised body parses them and compares the outcome. The
 * cases share no state, so their order does not matter. Output arguments often start out filled,
 * to show that a call also clears what it does not set.
 */
#include "server/colony_economy_snapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/resource_reward_projection_208.h"
#include "server/settlement_client_207.h"

namespace QuarnHalvane::Server {
namespace {

using Engine::Json::Value;

// A parse failure is recorded with EXPECT because ASSERT cannot return from a function that has a
// result; the test then goes on with whatever value the parser left.
Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// The marker has no quotes, so it cannot be confused with a JSON string of the same letters.
std::string Text(const std::optional<Value>& value) { return value ? Engine::Json::WriteCompact(*value) : "<none>"; }

struct ReadCase {
  const char* name;
  int32_t protocol;
  const char* json;
  const char* replyOwner;
  const char* owner;
  // None means the reply is accepted; otherwise the exact refusal text.
  std::optional<std::string> error;
};

// GoogleTest finds this by argument lookup and shows the case name in failures instead of the
// struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadResponseCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadResponseCases, ChecksInOrderAndLeavesNoWorldOnARefusal) {
  const ReadCase& c = GetParam();
  // Both outputs start with stale content, so a refusal has to empty the world and a success has
  // to empty the error.
  std::optional<Value> world = Value(1);
  std::string error = "earlier";
  const bool read = ColonyEconomySnapshot::TryReadResponse(c.protocol, c.json, c.replyOwner, c.owner, world, error);
  EXPECT_EQ(read, !c.error.has_value());
  EXPECT_EQ(read, world.has_value());
  EXPECT_EQ(error, c.error.value_or(""));
}

constexpr const char* World = R"({"ResourceModelVersion":79,"Buildings":[]})";

// The order of checks shows in the expected texts: protocol 2 with an empty reply owner gets the
// protocol text, so identity comes later. Owners are compared case-sensitively, and two equal
// blank owners still refuse. A world of spaces counts as missing, while "[1]" parses but is
// unreadable because it is no object. The last two worlds are sound JSON with matching owners and
// refuse over one section. Case names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ColonyEconomySnapshot, ReadResponseCases,
    testing::Values(ReadCase{"sound", 1, World, "acct", "acct", std::nullopt},
                    ReadCase{"protocol_0", 0, World, "acct", "acct", ColonyEconomySnapshot::UnsupportedProtocolText},
                    ReadCase{"protocol_2_before_identity", 2, World, "", "acct",
                             ColonyEconomySnapshot::UnsupportedProtocolText},
                    ReadCase{"owners_differ", 1, World, "acct", "Acct", ColonyEconomySnapshot::IdentityText},
                    ReadCase{"blank_owner", 1, World, " \t", " \t", ColonyEconomySnapshot::IdentityText},
                    ReadCase{"blank_world", 1, "  ", "acct", "acct", ColonyEconomySnapshot::MissingWorldText},
                    ReadCase{"not_json", 1, "{\"a\":", "acct", "acct", ColonyEconomySnapshot::UnreadableText},
                    ReadCase{"not_an_object", 1, "[1]", "acct", "acct", ColonyEconomySnapshot::UnreadableText},
                    ReadCase{"shipment_of_another_protocol", 1, R"({"Shipment207":{"Protocol":2}})", "acct", "acct",
                             SettlementClient207::CapacityCompatibility},
                    ReadCase{"reward_projection_unsound", 1,
                             R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":-1}}})", "acct", "acct",
                             std::string(ResourceRewardProjection208::RefusalText)}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The inner object loses "e" but the null before it stays, since removing an element would shift
// the positions after it.
TEST(ColonyEconomySnapshot, NullMembersGoAtEveryDepthButNullElementsStay) {
  const Value value = Json(R"({"a":null,"b":{"c":null,"d":[null,{"e":null,"f":1}]}})");
  EXPECT_EQ(Text(ColonyEconomySnapshot::WithoutNulls(&value)), R"({"b":{"d":[null,{"f":1}]}})");
  // A default-constructed value is JSON null.
  const Value null;
  EXPECT_FALSE(ColonyEconomySnapshot::WithoutNulls(&null).has_value());
  EXPECT_FALSE(ColonyEconomySnapshot::WithoutNulls(nullptr).has_value());
}

struct EquivalentCase {
  const char* left;  // nullptr: absent
  const char* right;
  bool equivalent;
};

class EquivalentCases : public testing::TestWithParam<EquivalentCase> {};

TEST_P(EquivalentCases, ComparesTheFormsWithoutNulls) {
  const EquivalentCase& c = GetParam();
  // The optionals own the parsed documents, so the pointers passed below stay valid; an absent
  // side becomes a null pointer.
  const std::optional<Value> left = c.left ? std::optional(Json(c.left)) : std::nullopt;
  const std::optional<Value> right = c.right ? std::optional(Json(c.right)) : std::nullopt;
  EXPECT_EQ(ColonyEconomySnapshot::Equivalent(left ? &*left : nullptr, right ? &*right : nullptr), c.equivalent)
      << (c.left ? c.left : "<absent>") << " vs " << (c.right ? c.right : "<absent>");
}

// Member order is ignored but element order counts. 1 and 1.0 differ because the number kind is
// part of the value, and an empty object is still a value, unlike an absent one. These cases have
// no names, so the failure message prints both sides.
INSTANTIATE_TEST_SUITE_P(
    ColonyEconomySnapshot, EquivalentCases,
    testing::Values(EquivalentCase{"null", nullptr, true}, EquivalentCase{R"({"a":1,"b":null})", R"({"a":1})", true},
                    EquivalentCase{R"({"a":1,"b":2})", R"({"b":2,"a":1})", true}, EquivalentCase{"1", "1.0", false},
                    EquivalentCase{"[1,2]", "[2,1]", false}, EquivalentCase{"[null]", "[]", false},
                    EquivalentCase{R"("a")", R"("A")", false}, EquivalentCase{"{}", nullptr, false}));

TEST(ColonyEconomySnapshot, TheServerDocumentIsTheCompactServerFormReadBack) {
  Core::GameSaveData record;
  record.ResourceModelVersion = 79;
  record.Resources.Amounts = {{"Metal", 2.0}};
  Core::FleetSlotSaveData slot;
  // This enumerator is expected as the number 6 in the text below.
  slot.State = Core::FleetSlotState::SharedWorld;
  record.Fleet.Slots.push_back(slot);
  const Value document = ColonyEconomySnapshot::ServerDocument(record);
  const std::string text = Engine::Json::WriteCompact(document);
  // Integral doubles keep ".0", enums are numbers, nulls are written.
  EXPECT_NE(text.find(R"("Metal":2.0)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("State":6)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("ColonyLink":null)"), std::string::npos) << text;
  // The kind must survive reading back: Equivalent holds 1 and 1.0 apart, so an amount that lost
  // its ".0" would look changed against the server's.
  EXPECT_TRUE(document.Find("Resources")->Find("Amounts")->Find("Metal")->IsDecimal());
}

// With all three sides the same document there is nothing to reconcile, so a refusal here would
// mean the capture's own form trips a merge rule. The result is compared by Equivalent, which
// disregards the nulls a capture writes.
TEST(ColonyEconomySnapshot, ACaptureMergedAgainstItselfRefusesNothing) {
  Core::GameSaveData record;
  record.ResourceModelVersion = 79;
  record.Captains.Owned.emplace_back().CaptainId = "cap1";
  const Value document = ColonyEconomySnapshot::ServerDocument(record);
  std::optional<Value> merged;
  std::string error;
  // ASSERT stops the test before the empty result would be dereferenced.
  ASSERT_TRUE(ColonyEconomySnapshot::TryMerge(&document, &document, &document, merged, error, "acct")) << error;
  EXPECT_TRUE(ColonyEconomySnapshot::Equivalent(&*merged, &document));
}

TEST(ColonyEconomySnapshot, AServerSectionAbsentFromTheReplyIsDroppedFromTheMerge) {
  // Diamond stands in the baseline and the local world alike, so only its absence from the
  // server's reply can remove it.
  const Value baseline = Json(R"({"ResourceModelVersion":79,"Diamond":{"Balance":5},"WorldMap":{}})");
  const Value server = Json(R"({"ResourceModelVersion":79,"WorldMap":{}})");
  std::optional<Value> merged;
  std::string error;
  ASSERT_TRUE(ColonyEconomySnapshot::TryMerge(&baseline, &baseline, &server, merged, error, "acct")) << error;
  EXPECT_EQ(merged->Find("Diamond"), nullptr);
  EXPECT_EQ(error, "");
  const Value notObject = Json("[]");
  // The same outputs are used again: the world merged above must be gone after the refusal, not
  // left for a caller to apply.
  EXPECT_FALSE(ColonyEconomySnapshot::TryMerge(&baseline, &notObject, &server, merged, error, "acct"));
  EXPECT_EQ(error, ColonyEconomySnapshot::MissingDocumentText);
  EXPECT_FALSE(merged.has_value());
}

// Three worlds to compare: the earlier one, the phone's present one and the server's.
struct LegacyCase {
  const char* name;
  const char* before;
  const char* current;
  const char* server;  // nullptr: none given
  bool refused;
};

void PrintTo(const LegacyCase& c, std::ostream* out) { *out << c.name; }

class LegacyCases : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyCases, RefusesOnlyUnverifiableLocalTravelChanges) {
  const LegacyCase& c = GetParam();
  const Value before = Json(c.before), current = Json(c.current);
  const std::optional<Value> server = c.server ? std::optional(Json(c.server)) : std::nullopt;
  const std::optional<std::string> text =
      ColonyEconomySnapshot::LegacyHullTransitionError(&before, &current, server ? &*server : nullptr);
  EXPECT_EQ(text.has_value(), c.refused);
  if (text) {
    EXPECT_EQ(*text, ColonyEconomySnapshot::LegacyTravelText);
  }
}

// The same slot at rest and under way; the second has both another state and a Travel member.
constexpr const char* Parked = R"({"Fleet":{"Slots":[{"SlotIndex":0,"State":1}]}})";
constexpr const char* Away = R"({"Fleet":{"Slots":[{"SlotIndex":0,"State":2,"Travel":{}}]}})";

// A departure passes only if the server shows it too, so without a server it refuses. State 4
// refuses even without a Travel member, while new Entries on a slot that stays in state 1 pass. In
// the Logistics case SettledTo moves from 1 to 9, an empty list goes and a null appears; none of
// that counts as a change, although the server has no such section. The Arks change from 1 to 2
// does count, because the server still has 1.
INSTANTIATE_TEST_SUITE_P(
    ColonyEconomySnapshot, LegacyCases,
    testing::Values(LegacyCase{"nothing_changed", Parked, Parked, Parked, false},
                    LegacyCase{"a_local_departure_the_server_does_not_have", Parked, Away, Parked, true},
                    LegacyCase{"a_departure_the_server_agrees_with", Parked, Away, Away, false},
                    LegacyCase{"without_a_server_a_departure_refuses", Parked, Away, nullptr, true},
                    LegacyCase{"a_parked_slot_may_change_freely", Parked,
                               R"({"Fleet":{"Slots":[{"SlotIndex":0,"State":1,"Entries":[1]}]}})", Parked, false},
                    LegacyCase{"returning_by_state_alone", Parked, R"({"Fleet":{"Slots":[{"SlotIndex":0,"State":4}]}})",
                               Parked, true},
                    LegacyCase{"only_the_cursor_and_empty_members_of_a_section_differ",
                               R"({"Logistics":{"SettledTo":1,"Orders":[]}})",
                               R"({"Logistics":{"SettledTo":9,"Routes":null}})", "{}", false},
                    LegacyCase{"a_local_colonisation_change", R"({"Colonisation":{"Arks":[1]}})",
                               R"({"Colonisation":{"Arks":[2]}})", R"({"Colonisation":{"Arks":[1]}})", true}),
    [](const testing::TestParamInfo<LegacyCase>& info) { return std::string(info.param.name); });

struct DispatchCase {
  const char* name;
  const char* local;
  const char* server;
  bool matching;
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

class DispatchCases : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchCases, MatchesOnlyASharedWorldGatherOrHuntBothSidesHold) {
  const Value local = Json(GetParam().local), server = Json(GetParam().server);
  EXPECT_EQ(ColonyEconomySnapshot::MatchingNormalDispatch(&local, &server), GetParam().matching);
}

// One gather order for slot 1 and that slot in state 6 without Travel, the form that matches when
// both sides hold it.
constexpr const char* Out =
    R"({"ColonyLink":{"Profile":"p","Account":"a","Pending":[{"Id":"g","Slot":1,"Operation":"gather"}]},)"
    R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6}]}})";

// In the last three cases both sides are the same text, so agreement alone is not enough: a rally
// is no gather or hunt, a slot with Travel does not match even in state 6, and a link without a
// profile does not match either.
INSTANTIATE_TEST_SUITE_P(
    ColonyEconomySnapshot, DispatchCases,
    testing::Values(DispatchCase{"both_hold_the_gather", Out, Out, true},
                    DispatchCase{"the_server_slot_differs", Out,
                                 R"({"ColonyLink":{"Profile":"p","Account":"a","Pending":[{"Id":"g","Slot":1,)"
                                 R"("Operation":"gather"}]},"Fleet":{"Slots":[{"SlotIndex":1,"State":1}]}})",
                                 false},
                    DispatchCase{
                        "only_a_rally",
                        R"({"ColonyLink":{"Profile":"p","Pending":[{"Id":"g","Slot":1,"Operation":"rally-join"}]},)"
                        R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6}]}})",
                        R"({"ColonyLink":{"Profile":"p","Pending":[{"Id":"g","Slot":1,"Operation":"rally-join"}]},)"
                        R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6}]}})",
                        false},
                    DispatchCase{"the_local_slot_travels",
                                 R"({"ColonyLink":{"Profile":"p","Pending":[{"Id":"g","Slot":1,"Operation":"hunt"}]},)"
                                 R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6,"Travel":{}}]}})",
                                 R"({"ColonyLink":{"Profile":"p","Pending":[{"Id":"g","Slot":1,"Operation":"hunt"}]},)"
                                 R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6,"Travel":{}}]}})",
                                 false},
                    DispatchCase{"without_a_profile",
                                 R"({"ColonyLink":{"Pending":[{"Id":"g","Slot":1,"Operation":"gather"}]},)"
                                 R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6}]}})",
                                 R"({"ColonyLink":{"Pending":[{"Id":"g","Slot":1,"Operation":"gather"}]},)"
                                 R"("Fleet":{"Slots":[{"SlotIndex":1,"State":6}]}})",
                                 false}),
    [](const testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QuarnHalvane::Server
