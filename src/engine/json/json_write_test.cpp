#include "engine/json/json_write.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json_parse.h"

namespace Engine::Json {
namespace {

Value ParseOk(std::string_view text) {
  ParseResult result = Parse(text);
  EXPECT_TRUE(result.Ok) << text << ": " << result.Error.Message;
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
      {"a\xFF" "b\xC3", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteCompact(Value(c.text)), c.written) << c.text;
    EXPECT_TRUE(Parse(WriteCompact(Value(c.text))).Ok) << c.text;
  }
  // Member names use the same escapes.
  Object object;
  object.Set("a\"b\n", 1);
  EXPECT_EQ(WriteCompact(Value(object)), R"({"a\"b\n":1})");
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
}

}  // namespace
}  // namespace Engine::Json
