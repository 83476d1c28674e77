#include "engine/json/json_parse.h"

#include <gtest/gtest.h>

#include <string>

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
    ASSERT_FALSE(result.Ok) << c.text;
    EXPECT_TRUE(result.Value.IsNull());
    EXPECT_NE(result.Error.Message.find(c.message), std::string::npos) << c.text << " -> " << result.Error.Message;
    EXPECT_EQ(result.Error.Line, c.line) << c.text << " -> " << result.Error.Message;
    EXPECT_EQ(result.Error.Column, c.column) << c.text << " -> " << result.Error.Message;
    const std::string place = " at line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
    EXPECT_NE(result.Error.Message.find(place), std::string::npos) << result.Error.Message;
  }
}

TEST(JsonParseTest, NestingBeyondTheLimitIsRefused) {
  auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
  EXPECT_TRUE(Parse(nested(256)).Ok);
  const ParseResult tooDeep = Parse(nested(257));
  ASSERT_FALSE(tooDeep.Ok);
  EXPECT_NE(tooDeep.Error.Message.find("Nesting deeper than 256 levels"), std::string::npos);
  EXPECT_EQ(tooDeep.Error.Column, 257);

  ParseOptions shallow;
  shallow.MaxDepth = 2;
  EXPECT_TRUE(Parse(R"({"a":[1]})", shallow).Ok);
  EXPECT_FALSE(Parse(R"({"a":[{}]})", shallow).Ok);

  // Far deeper text, even with an absurd limit, is refused rather than overflowing the stack.
  ParseOptions unlimited;
  unlimited.MaxDepth = 1 << 30;
  const ParseResult huge = Parse(std::string(1000000, '['), unlimited);
  ASSERT_FALSE(huge.Ok);
  EXPECT_NE(huge.Error.Message.find("Nesting deeper than 4096 levels"), std::string::npos);
}

TEST(JsonParseTest, InvalidUtf8IsRefused) {
  const char* invalid[] = {
      "\"\x80\"",                  // stray continuation byte
      "\"\xC0\xAF\"",              // overlong '/'
      "\"\xC1\xBF\"",              // overlong
      "\"\xE0\x80\xAF\"",          // overlong three-byte
      "\"\xED\xA0\x80\"",          // UTF-16 surrogate encoded in UTF-8
      "\"\xF4\x90\x80\x80\"",      // above U+10FFFF
      "\"\xF5\x80\x80\x80\"",      // invalid lead byte
      "\"\xC3\"",                  // truncated before the quote
      "\"\xE2\x82\"",              // truncated three-byte
      "\"\xFF\"",
  };
  for (const char* text : invalid) {
    const ParseResult result = Parse(text);
    ASSERT_FALSE(result.Ok) << text;
    EXPECT_NE(result.Error.Message.find("Invalid UTF-8"), std::string::npos) << result.Error.Message;
  }
  // Every length of valid sequence, up to the last code point.
  const ParseResult valid = Parse("\"a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"");
  ASSERT_TRUE(valid.Ok) << valid.Error.Message;
  EXPECT_EQ(valid.Value.AsString(), "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
}

TEST(JsonParseTest, EscapesDecodeToTheirCharacters) {
  const ParseResult result = Parse(R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e7 \u20AC \ud83d\ude00 \u0000")");
  ASSERT_TRUE(result.Ok) << result.Error.Message;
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
      {R"("\udc00x")", "\xEF\xBF\xBD" "x"},
      {R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const Case& c : cases) {
    const ParseResult result = Parse(c.text);
    ASSERT_TRUE(result.Ok) << c.text;
    EXPECT_EQ(result.Value.AsString(), c.decoded) << c.text;
  }
  EXPECT_FALSE(Parse(R"("\ud800\u12")").Ok);
}

TEST(JsonParseTest, ObjectsKeepOrderAndRepeatedNamesKeepTheirFirstPlace) {
  const ParseResult result = Parse(R"({"z":1,"a":2,"z":3})");
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(WriteCompact(result.Value), R"({"z":3,"a":2})");
  // Each repeat is reported, so that a reader can say what was dropped; only so many.
  EXPECT_EQ(result.RepeatedNames, std::vector<std::string>{"z"});
  EXPECT_EQ(Parse(R"({"a":{"b":1,"b":2},"a":[],"a":0})").RepeatedNames, (std::vector<std::string>{"b", "a", "a"}));
  EXPECT_TRUE(Parse(R"({"a":{"b":1},"b":2})").RepeatedNames.empty());
  std::string many = "{";
  for (int i = 0; i < 200; ++i) many += "\"k\":1,";
  many += "\"k\":2}";
  EXPECT_EQ(Parse(many).RepeatedNames.size(), ParseResult::MaxRepeatedNames);
}

TEST(JsonParseTest, AcceptsEveryValueKindWithWhitespaceAndABom) {
  const ParseResult result = Parse("\xEF\xBB\xBF \t\r\n{ \"a\" : [ true , false , null , -1.5e+1 , \"s\" , { } , [ ] ] }\n");
  ASSERT_TRUE(result.Ok) << result.Error.Message;
  EXPECT_EQ(WriteCompact(result.Value), R"({"a":[true,false,null,-15.0,"s",{},[]]})");
  EXPECT_TRUE(Parse("7").Ok);
  EXPECT_FALSE(Parse("\xEF\xBB\xBF").Ok);
}

}  // namespace
}  // namespace Engine::Json
