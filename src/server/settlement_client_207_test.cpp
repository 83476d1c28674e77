/*
 * Holds the settlement client to its answers: which stored operations it routes, which worlds it
 * can work with, what a prepared command contains and which server results it takes. The tests run
 * tables of cases. JSON text is parsed into a Value, passed to a static method of the client, and
 * the answer is compared with an expected text, where no text means accepted. The two command
 * tests draw on one colony world, parsed anew by each helper call so that a change made for one
 * case does not reach the next. In the refusal table the order of the client's checks matters,
 * because a request with several defects gets a single text.
 */
#include "server/settlement_client_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "server/salvage_client_207.h"

namespace QuarnHalvane::Server {
namespace {

// One row for CapacityError. An absent section and the JSON text "null" are different inputs: the
// first goes in as a null pointer, the second as a pointer to a null value. Both are accepted.
struct ShipmentCase {
  const char* Section;  // JSON text; nullptr for an absent section
  bool Accepted;
};

// GoogleTest finds this through the row's namespace and uses it when it prints a parameter;
// without it the struct would appear as raw bytes. The absent row needs its own text, since
// streaming a null character pointer is undefined.
void PrintTo(const ShipmentCase& row, std::ostream* out) { *out << (row.Section ? row.Section : "<absent>"); }

class ShipmentCheck : public ::testing::TestWithParam<ShipmentCase> {};

TEST_P(ShipmentCheck, AcceptsOnlyProtocolOneWithFiniteNonNegativeFloors) {
  const ShipmentCase& row = GetParam();
  std::optional<std::string> error;
  if (row.Section == nullptr) {
    error = SettlementClient207::CapacityError(nullptr);
  } else {
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(row.Section);
    // A row that is not readable JSON would test the parser instead of the check, so it stops
    // here. The 1e400 row therefore has to parse, and its refusal comes from CapacityError.
    ASSERT_TRUE(parsed.ok) << row.Section;
    error = SettlementClient207::CapacityError(&parsed.Value);
  }
  if (row.Accepted) {
    EXPECT_FALSE(error.has_value()) << (row.Section ? row.Section : "absent");
  } else {
    // The refused rows share one text, whatever is wrong with the section.
    EXPECT_EQ(error, std::optional<std::string>(SettlementClient207::CapacityCompatibility))
        << (row.Section ? row.Section : "absent");
  }
}

// The protocol has to be the integer 1, so 2, 1.0 and "1" are refused. OverflowFloor is required
// and must be an object, though it may be empty. Floors may be written as 0, 2.50 or 1e3; a single
// bad one, such as -0.5, "5", null or 1e400, which is beyond the range of a double, refuses the
// whole section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShipmentCheck,
    ::testing::Values(
        ShipmentCase{nullptr, true}, ShipmentCase{"null", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {}})", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": 0, "Water": 2.50, "Ionex": 1e3}})", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": 1200.5}})", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": -1}})", false}, ShipmentCase{R"([])", false},
        ShipmentCase{R"("x")", false}, ShipmentCase{R"({"OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": 2, "OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": 1.0, "OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": "1", "OverflowFloor": {}})", false}, ShipmentCase{R"({"Protocol": 1})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": []})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": -0.5}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": "5"}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": null}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": 1e400}})", false}));

using Engine::Json::Value;

// 32 hex digits with no hyphens or braces. The expected intents further down spell out the same
// digits, so the two have to change together.
constexpr const char* RequestId = "7c9e6679742540de944be07fc1f90ae7";

