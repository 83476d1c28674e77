#include "engine/json/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_write.h"

namespace Engine::Json {
namespace {

TEST(JsonParseTest, MalformedTextGivesAClearErrorWithItsPlace) {
  struct Case {
    std::string text;
    const char* message;  // a fragment of the message
    int line;
    int column;
  };
  const Case cases[] = {
      {"", "The text is empty", 1, 1},
      {"  \n ", "The text is empty", 2, 2},
      {"[1,2,]", "Trailing comma before ']'", 1, 6},
      {"{\"a\":1,}", "Trailing comma before '}'", 1, 8},
      {"[1 2]", "Expected ',' or ']' after an array element, found '2'", 1, 4},
      {"{\"a\" 1}", "Expected ':' after a member name, found '1'", 1, 6},
      {"{a:1}", "Expected a member name in double quotes, found 'a'", 1, 2},
      {"{\"a\":1 \"b\":2}", "Expected ',' or '}' after an object member, found '\"'", 1, 8},
      {"[1,\n  // note\n 2]", "Comments are not allowed", 2, 3},
      {"[NaN]", "NaN and Infinity are not JSON numbers", 1, 2},
      {"['a']", "Strings must be in double quotes", 1, 2},
      {"[tru]", "Invalid literal", 1, 2},
      {"nul", "Invalid literal", 1, 1},
      {"[1", "Unexpected end of text in an array", 1, 3},
      {"{\"a\":", "a member value was expected", 1, 6},
      {"{\"a\":1", "Unexpected end of text in an object", 1, 7},
      {"\"abc", "Unterminated string", 1, 1},
      {"\"ab\\", "Unterminated string", 1, 1},
      {"\"a\nb\"", "Control character U+000A must be escaped", 1, 3},
      {"\"\\x\"", "Invalid escape sequence '\\x'", 1, 2},
      {"\"\\u12G4\"", "four hexadecimal digits must follow", 1, 2},
      {"01", "leading zeros are not allowed", 1, 1},
      {"-", "a digit must follow '-'", 1, 1},
      {"-a", "a digit must follow '-'", 1, 1},
      {"1.", "a digit must follow the decimal point", 1, 1},
      {"1.e3", "a digit must follow the decimal point", 1, 1},
      {"1e", "the exponent has no digits", 1, 1},
      {"1e+", "the exponent has no digits", 1, 1},
      {"1e401", "the exponent is beyond 400", 1, 1},
      {"+1", "Unexpected '+' where a value was expected", 1, 1},
      {".5", "Unexpected '.' where a value was expected", 1, 1},
      {"{} {}", "Unexpected '{' after the JSON value", 1, 4},
      {"1 x", "Unexpected 'x' after the JSON value", 1, 3},
      {"[1]\x01", "Unexpected byte 0x01 after the JSON value", 1, 4},
      {"{\"\xC3\xA7\xC4\x9F\": x}", "where a value was expected", 1, 8},  // columns count characters
      {"\xC3\xA7", "Unexpected character U+00E7", 1, 1},
      {std::string("[1,\0]", 5), "Unexpected byte 0x00 where a value was expected", 1, 4},
  };
  for (const Case& c : cases) {
    const ParseResult result = Parse(c.text);
    ASSERT_FALSE(result.ok) << c.text;
    EXPECT_TRUE(result.Value.IsNull());
    EXPECT_NE(result.error.Message.find(c.message), std::string::npos) << c.text << " -> " << result.error.Message;
    EXPECT_EQ(result.error.Line, c.line) << c.text << " -> " << result.error.Message;
    EXPECT_EQ(result.error.Column, c.column) << c.text << " -> " << result.error.Message;
    const std::string place = " at line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
    EXPECT_NE(result.error.Message.find(place), std::string::npos) << result.error.Message;
  }
}

// Integers are read several digits at a time where the text allows: every length and sign,
// with the text ending right after the number or going on, gives the number its digits say,
// and a fraction after the digits makes it a decimal of the same digits.
TEST(JsonParseTest, NumbersReadTheirDigitsWhateverFollowsThem) {
  const std::string digits = "987654321012345678901";
  const std::string contexts[] = {"#", "[#]", "[#,1]", "[#          ]", "[#\n        ]", "{\"k\": #}\n        "};
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    for (const std::string sign : {"", "-"}) {
      for (const std::string fraction : {"", ".5"}) {
        const std::string number = sign + digits.substr(0, length) + fraction;
        for (const std::string& context : contexts) {
          std::string text = context;
          text.replace(text.find('#'), 1, number);
          SCOPED_TRACE(text);
          const ParseResult result = Parse(text);
          ASSERT_TRUE(result.ok) << result.error.Message;
          const Value* value = &result.Value;
          if (value->IsArray()) value = &value->AsArray().front();
          if (value->IsObject()) value = value->Find("k");
          ASSERT_NE(value, nullptr);
          EXPECT_EQ(value->NumberText(), number);
          EXPECT_EQ(value->IsInteger(), fraction.empty());
          if (fraction.empty() && length <= 18) {
            EXPECT_EQ(value->TryGetInt64(), std::stoll(number));
          }
        }
      }
    }
  }
}

TEST(JsonParseTest, NestingBeyondTheLimitIsRefused) {
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_TRUE(Parse(nested(256)).ok);
  const ParseResult tooDeep = Parse(nested(257));
  ASSERT_FALSE(tooDeep.ok);
  EXPECT_NE(tooDeep.error.Message.find("Nesting deeper than 256 levels"), std::string::npos);
  EXPECT_EQ(tooDeep.error.Column, 257);

  ParseOptions shallow;
  shallow.MaxDepth = 2;
  EXPECT_TRUE(Parse(R"({"a":[1]})", shallow).ok);
  EXPECT_FALSE(Parse(R"({"a":[{}]})", shallow).ok);

  // Far deeper text, even with an absurd limit, is refused rather than overflowing the stack.
  ParseOptions unlimited;
  unlimited.MaxDepth = 1 << 30;
  const ParseResult huge = Parse(std::string(1000000, '['), unlimited);
  ASSERT_FALSE(huge.ok);
  EXPECT_NE(huge.error.Message.find("Nesting deeper than 4096 levels"), std::string::npos);
}

TEST(JsonParseTest, InvalidUtf8IsRefused) {
  const char* invalid[] = {
      "\"\x80\"",              // stray continuation byte
      "\"\xC0\xAF\"",          // overlong '/'
      "\"\xC1\xBF\"",          // overlong
      "\"\xE0\x80\xAF\"",      // overlong three-byte
      "\"\xED\xA0\x80\"",      // UTF-16 surrogate encoded in UTF-8
      "\"\xF4\x90\x80\x80\"",  // above U+10FFFF
      "\"\xF5\x80\x80\x80\"",  // invalid lead byte
      "\"\xC3\"",              // truncated before the quote
      "\"\xE2\x82\"",          // truncated three-byte
      "\"\xFF\"",
  };
  for (const char* text : invalid) {
    const ParseResult result = Parse(text);
    ASSERT_FALSE(result.ok) << text;
    EXPECT_NE(result.error.Message.find("Invalid UTF-8"), std::string::npos) << result.error.Message;
  }
  // Every length of valid sequence, up to the last code point.
  const ParseResult valid = Parse("\"a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"");
  ASSERT_TRUE(valid.ok) << valid.error.Message;
  EXPECT_EQ(valid.Value.AsString(), "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
}

TEST(JsonParseTest, EscapesDecodeToTheirCharacters) {
  const ParseResult result = Parse(R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e7 \u20AC \ud83d\ude00 \u0000")");
  ASSERT_TRUE(result.ok) << result.error.Message;
  static constexpr char Expected[] = "\" \\ / \b \f \n \r \t A \xC3\xA7 \xE2\x82\xAC \xF0\x9F\x98\x80 \0";
  EXPECT_EQ(result.Value.AsString(), std::string(Expected, sizeof Expected - 1));
}

TEST(JsonParseTest, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  const Case cases[] = {
      {R"("\ud800")", "\xEF\xBF\xBD"},
      {R"("\udc00x")",
       "\xEF\xBF\xBD"
       "x"},
      {R"("\ud800\u0041")",
       "\xEF\xBF\xBD"
       "A"},
      {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const Case& c : cases) {
    const ParseResult result = Parse(c.text);
    ASSERT_TRUE(result.ok) << c.text;
    EXPECT_EQ(result.Value.AsString(), c.decoded) << c.text;
  }
  EXPECT_FALSE(Parse(R"("\ud800\u12")").ok);
}

TEST(JsonParseTest, ObjectsKeepOrderAndRepeatedNamesKeepTheirFirstPlace) {
  const ParseResult result = Parse(R"({"z":1,"a":2,"z":3})");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(WriteCompact(result.Value), R"({"z":3,"a":2})");
  // Each repeat is reported, so that a reader can say what was dropped; only so many.
  EXPECT_EQ(result.RepeatedNames, std::vector<std::string>{"z"});
  EXPECT_EQ(Parse(R"({"a":{"b":1,"b":2},"a":[],"a":0})").RepeatedNames, (std::vector<std::string>{"b", "a", "a"}));
  EXPECT_TRUE(Parse(R"({"a":{"b":1},"b":2})").RepeatedNames.empty());
  std::string many = "{";
  for (int i = 0; i < 200; ++i) many += "\"k\":1,";
  many += "\"k\":2}";
  EXPECT_EQ(Parse(many).RepeatedNames.size(), ParseResult::MaxRepeatedNames);

  // Small objects, objects past the linear-search size and objects counted ahead settle
  // repeats alike; names that look alike (same length and ends) are not repeats.
  for (const int size : {3, 9, 40, 5000}) {
    std::string text = "{";
    std::string expected = "{";
    for (int i = 0; i < size; ++i) {
      text += "\"k" + std::to_string(i) + "x\":" + std::to_string(i) + ",";
      expected += "\"k" + std::to_string(i) + "x\":" + (i == 1 ? std::string("\"last\"") : std::to_string(i)) + ",";
    }
    text += "\"k1x\":\"last\"}";
    expected.back() = '}';
    const ParseResult repeated = Parse(text);
    ASSERT_TRUE(repeated.ok) << size;
    EXPECT_EQ(WriteCompact(repeated.Value), expected) << size;
    EXPECT_EQ(repeated.Value.AsObject().Find("k1x")->AsString(), "last");
    EXPECT_EQ(repeated.RepeatedNames, std::vector<std::string>{"k1x"}) << size;
    EXPECT_EQ(repeated.Value.AsObject().Find(std::string("k") + std::to_string(size - 1) + "x")->AsInt64(), size - 1);
  }
  const ParseResult alike = Parse(R"({"ab":1,"ab ":2,"aab":3,"a b":4,"":5,"b":6,"":7})");
  ASSERT_TRUE(alike.ok);
  EXPECT_EQ(WriteCompact(alike.Value), R"({"ab":1,"ab ":2,"aab":3,"a b":4,"":7,"b":6})");
}

TEST(JsonParseTest, LargeContainersAreSizedExactly) {
  // Past a few thousand elements the rest of the text is counted ahead, so large arrays and
  // objects keep no growth slack; strings holding brackets, commas and escapes do not count.
  std::string text = "{\"numbers\":[";
  for (int i = 0; i < 10000; ++i) text += (i > 0 ? "," : "") + std::to_string(i % 7);
  text += "],\"rows\":[";
  for (int row = 0; row < 5000; ++row) {
    text += row > 0 ? ",[" : "[";
    const int width = row % 3 == 0 ? 70 : 2;
    for (int i = 0; i < width; ++i) text += (i > 0 ? ",\"" : "\"") + std::string(i % 2 ? "[,]\\\"{" : "x") + "\"";
    text += "]";
  }
  text += "],\"after\":[";
  for (int i = 0; i < 300; ++i) text += (i > 0 ? ",{}" : "{}");
  text += "]}";
  const ParseResult result = Parse(text);
  ASSERT_TRUE(result.ok) << result.error.Message;
  const Array& numbers = result.Value.Find("numbers")->AsArray();
  ASSERT_EQ(numbers.size(), 10000u);
  EXPECT_EQ(numbers.capacity(), numbers.size());
  EXPECT_EQ(numbers[9999].AsInt64(), 9999 % 7);
  const Array& rows = result.Value.Find("rows")->AsArray();
  ASSERT_EQ(rows.size(), 5000u);
  EXPECT_EQ(rows.capacity(), rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Array& cells = rows[row].AsArray();
    ASSERT_EQ(cells.size(), row % 3 == 0 ? 70u : 2u) << row;
    EXPECT_LE(cells.capacity() - cells.size(), 4u) << row;
    EXPECT_EQ(cells[1].AsString(), "[,]\"{");
  }
  const Array& after = result.Value.Find("after")->AsArray();
  EXPECT_EQ(after.size(), 300u);
  EXPECT_EQ(after.capacity(), after.size());
}

TEST(JsonParseTest, BadTextAfterALargeArrayIsStillRefused) {
  // The count ahead reads unchecked text; the parse must still refuse it, where it is.
  std::string numbers = "[";
  for (int i = 0; i < 6000; ++i) numbers += "1,";
  const struct {
    std::string tail;
    const char* message;
  } cases[] = {
      {"\"abc\\", "Unterminated string"},
      {"\"\\", "Unterminated string"},
      {"[[[[", "Unexpected end of text in an array"},
      {"]]]]", "after the JSON value"},
      {",,,]", "where a value was expected"},
      {"}", "Expected ',' or ']' after an array element"},
  };
  for (const auto& c : cases) {
    const ParseResult result =
        Parse(numbers + "1" + (c.tail[0] == ']' || c.tail[0] == ',' || c.tail[0] == '}' ? "" : ",") + c.tail);
    ASSERT_FALSE(result.ok) << c.tail;
    EXPECT_NE(result.error.Message.find(c.message), std::string::npos) << c.tail << " -> " << result.error.Message;
  }
  ParseOptions shallow;
  shallow.MaxDepth = 3;
  const ParseResult deep = Parse(numbers + std::string(100000, '['), shallow);
  ASSERT_FALSE(deep.ok);
  EXPECT_NE(deep.error.Message.find("Nesting deeper than 3 levels"), std::string::npos) << deep.error.Message;
}

TEST(JsonParseTest, StringsWithAndWithoutEscapesFollowEachOther) {
  // Escaped strings are decoded in a buffer that the next one reuses.
  const ParseResult result =
      Parse(R"(["a\nb","plain","\u00e7 and more text past sixteen bytes\t","","x\"",{"k\u0041":"v"}])");
  ASSERT_TRUE(result.ok) << result.error.Message;
  const Array& items = result.Value.AsArray();
  EXPECT_EQ(items[0].AsString(), "a\nb");
  EXPECT_EQ(items[1].AsString(), "plain");
  EXPECT_EQ(items[2].AsString(), "\xC3\xA7 and more text past sixteen bytes\t");
  EXPECT_EQ(items[3].AsString(), "");
  EXPECT_EQ(items[4].AsString(), "x\"");
  EXPECT_EQ(items[5].Find("kA")->AsString(), "v");
}

// A droppable member is measured without being built; the measure must be the one readers
// apply to a built value, or the parse would drop what a reader keeps.
TEST(JsonParseTest, DroppableMembersAreMeasuredAsReadersMeasureTheirValues) {
  const char* const values[] = {
      "null",
      "true",
      "false",
      "0",
      "-0",
      "7",
      "-9223372036854775808",
      "123456789012345678901234",
      "2.50",
      "-0.001",
      "1e2",
      "1.5E-3",
      "12345678901234.5678",
      "\"\"",
      "\"plain\"",
      "\"esc\\u00e7\\n\\\"\"",
      "\"\xC3\xA7\xE2\x82\xAC\"",
      "[]",
      "{}",
      "[1,[2,[3]],{\"a\":null}]",
      "{\"\\u0041b\":[true,\"x\"],\"c\":{}}",
  };
  for (const char* value : values) {
    const std::string text = std::string("{\"Known\": 1, \"Extra\": ") + value + "}";
    const ParseResult whole = Parse(text);
    ASSERT_TRUE(whole.ok) << value;
    const std::size_t expected = ApproximateCompactSize(*whole.Value.Find("Extra"), SIZE_MAX);
    for (const std::size_t budget : {expected, expected - 1}) {
      ParseOptions options;
      options.MayDrop = [](std::string_view name) { return name != "Known"; };
      options.KeptMembersBytes = budget;
      const ParseResult parsed = Parse(text, options);
      ASSERT_TRUE(parsed.ok) << value;
      EXPECT_EQ(parsed.Value.Find("Known")->AsInt64(), 1);
      if (budget == expected) {
        EXPECT_TRUE(parsed.DroppedMembers.empty()) << value;
        EXPECT_EQ(parsed.Value, whole.Value) << value;
      } else {
        ASSERT_EQ(parsed.DroppedMembers.size(), 1u) << value;
        EXPECT_EQ(parsed.DroppedMembers[0].Name, "Extra");
        EXPECT_EQ(parsed.DroppedMembers[0].Bytes, expected) << value;
        EXPECT_EQ(parsed.Value.Find("Extra"), nullptr) << value;
      }
    }
  }
}

TEST(JsonParseTest, DroppableMembersAreKeptInOrderWhileTheyFitTheirBudget) {
  // Values of 12, 3, 10 and 4 bytes against a budget of 20: the second member fits after the
  // first, the third no longer does, the fourth still does; inner objects are never judged.
  const std::string text =
      R"({"a": "1234567890", "Known": {"x": [1, 2]}, "b": [1], "c": "12345678", "d": 1234, "e": [[], {}]})";
  ParseOptions options;
  options.MayDrop = [](std::string_view name) { return name != "Known"; };
  options.KeptMembersBytes = 20;
  const ParseResult parsed = Parse(text, options);
  ASSERT_TRUE(parsed.ok);
  std::vector<std::string> kept;
  for (const Member& member : parsed.Value.AsObject()) kept.push_back(member.Name);
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "Known", "b", "d"}));
  ASSERT_EQ(parsed.DroppedMembers.size(), 2u);
  EXPECT_EQ(parsed.DroppedMembers[0].Name, "c");
  EXPECT_EQ(parsed.DroppedMembers[0].Bytes, 10u);
  EXPECT_EQ(parsed.DroppedMembers[1].Name, "e");
  EXPECT_EQ(parsed.DroppedMemberCount, 2u);
  EXPECT_EQ(parsed.DroppedMemberBytes, 10u + 8u);
  EXPECT_EQ(WriteCompact(*parsed.Value.Find("Known")), R"({"x":[1,2]})");

