#include "engine/json/json_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/json/json_parse.h"

namespace Engine::Json {
namespace {

Value ParseOk(std::string_view text) {
  ParseResult result = Parse(text);
  EXPECT_TRUE(result.ok) << text << ": " << result.error.Message;
  return std::move(result.Value);
}

TEST(JsonWriteTest, WorldHashTextOfTheSortedExample) {
  Value world = ParseOk(R"({"c":3e0,"b":1,"a":{"y":2.50,"x":"q"}})");
  world.AsObject().SortByName();
  EXPECT_EQ(WriteCompact(world), R"({"a":{"y":2.50,"x":"q"},"b":1,"c":3.0})");
}

TEST(JsonWriteTest, StringsEscapeExactlyTheHashSet) {
  struct Case {
    std::string text;
    const char* written;
  };
  const Case cases[] = {
      {"\"", R"("\"")"},
      {"\\", R"("\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"/ ' <>&", R"("/ ' <>&")"},
      {"\xC2\x85", R"("\u0085")"},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xE2\x80\xAA", "\"\xE2\x80\xAA\""},  // U+202A is not in the set
      {"\xC2\xA0", "\"\xC2\xA0\""},
      {"Şehir ığdır İÖÜ", "\"Şehir ığdır İÖÜ\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
      // Invalid UTF-8 from C++ code: each bad byte becomes U+FFFD, so the text stays readable.
      {"a\xFF"
       "b\xC3",
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteCompact(Value(c.text)), c.written) << c.text;
    EXPECT_TRUE(Parse(WriteCompact(Value(c.text))).ok) << c.text;
  }
  // Runs of plain text are copied sixteen bytes at a time: every character that needs a look
  // is found at every place around those blocks.
  const struct {
    const char* character;
    const char* written;
  } specials[] = {
      {"\"", "\\\""},           {"\n", "\\n"},
      {"\x01", "\\u0001"},      {"\xC2\x85", "\\u0085"},
      {"\xC3\xA7", "\xC3\xA7"}, {"\xE2\x80\xA8", "\\u2028"},
      {"\xFF", "\xEF\xBF\xBD"}, {"\xC3", "\xEF\xBF\xBD"},
  };
  for (const auto& special : specials) {
    for (std::size_t before = 0; before < 34; ++before) {
      const std::string head(before, 'a');
      const std::string tail(before % 19, 'b');
      const std::string text = head + special.character + tail;
      const std::string expected = "\"" + head + special.written + tail + "\"";
      EXPECT_EQ(WriteCompact(Value(text)), expected) << before << " " << special.written;
      EXPECT_EQ(WriteIndented(Value(Array{Value(text)})), "[\n  " + expected + "\n]") << before;
    }
  }
  // Member names use the same escapes.
  Object object;
  object.Set("a\"b\n", 1);
  EXPECT_EQ(WriteCompact(Value(object)), R"({"a\"b\n":1})");
}

// A document held as text (a server's world) has a quote every few bytes: several specials in one
// sixteen-byte block, side by side and straddling blocks, each escaped in place.
TEST(JsonWriteTest, DenseEscapesInOneBlockAreEachWrittenInPlace) {
  const struct {
    const char* character;
    const char* written;
  } pieces[] = {
      {"\"", "\\\""}, {"\\", "\\\\"}, {"a", "a"}, {"\n", "\\n"}, {"\xC3\xA7", "\xC3\xA7"}, {"\x01", "\\u0001"},
  };
  constexpr std::size_t Count = std::size(pieces);
  // Every piece after every other at every offset of a block, with runs of specials between.
  for (std::size_t lead = 0; lead < 17; ++lead) {
    std::string text(lead, 'x');
    std::string expected = "\"" + text;
    for (std::size_t i = 0; i < 3 * Count * Count; ++i) {
      const auto& piece = pieces[(i * 7 + i / Count) % Count];
      text += piece.character;
      expected += piece.written;
    }
    expected += "\"";
    EXPECT_EQ(WriteCompact(Value(text)), expected) << lead;
    EXPECT_EQ(ParseOk(WriteCompact(Value(text))).AsString(), text) << lead;
  }
  std::string quotes = "\"";
  for (int i = 0; i < 40; ++i) quotes += "\\\"";
  EXPECT_EQ(WriteCompact(Value(std::string(40, '"'))), quotes + "\"");
}

// Deep documents indent past sixteen spaces: each line's indent is exactly two per level.
TEST(JsonWriteTest, DeepLevelsIndentTwoSpacesEach) {
  Value deep = Value(1);
  for (int level = 0; level < 20; ++level) deep = Value(Array{std::move(deep)});
  std::string expected;
  for (int level = 0; level < 20; ++level) expected += "[\n" + std::string(2 * (level + 1), ' ');
  expected += "1";
  for (int level = 19; level >= 0; --level) expected += "\n" + std::string(2 * level, ' ') + "]";
  EXPECT_EQ(WriteIndented(deep), expected);
}

TEST(JsonWriteTest, CompactKeepsMemberOrderAndWritesEveryKind) {
  const char* text = R"({"z":[1,-2,2.50,true,false,null,"s",{},[]],"a":{"n":123456789012345678901234567890}})";
  EXPECT_EQ(WriteCompact(ParseOk(text)), text);
}

TEST(JsonWriteTest, IndentedLooksLikeASaveFile) {
  const Value value = ParseOk(R"({"A":1,"B":[1,{"C":"x"}],"D":{},"E":[],"F":{"G":null}})");
  EXPECT_EQ(WriteIndented(value),
            "{\n"
            "  \"A\": 1,\n"
            "  \"B\": [\n"
            "    1,\n"
            "    {\n"
            "      \"C\": \"x\"\n"
            "    }\n"
            "  ],\n"
            "  \"D\": {},\n"
            "  \"E\": [],\n"
            "  \"F\": {\n"
            "    \"G\": null\n"
            "  }\n"
            "}");
  EXPECT_EQ(WriteIndented(Value(2.5)), "2.5");
  EXPECT_EQ(ParseOk(WriteIndented(value)), value);
}

TEST(JsonWriteTest, AppendingFormsAddToTheGivenText) {
  std::string out = "x=";
  WriteCompact(Value(Array{1, "a"}), out);
  EXPECT_EQ(out, R"(x=[1,"a"])");
  out = "y=";
  WriteIndented(Value(Array{}), out);
  EXPECT_EQ(out, "y=[]");

  // Text is sized exactly before it is written: numbers of every kind and length, and strings
  // long enough for the block copies, end where they should.
  Object document;
  document.Set("doubles", Array{0.1, -1e300, 5e-324, 1e21, 123456.789, std::numeric_limits<double>::infinity()});
  document.Set("decimals", Array{*Value::FromNumberText("2.50"), *Value::FromNumberText("1.00000000000000000001e5")});
  document.Set("integers",
               Array{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), 0});
  document.Set("na\tme", std::string(100, 'q') + "\"" + std::string(40, 'r'));
  const Value value(std::move(document));
  for (auto write : {static_cast<void (*)(const Value&, std::string&)>(&WriteCompact),
                     static_cast<void (*)(const Value&, std::string&)>(&WriteIndented)}) {
    std::string whole;
    write(value, whole);
    std::string appended = "prefix ";
    write(value, appended);
    EXPECT_EQ(appended, "prefix " + whole);
    const ParseResult back = Parse(whole);
    ASSERT_TRUE(back.ok) << back.error.Message;
    EXPECT_EQ(back.Value.Find("doubles")->AsArray()[2].TryGetDouble(), 5e-324);
    EXPECT_TRUE(back.Value.Find("doubles")->AsArray()[5].IsNull());
    EXPECT_EQ(back.Value.Find("na\tme")->AsString().size(), 141u);
  }
}

// The appending indented form grows its text as it writes instead of counting it first: every
// piece that can outgrow the room left (escaped strings, long digit texts, deep indents) must
// make room, from an empty buffer and from one kept full.
TEST(JsonWriteTest, IndentedTextGrownAsItIsWrittenIsTheCountedText) {
  Value deep = Value(std::string(3, '\x01'));
  for (int level = 0; level < 40; ++level) deep = Value(Array{Value(level), std::move(deep)});
  Object document;
  document.Set("escapes", std::string(5000, '\x1f') + std::string(300, '"'));
  document.Set("long digits", *Value::FromNumberText("1e400"));
  document.Set("big", *Value::FromNumberText("123456789012345678901234567890"));
  document.Set("deep", std::move(deep));
  Array many;
  for (int i = 0; i < 3000; ++i) many.push_back(Value(i % 2 ? Value(-1.5e-300) : Value(std::string(i % 37, '\xc3'))));
  document.Set("many", std::move(many));
  const Value value(std::move(document));
  const std::string counted = WriteIndented(value);
  ASSERT_TRUE(Parse(counted).ok);
  std::string empty;
  WriteIndented(value, empty);
  EXPECT_EQ(empty, counted);
  std::string kept = counted;  // full, no room to spare
  kept.shrink_to_fit();
  WriteIndented(value, kept);
  EXPECT_EQ(kept, counted + counted);
  std::string reused;
  reused.reserve(counted.size());
  WriteIndented(value, reused);
  EXPECT_EQ(reused, counted);
}

}  // namespace
}  // namespace Engine::Json