// ASSERT_ macros return without a value and so cannot be used in a function with a result. Bad
// JSON marks the test as failed here, and the test then goes on with whatever value the parser
// left.
Value Parsed(const std::string& text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// Turns the null error of a table row into an empty optional. Building a std::string straight from
// a null pointer is undefined, and comparing optionals of strings compares the characters, not the
// addresses.
std::optional<std::string> Text(const char* text) {
  return text ? std::optional<std::string>(text) : std::optional<std::string>();
}

TEST(SettlementClient207Test, RoutesOnlyToColonyOrASettlementOperation) {
  struct Case {
    const char* saved;
    const char* route;  // nullptr when refused
  };
  // An empty saved operation counts as colony. Otherwise the match is exact: "ARK" and "ark " with
  // a trailing space are refused rather than normalised, and a text that merely starts with a
  // known name, such as "colony/../../account/login", gets no route either.
  const Case cases[] = {
      {"", "colony"},
      {"colony", "colony"},
      {"ark", "ark"},
      {"shipment", "shipment"},
      {"salvage", "salvage"},
      {"ARK", nullptr},
      {"ark ", nullptr},
      {"pvp-dispatch", nullptr},
      {"../account/revoke", nullptr},
      {"colony/../../account/login", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    const std::optional<std::string_view> route = SettlementClient207::Route(c.saved);
    EXPECT_EQ(route, c.route ? std::optional<std::string_view>(c.route) : std::nullopt);
    // Whatever is routed to is an operation the client knows.
    if (route) {
      EXPECT_TRUE(*route == "colony" || SettlementClient207::IsOperation(*route));
    }
  }
  // "colony" is a route without being a settlement operation, so a caller cannot use one question
  // in place of the other. The empty text, which Route reads as colony, is no operation either.
  EXPECT_FALSE(SettlementClient207::IsOperation("colony"));
  EXPECT_FALSE(SettlementClient207::IsOperation(""));
}

TEST(SettlementClient207Test, EachOperationNeedsItsProtocolsAndAReadableShipmentRecord) {
  struct Case {
    const char* world;  // nullptr for none
    const char* operation;
    const char* error;
  };
  const char* const compatibility = SettlementClient207::Compatibility;
  // Ark needs Ark207 with the integer protocol 1; shipment needs that and a Shipment207 section;
  // salvage needs Salvage207 alone and otherwise answers with the salvage client's text. A
  // Shipment207 section that is present but unreadable refuses ark and salvage too, with the
  // capacity text: protocol 2 does so for ark, an array for salvage. With no Shipment207 at all,
  // ark still passes and shipment does not.
  const Case cases[] = {
      {R"({"Ark207":{"Protocol":1}})", "ark", nullptr},
      {R"({"Ark207":{"Protocol":1}})", "shipment", compatibility},
      {R"({"Ark207":{"Protocol":1},"Shipment207":{"Protocol":1,"OverflowFloor":{}}})", "shipment", nullptr},
      {R"({"Ark207":{"Protocol":2},"Shipment207":{"Protocol":1,"OverflowFloor":{}}})", "shipment", compatibility},
      {R"({"Ark207":{"Protocol":"1"}})", "ark", compatibility},
      {R"({"Ark207":"1"})", "ark", compatibility},
      {"{}", "ark", compatibility},
      {nullptr, "ark", compatibility},
      {R"({"Ark207":{"Protocol":1},"Shipment207":{"Protocol":2}})", "ark", SettlementClient207::CapacityCompatibility},
      {R"({"Salvage207":{"Protocol":1}})", "salvage", nullptr},
      {R"({"Ark207":{"Protocol":1}})", "salvage", SalvageClient207::Compatibility},
      {R"({"Salvage207":{"Protocol":1},"Shipment207":[]})", "salvage", SettlementClient207::CapacityCompatibility},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + (c.world ? c.world : "<none>"));
    // The optional owns the parsed world while the client reads it through a pointer; a row
    // without a world passes null, which is refused like a world without sections.
    const std::optional<Value> world = c.world ? std::optional<Value>(Parsed(c.world)) : std::nullopt;
    EXPECT_EQ(SettlementClient207::CompatibilityError(world ? &*world : nullptr, c.operation), Text(c.error));
  }
}

// A colony world with both protocols: Ark slot 0 ready and slot 2 on its way home; one outbound
// and one arrived Ark mission; an idle settlement, a busy one, and one of another colony.
constexpr const char* ColonyWorld = R"({
  "Ark207": {"Protocol": 1,
    "Missions": [
      {"Id": "ark-out", "Phase": "outbound", "Profile": "0f8fad5bd9cb469fa16570867728950e", "Owner": "acct-1"},
      {"Id": "ark-arrived", "Phase": "arrived", "Profile": "0f8fad5bd9cb469fa16570867728950e", "Owner": "acct-1"}],
    "Settlements": [
      {"Id": "s1", "Profile": "0f8fad5bd9cb469fa16570867728950e", "State": 0, "Site": "outpost-12", "MapVersion": 4},
      {"Id": "s2", "Profile": "0f8fad5bd9cb469fa16570867728950e", "State": 1, "Site": "outpost-14", "MapVersion": 4},
      {"Id": "s3", "Profile": "1b4e28ba2fa111d2883f0016d3cca427", "State": 0, "Site": "outpost-15", "MapVersion": 4}]},
  "Shipment207": {"Protocol": 1, "OverflowFloor": {"Metal": 1200.5}, "Receipts": []},
  "Salvage207": {"Protocol": 1, "Missions": []},
  "ColonyLink": {"Profile": "0f8fad5b-d9cb-469f-a165-70867728950e", "Account": "acct-1"},
  "Fleet": {"Slots": [{"SlotIndex": 0, "State": 1}, {"SlotIndex": 2, "State": 4}]}
})";