  // Only the first names are listed; the count and bytes take in every one.
  std::string many = "{";
  for (std::size_t i = 0; i < ParseResult::MaxDroppedNames + 10; ++i) many += "\"m" + std::to_string(i) + "\": [0],";
  many += "\"Known\": 2}";
  options.KeptMembersBytes = 0;
  const ParseResult crowded = Parse(many, options);
  ASSERT_TRUE(crowded.ok);
  EXPECT_EQ(crowded.DroppedMembers.size(), ParseResult::MaxDroppedNames);
  EXPECT_EQ(crowded.DroppedMemberCount, ParseResult::MaxDroppedNames + 10);
  EXPECT_EQ(crowded.DroppedMemberBytes, 4 * (ParseResult::MaxDroppedNames + 10));
  EXPECT_EQ(crowded.Value.AsObject().Size(), 1u);
}

// A member that is only checked is refused for exactly what a built one is refused for.
TEST(JsonParseTest, DroppedMembersAreCheckedLikeBuiltOnes) {
  const char* const bad[] = {
      "[1,2,]",         "[1 2]",     "{\"a\" 1}", "{\"a\":1,}", "[01]",          "[1.]", "[1e999]",  "[\"a\nb\"]",
      "[\"\xC0\x80\"]", "[\"\\x\"]", "[tru]",     "[NaN]",      "[[[[[[1]]]]]]", "[1",   "{\"a\":1",
  };
  for (const char* value : bad) {
    const std::string text = std::string("{\"x\": ") + value + "}";
    ParseOptions plain;
    plain.MaxDepth = 5;
    ParseOptions dropping = plain;
    dropping.MayDrop = [](std::string_view) { return true; };
    const ParseResult built = Parse(text, plain);
    const ParseResult checked = Parse(text, dropping);
    ASSERT_FALSE(built.ok) << value;
    ASSERT_FALSE(checked.ok) << value;
    EXPECT_EQ(checked.error.Message, built.error.Message) << value;
    EXPECT_EQ(checked.error.Offset, built.error.Offset) << value;
  }
}

