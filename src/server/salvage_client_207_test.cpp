/*
 * Checks the salvage client's rules against hand-made worlds and JSON texts, with no server or
 * clock involved. The tests follow the way of a command: a debris field is live, is offered as a
 * target, is confirmed again, a fleet is cleared to go, Prepare builds the intent, Pending
 * recognises it, and ValidateProjection judges what the server sends back. Field rules run on a
 * typed TestWorldState, commands and results on parsed JSON. The larger tests loop over a table,
 * and SCOPED_TRACE names the row that failed. The tests share only constants and builders, so
 * their order does not matter.
 */
#include "server/salvage_client_207.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Server {
namespace {

using Engine::Json::Value;

constexpr const char* Profile = "0f8fad5bd9cb469fa16570867728950e";
constexpr const char* RequestId = "7c9e6679742540de944be07fc1f90ae7";
// Lies between Field's default spawn 9,000 and expiry 11,000, so a field built with the defaults
// is inside its lifetime.
constexpr int64_t Now = 10'000;

// A text that does not parse is reported with its content, but the test runs on: ASSERT_TRUE
// cannot be used in a function that returns a value.
Value Parsed(const std::string& text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// The default cell is 120 + 340 * 1000 = 340120, the number that reappears in the expected keys
// and in the JSON commands.
Core::DebrisFieldSaveData Field(int32_t id, int32_t metal, int32_t ionex, int32_t crystal, int64_t spawnedAt = 9'000,
                                int64_t expiresAt = 11'000, int32_t packed = 120 + 340 * 1000) {
  Core::DebrisFieldSaveData field;
  field.Id = id;
  field.Packed = packed;
  field.SpawnedAt = spawnedAt;
  field.ExpiresAt = expiresAt;
  field.RemainingMetal = metal;
  field.RemainingIonex = ionex;
  field.RemainingCrystal = crystal;
  return field;
}

// The layout version becomes the map version of the targets, the 4 in the key
// salvage:4:9:340120:9000:11000. Rows are optional so that a world can hold a null one.
Core::TestWorldState SharedWorld(int32_t layoutVersion, std::vector<std::optional<Core::DebrisFieldSaveData>> fields) {
  Core::TestWorldState world;
  world.LayoutVersion = layoutVersion;
  world.Debris.Fields = std::move(fields);
  return world;
}

TEST(SalvageClient207Test, AFieldIsLiveFromItsSpawnUntilItExpiresWhileSomethingIsLeft) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    Core::DebrisFieldSaveData row;
    int64_t now;
    bool live;
  };
  // The lifetime includes the spawn and excludes the expiry. Some rows rule out a looser check:
  // spawn 0 is refused although now is also 0, and remainders 9 and -1 are refused although they
  // add up to 8. The load may reach exactly 2147483647, as (Max - 2) + 1 + 1 does, while Max + Max
  // + 1 = 4294967295 would overflow a plain 32-bit sum.
  const Case cases[] = {
      {"nothing left", Field(1, 0, 0, 0), Now, false},
      {"one Crystal left", Field(1, 0, 0, 1), Now, true},
      {"at its spawn", Field(1, 5, 0, 0, Now, Now + 1), Now, true},
      {"a second before its spawn", Field(1, 5, 0, 0, Now + 1, Now + 2), Now, false},
      {"at its expiry", Field(1, 5, 0, 0, Now - 1, Now), Now, false},
      {"id 0", Field(0, 5, 0, 0), Now, false},
      {"no cell", Field(1, 5, 0, 0, 9'000, 11'000, -1), Now, false},
      {"a cell past the map", Field(1, 5, 0, 0, 9'000, 11'000, 1'000'000), Now, false},
      {"spawned at 0", Field(1, 5, 0, 0, 0, 11'000), 0, false},
      {"a negative remainder beside a positive one", Field(1, 9, -1, 0), Now, false},
      {"the largest load", Field(1, Max - 2, 1, 1), Now, true},
      {"a load past 32 bits", Field(1, Max, Max, 1), Now, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SalvageClient207::Live(&c.row, c.now), c.live);
  }
  EXPECT_FALSE(SalvageClient207::Live(nullptr, Now));
}

TEST(SalvageClient207Test, TargetsSkipDeadFieldsAndIdsTwoLiveFieldsShare) {
  // Field 3 has nothing left and the second row is null, so both drop out. Both rows of id 7 go as
  // well, because a choice by that id could mean either.
  const Core::TestWorldState world =
      SharedWorld(4, {Field(7, 1, 0, 0), std::nullopt, Field(3, 0, 0, 0), Field(9, 0, 2, 0), Field(7, 0, 0, 5),
                      Field(5, 4, 0, 0), Field(5, 4, 0, 0, 1, 2)});
  // Comparing the whole list of keys also checks the order: 9 stays before 5 as in the world, not
  // sorted by id.
  std::vector<std::string> keys;
  for (const SalvageTarget207& target : SalvageClient207::Targets(&world, Now)) keys.push_back(target.Key());
  // 7 is ambiguous; 5 has one live field and one expired one.
  EXPECT_EQ(keys, (std::vector<std::string>{"salvage:4:9:340120:9000:11000", "salvage:4:5:340120:9000:11000"}));

  EXPECT_TRUE(SalvageClient207::Targets(nullptr, Now).empty());
  const Core::TestWorldState noLayout = SharedWorld(0, {Field(9, 1, 0, 0)});
  EXPECT_TRUE(SalvageClient207::Targets(&noLayout, Now).empty());
}

TEST(SalvageClient207Test, TheCurrentTargetIsTheOneLiveFieldThatStillMatchesTheChoice) {
  // The target copies the field's id, cell, spawn and expiry but not its load, so the 10 Metal
  // seen when choosing plays no part in later matching.
  const SalvageTarget207 chosen(4, Field(7, 10, 0, 0));
  struct Case {
    const char* what;
    Core::TestWorldState world;
    bool found;
  };
  // The rows with a changed cell, spawn or expiry are still live at Now, so only the comparison
  // with the chosen identity can refuse them. Uniqueness is stricter here than in Targets: an
  // expired row with the same id is enough to lose the target.
  const Case cases[] = {
      {"unchanged but partly salvaged", SharedWorld(4, {Field(2, 1, 0, 0), Field(7, 3, 0, 0)}), true},
      {"a live and an expired field with the id", SharedWorld(4, {Field(7, 3, 0, 0), Field(7, 3, 0, 0, 1, 2)}), false},
      {"the document of layout 3", SharedWorld(3, {Field(7, 3, 0, 0)}), false},
      {"emptied", SharedWorld(4, {Field(7, 0, 0, 0)}), false},
      {"expired", SharedWorld(4, {Field(7, 3, 0, 0, 9'000, Now)}), false},
      {"another cell", SharedWorld(4, {Field(7, 3, 0, 0, 9'000, 11'000, 5)}), false},
      {"spawned again", SharedWorld(4, {Field(7, 3, 0, 0, 9'001, 11'000)}), false},
      {"a later expiry", SharedWorld(4, {Field(7, 3, 0, 0, 9'000, 11'001)}), false},
      {"gone", SharedWorld(4, {}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Core::DebrisFieldSaveData> current = SalvageClient207::CurrentTarget(&c.world, chosen, Now);
    EXPECT_EQ(current.has_value(), c.found);
    // The result is the world's present row with 3 Metal left, not the 10 at the time of choice.
    if (current) {
      EXPECT_EQ(current->RemainingMetal, 3);
    }
    // TargetError must agree with CurrentTarget in each case, and it gives the same text whether
    // the field is gone, emptied, expired or replaced.
    const std::optional<std::string> error = SalvageClient207::TargetError(&c.world, chosen, Now);
    EXPECT_EQ(error, c.found ? std::nullopt : std::optional<std::string>(SalvageClient207::TargetChanged));
  }
  // A live and an expired field with id 7: offered, but the choice cannot be confirmed.
  const Core::TestWorldState both = SharedWorld(4, {Field(7, 10, 0, 0), Field(7, 1, 0, 0, 1, 2)});
  // ASSERT ends the test here if the list is empty, since the next line reads element 0.
  ASSERT_EQ(SalvageClient207::Targets(&both, Now).size(), 1u);
  EXPECT_FALSE(SalvageClient207::CurrentTarget(&both, SalvageClient207::Targets(&both, Now)[0], Now));
  EXPECT_FALSE(SalvageClient207::CurrentTarget(nullptr, chosen, Now));
}

Core::FleetUnitEntry Units(const char* unitId, int32_t healthy, int32_t damaged, int32_t tier = 1) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unitId;
  entry.Tier = tier;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

TEST(SalvageClient207Test, AFleetGoesSalvagingOnlyReadyEmptyAndWithASalvager) {
  // Builds a slot that is allocated, not travelling and without cargo, so a single salvager line
  // makes it ready. The variants below each change one thing.
  const auto slot = [](std::vector<Core::FleetUnitEntry> entries) {
    Core::FleetSlotSaveData data;
    data.State = Core::FleetSlotState::Allocated;
    data.Entries = std::move(entries);
    return data;
  };
  Core::FleetSlotSaveData outbound = slot({Units("Unit_Salvager", 1, 0)});
  outbound.State = Core::FleetSlotState::Outbound;
  Core::FleetSlotSaveData travelling = slot({Units("Unit_Salvager", 1, 0)});
  travelling.Travel = Core::FleetTravelSaveData{};
  Core::FleetSlotSaveData loaded = slot({Units("Unit_Salvager", 1, 0)});
  // One unit in a single amount is enough to count as loaded, in Cargo as in LegacyCargo, while
  // the empty cargo record below does not block the fleet.
  loaded.Cargo = Core::FleetCargo{0, 0, 0, 1};
  Core::FleetSlotSaveData legacyLoaded = slot({Units("Unit_Salvager", 1, 0)});
  legacyLoaded.LegacyCargo = Core::FleetCargo{1, 0, 0, 0};
  Core::FleetSlotSaveData emptyCargo = slot({Units("Unit_Salvager", 1, 0)});
  emptyCargo.Cargo = Core::FleetCargo{};

  struct Case {
    const char* what;
    Core::FleetSlotSaveData slot;
    const char* error;  // nullptr when it may go
  };
  // Damaged salvagers count: 0 healthy and 2 damaged may go. One malformed unit line refuses the
  // whole fleet even beside a sound salvager, with the same text as a missing salvager. Counts are
  // checked one by one, so 3 healthy and -1 damaged fail although they sum to 2. A line is a
  // repeat when unit and tier both match; tiers 1 and 2 may stand side by side.
  const Case cases[] = {
      {"salvagers all damaged", slot({Units("Unit_Salvager", 0, 2), Units("Unit_Hauler", 3, 0)}), nullptr},
      {"an empty cargo record", emptyCargo, nullptr},
      {"only haulers", slot({Units("Unit_Hauler", 5, 0)}), SalvageClient207::FleetWithoutSalvager},
      {"no units", slot({}), SalvageClient207::FleetWithoutSalvager},
      {"a line of no units", slot({Units("Unit_Salvager", 1, 0), Units("Unit_Hauler", 0, 0)}),
       SalvageClient207::FleetWithoutSalvager},
      {"a negative damaged count", slot({Units("Unit_Salvager", 3, -1)}), SalvageClient207::FleetWithoutSalvager},
      {"one unit and tier twice", slot({Units("Unit_Salvager", 1, 0), Units("Unit_Salvager", 1, 0)}),
       SalvageClient207::FleetWithoutSalvager},
      {"two tiers of salvagers", slot({Units("Unit_Salvager", 1, 0), Units("Unit_Salvager", 1, 0, 2)}), nullptr},
      {"out on a march", outbound, SalvageClient207::FleetNotReady},
      {"a travel leg left", travelling, SalvageClient207::FleetNotReady},
      {"carrying Water", loaded, SalvageClient207::FleetLoaded},
      {"carrying old salvage cargo", legacyLoaded, SalvageClient207::FleetLoaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SalvageClient207::FleetError(&c.slot),
              c.error ? std::optional<std::string>(c.error) : std::optional<std::string>());
  }
  EXPECT_EQ(SalvageClient207::FleetError(nullptr), std::optional<std::string>(SalvageClient207::FleetNotReady));
}

TEST(SalvageClient207Test, APendingSalvageCommandHasAGuidAndAKnownAction) {
  struct Case {
    const char* intent;
    const char* operation;
    bool pending;
  };
  // The request id may be 32 plain digits or the dashed form, but not the form in braces, and a
  // number is refused. Operation and action are checked apart: a sound recall under "ark" is not
  // pending, nor is an unknown "collect" under "salvage".
  const Case cases[] = {
      {R"({"action":"dispatch","requestId":"7c9e6679742540de944be07fc1f90ae7"})", "salvage", true},
      {R"({"action":"discard","requestId":"7c9e6679-7425-40de-944b-e07fc1f90ae7"})", "salvage", true},
      {R"({"action":"recall","requestId":"7c9e6679742540de944be07fc1f90ae7"})", "ark", false},
      {R"({"action":"collect","requestId":"7c9e6679742540de944be07fc1f90ae7"})", "salvage", false},
      {R"({"action":"recall","requestId":"{7c9e6679-7425-40de-944b-e07fc1f90ae7}"})", "salvage", false},
      {R"({"action":"recall","requestId":7})", "salvage", false},
      {R"({"action":"recall"})", "salvage", false},
      {R"(["recall"])", "salvage", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intent);
    const Value intent = Parsed(c.intent);
    EXPECT_EQ(SalvageClient207::Pending(&intent, c.operation), c.pending);
  }
  EXPECT_FALSE(SalvageClient207::Pending(nullptr, "salvage"));
}

// The colony world the commands are checked against: slot 0 ready, slot 1 out; one mission of
// each phase, and one of another colony.
std::string ColonyWorld(const char* salvage = nullptr, const char* link = nullptr) {
  // A null argument picks the default section. A given text is pasted in unchanged, so it must be
  // one complete JSON value.
  const std::string section = salvage ? salvage : R"({"Protocol":1,"Missions":[
      {"Id":"m-out","Profile":"0f8fad5bd9cb469fa16570867728950e","Owner":"acct-1","Phase":"outbound"},
      {"Id":"m-unload","Profile":"0f8fad5bd9cb469fa16570867728950e","Owner":"acct-1","Phase":"unloading"},
      {"Id":"m-theirs","Profile":"1b4e28ba2fa111d2883f0016d3cca427","Owner":"acct-1","Phase":"outbound"}]})";
  // This Profile decides which missions are the colony's own: m-out and m-unload carry it,
  // m-theirs does not, although its Owner is the same account.
  const std::string colonyLink = link ? link : R"({"Profile":"0f8fad5bd9cb469fa16570867728950e","Account":"acct-1"})";
  return R"({"Salvage207":)" + section + R"(,"ColonyLink":)" + colonyLink +
         R"(,"Fleet":{"Slots":[{"SlotIndex":0,"State":1},{"SlotIndex":1,"State":2}]}})";
}

// Equals what a target made from map version 4 and Field(7, ...) writes with Values(0), key for
// key.
constexpr const char* Dispatch = R"({"slot":0,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,)"
                                 R"("expiresAt":11000})";

TEST(SalvageClient207Test, PrepareTurnsASoundCommandIntoTheStoredIntent) {
  struct Case {
    const char* action;
    const char* values;
    const char* intent;
  };
  // The intent keeps the given values first, in their order, then adds action, requestId, revision
  // and profile. The profile comes from the world's ColonyLink, not from the caller. The
  // comparison is made on compact text, so a changed key order fails too.
  const Case cases[] = {
      {"dispatch", Dispatch,
       R"({"slot":0,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":11000,"action":"dispatch",)"
       R"("requestId":"7c9e6679742540de944be07fc1f90ae7","revision":12,"profile":"0f8fad5bd9cb469fa16570867728950e"})"},
      {"recall", R"({"mission":"m-out"})",
       R"({"mission":"m-out","action":"recall","requestId":"7c9e6679742540de944be07fc1f90ae7","revision":12,)"
       R"("profile":"0f8fad5bd9cb469fa16570867728950e"})"},
      {"discard", R"({"mission":"m-unload"})",
       R"({"mission":"m-unload","action":"discard","requestId":"7c9e6679742540de944be07fc1f90ae7","revision":12,)"
       R"("profile":"0f8fad5bd9cb469fa16570867728950e"})"},
  };
  const Value world = Parsed(ColonyWorld());
  // Taken before the loop so that the check after it shows that no Prepare call changed the world.
  const std::string worldText = Engine::Json::WriteCompact(world);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const Value values = Parsed(c.values);
    std::optional<Value> intent;
    EXPECT_EQ(SalvageClient207::Prepare(c.action, &values, &world, 12, RequestId, intent), std::nullopt);
    ASSERT_TRUE(intent);
    EXPECT_EQ(Engine::Json::WriteCompact(*intent), c.intent);
    EXPECT_EQ(Engine::Json::WriteCompact(values), c.values);
    // Ties the two methods together: an intent that Prepare builds but Pending does not know would
    // not be seen as waiting once stored.
    EXPECT_TRUE(SalvageClient207::Pending(&*intent, "salvage"));
  }
  EXPECT_EQ(Engine::Json::WriteCompact(world), worldText);

  // The target's own values are what a dispatch sends.
  const SalvageTarget207 target(4, Field(7, 1, 0, 0));
  // Ties the key names written by Values to those Prepare accepts; a renamed or added key would be
  // refused here. The colony world holds no debris, so Prepare judges only the form of the field's
  // numbers, and whether the field still exists is left to TargetError. Revision 1 is the lowest
  // that passes, as 0 is refused below.
  const Value values = target.Values(0);
  std::optional<Value> intent;
  EXPECT_EQ(SalvageClient207::Prepare("dispatch", &values, &world, 1, RequestId, intent), std::nullopt);
}

// Only one text is returned, so the order of checks shows: the recall without a salvage section
// also has no values, yet must answer Compatibility.
TEST(SalvageClient207Test, PrepareRefusesWithTheTextOfTheFirstFailingCheck) {
  struct Case {
    const char* what;
    std::string world;
    const char* action;
    const char* values;  // nullptr for none
    int64_t revision;
    const char* id;
    const char* error;
  };
  const char* const invalid = SalvageClient207::InvalidIntent;
  const char* const incomplete = SalvageClient207::DispatchIncomplete;
  const char* const noMission = SalvageClient207::NoMission;
  const char* const account = SalvageClient207::AccountRequired;
  const std::string world = ColonyWorld();
  // A key too many gives InvalidIntent, while a missing or unusable one gives DispatchIncomplete.
  // Numbers must be written as integers in range: 4.0 is refused, and so is 4294967303, which is
  // 2^32 + 7 and would turn into the valid field 7 if cut to 32 bits. A recall passes for the
  // outbound mission and not the unloading one, a discard the other way round. Records that occur
  // twice are refused, not resolved: the first row of slot 0 and the first m-out would each pass
  // alone.
  const Case cases[] = {
      {"no salvage protocol", ColonyWorld(R"({"Protocol":2})"), "dispatch", Dispatch, 12, RequestId,
       SalvageClient207::Compatibility},
      {"no salvage section", R"({"ColonyLink":{"Profile":"0f8fad5bd9cb469fa16570867728950e"}})", "recall", nullptr, 12,
       RequestId, SalvageClient207::Compatibility},
      {"a profile in braces", ColonyWorld(nullptr, R"({"Profile":"{0f8fad5b-d9cb-469f-a165-70867728950e}"})"),
       "dispatch", Dispatch, 12, RequestId, account},
      {"no profile", ColonyWorld(nullptr, "{}"), "dispatch", Dispatch, 12, RequestId, account},
      {"a request id of 31 digits", world, "dispatch", Dispatch, 12, "7c9e6679742540de944be07fc1f90ae", account},
      {"no applied revision", world, "dispatch", Dispatch, 0, RequestId, account},
      {"an extra note", world, "dispatch",
       R"({"slot":0,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":11000,"note":"x"})", 12,
       RequestId, invalid},
      {"a mission on a dispatch", world, "dispatch", R"({"mission":"m-out"})", 12, RequestId, invalid},
      {"an unknown action", world, "collect", R"({"mission":"m-out"})", 12, RequestId, invalid},
      {"values that are no object", world, "recall", R"(["m-out"])", 12, RequestId, invalid},
      {"no values", world, "dispatch", nullptr, 12, RequestId, incomplete},
      {"a slot out on a march", world, "dispatch",
       R"({"slot":1,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":11000})", 12, RequestId,
       incomplete},
      {"a slot given as text", world, "dispatch",
       R"({"slot":"0","mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":11000})", 12, RequestId,
       incomplete},
      {"field 0", world, "dispatch",
       R"({"slot":0,"mapVersion":4,"field":0,"packed":340120,"spawnedAt":9000,"expiresAt":11000})", 12, RequestId,
       incomplete},
      {"a field id past 32 bits", world, "dispatch",
       R"({"slot":0,"mapVersion":4,"field":4294967303,"packed":340120,"spawnedAt":9000,"expiresAt":11000})", 12,
       RequestId, incomplete},
      {"a map version written 4.0", world, "dispatch",
       R"({"slot":0,"mapVersion":4.0,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":11000})", 12, RequestId,
       incomplete},
      {"expiry at the spawn", world, "dispatch",
       R"({"slot":0,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000,"expiresAt":9000})", 12, RequestId,
       incomplete},
      {"no expiry", world, "dispatch", R"({"slot":0,"mapVersion":4,"field":7,"packed":340120,"spawnedAt":9000})", 12,
       RequestId, incomplete},
      {"a recall of an unloading mission", world, "recall", R"({"mission":"m-unload"})", 12, RequestId, noMission},
      {"a discard of an outbound mission", world, "discard", R"({"mission":"m-out"})", 12, RequestId, noMission},
      {"another colony's mission", world, "recall", R"({"mission":"m-theirs"})", 12, RequestId, noMission},
      {"no mission named", world, "recall", "{}", 12, RequestId, noMission},
      {"slot 0 recorded twice",
       R"({"Salvage207":{"Protocol":1},"ColonyLink":{"Profile":"0f8fad5bd9cb469fa16570867728950e"},)"
       R"("Fleet":{"Slots":[{"SlotIndex":0,"State":1},{"SlotIndex":0,"State":2}]}})",
       "dispatch", Dispatch, 12, RequestId, incomplete},
      {"a mission recorded twice", ColonyWorld(R"({"Protocol":1,"Missions":[
           {"Id":"m-out","Profile":"0f8fad5bd9cb469fa16570867728950e","Phase":"outbound"},
           {"Id":"m-out","Profile":"0f8fad5bd9cb469fa16570867728950e","Phase":"unloading"}]})"),
       "recall", R"({"mission":"m-out"})", 12, RequestId, noMission},
      {"a mission list that is text", ColonyWorld(R"({"Protocol":1,"Missions":"m-out"})"), "recall",
       R"({"mission":"m-out"})", 12, RequestId, noMission},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value document = Parsed(c.world);
    // Keeps absent values apart from an empty object: the first reaches Prepare as a null pointer,
    // the second as {}.
    const std::optional<Value> values = c.values ? std::optional<Value>(Parsed(c.values)) : std::nullopt;
    // Starts filled, so that the check at the end shows Prepare empties an old intent when it
    // refuses. Otherwise a caller could send the command left from an earlier call.
    std::optional<Value> intent = Value("left from before");
    EXPECT_EQ(SalvageClient207::Prepare(c.action, values ? &*values : nullptr, &document, c.revision, c.id, intent),
              std::optional<std::string>(c.error));
    EXPECT_FALSE(intent);
  }
  std::optional<Value> intent;
  EXPECT_EQ(SalvageClient207::Prepare("recall", nullptr, nullptr, 12, RequestId, intent),
            std::optional<std::string>(SalvageClient207::Compatibility));
}

