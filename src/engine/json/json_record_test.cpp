/*
 * Checks the conversion of C++ records to JSON text or documents and back, driven by tables that
 * tie JSON names to members. The converters pick a type's table through the JsonFields or
 * JsonEnumNames overload for its Tag; a table is built on first use and shared from then on.
 * ToJson and ToJsonText write in one of two profiles, Save or Server, while FromJson and
 * FromJsonText fill a record that already holds its defaults. A member that does not fit is put
 * down as an issue on the read and does not fail it. Numbers repaired on the way in go to the log
 * as warnings instead, so many tests look at both places.
 */
#include "engine/json/json_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/repair_tally.h"

namespace Engine::Json {
namespace {

// A small save-shaped family of records covering every supported member type.
enum class SlotState : std::int32_t { Empty = 0, Allocated = 1, Outbound = 2 };
// The unsigned 8-bit base sets the limit the reader enforces: 7 fits but names nothing, while 300
// does not fit at all, and the two are handled differently.
enum class Tiny : std::uint8_t { Low = 1, High = 200 };

// Cell gets no field table here, unlike the other records. It travels as an object with x and y,
// and anything else in its place is reported as "expected an object with x and y".
struct Cell {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Serves as a member held by pointer, by optional and by value, so one table is exercised through
// three kinds of ownership.
struct CargoData {
  std::int64_t Flux = 0;
  std::int64_t Ore = 0;
};

// The unique_ptr makes this type move-only, and ColonyData with it through Slots. Code that fills
// or passes either one has to move it or build it in place.
struct SlotData {
  std::int32_t SlotIndex = 0;
  SlotState State = SlotState::Empty;
  // Left empty, this is dropped by the save profile but written as null by the server profile, in
  // contrast to Cargo, which carries OmitNull.
  std::optional<std::int64_t> ReturnsAt;
  Cell Target;
  std::unique_ptr<CargoData> Cargo;
  std::vector<std::int32_t> Units;
  // Derived from Units and registered with Computed, so it is written but has no storage to read
  // into.
  std::int32_t UnitCount() const { return static_cast<std::int32_t>(Units.size()); }
};

// Several defaults differ from zero or empty (Name, Tutorial, Rate, Scale, Level). That lets a
// test tell a kept default from a value that was read as zero.
struct ColonyData {
  std::int32_t SchemaVersion = 0;
  std::string Name = "colony";
  bool Tutorial = true;
  double Rate = 1.5;
  float Scale = 0.25f;
  std::int64_t LastSaveTimestamp = 0;
  std::vector<SlotData> Slots;
  std::map<std::string, std::int64_t> Items;
  // The integer keys become text in JSON, so the reader has to turn them back into int32; a key
  // that is no such number loses its entry.
  std::map<std::int32_t, std::vector<std::string>> History;
  std::optional<CargoData> Stock;
  // Holds whatever JSON stood there, without a table. Number literals survive as written: 2.50
  // goes out again as 2.50, not 2.5.
  Value Ark207;
  std::vector<Cell> Path;
  std::vector<SlotState> States;
  std::optional<SlotState> LastState;
  Tiny Size = Tiny::Low;
  std::int32_t Level = 3;
};

// The overload is chosen by the Tag type alone. The local static is built on the first call and
// lives to the end of the program, so the returned reference stays valid. Matching ignores case,
// so "outBOUND" reads as Outbound.
const EnumNames<SlotState>& JsonEnumNames(Tag<SlotState>) {
  static const EnumNames<SlotState> names{
      {SlotState::Empty, "Empty"}, {SlotState::Allocated, "Allocated"}, {SlotState::Outbound, "Outbound"}};
  return names;
}

const EnumNames<Tiny>& JsonEnumNames(Tag<Tiny>) {
  static const EnumNames<Tiny> names{{Tiny::Low, "Low"}, {Tiny::High, "High"}};
  return names;
}

// The order of the Field calls is the order in which members are written, so moving one changes
// the output text.
const RecordFields<CargoData>& JsonFields(Tag<CargoData>) {
  static const auto fields = RecordFields<CargoData>().Field("Flux", &CargoData::Flux).Field("Ore", &CargoData::Ore);
  return fields;
}

const RecordFields<SlotData>& JsonFields(Tag<SlotData>) {
  // OmitNull drops an empty Cargo in both profiles; without it the server text would gain
  // "Cargo":null. UnitCount is taken from a member function and written last, after the stored
  // members.
  static const auto fields = RecordFields<SlotData>()
                                 .Field("SlotIndex", &SlotData::SlotIndex)
                                 .Field("State", &SlotData::State)
                                 .Field("ReturnsAt", &SlotData::ReturnsAt)
                                 .Field("Target", &SlotData::Target)
                                 .Field("Cargo", &SlotData::Cargo, FieldFlags::OmitNull)
                                 .Field("Units", &SlotData::Units)
                                 .Computed("UnitCount", &SlotData::UnitCount);
  return fields;
}

const RecordFields<ColonyData>& JsonFields(Tag<ColonyData>) {
  // SlotCount comes from a lambda, since ColonyData has no such method. A SlotCount found in the
  // text when reading is passed over without an issue: sending 99 changes nothing.
  static const auto fields =
      RecordFields<ColonyData>()
          .Field("SchemaVersion", &ColonyData::SchemaVersion)
          .Field("Name", &ColonyData::Name)
          .Field("Tutorial", &ColonyData::Tutorial)
          .Field("Rate", &ColonyData::Rate)
          .Field("Scale", &ColonyData::Scale)
          .Field("LastSaveTimestamp", &ColonyData::LastSaveTimestamp)
          .Field("Slots", &ColonyData::Slots)
          .Field("Items", &ColonyData::Items)
          .Field("History", &ColonyData::History)
          .Field("Stock", &ColonyData::Stock)
          .Field("Ark207", &ColonyData::Ark207)
          .Field("Path", &ColonyData::Path)
          .Field("States", &ColonyData::States)
          .Field("LastState", &ColonyData::LastState)
          .Field("Size", &ColonyData::Size)
          .Field("Level", &ColonyData::Level)
          .Computed("SlotCount", [](const ColonyData& c) { return static_cast<std::int32_t>(c.Slots.size()); });
  return fields;
}

// Field names of every length the writer copies differently, one that needs escapes, and maps
// of integers under integer and text keys.
struct NamingData {
  std::int32_t A = 1;
  // Written under a name holding a tab and quotes, so the key itself needs escaping, while the
  // value does not by default.
  std::string Escaped = "x";
  std::int64_t Long = -7;
  std::map<std::int32_t, std::int32_t> Counts;
  std::map<std::string, std::int64_t> Amounts;
};

const RecordFields<NamingData>& JsonFields(Tag<NamingData>) {
  // The names run from one character to 39, and the second must be escaped before it can stand as
  // a JSON key.
  static const auto fields = RecordFields<NamingData>()
                                 .Field("A", &NamingData::A)
                                 .Field("Tab\tand \"quote\"", &NamingData::Escaped)
                                 .Field("AFieldNameLongerThanThirtyTwoCharacters", &NamingData::Long)
                                 .Field("Counts", &NamingData::Counts)
                                 .Field("Amounts", &NamingData::Amounts);
  return fields;
}

// Fills one slot and leaves the second at its defaults, so a single record shows both the set and
// the unset form of a member. Stock, Ark207 and LastState stay unset: the save text leaves them
// out and the server text says null. Tests that need them set do so on their own copy.
ColonyData SampleColony() {
  ColonyData colony;
  colony.SchemaVersion = 26;
  colony.Name = "Yeni Şehir";
  colony.Tutorial = false;
  colony.Rate = 2.0;
  // 0.1f is not exactly 0.1, and widened to double it would need many more digits. The expected
  // text is 0.1, so a float must be written with the digits that identify it as a float.
  colony.Scale = 0.1f;
  // Too large for 32 bits, so a narrowing anywhere on the way would show.
  colony.LastSaveTimestamp = 1700000000123;
  SlotData first;
  first.SlotIndex = 0;
  first.State = SlotState::Outbound;
  first.ReturnsAt = 1700000100;
  first.Target = Cell{12, -4};
  first.Cargo = std::make_unique<CargoData>(CargoData{5, 7});
  first.Units = {3, 4};
  colony.Slots.push_back(std::move(first));
  SlotData second;
  second.SlotIndex = 1;
  colony.Slots.push_back(std::move(second));
  // Given in reverse on purpose of order: std::map sorts its keys, so a-key is written before
  // b-key whatever the insertion order.
  colony.Items = {{"b-key", 2}, {"a-key", 1}};
  colony.History = {{12, {"x"}}, {-3, {}}};
  colony.Path = {Cell{1, 2}};
  // 9 names no SlotState. The fixed underlying type makes the cast valid, and the element is
  // written as the number 9 even where its neighbour is written by name.
  colony.States = {SlotState::Allocated, static_cast<SlotState>(9)};
  colony.Size = Tiny::High;
  colony.Level = 4;
  return colony;
}

// A record streamed as text writes what the document it builds writes, in both profiles, at
// the end of text already there.
TEST(JsonRecordTest, StreamedMembersWriteTheTextOfTheirDocument) {
  // The third colony sets what the sample leaves unset and clears the name, so the streamed writer
  // meets present optionals, an empty string and an unnamed state as well.
  ColonyData rich = SampleColony();
  rich.Name.clear();
  // Nested empty arrays and objects, an escaped control character and the literals 2.50 and -0.0
  // are spots where a streaming writer could part from the document writer.
  rich.Ark207 = Parse(R"({"a":[1,{"b":[]},{},[[]]],"c":"\u0001\"","d":2.50,"e":null,"f":-0.0})").Value;
  rich.Stock = CargoData{1, 2};
  rich.LastState = SlotState::Allocated;
  // 7 has no name, so even the save profile has to fall back to the number here, inside a nested
  // record.
  rich.Slots[1].State = static_cast<SlotState>(7);
  rich.Slots[1].Units = {1};
  // The last element is moved in, because a colony cannot be copied; rich must not be used after
  // this.
  const ColonyData colonies[] = {SampleColony(), ColonyData{}, std::move(rich)};
  for (const ColonyData& colony : colonies) {
    for (const Profile profile : {Profile::Save, Profile::Server}) {
      // Text that is already present must survive, and the indentation of the new object must not
      // depend on it.
      std::string text = "before";
      {
        // The inner block ends the stream's life before text is compared, so the comparison does
        // not depend on a stream that is still open.
        Detail::IndentedStream stream(text);
        stream.BeginObject();
        // Writes the members only. The caller supplies the object's braces through BeginObject and
        // EndObject, and they must enclose this call.
        WriteMembersIndented(colony, profile, stream);
        stream.EndObject();
      }
      EXPECT_EQ(text, "before" + WriteIndented(ToJson(colony, profile)));
    }
  }
  NamingData naming;
  naming.Counts = {{-2, 5}, {40, -1}};
  // An empty key, a key that needs both UTF-8 and an escape, and the int64 minimum, whose 20
  // characters are the longest an int64 can take.
  naming.Amounts = {{"", 0}, {"Ş\"", std::numeric_limits<std::int64_t>::min()}};
  // The default record comes first so that empty maps are written too; only the save profile is
  // compared here.
  for (const NamingData& record : {NamingData{}, std::move(naming)}) {
    std::string text;
    {
      Detail::IndentedStream stream(text);
      stream.BeginObject();
      WriteMembersIndented(record, Profile::Save, stream);
      stream.EndObject();
    }
    EXPECT_EQ(text, WriteIndented(ToJson(record, Profile::Save)));
  }
}

TEST(JsonRecordTest, SaveProfileIsIndentedWithNamesAndNoNulls) {
  // State 2 comes out as "Outbound" and Size 200 as "High", while the unnamed 9 stays a number.
  // The second slot has neither ReturnsAt nor Cargo, and its empty Units stays on one line as [].
  // History is ordered by its integer keys, -3 before 12.
  EXPECT_EQ(ToJsonText(SampleColony(), Profile::Save),
            R"({
  "SchemaVersion": 26,
  "Name": "Yeni Şehir",
  "Tutorial": false,
  "Rate": 2.0,
  "Scale": 0.1,
  "LastSaveTimestamp": 1700000000123,
  "Slots": [
    {
      "SlotIndex": 0,
      "State": "Outbound",
      "ReturnsAt": 1700000100,
      "Target": {
        "x": 12,
        "y": -4
      },
      "Cargo": {
        "Flux": 5,
        "Ore": 7
      },
      "Units": [
        3,
        4
      ],
      "UnitCount": 2
    },
    {
      "SlotIndex": 1,
      "State": "Empty",
      "Target": {
        "x": 0,
        "y": 0
      },
      "Units": [],
      "UnitCount": 0
    }
  ],
  "Items": {
    "a-key": 1,
    "b-key": 2
  },
  "History": {
    "-3": [],
    "12": [
      "x"
    ]
  },
  "Path": [
    {
      "x": 1,
      "y": 2
    }
  ],
  "States": [
    "Allocated",
    9
  ],
  "Size": "High",
  "Level": 4,
  "SlotCount": 2
})");
}

TEST(JsonRecordTest, ServerProfileIsCompactWithNumbersAndNulls) {
  // The same colony with enumerations as numbers: Outbound is 2 and High is 200. Unset optionals
  // appear as null, yet the second slot still has no Cargo, because OmitNull holds in this profile
  // too.
  EXPECT_EQ(ToJsonText(SampleColony(), Profile::Server),
            R"({"SchemaVersion":26,"Name":"Yeni Şehir","Tutorial":false,"Rate":2.0,"Scale":0.1,)"
            R"("LastSaveTimestamp":1700000000123,"Slots":[{"SlotIndex":0,"State":2,"ReturnsAt":1700000100,)"
            R"("Target":{"x":12,"y":-4},"Cargo":{"Flux":5,"Ore":7},"Units":[3,4],"UnitCount":2},)"
            R"({"SlotIndex":1,"State":0,"ReturnsAt":null,"Target":{"x":0,"y":0},"Units":[],"UnitCount":0}],)"
            R"("Items":{"a-key":1,"b-key":2},"History":{"-3":[],"12":["x"]},"Stock":null,"Ark207":null,)"
            R"("Path":[{"x":1,"y":2}],"States":[1,9],"LastState":null,"Size":200,"Level":4,"SlotCount":2})");
}

TEST(JsonRecordTest, BothProfilesReadBackToTheSameRecord) {
  ColonyData original = SampleColony();
  // Sets the three members SampleColony leaves empty, so the round trip carries values through
  // them rather than nulls.
  original.Ark207 = Parse(R"({"Unknown":[1,2.50,{"deep":true}]})").Value;
  original.Stock = CargoData{9, 0};
  original.LastState = SlotState::Allocated;
  for (Profile profile : {Profile::Save, Profile::Server}) {
    // A new record for each profile, so nothing read from the save text can stand in for a value
    // lost from the server text.
    ColonyData copy;
    const RecordReadResult result = FromJsonText(ToJsonText(original, profile), copy);
    ASSERT_TRUE(result.ok) << result.error;
    // The texts contain the computed UnitCount and SlotCount; reading them back must not count as
    // a misfit.
    EXPECT_TRUE(result.Issues.empty());
    // The records are compared as documents. The server form suits this because it also states
    // unset members as null, where the save form would leave them out.
    EXPECT_EQ(ToJson(copy, Profile::Server), ToJson(original, Profile::Server));
    // Exact equality is right here: the short text 0.1 must come back as the very same float.
    EXPECT_EQ(copy.Scale, 0.1f);
    EXPECT_EQ(copy.Slots[0].Cargo->Ore, 7);
    // Neither profile wrote a Cargo for this slot, so the pointer keeps its default of null.
    EXPECT_EQ(copy.Slots[1].Cargo, nullptr);
    EXPECT_EQ(WriteCompact(copy.Ark207), R"({"Unknown":[1,2.50,{"deep":true}]})");
  }
}

TEST(JsonRecordTest, ReadsMatchNamesIgnoringCaseAndKeepDefaults) {
  // Starts from the defaults, which the read changes only where the text offers a usable value.
  // The text mixes letter cases, unknown names, nulls and left-out members, and none of these is
  // an issue.
  ColonyData colony;
  const RecordReadResult result = FromJsonText(R"({
    "schemaversion": 25, "NAME": "Koloni", "unknown": {"x": [1]},
    "Tutorial": null, "Rate": null, "Ark207": null, "Level": null,
    "slots": [{"slotIndex": 3, "state": "outBOUND", "target": {"X": 5}}],
    "States": ["allocated", 1, "EMPTY"], "size": "high", "Stock": {"Ore": 2},
    "SlotCount": 99, "History": {"7": ["a", "b"]}
  })",
                                               colony);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.Issues.empty());
  EXPECT_EQ(colony.SchemaVersion, 25);
  EXPECT_EQ(colony.Name, "Koloni");
  EXPECT_TRUE(colony.Tutorial);  // null keeps the default
  EXPECT_EQ(colony.Rate, 1.5);
  EXPECT_TRUE(colony.Ark207.IsNull());
  EXPECT_EQ(colony.Level, 3);
  EXPECT_EQ(colony.Scale, 0.25f);  // missing keeps the default
  ASSERT_EQ(colony.Slots.size(), 1u);
  EXPECT_EQ(colony.Slots[0].SlotIndex, 3);
  EXPECT_EQ(colony.Slots[0].State, SlotState::Outbound);
  // The text says "X", so the components of a cell are matched without regard to case as well.
  EXPECT_EQ(colony.Slots[0].Target.x, 5);
  EXPECT_EQ(colony.Slots[0].Target.y, 0);  // missing component
  // Names and numbers may be mixed in one list: "allocated" and 1 both give Allocated.
  EXPECT_EQ(colony.States, (std::vector<SlotState>{SlotState::Allocated, SlotState::Allocated, SlotState::Empty}));
  EXPECT_EQ(colony.Size, Tiny::High);
  ASSERT_TRUE(colony.Stock.has_value());
  EXPECT_EQ(colony.Stock->Ore, 2);
  // Only Ore was sent; the record created inside the optional starts from its own defaults, so
  // Flux is 0.
  EXPECT_EQ(colony.Stock->Flux, 0);
  EXPECT_EQ(colony.History.at(7), (std::vector<std::string>{"a", "b"}));
}