// A kept member is measured and then parsed again from its start, also after a container the
// parse counted ahead (whose counts it matches to later containers by their place in the text).
TEST(JsonParseTest, MembersMeasuredAfterALargeContainerAreParsedAsWithoutTheRule) {
  std::string text = R"({"big": [)";
  for (int i = 0; i < 20'000; ++i) text += (i == 0 ? "" : ",") + std::string("[") + std::to_string(i) + ",0]";
  text += R"(], "extra": [[1, 2], {"a": [3]}], "dropped": [[4]], "after": [)";
  for (int i = 0; i < 300; ++i) text += (i == 0 ? "{\"n\": " : ", {\"n\": ") + std::to_string(i) + "}";
  text += "]}";
  ParseOptions options;
  options.MayDrop = [](std::string_view name) { return name == "extra" || name == "dropped"; };
  options.KeptMembersBytes = 25;  // "extra" takes 21, "dropped" 7
  const ParseResult parsed = Parse(text, options);
  ASSERT_TRUE(parsed.ok);
  ASSERT_EQ(parsed.DroppedMembers.size(), 1u);
  EXPECT_EQ(parsed.DroppedMembers[0].Name, "dropped");
  Value expected = Parse(text).Value;
  expected.AsObject().Remove("dropped");
  EXPECT_EQ(parsed.Value, expected);
  EXPECT_EQ(parsed.Value.Find("after")->AsArray().size(), 300u);
}

// A few kilobytes of text can ask for a hundred times as much memory; a bounded parse stops
// where the document outgrows its bound, whatever the shape, and the same text parses in full
// without one.
TEST(JsonParseTest, ADocumentLargerThanItsBoundIsRefusedWhereItOutgrowsIt) {
  const auto repeat = [](const std::string& open, const std::string& unit, const std::string& close) {
    std::string text = open;
    while (text.size() < 6000) text += (text.size() > open.size() ? "," : "") + unit;
    return text + close;
  };
  std::string chain;
  for (int i = 0; i < 40; ++i) chain += "{\"a\":";
  chain += "1" + std::string(40, '}');
  const struct {
    const char* shape;
    std::string text;
  } cases[] = {
      {"numbers", repeat("[", "1", "]")},
      {"nested arrays", repeat("{\"Research\":{\"Bulk\":[", "[1]", "]}}")},
      {"empty objects", repeat("{\"Buildings\":[", "{}", "]}")},
      {"small objects", repeat("[", "{\"a\":1}", "]")},
      {"object chains", repeat("[", chain, "]")},
      {"short strings", repeat("[", "\"a\"", "]")},
      {"long strings", repeat("[", "\"" + std::string(100, 'x') + "\"", "]")},
      {"long numbers", repeat("[", "1e5", "]")},
      {"many members",
       [] {
         std::string text = "{";
         for (int i = 0; text.size() < 6000; ++i) text += (i > 0 ? ",\"" : "\"") + std::to_string(i) + "\":0";
         return text + "}";
       }()},
      {"long names",
       [] {
         std::string text = "{";
         for (int i = 0; text.size() < 6000; ++i)
           text += (i > 0 ? ",\"" : "\"") + std::string(60, 'n') + std::to_string(i) + "\":0";
         return text + "}";
       }()},
  };
  ParseOptions bounded;
  bounded.MaxBuiltBytes = 8 << 10;
  for (const auto& c : cases) {
    const ParseResult result = Parse(c.text, bounded);
    ASSERT_FALSE(result.ok) << c.shape;
    EXPECT_TRUE(result.error.TooLarge) << c.shape;
    EXPECT_TRUE(result.Value.IsNull()) << c.shape;
    EXPECT_NE(result.error.Message.find("The document would take more than 8192 bytes of memory at line 1"),
              std::string::npos)
        << c.shape << ": " << result.error.Message;
    EXPECT_GT(result.error.Offset, 0u) << c.shape;
    EXPECT_LT(result.error.Offset, c.text.size()) << c.shape;
    const ParseResult whole = Parse(c.text);
    EXPECT_TRUE(whole.ok) << c.shape << ": " << whole.error.Message;
    EXPECT_FALSE(whole.error.TooLarge) << c.shape;
  }
  // Members a parse leaves out are never built, so they take nothing of the bound.
  ParseOptions dropping = bounded;
  dropping.MayDrop = [](std::string_view name) { return name == "Bulk"; };
  const ParseResult dropped = Parse("{\"Kept\":1,\"Bulk\":" + cases[1].text + "}", dropping);
  ASSERT_TRUE(dropped.ok) << dropped.error.Message;
  EXPECT_EQ(dropped.DroppedMemberCount, 1u);
  // Bad text before the bound is reached is refused as bad text.
  const ParseResult bad = Parse("[1,2,]" + cases[0].text, bounded);
  ASSERT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.TooLarge);
  EXPECT_NE(bad.error.Message.find("Trailing comma"), std::string::npos) << bad.error.Message;
}

