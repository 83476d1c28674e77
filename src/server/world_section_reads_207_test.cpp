/*
 * Checks the section reads with small JSON texts and tables of cases, covering accepted forms as
 * well as near misses. Parsed turns each text into an optional value, and the tests pass its
 * address, or nullptr for an absent one, just as the reads expect. The emphasis is on differences
 * that are easy to blur: absent against null, 4 against 4.0, and a number against a text.
 */
#include "server/world_section_reads_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {
namespace {

using Engine::Json::Value;

// A null pointer stands for an absent section, while the text "null" parses to a JSON null value.
// The two must stay apart, because ProtocolKept receives nullptr for the first and a real value
// for the second.
std::optional<Value> Parsed(const char* text) {
  if (text == nullptr) return std::nullopt;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

TEST(WorldSectionReads207Test, GuidsAreTheThirtyTwoDigitOrTheHyphenatedForm) {
  struct Case {
    const char* text;
    bool guid;
  };
  // The refused texts sit close to the accepted ones: braces, a missing hyphen, 31 digits, a
  // leading space, a final "g".
  const Case cases[] = {
      {"0f8fad5bd9cb469fa16570867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
      {"(0f8fad5b-d9cb-469f-a165-70867728950e)", false},
      {"0f8fad5b-d9cb-469f-a16570867728950e", false},
      {"0f8fad5bd9cb469fa16570867728950", false},
      {" 0f8fad5bd9cb469fa16570867728950e", false},
      {"0f8fad5bd9cb469fa16570867728950g", false},
      {"{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WorldSectionReads207::IsGuid(std::string_view(c.text)), c.guid);
    // The same text goes through the JSON overload too, so both must agree on each case.
    const Value text(c.text);
    EXPECT_EQ(WorldSectionReads207::IsGuid(&text), c.guid);
  }
  const Value number(7);
  EXPECT_FALSE(WorldSectionReads207::IsGuid(&number));
  EXPECT_FALSE(WorldSectionReads207::IsGuid(static_cast<const Value*>(nullptr)));
}

TEST(WorldSectionReads207Test, AServerWorldKeepsAProtocolTheCheckpointHad) {
  struct Case {
    const char* before;  // the section; nullptr when absent
    const char* after;
    bool kept;
  };
  // The earlier protocol matters only when the later one is absent or null: 0 to "{}" passes, 1 to
  // null does not. The last two cases have a section of the wrong kind.
  const Case cases[] = {
      {R"({"Protocol":1})", R"({"Protocol":1})", true},
      {nullptr, R"({"Protocol":1})", true},
      {nullptr, nullptr, true},
      {R"({"Protocol":0})", "{}", true},
      {R"({"Protocol":"1"})", "null", true},
      {R"({"Protocol":1})", nullptr, false},
      {R"({"Protocol":1})", R"({"Protocol":null})", false},
      {nullptr, R"({"Protocol":2})", false},
      {nullptr, R"({"Protocol":1.0})", false},
      {nullptr, R"({"Protocol":"1"})", false},
      {nullptr, R"([{"Protocol":1}])", false},
      {nullptr, R"("1")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before ? c.before : "<absent>") + " -> " + (c.after ? c.after : "<absent>"));
    const std::optional<Value> before = Parsed(c.before);
    const std::optional<Value> after = Parsed(c.after);
    EXPECT_EQ(WorldSectionReads207::ProtocolKept(before ? &*before : nullptr, after ? &*after : nullptr), c.kept);
  }
}

TEST(WorldSectionReads207Test, IntegersAndMembersReadAsTheirJsonKinds) {
  // "big" has 21 digits and exceeds the 64-bit limit of 9223372036854775807, so it is an integer
  // that still reads as nothing.
  const std::optional<Value> document =
      Parsed(R"({"a":{"b":[1,2]},"whole":4,"written":4.0,"big":123456789012345678901,"null":null})");
  EXPECT_EQ(WorldSectionReads207::Integer(document->Find("whole")), 4);
  EXPECT_EQ(WorldSectionReads207::Integer(document->Find("written")), std::nullopt);
  EXPECT_EQ(WorldSectionReads207::Integer(document->Find("big")), std::nullopt);
  EXPECT_EQ(WorldSectionReads207::Integer(document->Find("null")), std::nullopt);
  EXPECT_TRUE(WorldSectionReads207::At(&*document, {"a", "b"})->IsArray());
  // "b" holds an array, so the step to "c" finds no member and the walk ends in nullptr.
  EXPECT_EQ(WorldSectionReads207::At(&*document, {"a", "b", "c"}), nullptr);
  EXPECT_EQ(WorldSectionReads207::At(nullptr, {"a"}), nullptr);
  // A null member is no missing one.
  EXPECT_FALSE(WorldSectionReads207::SameMember(document->Find("null"), document->Find("absent")));
  // Both names are missing, and two null pointers compare as equal.
  EXPECT_TRUE(WorldSectionReads207::SameMember(document->Find("absent"), document->Find("gone")));
  EXPECT_FALSE(WorldSectionReads207::SameMember(document->Find("whole"), document->Find("written")));
}

}  // namespace
}  // namespace QuarnHalvane::Server