TEST(JsonRecordTest, MembersReadInAnyOrderAndCaseWithSomeLeftOut) {
  // The reader looks for the member after the one it last matched first; every other order
  // must still find each member once.
  const char* const texts[] = {
      R"({"SchemaVersion": 7, "Name": "a", "Rate": 2.0, "Level": 9, "Size": "High"})",
      R"({"Size": "High", "Level": 9, "Rate": 2.0, "Name": "a", "SchemaVersion": 7})",
      R"({"Level": 9, "x": 1, "name": "a", "SIZE": "High", "rate": 2.0, "schemaVersion": 7})",
      R"({"Rate": 2.0, "SchemaVersion": 7, "Size": "High", "Name": "a", "Level": 9, "Level2": 4})",
  };
  // The texts give declared order, reverse order, and two shuffles with unknown names between.
  // Level2 in the last one shares a prefix with Level; matching by prefix would replace 9 with 4.
  for (const char* text : texts) {
    ColonyData colony;
    const RecordReadResult result = FromJsonText(text, colony);
    ASSERT_TRUE(result.ok) << text;
    EXPECT_TRUE(result.Issues.empty()) << text;
    EXPECT_EQ(colony.SchemaVersion, 7) << text;
    EXPECT_EQ(colony.Name, "a") << text;
    EXPECT_EQ(colony.Rate, 2.0) << text;
    EXPECT_EQ(colony.Level, 9) << text;
    EXPECT_EQ(colony.Size, Tiny::High) << text;
    // None of the texts mentions Scale, so it must come through each order untouched.
    EXPECT_EQ(colony.Scale, 0.25f) << text;
  }
}