// A string with escapes is decoded into a buffer before it goes into the document: the buffer
// counts as it grows, so one long string is refused before it is held over again whole, in a
// member that is built and in one that is only checked. Without escapes a checked string
// takes nothing but its text.
TEST(JsonParseTest, ALongEscapedStringCountsAgainstTheBoundWhileItIsDecoded) {
  const std::string escaped = "\"\\n" + std::string(20000, 'x') + "\"";
  ParseOptions bounded;
  bounded.MaxBuiltBytes = 8 << 10;
  ParseOptions dropping = bounded;
  dropping.MayDrop = [](std::string_view name) { return name == "Bulk"; };
  for (const ParseOptions* options : {&bounded, &dropping}) {
    const std::string text = "{\"Kept\":1,\"Bulk\":" + escaped + "}";
    const ParseResult result = Parse(text, *options);
    ASSERT_FALSE(result.ok);
    EXPECT_TRUE(result.error.TooLarge);
    EXPECT_LT(result.error.Offset, text.size() / 2) << "refused while decoding, not after";
  }
  const ParseResult plain = Parse("{\"Kept\":1,\"Bulk\":\"" + std::string(20000, 'x') + "\"}", dropping);
  ASSERT_TRUE(plain.ok) << plain.error.Message;
  EXPECT_EQ(plain.DroppedMemberCount, 1u);
}