// Each call parses a fresh world, so a caller may change what it gets. Find's result is used
// unchecked, so ColonyWorld has to keep its ColonyLink. Missions and settlements keep the profiles
// written in the text; only the colony's own profile changes.
Value WorldWithProfile(const char* profile) {
  Value world = Parsed(ColonyWorld);
  world.Find("ColonyLink")->AsObject().Set("Profile", profile);
  return world;
}

TEST(SettlementClient207Test, PrepareStoresArkAndShipmentCommandsWithTheirIdentity) {
  struct Case {
    const char* operation;
    const char* action;
    const char* values;
    const char* intent;
  };
  // The intent is the requested members in their own order, followed by action, profile, requestId
  // and revision. It is compared as compact text, so a change in member order fails as well as a
  // change in value. The optional packedSettlement is carried through unchanged.
  const Case cases[] = {
      {"ark", "dispatch", R"({"target":"Outpost 12","slot":0,"mapVersion":4,"packedSettlement":12034})",
       R"({"target":"Outpost 12","slot":0,"mapVersion":4,"packedSettlement":12034,"action":"dispatch",)"
       R"("profile":"0f8fad5bd9cb469fa16570867728950e","requestId":"7c9e6679742540de944be07fc1f90ae7","revision":3})"},
      {"ark", "recall", R"({"mission":"ark-out"})",
       R"({"mission":"ark-out","action":"recall","profile":"0f8fad5bd9cb469fa16570867728950e",)"
       R"("requestId":"7c9e6679742540de944be07fc1f90ae7","revision":3})"},
      {"shipment", "dispatch", R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":10})",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":10,"action":"dispatch",)"
       R"("profile":"0f8fad5bd9cb469fa16570867728950e","requestId":"7c9e6679742540de944be07fc1f90ae7","revision":3})"},
      {"salvage", "recall", "{}", nullptr},  // forwarded: the salvage client's own refusal
  };
  const Value world = WorldWithProfile("0f8fad5bd9cb469fa16570867728950e");
  // Taken before the first command, for the comparison after the loop: preparing a command must
  // leave the world as it was.
  const std::string worldText = Engine::Json::WriteCompact(world);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.action);
    const Value values = Parsed(c.values);
    std::optional<Value> intent;
    const std::optional<std::string> error =
        SettlementClient207::Prepare(c.operation, c.action, &values, &world, 3, RequestId, intent);
    if (c.intent) {
      EXPECT_EQ(error, std::nullopt);
      // Stops the test before the next line dereferences an intent that is not there.
      ASSERT_TRUE(intent);
      EXPECT_EQ(Engine::Json::WriteCompact(*intent), c.intent);
    } else {
      // The text is written out instead of taken from a constant, so a change in the salvage
      // client's wording shows up here. The shared world has no salvage missions, so there is
      // nothing to recall.
      EXPECT_EQ(error, Text("Bu işleme uygun kurtarma görevi yok."));
      EXPECT_FALSE(intent);
    }
  }
  EXPECT_EQ(Engine::Json::WriteCompact(world), worldText);
}

