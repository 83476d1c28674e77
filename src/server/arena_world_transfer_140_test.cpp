/*
 * Checks the world hash and the expansion of replies with small hand-written worlds. The hash
 * tests compare the hash of a text with that of another text or of the exact bytes it should be
 * written as. The expansion tests build a base view with Previous and a reply with Delta, run
 * Expand and look at both the outcome and the reply, since a refused reply must come back
 * unchanged.
 */
#include "server/arena_world_transfer_140.h"

#include <gtest/gtest.h>

#include "engine/crypto/sha256.h"
#include "engine/json/json_parse.h"

namespace QuarnHalvane::Server {
namespace {

using Outcome = ArenaWorldTransfer140::Outcome;

// The fallback word can never equal a real hash, which has 64 hexadecimal digits.
std::string HashOf(std::string_view json) { return ArenaWorldTransfer140::Hash(json).value_or("unreadable"); }

TEST(ArenaWorldTransfer140Test, HashesTheWorkedExampleAsItsSortedCompactBytes) {
  // The top-level names come out as a, b, c, while y stays before x inside a. The number 3e0 is
  // written as 3.0, and 2.50 keeps its last zero.
  const std::string bytes = R"({"a":{"y":2.50,"x":"q"},"b":1,"c":3.0})";
  EXPECT_EQ(HashOf(R"({"c":3e0,"b":1,"a":{"y":2.50,"x":"q"}})"),
            "D5E0F5FBB69EEA5FB18C7F27D2EB6FA9A127CF06BEBBEAA4B3328AA5C7600A59");
  EXPECT_EQ(HashOf(R"({"c":3e0,"b":1,"a":{"y":2.50,"x":"q"}})"), Engine::Sha256::HexUpper(bytes));
}

TEST(ArenaWorldTransfer140Test, HashSeesWhatTheServerSeesAndNothingElse) {
  struct Case {
    const char* name;
    const char* left;
    const char* right;
    bool same;
  };
  // Only a difference in the written bytes changes the hash. Sorting stops at the top level, so
  // swapping x and y inside a gives another hash, while 1.0e2 and 100.0 are written alike and
  // agree.
  const Case cases[] = {
      {"top-level order", R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
      {"white space", R"({"a":[1, 2]})", "{ \"a\" : [1,2] }", true},
      {"nested order", R"({"a":{"x":1,"y":2}})", R"({"a":{"y":2,"x":1}})", false},
      {"trailing zero", R"({"a":1.50})", R"({"a":1.5})", false},
      {"integer and decimal", R"({"a":2})", R"({"a":2.0})", false},
      {"exponent written plain", R"({"a":1.0e2})", R"({"a":100.0})", true},
      {"escapes as the server writes them", R"({"a":"\u00e7\/"})", R"({"a":"ç/"})", true},
      {"array order", R"({"a":[1,2]})", R"({"a":[2,1]})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HashOf(c.left) == HashOf(c.right), c.same) << c.name;
  // Upper-case names sort before lower-case ones, by code unit.
  EXPECT_EQ(HashOf(R"({"b":1,"B":2,"a":3})"), Engine::Sha256::HexUpper(R"({"B":2,"a":3,"b":1})"));
  // This character is written back as its six-character escape, unlike the ç in the table, which
  // is written as itself.
  EXPECT_EQ(HashOf(R"({"a":"\u2028"})"), Engine::Sha256::HexUpper(R"({"a":"\u2028"})"));
  EXPECT_EQ(ArenaWorldTransfer140::Hash("[1]"), std::nullopt);
  EXPECT_EQ(ArenaWorldTransfer140::Hash("{\"a\":"), std::nullopt);
}

Core::ArenaRemoteView Previous(std::string world) {
  Core::ArenaRemoteView view;
  view.PlayerId = "p1";
  // The hash must be taken before the next line moves the text away.
  view.WorldHash = HashOf(world);
  view.WorldJson = std::move(world);
  return view;
}

Core::ArenaRemoteView Delta(const Core::ArenaRemoteView& base, std::string delta, std::string resultWorld) {
  Core::ArenaRemoteView view;
  view.PlayerId = "p1";
  view.WorldDeltaBase = base.WorldHash;
  view.WorldDelta = Engine::Json::Parse(delta).Value;
  // The hash belongs to the world expected after the delta, not to the base, so a wrongly rebuilt
  // world shows up as MissingBase.
  view.WorldHash = HashOf(resultWorld);
  return view;
}

TEST(ArenaWorldTransfer140Test, ADeltaRebuildsTheWorldInPlaceAndAppendsWhatIsNew) {
  const Core::ArenaRemoteView base = Previous(R"({"Buildings":[1],"Fleet":{"a":1},"Mail":{}})");
  // Buildings is replaced in its place, Fleet leaves the second place, and Research and then Fleet
  // are added after Mail in the order the delta sends them.
  const std::string expected = R"({"Buildings":[2],"Mail":{},"Research":{"x":0.1234567890123456789},"Fleet":{"b":2}})";
  Core::ArenaRemoteView next =
      Delta(base, R"({"Buildings":[2],"Research":{"x":0.1234567890123456789},"Fleet":{"b":2}})", expected);
  // Gone is not in the base world, and removing a missing name is no error.
  next.WorldRemoved = std::vector<std::string>{"Fleet", "Gone"};
  ASSERT_EQ(ArenaWorldTransfer140::Expand(next, &base).outcome, Outcome::Accepted);
  // A member both removed and sent comes last; nineteen digits come through as sent.
  EXPECT_EQ(next.WorldJson, expected);
  EXPECT_FALSE(next.WorldDelta);
  EXPECT_FALSE(next.WorldRemoved);
  EXPECT_FALSE(next.WorldDeltaBase);
  EXPECT_EQ(next.WorldHash, HashOf(expected));
}

TEST(ArenaWorldTransfer140Test, RefusesWhatDoesNotApplyAndLeavesTheReplyAsItCame) {
  const Core::ArenaRemoteView base = Previous(R"({"A":1,"B":2})");
  const std::string result = R"({"A":5,"B":2})";
  struct Case {
    const char* name;
    std::function<void(Core::ArenaRemoteView& next, std::optional<Core::ArenaRemoteView>& previous)> change;
    Outcome outcome;
  };
  // Each change breaks one condition of an otherwise sound delta. Only the broken previous text
  // gives Unreadable; the other refusals give MissingBase.
  const Case cases[] = {
      {"sound", [](auto&, auto&) {}, Outcome::Accepted},
      {"rebuilt world hashes otherwise", [](auto& next, auto&) { next.WorldHash = HashOf(R"({"A":6,"B":2})"); },
       Outcome::MissingBase},
      {"another player", [](auto&, auto& previous) { previous->PlayerId = "p2"; }, Outcome::MissingBase},
      {"no previous view", [](auto&, auto& previous) { previous.reset(); }, Outcome::MissingBase},
      {"previous without world", [](auto&, auto& previous) { previous->WorldJson.reset(); }, Outcome::MissingBase},
      {"another base", [](auto& next, auto&) { next.WorldDeltaBase = HashOf("{}"); }, Outcome::MissingBase},
      {"delta with a whole world", [](auto& next, auto&) { next.WorldJson = "{}"; }, Outcome::MissingBase},
      {"no delta", [](auto& next, auto&) { next.WorldDelta.reset(); }, Outcome::MissingBase},
      {"delta not an object", [](auto& next, auto&) { next.WorldDelta = Engine::Json::Value(3); },
       Outcome::MissingBase},
      {"previous world broken", [](auto&, auto& previous) { previous->WorldJson = "{\"A\":"; }, Outcome::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::ArenaRemoteView next = Delta(base, R"({"A":5})", result);
    std::optional<Core::ArenaRemoteView> previous = base;
    c.change(next, previous);
    // The recorded hash has to match the delta's base here, or the reply would be refused as
    // MissingBase before the broken text is read.
    if (c.name == std::string("previous world broken")) previous->WorldHash = next.WorldDeltaBase;
    // Copied after the change, so the checks below compare with the reply exactly as Expand
    // received it.
    const Core::ArenaRemoteView sent = next;
    const auto expansion = ArenaWorldTransfer140::Expand(next, previous ? &*previous : nullptr);
    EXPECT_EQ(expansion.outcome, c.outcome);
    if (c.outcome != Outcome::Accepted) {
      EXPECT_EQ(next.WorldJson, sent.WorldJson);
      EXPECT_EQ(next.WorldDeltaBase, sent.WorldDeltaBase);
    } else {
      EXPECT_EQ(next.WorldJson, result);
    }
  }
}

TEST(ArenaWorldTransfer140Test, AWholeWorldIsCheckedByItsHashOrTakenUnverifiedWithoutOne) {
  const std::string world = R"({"b":1,"a":2})";
  struct Case {
    const char* name;
    std::optional<std::string> json;
    std::optional<std::string> hash;
    Outcome outcome;
  };
  // A hash without a world is accepted, as there is nothing to check, and so is a world without a
  // hash. The text [1] is valid JSON but no object, so it is Unreadable before hashes are
  // compared.
  const Case cases[] = {
      {"matching hash", world, HashOf(world), Outcome::Accepted},
      {"another hash", world, HashOf("{}"), Outcome::MissingBase},
      {"no hash", world, std::nullopt, Outcome::Accepted},
      {"no world", std::nullopt, HashOf(world), Outcome::Accepted},
      {"world not an object", "[1]", HashOf(world), Outcome::Unreadable},
  };
  for (const Case& c : cases) {
    Core::ArenaRemoteView next;
    next.WorldJson = c.json;
    next.WorldHash = c.hash;
    // There is no previous view in these cases, because a whole reply needs no base.
    EXPECT_EQ(ArenaWorldTransfer140::Expand(next, nullptr).outcome, c.outcome) << c.name;
    EXPECT_EQ(next.WorldJson, c.json) << c.name;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