// A string the plain parse refuses, above all one never closed (refused at its opening quote,
// before where the bound is crossed), is refused the same way under a bound; only a string that
// would have parsed is too large.
TEST(JsonParseTest, ABoundedParseRefusesABrokenLongStringAsThePlainParseDoes) {
  const std::string run(20000, 'x');
  const struct {
    const char* shape;
    std::string text;
    bool tooLarge;
  } cases[] = {
      {"unclosed after an escape", "{\"Kept\":1,\"Bulk\":\"\\n" + run, false},
      {"unclosed, the escape after the bound", "{\"Kept\":1,\"Bulk\":\"" + run + "\\n" + run, false},
      {"unclosed name", "{\"Kept\":1,\"\\n" + run, false},
      {"ending in a backslash", "{\"Kept\":1,\"Bulk\":\"\\n" + run + "\\", false},
      {"a bad escape after the bound", "{\"Kept\":1,\"Bulk\":\"\\n" + run + "\\q\"}", false},
      {"a control character after the bound", "{\"Kept\":1,\"Bulk\":\"\\n" + run + "\t\"}", false},
      {"closed", "{\"Kept\":1,\"Bulk\":\"\\n" + run + "\"}", true},
      {"closed, then broken", "{\"Kept\":1,\"Bulk\":\"\\n" + run + "\",}", true},
  };
  ParseOptions bounded;
  bounded.MaxBuiltBytes = 8 << 10;
  ParseOptions dropping = bounded;
  dropping.MayDrop = [](std::string_view name) { return name == "Bulk"; };
  for (const auto& c : cases) {
    const ParseResult plain = Parse(c.text);
    if (!c.tooLarge) ASSERT_FALSE(plain.ok) << c.shape;
    for (const ParseOptions* options : {&bounded, &dropping}) {
      const ParseResult result = Parse(c.text, *options);
      ASSERT_FALSE(result.ok) << c.shape;
      EXPECT_EQ(result.error.TooLarge, c.tooLarge) << c.shape << ": " << result.error.Message;
      if (c.tooLarge) {
        EXPECT_LT(result.error.Offset, c.text.size() / 2) << c.shape;
      } else {
        EXPECT_EQ(result.error.Message, plain.error.Message) << c.shape;
        EXPECT_EQ(result.error.Offset, plain.error.Offset) << c.shape;
      }
    }
  }
}