TEST(SettlementClient207Test, PrepareRefusesWithTheTextOfTheFirstFailingCheck) {
  struct Case {
    const char* what;
    const char* operation;
    const char* action;
    const char* values;  // nullptr for none
    const char* error;
    // The defaults describe a request with a good identity, so a row names only what it breaks.
    // Rows are filled by position: one that changes the profile has to give the revision and
    // request id before it, as the row with 33 digits does.
    int64_t revision = 3;
    const char* requestId = RequestId;
    const char* profile = "0f8fad5bd9cb469fa16570867728950e";
    bool settlementTwice = false;
  };
  const char* const slotAndTarget = SettlementClient207::SlotAndTarget;
  const char* const changed = SettlementClient207::SettlementChanged;
  const char* const haulers = SettlementClient207::HaulersAndTier;
  const char* const dispatchOnly = SettlementClient207::DispatchOnly;
  const char* const account = SettlementClient207::AccountRequired;
  // The rows also fix which check answers first. A settlement on an ark dispatch lacks slot and
  // target, yet gets the text for members that do not belong. Slot 5 is refused as a value, while
  // slot 4 is a valid number with no fleet record and so gets the fleet text, as slot 2 does with
  // State 4. Values that are text are refused as a command; absent values get as far as the slot
  // check. For shipments, tiers 0 and 11 lie just outside the range, and tier 10 is accepted in
  // the test above.
  const Case cases[] = {
      {"the plain colony operation", "colony", "dispatch", "{}", SettlementClient207::Unsupported},
      {"a path for an operation", "../account", "dispatch", "{}", SettlementClient207::Unsupported},
      {"no applied revision", "ark", "recall", R"({"mission":"ark-out"})", account, 0},
      {"a request id with braces", "ark", "recall", R"({"mission":"ark-out"})", account, 3,
       "{7c9e6679-7425-40de-944b-e07fc1f90ae7}"},
      {"a profile of 33 digits", "ark", "recall", R"({"mission":"ark-out"})", account, 3, RequestId,
       "0f8fad5bd9cb469fa16570867728950e0"},
      {"a shipment recall", "shipment", "recall", R"({"mission":"ark-out"})", dispatchOnly},
      {"an ark discard", "ark", "discard", R"({"mission":"ark-out"})", dispatchOnly},
      {"an extra member", "ark", "dispatch", R"({"target":"Outpost 12","slot":0,"mapVersion":4,"note":1})",
       dispatchOnly},
      {"a settlement on an ark dispatch", "ark", "dispatch", R"({"settlement":"s1"})", dispatchOnly},
      {"values that are text", "ark", "dispatch", R"("slot 0")", dispatchOnly},
      {"slot 5", "ark", "dispatch", R"({"target":"Outpost 12","slot":5,"mapVersion":4})", slotAndTarget},
      {"no slot", "ark", "dispatch", R"({"target":"Outpost 12","mapVersion":4})", slotAndTarget},
      {"map version 3", "ark", "dispatch", R"({"target":"Outpost 12","slot":0,"mapVersion":3})", slotAndTarget},
      {"a target of spaces", "ark", "dispatch", R"({"target":"   ","slot":0,"mapVersion":4})", slotAndTarget},
      {"a target of an ideographic space", "ark", "dispatch", "{\"target\":\"\u3000\",\"slot\":0,\"mapVersion\":4}",
       slotAndTarget},
      {"a target that is a number", "ark", "dispatch", R"({"target":12,"slot":0,"mapVersion":4})", slotAndTarget},
      {"no values", "ark", "dispatch", nullptr, slotAndTarget},
      {"a slot on its way home", "ark", "dispatch", R"({"target":"Outpost 12","slot":2,"mapVersion":4})",
       SettlementClient207::ArkFleetNotReady},
      {"a hyphenated profile, past the identity check", "ark", "dispatch",
       R"({"target":"Outpost 12","slot":2,"mapVersion":4})", SettlementClient207::ArkFleetNotReady, 3, RequestId,
       "0f8fad5b-d9cb-469f-a165-70867728950e"},
      {"a slot with no record", "ark", "dispatch", R"({"target":"Outpost 12","slot":4,"mapVersion":4})",
       SettlementClient207::ArkFleetNotReady},
      {"an arrived mission", "ark", "recall", R"({"mission":"ark-arrived"})", SettlementClient207::NoRecallableMission},
      {"no mission named", "ark", "recall", "{}", SettlementClient207::NoRecallableMission},
      {"a busy settlement", "shipment", "dispatch",
       R"({"settlement":"s2","site":"outpost-14","mapVersion":4,"haulers":1,"tier":1})", changed},
      {"another colony's settlement", "shipment", "dispatch",
       R"({"settlement":"s3","site":"outpost-15","mapVersion":4,"haulers":1,"tier":1})", changed},
      {"a moved settlement", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-13","mapVersion":4,"haulers":1,"tier":1})", changed},
      {"no site", "shipment", "dispatch", R"({"settlement":"s1","mapVersion":4,"haulers":1,"tier":1})", changed},
      {"another map version", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":3,"haulers":1,"tier":1})", changed},
      {"a settlement recorded twice", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":1})", changed, 3, RequestId,
       "0f8fad5bd9cb469fa16570867728950e", true},
      {"an unknown settlement", "shipment", "dispatch",
       R"({"settlement":"s9","site":"outpost-12","mapVersion":4,"haulers":1,"tier":1})", changed},
      {"tier 0", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":0})", haulers},
      {"tier 11", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":11})", haulers},
      {"0 haulers", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":0,"tier":10})", haulers},
      {"haulers as a fraction", "shipment", "dispatch",
       R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1.5,"tier":10})", haulers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop because a row may add a settlement to it, which would otherwise stay
    // for the rows that follow.
    Value world = WorldWithProfile(c.profile);
    if (c.settlementTwice) {
      Engine::Json::Array& settlements = world.Find("Ark207")->Find("Settlements")->AsArray();
      // The first settlement is s1, the one this row asks for. Two records with the same Id leave
      // no single one to send to, so the request is refused as changed.
      settlements.push_back(settlements[0]);
    }
    const std::optional<Value> values = c.values ? std::optional<Value>(Parsed(c.values)) : std::nullopt;
    // Starts with a value so that the check below shows a refusal clearing the output, not merely
    // leaving it untouched.
    std::optional<Value> intent = Value("left from before");
    EXPECT_EQ(SettlementClient207::Prepare(c.operation, c.action, values ? &*values : nullptr, &world, c.revision,
                                           c.requestId, intent),
              Text(c.error));
    EXPECT_FALSE(intent);
  }
}