TEST(JsonRecordTest, AContextThatTakesVerbatimMembersMovesThemOutOfTheDocument) {
  const Value original = Parse(R"({"Ark207": {"Cells": [1, {"a": "b"}]}, "Name": "Koloni"})").Value;
  for (const bool take : {false, true}) {
    // A new copy for each pass, since reading may empty part of the document; original stays whole
    // to compare against.
    Value document = original;
    ColonyData colony;
    ReadContext context;
    // Moving is opt-in. Without this call the document must be unchanged after the read.
    if (take) context.TakeVerbatimMembers();
    ASSERT_TRUE(FromJson(document, colony, context));
    // The record receives the full value either way; the setting decides only what is left behind
    // in the document.
    EXPECT_EQ(colony.Ark207, *original.Find("Ark207")) << take;
    EXPECT_EQ(colony.Name, "Koloni") << take;
    // Taken, the member is left null; other members are read as ever.
    EXPECT_EQ(document.Find("Ark207")->IsNull(), take);
    EXPECT_EQ(*document.Find("Name"), *original.Find("Name"));
  }
}

TEST(JsonRecordTest, MismatchedMembersKeepTheirValuesAndAreReported) {
  struct Case {
    const char* json;
    const char* path;
    const char* message;
  };
  // One misfit per case, and message need only be a part of the reported text. The numbers sit
  // just past or well past a limit: -2147483649 is one below the int32 minimum, 300 is above 255
  // for uint8, and 1e39 is above the largest float, about 3.4e38.
  const Case cases[] = {
      {R"({"Level": 3000000000})", "Level", "3000000000 is out of range for int32"},
      {R"({"Level": -2147483649})", "Level", "-2147483649 is out of range for int32"},
      {R"({"Level": 2.5})", "Level", "2.5 is not an integer in the range of int32"},
      {R"({"Level": 99999999999999999999})", "Level", "99999999999999999999 is out of range for int32"},
      {R"({"Level": "4"})", "Level", "expected an integer, found a string"},
      {R"({"Name": 5})", "Name", "expected a string, found 5"},
      {R"({"Tutorial": 1})", "Tutorial", "expected a boolean, found 1"},
      {R"({"Rate": "fast"})", "Rate", "expected a number, found a string"},
      {R"({"Scale": 1e39})", "Scale", "is beyond the range of float"},
      {R"({"Size": "Medium"})", "Size", "'Medium' is not a name of this enumeration"},
      {R"({"Size": 300})", "Size", "300 is out of range for uint8"},
      {R"({"Size": true})", "Size", "expected an enumeration name or number, found a boolean"},
      {R"({"Slots": {"a": 1}})", "Slots", "expected an array, found an object"},
      {R"({"Stock": [1]})", "Stock", "expected an object, found an array"},
      {R"({"Path": [{"x": "1"}]})", "Path[0].x", "expected an integer, found a string"},
      {R"({"Path": [4]})", "Path[0]", "expected an object with x and y, found 4"},
      {R"({"LastSaveTimestamp": 9223372036854775808})", "LastSaveTimestamp", "out of range for int64"},
  };
  const ColonyData defaults;
  for (const Case& c : cases) {
    ColonyData colony;
    ReadContext context;
    // The read succeeds even though a member does not fit. Callers that care have to look at the
    // issues, not at the return value alone.
    ASSERT_TRUE(FromJson(Parse(c.json).Value, colony, context)) << c.json;
    ASSERT_EQ(context.Issues().size(), 1u) << c.json;
    // The path leads down to the innermost misfit, as in Path[0].x, so the location is known even
    // when the whole element is dropped.
    EXPECT_EQ(context.Issues()[0].Path, c.path) << c.json;
    EXPECT_NE(context.Issues()[0].Message.find(c.message), std::string::npos)
        << c.json << " -> " << context.Issues()[0].Message;
    // Comparing the whole record shows that the misfit left no trace. For {"Path": [{"x": "1"}]}
    // this means the cell is left out entirely: Path ends empty, not holding a (0, 0).
    EXPECT_EQ(ToJson(colony, Profile::Server), ToJson(defaults, Profile::Server)) << c.json;
  }
}