// The bound is what the document takes, not what its text takes, yet ordinary records of a
// save an eighth of a read limit long fit the bound that limit gives.
TEST(JsonParseTest, ADocumentOfRecordsFitsTheBoundItsTextSizeGives) {
  std::string text = "{\n  \"Cells\": [";
  for (int i = 0; i < 400; ++i) {
    text += std::string(i > 0 ? "," : "") + "\n    {\n      \"Packed\": " + std::to_string(i * 37) +
            ",\n      \"Kind\": 3,\n      \"Depleted\": 0.75\n    }";
  }
  text += "\n  ],\n  \"Messages\": [";
  for (int i = 0; i < 100; ++i) {
    text += std::string(i > 0 ? "," : "") + "\n    {\n      \"Id\": \"m-" + std::to_string(i) +
            "\",\n      \"Title\": \"Savaş raporu: Kuzey sektörü\",\n      \"SentAt\": 1767000000,\n"
            "      \"Cargo\": {\n        \"Metal\": 1250.5\n      }\n    }";
  }
  text += "\n  ]\n}";
  ParseOptions options;
  options.MaxBuiltBytes = ParseOptions::BuiltBytesFor(text.size() * 8);
  const ParseResult result = Parse(text, options);
  ASSERT_TRUE(result.ok) << result.error.Message << " (" << text.size() << " bytes of text)";
  EXPECT_EQ(result.Value.Find("Cells")->AsArray().size(), 400u);
}