TEST(SettlementClient207Test, ServerResultsMustKeepTheProtocolsAndBelongToThisAccountAndProfile) {
  // The colony link that the results must agree with: profile p-1 and account acct-1.
  const std::string link = R"("ColonyLink":{"Profile":"p-1","Account":"acct-1"})";
  const std::string both = R"({"Ark207":{"Protocol":1},"Shipment207":{"Protocol":1,"OverflowFloor":{}}})";
  // Puts a reply together from an Ark section, a shipment section and a colony link. The pieces
  // are pasted in as JSON text, so a row can pass one of the wrong type, such as "ark" in quotes.
  const auto after = [&](const std::string& ark, const std::string& shipment, const std::string& colonyLink) {
    return R"({"Ark207":)" + ark + R"(,"Shipment207":)" + shipment + "," + colonyLink + "}";
  };
  const std::string shipment = R"({"Protocol":1,"OverflowFloor":{}})";
  const auto receipts = [](const std::string& list) {
    return R"({"Protocol":1,"OverflowFloor":{},"Receipts":)" + list + "}";
  };
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    // The account the caller expects. With none given, the Account of the link in the reply takes
    // its place, so a receipt of acct-2 is still foreign to a link of acct-1.
    std::optional<std::string_view> owner;
    const char* error;
  };
  const char* const foreign = SettlementClient207::ForeignResult;
  const char* const compatibility = SettlementClient207::Compatibility;
  // Receipts and missions are held to profile and owner, settlements to profile, with a text of
  // their own. Where neither caller nor link names an owner, a receipt without Owner passes, but
  // one with a null Owner does not: absent and null differ. A protocol counts as dropped only if
  // the world before had it, so starting from "{}" a reply without Ark207 is fine. An Ark section
  // of the wrong type is refused even then.
  const Case cases[] = {
      {"our results", both,
       after(R"({"Protocol":1,"Missions":[{"Profile":"p-1","Owner":"acct-1"}],"Settlements":[{"Profile":"p-1"}]})",
             receipts(R"([{"Profile":"p-1","Owner":"acct-1"}])"), link),
       "acct-1", nullptr},
      {"a receipt of another owner", both,
       after(R"({"Protocol":1})", receipts(R"([{"Profile":"p-1","Owner":"acct-2"}])"), link), "acct-1", foreign},
      {"a receipt of another owner than the link's", both,
       after(R"({"Protocol":1})", receipts(R"([{"Profile":"p-1","Owner":"acct-2"}])"), link), std::nullopt, foreign},
      {"no owner anywhere", both,
       after(R"({"Protocol":1})", receipts(R"([{"Profile":"p-1"}])"), R"("ColonyLink":{"Profile":"p-1"})"),
       std::nullopt, nullptr},
      {"a receipt with a null owner", both,
       after(R"({"Protocol":1})", receipts(R"([{"Profile":"p-1","Owner":null}])"), R"("ColonyLink":{"Profile":"p-1"})"),
       std::nullopt, foreign},
      {"a mission of another profile", both,
       after(R"({"Protocol":1,"Missions":[{"Profile":"p-2","Owner":"acct-1"}]})", shipment, link), "acct-1", foreign},
      {"a receipt that is text", both, after(R"({"Protocol":1})", receipts(R"(["acct-1"])"), link), "acct-1", foreign},
      {"a settlement of another profile", both,
       after(R"({"Protocol":1,"Settlements":[{"Profile":"p-2"}]})", shipment, link), "acct-1",
       SettlementClient207::ForeignSettlement},
      {"the Ark protocol dropped", both, R"({"Shipment207":{"Protocol":1,"OverflowFloor":{}},)" + link + "}", "acct-1",
       compatibility},
      {"the Ark protocol never held", "{}", R"({"Shipment207":{"Protocol":1,"OverflowFloor":{}},)" + link + "}",
       "acct-1", nullptr},
      {"the shipment protocol dropped", both, R"({"Ark207":{"Protocol":1},)" + link + "}", "acct-1", compatibility},
      {"an Ark section that is text", "{}", after(R"("ark")", shipment, link), "acct-1", compatibility},
      {"an unreadable shipment record", both, after(R"({"Protocol":1})", R"({"Protocol":2})", link), "acct-1",
       SettlementClient207::CapacityCompatibility},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value before = Parsed(c.before);
    const Value afterWorld = Parsed(c.after);
    EXPECT_EQ(SettlementClient207::ValidateProjection(&before, &afterWorld, c.owner), Text(c.error));
  }
  // With no world on either side there is nothing to compare, and that is not an error.
  EXPECT_EQ(SettlementClient207::ValidateProjection(nullptr, nullptr, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Server