// A lane-like record: State reads an unnamed number as Allocated, Kept keeps it as every enum does.
struct GuardedData {
  SlotState State = SlotState::Empty;
  SlotState Kept = SlotState::Empty;
  Tiny Size = Tiny::Low;
};

const RecordFields<GuardedData>& JsonFields(Tag<GuardedData>) {
  // The name given here is what the warnings put in brackets. It must be given, since a table
  // without one refuses UnnamedReadsAs.
  static const auto fields = RecordFields<GuardedData>("GuardedData")
                                 .Field("State", &GuardedData::State, UnnamedReadsAs{SlotState::Allocated})
                                 .Field("Kept", &GuardedData::Kept)
                                 .Field("Size", &GuardedData::Size, UnnamedReadsAs{Tiny::High});
  return fields;
}

TEST(JsonRecordTest, AnUnnamedNumberReadsAsItsFieldSaysWithOneWarning) {
  struct Case {
    const char* json;
    SlotState state;
    SlotState kept;
    Tiny size;
    const char* issueAt;  // nullptr for none
    const char* warning;  // nullptr for none
  };
  // Fits SlotState's 32-bit base but has no name, which is the one situation the rule covers.
  const auto unnamed = static_cast<SlotState>(7);
  // A warning gives the field's name as declared and the path as spelled in the text, hence "State
  // -3 at state". Each row expects a warning, an issue or neither, never both: 7 for Size fits
  // uint8 and is repaired with a warning, while 300 does not fit and becomes an issue.
  const Case cases[] = {
      {R"({"State": 7})", SlotState::Allocated, SlotState::Empty, Tiny::Low, nullptr,
       "[GuardedData] State 7 at State names no value; it reads as Allocated."},
      {R"({"state": -3})", SlotState::Allocated, SlotState::Empty, Tiny::Low, nullptr,
       "[GuardedData] State -3 at state names no value; it reads as Allocated."},
      {R"({"Size": 7})", SlotState::Empty, SlotState::Empty, Tiny::High, nullptr,
       "[GuardedData] Size 7 at Size names no value; it reads as High."},
      {R"({"State": 2, "Size": 1})", SlotState::Outbound, SlotState::Empty, Tiny::Low, nullptr, nullptr},
      {R"({"State": "outbound"})", SlotState::Outbound, SlotState::Empty, Tiny::Low, nullptr, nullptr},
      // Only a number that fits and names nothing is read so; other misfits keep the value.
      {R"({"State": "Nope"})", SlotState::Empty, SlotState::Empty, Tiny::Low, "State", nullptr},
      {R"({"State": 2.5})", SlotState::Empty, SlotState::Empty, Tiny::Low, "State", nullptr},
      {R"({"Size": 300})", SlotState::Empty, SlotState::Empty, Tiny::Low, "Size", nullptr},
      // A field without the rule keeps the number, as before.
      {R"({"Kept": 7})", SlotState::Empty, unnamed, Tiny::Low, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GuardedData read;
    ReadContext context;
    // Must exist before the read to catch its warnings. Being local to the loop, it starts empty
    // for each case, so the counts do not add up.
    LogCapture log;
    ASSERT_TRUE(FromJson(Parse(c.json).Value, read, context));
    EXPECT_EQ(read.State, c.state);
    EXPECT_EQ(read.Kept, c.kept);
    EXPECT_EQ(read.Size, c.size);
    // Checked with ASSERT because the next step indexes the first issue.
    ASSERT_EQ(context.Issues().size(), c.issueAt ? 1u : 0u);
    if (c.issueAt) {
      EXPECT_EQ(context.Issues()[0].Path, c.issueAt);
    }
    const auto warnings = log.Entries(LogLevel::Warning);
    // A replaced number is told only through the log; it adds no issue, so a caller that checks
    // the issues alone will not notice it.
    ASSERT_EQ(warnings.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(warnings[0].message, c.warning);
    }
  }

  // Deep in a list, the warning says where; writing is untouched by the rule.
  LogCapture log;
  // Read as a bare list, so paths start with an index: the second element's member is [1].State.
  // The empty object before it becomes a record of defaults.
  std::vector<GuardedData> list;
  ASSERT_TRUE(FromJson(Parse(R"([{}, {"State": 9}])").Value, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].State, SlotState::Allocated);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[GuardedData] State 9 at [1].State names no value"), 1);
  GuardedData odd;
  odd.State = unnamed;
  // An unnamed value set in code is written as 7, not as the Allocated it would read back as. The
  // rule acts on reading only.
  EXPECT_EQ(ToJsonText(odd, Profile::Server), R"({"State":7,"Kept":0,"Size":1})");
}

TEST(JsonRecordTest, AnUnnamedNumberRuleNeedsARecordNameAndANamedValue) {
  // Fails for want of a record name, though Empty itself is a named value.
  EXPECT_THROW(RecordFields<GuardedData>().Field("State", &GuardedData::State, UnnamedReadsAs{SlotState::Empty}),
               std::logic_error);
  // Here the record is named but the replacement 5 is not a value with a name, so it would only
  // swap one unnamed number for another.
  EXPECT_THROW(RecordFields<GuardedData>("GuardedData")
                   .Field("State", &GuardedData::State, UnnamedReadsAs{static_cast<SlotState>(5)}),
               std::logic_error);
}

// A march-like record whose numbers declare what they may hold.
struct BoundedData {
  std::int32_t Count = 0;
  std::uint16_t Slot = 0;
  std::int64_t ArrivesAt = 0;
  double Amount = 0;
  // The default must lie inside the declared range of 0 to 2, or building the table throws.
  float Multiplier = 1;
  // Empty by default, and the table accepts that with a range of 1 to 30: there is no starting
  // number to fall outside it.
  std::optional<std::int32_t> Level;
  std::vector<std::int32_t> Counts;
  std::map<std::string, double> Stock;
  std::int32_t Free = 0;
};

const RecordFields<BoundedData>& JsonFields(Tag<BoundedData>) {
  // A range may be given in a wider type than the member, such as int64 for an int32 Count. On an
  // optional, a list or a map it applies to each number held inside. RangeOf::Times makes
  // ArrivesAt subject to the read's own time limit in addition to its end of 5000.
  static const auto fields =
      RecordFields<BoundedData>()
          .Field("Count", &BoundedData::Count, Range<std::int64_t>{0, 1000})
          .Field("Slot", &BoundedData::Slot, Range<std::uint64_t>{0, 4})
          .Field("ArrivesAt", &BoundedData::ArrivesAt, Range<std::int64_t>{0, 5000, RangeOf::Times})
          .Field("Amount", &BoundedData::Amount, Range<double>{0, 1e15})
          .Field("Multiplier", &BoundedData::Multiplier, Range<double>{0, 2})
          .Field("Level", &BoundedData::Level, Range<std::int32_t>{1, 30})
          .Field("Counts", &BoundedData::Counts, Range<std::int32_t>{0, 9})
          .Field("Stock", &BoundedData::Stock, Range<double>{0, 100})
          .Field("Free", &BoundedData::Free);
  return fields;
}

TEST(JsonRecordTest, ANumberOutsideItsRangeReadsAsTheNearerEndAndIsReportedAsARepair) {
  Log::SetEchoToStderr(false);
  struct Case {
    const char* json;
    const char* expected;  // the record as read, compact
    const char* repair;    // the one repair said, nullptr for none
  };
  // The first row puts several members exactly on their upper end and expects no repair, so the
  // ends belong to the range. Later rows step outside: Slot 99 reads 4, and ArrivesAt 4500 is
  // under its range's 5000 but reads 4000, the nearer of the two limits. Warnings spell the path
  // as the text does, so "count" stays in lower case.
  const Case cases[] = {
      {R"({"Count": 1000, "Slot": 4, "ArrivesAt": 3000, "Amount": 1e15, "Multiplier": 2, "Level": 30})",
       R"({"Count":1000,"Slot":4,"ArrivesAt":3000,"Amount":1000000000000000.0,"Multiplier":2.0,"Level":30,"Counts":[],"Stock":{},"Free":0})",
       nullptr},
      {R"({"Count": -12})", nullptr, "[Reader] Count was -12, below the least it may hold (0); it reads 0."},
      {R"({"count": 5000000})", nullptr,
       "[Reader] count was 5000000, above the most it may hold (1000); it reads 1000."},
      {R"({"Slot": 99})", nullptr, "[Reader] Slot was 99, above the most it may hold (4); it reads 4."},
      {R"({"Amount": 1e308})", nullptr,
       "[Reader] Amount was 1e+308, above the most it may hold (1e+15); it reads 1e+15."},
      {R"({"Amount": -1000000000})", nullptr,
       "[Reader] Amount was -1e+09, below the least it may hold (0); it reads 0."},
      {R"({"Multiplier": 1000000})", nullptr,
       "[Reader] Multiplier was 1e+06, above the most it may hold (2); it reads 2."},
      {R"({"Level": -1})", nullptr, "[Reader] Level was -1, below the least it may hold (1); it reads 1."},
      // Past the read's time reach, below the range's own end.
      {R"({"ArrivesAt": 4500})", nullptr,
       "[Reader] ArrivesAt was 4500, later than the clock reaches (4000); it reads 4000."},
      {R"({"ArrivesAt": 9223372036854775807})", nullptr,
       "[Reader] ArrivesAt was 9223372036854775807, later than the clock reaches (4000); it reads 4000."},
      {R"({"Counts": [3, 12, 0]})", nullptr, "[Reader] Counts[1] was 12, above the most it may hold (9); it reads 9."},
      {R"({"Stock": {"Metal": 5, "Water": -1}})", nullptr,
       "[Reader] Stock.Water was -1, below the least it may hold (0); it reads 0."},
      // A field without a range keeps what it read.
      {R"({"Free": -7})", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    BoundedData read;
    ReadContext context;
    // Supplies the bracketed name in the repair messages; unlike the unnamed-value rule, it
    // belongs to the read and not to the table.
    context.ReportRepairsAs("Reader");
    // Lower than the 5000 in the table, so the cases can show which limit wins. It affects only
    // fields marked RangeOf::Times; Count and Amount go past 4000 freely.
    context.LimitTimesTo(4000);
    LogCapture log;
    // Must be in place before the read, like the log capture, and is new for each case, so the
    // count is 0 or 1.
    RepairTally tally;
    ASSERT_TRUE(FromJson(Parse(c.json).Value, read, context));
    // A repaired number was accepted after adjustment, so it is not an issue.
    EXPECT_FALSE(context.HasIssues());
    if (c.expected) {
      EXPECT_EQ(ToJsonText(read, Profile::Server), c.expected);
    }
    EXPECT_EQ(tally.Count(), c.repair ? 1 : 0);
    const auto warnings = log.Entries(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), c.repair ? 1u : 0u);
    if (c.repair) {
      EXPECT_EQ(warnings[0].message, c.repair);
    }
  }

  // Each number is held where it stands, and the values in range are kept.
  BoundedData read;
  // No time limit is set on this context, which the last read below relies on.
  ReadContext context;
  ASSERT_TRUE(FromJson(Parse(R"({"Counts": [3, 12, -4], "Stock": {"Metal": 500, "Water": 7}, "Level": 99})").Value,
                       read, context));
  // 3 is in range and kept, 12 drops to 9 and -4 rises to 0. Order and length stay as sent, unlike
  // misfits, which are removed from a list.
  EXPECT_EQ(read.Counts, (std::vector<std::int32_t>{3, 9, 0}));
  EXPECT_EQ(read.Stock, (std::map<std::string, double>{{"Metal", 100}, {"Water", 7}}));
  // Level was empty before; the optional is filled with the held value 30, not with the 99 sent.
  EXPECT_EQ(read.Level, 30);
  // Without a reach, a time is held to its range's own end.
  ASSERT_TRUE(FromJson(Parse(R"({"ArrivesAt": 6000})").Value, read, context));
  EXPECT_EQ(read.ArrivesAt, 5000);
  // Writing is untouched by the ranges.
  BoundedData odd;
  // Below the range of 0 to 1000, but set in code, so it is written as it stands.
  odd.Count = -3;
  EXPECT_NE(ToJsonText(odd, Profile::Server).find(R"("Count":-3)"), std::string::npos);
}

TEST(JsonRecordTest, AFieldThatStartsOutsideItsRangeIsAWiringError) {
  // Multiplier starts at 1, below 1.5. The clash is found when the table is built, before any text
  // is read.
  EXPECT_THROW(RecordFields<BoundedData>().Field("Multiplier", &BoundedData::Multiplier, Range<double>{1.5, 2}),
               std::logic_error);
}

// A record far larger than the few hundred bytes a parse reckons for each object, as a mail
// message with its reports is.
struct BulkyData {
  std::int32_t Id = 0;
  // Has no field, so it never appears in JSON. With Id it brings a record to at least 2004 bytes,
  // while its text can be as short as {}.
  std::array<char, 2000> Padding{};
};

const RecordFields<BulkyData>& JsonFields(Tag<BulkyData>) {
  static const auto fields = RecordFields<BulkyData>().Field("Id", &BulkyData::Id);
  return fields;
}

// Each instance has the same signature whatever T is, so reads into different containers can sit
// in one table of function pointers. The value read is thrown away; only the result matters.
template <typename T>
RecordReadResult ReadAs(const std::string& text, const ParseOptions& options) {
  T value;
  return FromJsonText(text, value, options);
}

TEST(JsonRecordTest, RecordsReadFromTextCountWhatTheyTakeAgainstTheBound) {
  // n empty objects, as a list or as a map: a parse reckons each at under 300 bytes, the
  // records take 2 KB each.
  auto text = [](int n, bool map) {
    // Builds [{},{}] for text(2, false) and {"0":{},"1":{}} for text(2, true). The map keys must
    // differ, or entries would fall together and take less memory.
    std::string out(1, map ? '{' : '[');
    for (int i = 0; i < n; ++i) {
      if (i > 0) out += ',';
      if (map) out += '"' + std::to_string(i) + "\":";
      out += "{}";
    }
    return out + (map ? '}' : ']');
  };
  ParseOptions options;
  // 64 << 10 is 65536, the figure the refusal message names. At 2004 bytes or more each, 100
  // records need over 200000 bytes and are refused; 20 need about 40000 and fit.
  options.MaxBuiltBytes = 64 << 10;
  const std::string refusal = "The records read would take more than 65536 bytes of memory";
  struct Case {
    const char* name;
    std::string text;
    RecordReadResult (*read)(const std::string&, const ParseOptions&);
    bool fits;
  };
  // The list of pointers shows that the records pointed to are counted. A hundred bare pointers
  // would take under a thousand bytes and pass.
  const Case cases[] = {
      {"a list", text(100, false), &ReadAs<std::vector<BulkyData>>, false},
      {"a short list", text(20, false), &ReadAs<std::vector<BulkyData>>, true},
      {"a map", text(100, true), &ReadAs<std::map<std::string, BulkyData>>, false},
      {"a list of pointers", text(100, false), &ReadAs<std::vector<std::unique_ptr<BulkyData>>>, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing alone stays within the limit, so a refusal in the next step can come only from the
    // size of the records.
    ASSERT_TRUE(Parse(c.text, options).ok) << "the document itself fits the bound";
    const RecordReadResult read = c.read(c.text, options);
    EXPECT_EQ(read.ok, c.fits);
    EXPECT_EQ(read.error, c.fits ? "" : refusal);
  }

  // Unbounded, the same text reads whole; the count is the records' own size.
  std::vector<BulkyData> list;
  // A default context sets no limit, so the count can be seen without a refusal cutting the read
  // short.
  ReadContext context;
  ASSERT_TRUE(FromJson(Parse(text(100, false)).Value, list, context));
  EXPECT_EQ(list.size(), 100u);
  // Exactly one record size per element: the total must not include spare vector capacity or the
  // parsed document.
  EXPECT_EQ(context.BuiltBytes(), 100 * sizeof(BulkyData));
  EXPECT_FALSE(context.TooLarge());
}

TEST(JsonRecordTest, ElementsThatDoNotFitAreLeftOut) {
  ColonyData colony;
  ReadContext context;
  ASSERT_TRUE(FromJson(Parse(R"({
    "States": ["Allocated", "Nope", null, 2],
    "Items": {"a": 1, "b": "x", "c": null},
    "History": {"x": ["a"], "5000000000": [], "2": null, "3": ["y", 4]},
    "Path": [null, {"x": 1, "y": 1}, 7],
    "Slots": [null, {"SlotIndex": 4}]
  })")
                           .Value,
                       colony, context));
  // The name "Nope" and the null are dropped and later elements close up, so the 2 sent at index 3
  // ends as the second element.
  EXPECT_EQ(colony.States, (std::vector<SlotState>{SlotState::Allocated, SlotState::Outbound}));
  // A null has no meaning for a plain number in a map, so the entry goes, key included, rather
  // than becoming 0.
  EXPECT_EQ(colony.Items, (std::map<std::string, std::int64_t>{{"a", 1}}));
  // A null list reads as an empty list; keys must be int32 numbers.
  EXPECT_EQ(colony.History, (std::map<std::int32_t, std::vector<std::string>>{{2, {}}, {3, {"y"}}}));
  ASSERT_EQ(colony.Path.size(), 2u);  // a null cell is (0, 0)
  EXPECT_EQ(colony.Path[0].x, 0);
  EXPECT_EQ(colony.Path[1].y, 1);
  ASSERT_EQ(colony.Slots.size(), 2u);  // a null record element is a new record
  EXPECT_EQ(colony.Slots[1].SlotIndex, 4);

  std::vector<std::string> paths;
  for (const ReadIssue& issue : context.Issues()) paths.push_back(issue.Path);
  // Indices are positions in the JSON, not in the result: Path[2] is reported although the list
  // read has only two cells. 5000000000 is reported because it is too large for an int32 key.
  EXPECT_EQ(paths, (std::vector<std::string>{"States[1]", "States[2]", "Items.b", "Items.c", "History.x",
                                             "History.5000000000", "History.3[1]", "Path[2]"}));
}

// A reply-style record: a null member becomes empty instead of keeping its default.
struct ReplyData {
  std::string Error = "none";
  // Starts with a value, so the test can tell an optional that was emptied from one that was never
  // set.
  std::optional<std::vector<std::string>> PendingUses = std::vector<std::string>{"default"};
  std::vector<std::int32_t> Offers{1, 2};
  CargoData Cargo{3, 4};
  Cell Origin{5, 6};
  std::int64_t ServerTime = 77;
};

const RecordFields<ReplyData>& JsonFields(Tag<ReplyData>) {
  // OnNull sets the rule for the table as a whole. The default rule, seen with ColonyData, keeps a
  // member's value on null.
  static const auto fields = RecordFields<ReplyData>()
                                 .Field("Error", &ReplyData::Error)
                                 .Field("PendingUses", &ReplyData::PendingUses)
                                 .Field("Offers", &ReplyData::Offers)
                                 .Field("Cargo", &ReplyData::Cargo)
                                 .Field("Origin", &ReplyData::Origin)
                                 .Field("ServerTime", &ReplyData::ServerTime)
                                 .OnNull(NullRule::Clear);
  return fields;
}

TEST(JsonRecordTest, ClearNullRuleEmptiesMembers) {
  ReplyData reply;
  const RecordReadResult result = FromJsonText(
      R"({"Error":null,"PendingUses":null,"Offers":null,"Cargo":null,"Origin":null,"ServerTime":null})", reply);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(reply.Error, "");
  EXPECT_FALSE(reply.PendingUses.has_value());
  EXPECT_TRUE(reply.Offers.empty());
  // Both parts of the nested values started nonzero, so a 0 shows the null really reset them.
  EXPECT_EQ(reply.Cargo.Flux, 0);
  EXPECT_EQ(reply.Origin.x, 0);
  // A plain number has no empty state to go to, so it keeps 77 and the null is reported as the
  // only issue.
  EXPECT_EQ(reply.ServerTime, 77);
  ASSERT_EQ(result.Issues.size(), 1u);
  EXPECT_EQ(result.Issues[0].Path, "ServerTime");

  // The rule concerns an explicit null. Members that the text does not mention keep their
  // defaults, as Offers does here.
  ReplyData untouched;
  ASSERT_TRUE(FromJsonText(R"({"pendinguses":["a"]})", untouched).ok);
  EXPECT_EQ(untouched.PendingUses, (std::vector<std::string>{"a"}));
  EXPECT_EQ(untouched.Offers, (std::vector<std::int32_t>{1, 2}));
}

TEST(JsonRecordTest, NumbersReadWithCorrectRounding) {
  struct Numbers {
    double D = 0;
    float F = 0;
    std::uint64_t U = 0;
    std::int16_t S = 0;
  };
  // Numbers is local to the test, so no JsonFields overload for it can be declared at namespace
  // scope. The table is kept in a local struct and its ReadFrom is called directly.
  struct Fields {
    static const RecordFields<Numbers>& Get() {
      static const auto fields = RecordFields<Numbers>()
                                     .Field("D", &Numbers::D)
                                     .Field("F", &Numbers::F)
                                     .Field("U", &Numbers::U)
                                     .Field("S", &Numbers::S);
      return fields;
    }
  };
  Numbers numbers;
  ReadContext context;
  // The uint64 maximum fits neither int64 nor a double exactly, and -32768 is the lowest int16, so
  // each must be read from its digits in the member's own type.
  Fields::Get().ReadFrom(Parse(R"({"D":0.1,"F":0.1,"U":18446744073709551615,"S":-32768})").Value.AsObject(), numbers,
                         context);
  EXPECT_TRUE(context.Issues().empty());
  EXPECT_EQ(numbers.D, 0.1);
  EXPECT_EQ(numbers.F, 0.1f);
  EXPECT_EQ(numbers.U, UINT64_MAX);
  EXPECT_EQ(numbers.S, -32768);

  // 1.00000005960464477550 lies just above the midpoint between 1 and the next float: rounding
  // through double would land on the midpoint and round to 1.
  Fields::Get().ReadFrom(Parse(R"({"F":1.00000005960464477550,"D":7,"U":-1,"S":1e4})").Value.AsObject(), numbers,
                         context);
  // The nearest float above 1 is about 1.00000012. Going through double would have given exactly
  // 1.
  EXPECT_EQ(numbers.F, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(numbers.D, 7.0);
  // The record is reused from the first read: -1 is refused, so U still holds the maximum set
  // there.
  EXPECT_EQ(numbers.U, UINT64_MAX);
  // An exponent does not make a number fractional: 1e4 is the whole number 10000 and fits int16.
  EXPECT_EQ(numbers.S, 10000);
  // The context is reused too and gathers issues across reads, so the count of one also relies on
  // the first read having none.
  ASSERT_EQ(context.Issues().size(), 1u);
  EXPECT_EQ(context.Issues()[0].Message, "-1 is out of range for uint64");
}

TEST(JsonRecordTest, TextReadsReportParseErrorsAndWrongDocuments) {
  ColonyData colony;
  // The text is parsed in full before the record is touched. That is why Level keeps 3 although a
  // valid 4 stands before the error.
  const RecordReadResult broken = FromJsonText("{\"Level\": 4,\n}", colony);
  EXPECT_FALSE(broken.ok);
  EXPECT_EQ(broken.error, "Trailing comma before '}' at line 2, column 1");
  EXPECT_EQ(colony.Level, 3);

  // A null as the whole document is refused, unlike a null element inside a list of records, which
  // gives a new record.
  const RecordReadResult nullDocument = FromJsonText("null", colony);
  EXPECT_FALSE(nullDocument.ok);
  EXPECT_EQ(nullDocument.error, "the value is null");

  const RecordReadResult array = FromJsonText("[]", colony);
  EXPECT_FALSE(array.ok);
  EXPECT_EQ(array.error, "expected an object, found an array");
}

TEST(JsonRecordTest, RepeatedFieldNamesAreAWiringError) {
  // Names are matched without case when reading, so "Flux" and "flux" would compete for the same
  // key; the table refuses the second.
  EXPECT_THROW(RecordFields<CargoData>().Field("Flux", &CargoData::Flux).Field("flux", &CargoData::Ore),
               std::logic_error);
  // The same holds for enumeration names. The extra parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_THROW((EnumNames<SlotState>{{SlotState::Empty, "Empty"}, {SlotState::Allocated, "EMPTY"}}), std::logic_error);
}

TEST(JsonRecordTest, TablesAnswerWhetherTheyHaveAName) {
  // Lookup ignores case but needs the whole name, so "Slot" is not found through SlotIndex.
  // Computed members count as names too.
  const auto& fields = JsonFields(Tag<SlotData>{});
  EXPECT_TRUE(fields.Has("SlotIndex"));
  EXPECT_TRUE(fields.Has("slotindex"));
  EXPECT_TRUE(fields.Has("UnitCount"));
  EXPECT_FALSE(fields.Has("Slot"));
  EXPECT_FALSE(fields.Has(""));
}

TEST(JsonRecordTest, ListsAndMapsConvertOnTheirOwn) {
  const std::vector<CargoData> cargo{{1, 2}, {3, 4}};
  // The list needs no table of its own; the one for its element type is enough.
  const Value json = ToJson(cargo, Profile::Server);
  EXPECT_EQ(WriteCompact(json), R"([{"Flux":1,"Ore":2},{"Flux":3,"Ore":4}])");
  std::vector<CargoData> back;
  ASSERT_TRUE(FromJson(json, back));
  EXPECT_EQ(back[1].Ore, 4);
  std::map<std::string, SlotState> states;
  ASSERT_TRUE(FromJson(Parse(R"({"a":"Outbound","b":1})").Value, states));
  // Both entries come out as names although one was read from the number 1, so the form in the
  // text is not remembered.
  EXPECT_EQ(WriteCompact(ToJson(states, Profile::Save)), R"({"a":"Outbound","b":"Allocated"})");
}

// Decimals as a plain member, in a list and in an optional, each of which must keep its exact
// digits.
struct Exact {
  Engine::Decimal Amount;
  std::vector<Engine::Decimal> Steps;
  std::optional<Engine::Decimal> Bonus;
};

const RecordFields<Exact>& JsonFields(Tag<Exact>) {
  static const auto fields =
      RecordFields<Exact>().Field("Amount", &Exact::Amount).Field("Steps", &Exact::Steps).Field("Bonus", &Exact::Bonus);
  return fields;
}

// Takes the parsed value without looking at whether parsing succeeded, so callers must pass only
// text that is a valid decimal.
Engine::Decimal D(std::string_view text) { return Engine::Decimal::Parse(text).value; }

TEST(JsonRecordTest, DecimalsAreWrittenWithEveryDigitOfTheirScale) {
  // Does not come out even, so the quotient fills the type's precision: 28 digits, two of them
  // before the point.
  const Engine::Decimal seventh = Engine::Decimal(600) / Engine::Decimal(7);
  // 2/3 is rounded to 0.6666666666666666666666666667, and times 3 that gives
  // 2.0000000000000000000000000001. The steps add a product of scale 4 (1.1025), a trailing zero
  // (2.50), a negated zero that is written as 0.00, and the largest decimal.
  Exact exact{
      Engine::Decimal(2) / Engine::Decimal(3) * Engine::Decimal(3),
      {D("1.05") * D("1.05"), seventh, D("2.50"), D("-0.001"), D("100"), -D("0.00"), Engine::Decimal::MaxValue()},
      D("1E-28")};
  const std::string text = ToJsonText(exact, Profile::Server);
  EXPECT_EQ(text,
            R"({"Amount":2.0000000000000000000000000001,"Steps":[1.1025,85.71428571428571428571428571,2.50,-0.001,100,)"
            R"(0.00,79228162514264337593543950335],"Bonus":0.0000000000000000000000000001})");

  Exact back;
  const RecordReadResult read = FromJsonText(text, back);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_TRUE(back.Amount.IdenticalTo(exact.Amount));
  // Must hold before the loop, which indexes both lists by the same position.
  ASSERT_EQ(back.Steps.size(), exact.Steps.size());
  for (std::size_t i = 0; i < exact.Steps.size(); ++i) {
    EXPECT_TRUE(back.Steps[i].IdenticalTo(exact.Steps[i])) << back.Steps[i].ToString();
  }
  EXPECT_TRUE(back.Bonus->IdenticalTo(*exact.Bonus));
  // Writing the record again guards the scale: 2.50 read as 2.5 would change the text.
  EXPECT_EQ(ToJsonText(back, Profile::Server), text);
}

TEST(JsonRecordTest, DecimalsReadFromTheLiteralDigits) {
  struct Case {
    const char* json;
    const char* expected;  // the decimal's text; nullptr when refused
  };
  // The digits go straight to the decimal, without a double between: 0.30000000000000004 keeps its
  // last digit. Longer fractions are rounded to 28 places, and 1.0e2 keeps its one decimal as
  // 100.0. A quoted "2.5" is refused, since only JSON numbers count.
  const Case cases[] = {
      {"7", "7"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},          // beyond 64 bits, exact
      {"0.1000000000000000055511151231257827", "0.1000000000000000055511151231"},  // not the double's digits
      {"0.30000000000000004", "0.30000000000000004"},
      {"1.0e2", "100.0"},
      {"79228162514264337593543950336", nullptr},  // 2^96
      {"1e40", nullptr},
      {"\"2.5\"", nullptr},
      {"true", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Exact exact;
    // A nonzero starting value shows that a refused literal leaves the member alone instead of
    // clearing it.
    exact.Amount = D("4.25");
    const RecordReadResult read = FromJsonText(std::string(R"({"Amount":)") + c.json + "}", exact);
    ASSERT_TRUE(read.ok);
    if (c.expected != nullptr) {
      EXPECT_TRUE(read.Issues.empty());
      EXPECT_EQ(exact.Amount.ToString(), c.expected);
    } else {
      ASSERT_EQ(read.Issues.size(), 1u);
      EXPECT_EQ(read.Issues[0].Path, "Amount");
      EXPECT_EQ(exact.Amount.ToString(), "4.25");
    }
  }
  Exact exact;
  const RecordReadResult read = FromJsonText(R"({"Steps":[1.5,1e99,2]})", exact);
  ASSERT_EQ(read.Issues.size(), 1u);
  EXPECT_EQ(read.Issues[0].Path, "Steps[1]");
  // The message spells 1e99 out as a 1 with zeros and cuts it short: the 1, then 36 of the 99
  // zeros, then the dots.
  EXPECT_EQ(read.Issues[0].Message, "1" + std::string(99, '0').substr(0, 36) + "... is not a decimal (overflow)");
  // 1e99 is left out, so the 2 sent at index 2 is now Steps[1], the same path the issue uses for
  // the refused element's place in the text.
  ASSERT_EQ(exact.Steps.size(), 2u);
  EXPECT_EQ(exact.Steps[1].ToString(), "2");
}

// A sequence with a rule over what was read: here, the elements sorted once the array is in.
struct SortedInts {
  using value_type = int;
  std::vector<int> items;
  // Counts the calls, so one run for the array can be told from a run for each element.
  int afterReads = 0;
  void push_back(int&& item) { items.push_back(item); }
  int& back() { return items.back(); }
  void pop_back() { items.pop_back(); }
  void clear() { items.clear(); }
  void reserve(std::size_t count) { items.reserve(count); }
  std::size_t size() const { return items.size(); }
  std::vector<int>::const_iterator begin() const { return items.begin(); }
  std::vector<int>::const_iterator end() const { return items.end(); }
  // Called by the reader on the sequence itself. Sorting changes which element is last, so it has
  // to wait until no more are being added through push_back and back.
  void AfterRead() {
    std::sort(items.begin(), items.end());
    ++afterReads;
  }
};

struct WithSorted {
  SortedInts Values;
};

// The table needs no mention of AfterRead; the field is declared like that of any other list.
const RecordFields<WithSorted>& JsonFields(Tag<WithSorted>) {
  static const auto fields = RecordFields<WithSorted>().Field("Values", &WithSorted::Values);
  return fields;
}

TEST(JsonRecordTest, ASequenceRunsItsRuleOnceItsElementsAreRead) {
  WithSorted record;
  // "x" does not fit and is left out, yet the read succeeds and the rule still runs, over 3, 1 and
  // 2.
  ASSERT_TRUE(FromJsonText(R"({"Values":[3,"x",1,2]})", record).ok);
  EXPECT_EQ(record.Values.items, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(record.Values.afterReads, 1);
  // Writing goes through begin and end, so the text shows the sorted order and not the order
  // received.
  EXPECT_EQ(WriteCompact(ToJson(record, Profile::Server)), R"({"Values":[1,2,3]})");
}

}  // namespace
}  // namespace Engine::Json