TEST(SalvageClient207Test, ServerResultsMustKeepTheProtocolAndBelongToThisAccountAndColony) {
  const std::string link = R"("ColonyLink":{"Profile":"0f8fad5bd9cb469fa16570867728950e","Account":"acct-1"})";
  // Has no Phase and still passes below, so the phase plays no part in this check.
  const std::string ours = R"({"Id":"m1","Profile":"0f8fad5bd9cb469fa16570867728950e","Owner":"acct-1"})";
  const std::string withProtocol = R"({"Salvage207":{"Protocol":1}})";
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::optional<std::string_view> owner;
    const char* error;
  };
  const char* const compatibility = SalvageClient207::Compatibility;
  const char* const foreign = SalvageClient207::ForeignResult;
  // A given owner wins over the link: the same mission and link pass for acct-1 and fail for
  // acct-2. Without one the link's Account is used, and without that too a single mission is
  // refused, while an empty list passes even with no link. A dropped section is refused when the
  // checkpoint held protocol 1 but accepted after Protocol 0. A section that is present must hold
  // the integer 1, even when the checkpoint had none.
  const Case cases[] = {
      {"our mission", withProtocol, R"({"Salvage207":{"Protocol":1,"Missions":[)" + ours + "]}," + link + "}", "acct-1",
       nullptr},
      {"our mission by the link's account", withProtocol,
       R"({"Salvage207":{"Protocol":1,"Missions":[)" + ours + "]}," + link + "}", std::nullopt, nullptr},
      {"no missions and no owner", withProtocol, R"({"Salvage207":{"Protocol":1,"Missions":[]}})", std::nullopt,
       nullptr},
      {"one mission and no owner", withProtocol,
       R"({"Salvage207":{"Protocol":1,"Missions":[)" + ours +
           R"(]},"ColonyLink":{"Profile":"0f8fad5bd9cb469fa16570867728950e"}})",
       std::nullopt, foreign},
      {"another account's mission", withProtocol,
       R"({"Salvage207":{"Protocol":1,"Missions":[)" + ours + "]}," + link + "}", "acct-2", foreign},
      {"another colony's mission", withProtocol,
       R"({"Salvage207":{"Protocol":1,"Missions":[{"Id":"m1","Profile":"1b4e28ba2fa111d2883f0016d3cca427",)"
       R"("Owner":"acct-1"}]},)" +
           link + "}",
       "acct-1", foreign},
      {"a mission that is text", withProtocol, R"({"Salvage207":{"Protocol":1,"Missions":["m1"]},)" + link + "}",
       "acct-1", foreign},
      {"the protocol dropped", withProtocol, "{" + link + "}", "acct-1", compatibility},
      {"the protocol never held", R"({"Salvage207":{"Protocol":0}})", "{" + link + "}", "acct-1", nullptr},
      {"another protocol", withProtocol, R"({"Salvage207":{"Protocol":2}})", "acct-1", compatibility},
      {"the protocol as text", "{}", R"({"Salvage207":{"Protocol":"1"}})", "acct-1", compatibility},
      {"a section that is text", "{}", R"({"Salvage207":"missions"})", "acct-1", compatibility},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value before = Parsed(c.before);
    const Value after = Parsed(c.after);
    EXPECT_EQ(SalvageClient207::ValidateProjection(&before, &after, c.owner),
              c.error ? std::optional<std::string>(c.error) : std::optional<std::string>());
  }
  // Two missing worlds hold no missions and drop no protocol, so nothing is refused.
  EXPECT_EQ(SalvageClient207::ValidateProjection(nullptr, nullptr, std::nullopt), std::nullopt);
}

TEST(SalvageClient207Test, CompatibilityNeedsSalvageProtocolOne) {
  // Protocol must be the integer 1: 2 and 1.0 fail alike. A null section, a missing one and a
  // world that is an array get the same refusal.
  for (const char* world : {R"({"Salvage207":{"Protocol":2}})", R"({"Salvage207":{"Protocol":1.0}})",
                            R"({"Salvage207":null})", "{}", "[]"}) {
    SCOPED_TRACE(world);
    const Value document = Parsed(world);
    EXPECT_EQ(SalvageClient207::CompatibilityError(&document),
              std::optional<std::string>(SalvageClient207::Compatibility));
  }
  const Value ready = Parsed(R"({"Salvage207":{"Protocol":1}})");
  EXPECT_EQ(SalvageClient207::CompatibilityError(&ready), std::nullopt);
  EXPECT_EQ(SalvageClient207::CompatibilityError(nullptr), std::optional<std::string>(SalvageClient207::Compatibility));
}

}  // namespace
}  // namespace QuarnHalvane::Server