TEST(JsonParseTest, AcceptsEveryValueKindWithWhitespaceAndABom) {
  const ParseResult result =
      Parse("\xEF\xBB\xBF \t\r\n{ \"a\" : [ true , false , null , -1.5e+1 , \"s\" , { } , [ ] ] }\n");
  ASSERT_TRUE(result.ok) << result.error.Message;
  EXPECT_EQ(WriteCompact(result.Value), R"({"a":[true,false,null,-15.0,"s",{},[]]})");
  EXPECT_TRUE(Parse("7").ok);
  EXPECT_FALSE(Parse("\xEF\xBB\xBF").ok);

  // Long runs of whitespace are skipped in blocks: tabs and carriage returns anywhere in them,
  // and a character that is no JSON whitespace still stops them.
  std::string run;
  for (int i = 0; i < 12; ++i) run += i % 3 == 0 ? "\t \r\n" : "    ";
  const ParseResult spaced = Parse("[1," + run + "2" + run + "," + run + "\"x\"" + run + "]" + run);
  ASSERT_TRUE(spaced.ok) << spaced.error.Message;
  EXPECT_EQ(WriteCompact(spaced.Value), R"([1,2,"x"])");
  const ParseResult stopped = Parse("[1," + run + "\v" + run + "2]");
  ASSERT_FALSE(stopped.ok);
  EXPECT_NE(stopped.error.Message.find("Unexpected byte 0x0B where a value was expected"), std::string::npos)
      << stopped.error.Message;
}

}  // namespace
}  // namespace Engine::Json
