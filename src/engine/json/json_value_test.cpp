/*
 * Exercises JSON values end to end: literals go in through the parser or the constructors, and
 * come out as compact text, typed reads or comparisons. A failure can therefore lie in the parser,
 * the value or the writer, and tests that build values in C++ help to tell these apart. The number
 * tests come first, then copying, moving and shared parse storage, then objects with their member
 * order and name lookup. Tests share no state, so they can run in any order.
 */
#include "engine/json/json_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"

namespace Engine::Json {
namespace {

// EXPECT_TRUE is used because the fatal ASSERT forms need a function returning void. After a parse
// error the test therefore runs on with whatever value the result holds, and the literal in the
// message tells which input failed.
Value ParseOk(std::string_view text) {
  ParseResult result = Parse(text);
  EXPECT_TRUE(result.ok) << text << ": " << result.error.Message;
  return std::move(result.Value);
}

// The kind follows the spelling and the written text follows the digits. An exponent is folded in
// by moving the point: 12.5e-1 moves it one place left and gives 1.25, while 3e0 gains ".0" so
// that it still reads back as a Decimal. "-0" is an Integer and loses its sign, but "-0.0" keeps
// it.
TEST(JsonValueTest, NumbersKeepTheirWrittenForm) {
  struct Case {
    const char* literal;
    ValueKind kind;
    const char* written;
  };
  const Case cases[] = {
      {"2.50", ValueKind::Decimal, "2.50"},
      {"1e2", ValueKind::Decimal, "100.0"},
      {"1.0e2", ValueKind::Decimal, "100.0"},
      {"3e0", ValueKind::Decimal, "3.0"},
      {"-0.0", ValueKind::Decimal, "-0.0"},
      {"1E-3", ValueKind::Decimal, "0.001"},
      {"12.5e-1", ValueKind::Decimal, "1.25"},
      {"0.05e1", ValueKind::Decimal, "0.5"},
      {"-0e5", ValueKind::Decimal, "-0.0"},
      {"1.2345678901234567890", ValueKind::Decimal, "1.2345678901234567890"},
      {"-0", ValueKind::Integer, "0"},
      {"-9223372036854775808", ValueKind::Integer, "-9223372036854775808"},
      {"9223372036854775807", ValueKind::Integer, "9223372036854775807"},
      {"9223372036854775808", ValueKind::Integer, "9223372036854775808"},
      {"-9223372036854775809", ValueKind::Integer, "-9223372036854775809"},
      {"123456789012345678901234567890", ValueKind::Integer, "123456789012345678901234567890"},
      // Eight digits are read at once; around that and the 18-digit fast path.
      {"12345678", ValueKind::Integer, "12345678"},
      {"-87654321", ValueKind::Integer, "-87654321"},
      {"123456789", ValueKind::Integer, "123456789"},
      {"123456789012345678", ValueKind::Integer, "123456789012345678"},
      {"1234567890123456789", ValueKind::Integer, "1234567890123456789"},
      {"12345678.5", ValueKind::Decimal, "12345678.5"},
      {"12345678e2", ValueKind::Decimal, "1234567800.0"},
      // Up to 14 characters a decimal is kept in the value, beyond in a box of its own.
      {"1234567890.123", ValueKind::Decimal, "1234567890.123"},
      {"-123456789.123", ValueKind::Decimal, "-123456789.123"},
      {"1234567890.1234", ValueKind::Decimal, "1234567890.1234"},
      {"0.000000000000", ValueKind::Decimal, "0.000000000000"},
      {"1e11", ValueKind::Decimal, "100000000000.0"},
      {"1e12", ValueKind::Decimal, "1000000000000.0"},
  };
  // The stored length is that of the expanded text, not of the literal: 1e11 becomes twelve digits
  // plus ".0", 14 characters, and just fits in the value, while 1e12 needs 15 and goes to a box.
  for (const Case& c : cases) {
    const Value value = ParseOk(c.literal);
    EXPECT_EQ(value.Kind(), c.kind) << c.literal;
    EXPECT_EQ(WriteCompact(value), c.written) << c.literal;
    EXPECT_EQ(value.NumberText(), c.written) << c.literal;
    // The written text is a fixed point: it reads back as an equal value.
    EXPECT_EQ(ParseOk(WriteCompact(value)), value) << c.literal;
  }
}

TEST(JsonValueTest, BigIntegersAreKeptExactlyAndNotNarrowed) {
  // The smallest int64 has a magnitude one larger than the largest, so a parser that reads the
  // digits as a positive int64 and then negates would miss it.
  const Value min = ParseOk("-9223372036854775808");
  EXPECT_FALSE(min.IsBigInteger());
  EXPECT_EQ(min.AsInt64(), std::numeric_limits<std::int64_t>::min());
  const Value big = ParseOk("9223372036854775808");
  EXPECT_TRUE(big.IsBigInteger());
  EXPECT_FALSE(big.TryGetInt64().has_value());
  // 2^63 is out of int64 range but is exactly a double, so only the integer read refuses it.
  EXPECT_DOUBLE_EQ(*big.TryGetDouble(), 9223372036854775808.0);
  // Unsigned values above the int64 maximum take the constructor's InitBigUnsigned path, which
  // must store the same digits as the parser for the two to compare equal.
  EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()), ParseOk("18446744073709551615"));
}

TEST(JsonValueTest, EqualityTellsNumberKindsApart) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  };
  const Case cases[] = {
      {"2", "2.0", false},
      {"2", "2e0", false},
      {"1.50", "1.5", false},
      {"1.5", "1.5", true},
      {"1e2", "100.0", true},
      {"0.0", "-0.0", false},
      {"\"a\"", "\"A\"", false},
      {"null", "false", false},
      {"[1,2]", "[2,1]", false},
      {"{\"a\":1,\"b\":[1]}", "{\"b\":[1],\"a\":1}", true},
      {"{\"a\":1}", "{\"a\":1,\"b\":null}", false},
      {"{\"a\":{\"x\":1}}", "{\"a\":{\"x\":1.0}}", false},
  };
  // Both operand orders are compared because equality has to be symmetric. With {"a":1} against
  // {"a":1,"b":null}, a check that only looked up the left side's names would say equal one way
  // and unequal the other.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOk(c.left) == ParseOk(c.right), c.equal) << c.left << " vs " << c.right;
    EXPECT_EQ(ParseOk(c.right) == ParseOk(c.left), c.equal) << c.right << " vs " << c.left;
  }
}

// Equality between a Double and a Decimal rests on the written text, so 2.5 matches "2.5" but not
// "2.50", although all three are the same number.
TEST(JsonValueTest, DoublesEqualDecimalsWrittenTheSame) {
  EXPECT_EQ(Value(2.5), ParseOk("2.5"));
  EXPECT_NE(Value(2.5), ParseOk("2.50"));
  // Long and short decimal texts alike.
  EXPECT_EQ(Value(0.1234567890123456), ParseOk("0.1234567890123456"));
  EXPECT_EQ(ParseOk("0.1234567890123456"), Value(0.1234567890123456));
  // The left text has 18 characters and lives in a box, the right has 14 and lives in the value,
  // so this compares across the two storage forms.
  EXPECT_NE(ParseOk("0.1234567890123456"), ParseOk("0.123456789012"));
  // Moving the point one place left in 1234567890125 gives the same 14 characters as the plain
  // literal.
  EXPECT_EQ(ParseOk("123456789012.5"), ParseOk("1234567890125e-1"));
  EXPECT_NE(Value(std::nan("")), ParseOk("1.5"));
  EXPECT_NE(Value(2.0), Value(2));
  // This and the next check differ from the built-in double comparison, where 0.0 == -0.0 holds
  // and a NaN is unequal to itself.
  EXPECT_NE(Value(0.0), Value(-0.0));
  EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
}

TEST(JsonValueTest, DoublesAreWrittenShortestInPlainNotation) {
  struct Case {
    double value;
    const char* written;
  };
  const Case cases[] = {
      {100.0, "100.0"},
      {0.1, "0.1"},
      {-0.0, "-0.0"},
      {1.5e-7, "0.00000015"},
      {1e20, "100000000000000000000.0"},
      {123456.789, "123456.789"},
      {1e23, "100000000000000000000000.0"},
      {4.35, "4.35"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  // Non-finite doubles have no JSON spelling and come out as null, so they do not survive a round
  // trip as numbers.
  for (const Case& c : cases) EXPECT_EQ(WriteCompact(Value(c.value)), c.written) << c.value;

  // The extremes still read back to the same double.
  for (double extreme :
       {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -2.2250738585072014e-308}) {
    // Plain notation makes these texts long: the smallest denormal, 5e-324, takes "0.", 323 zeros
    // and a 5. Reading back must round from all those digits to hit the same double.
    const Value back = ParseOk(WriteCompact(Value(extreme)));
    // The largest double is a whole number of 309 digits; only the ".0" at its end makes it read
    // back as a Decimal instead of a big Integer.
    ASSERT_TRUE(back.IsDecimal());
    EXPECT_EQ(*back.TryGetDouble(), extreme);
  }
}

TEST(JsonValueTest, FloatsAreWrittenWithTheirOwnShortestDigits) {
  // Widening 0.1f directly to double would give about 0.10000000149 and write those extra digits.
  EXPECT_EQ(WriteCompact(Value(0.1f)), "0.1");
  EXPECT_EQ(WriteCompact(Value(16777216.0f)), "16777216.0");
  EXPECT_EQ(WriteCompact(Value(3.4028235e38f)), "340282350000000000000000000000000000000.0");
}

TEST(JsonValueTest, TypedReadsConvertOnlyExactly) {
  EXPECT_EQ(ParseOk("3.0").TryGetInt64(), 3);
  // This text has 14 characters and the next one 18, so the exact integer read is checked for
  // decimals held in place and in a box.
  EXPECT_EQ(ParseOk("12345678901.00").TryGetInt64(), 12345678901);
  EXPECT_EQ(ParseOk("-1234567890123.000").TryGetInt64(), -1234567890123);
  EXPECT_EQ(ParseOk("1234567890.1234").TryGetDouble(), 1234567890.1234);
  // The exponent is already folded in when the value is read: -4e1 is held as -40.0.
  EXPECT_EQ(ParseOk("-4e1").TryGetInt64(), -40);
  EXPECT_FALSE(ParseOk("2.5").TryGetInt64().has_value());
  EXPECT_FALSE(ParseOk("1e30").TryGetInt64().has_value());
  EXPECT_FALSE(ParseOk("\"3\"").TryGetInt64().has_value());
  EXPECT_EQ(Value(3.0).TryGetInt64(), 3);
  // 1e300 is integral, so only the range check rejects it. That check has to come before any cast,
  // since converting an out-of-range double to an integer is undefined in C++.
  EXPECT_FALSE(Value(1e300).TryGetInt64().has_value());
  EXPECT_FALSE(Value(std::nan("")).TryGetInt64().has_value());

  EXPECT_EQ(ParseOk("0.1").TryGetDouble(), 0.1);
  EXPECT_EQ(ParseOk("7").TryGetDouble(), 7.0);
  EXPECT_EQ(ParseOk("1e-400").TryGetDouble(), 0.0);  // too small: zero
  // The two ends differ: a magnitude too large gives nothing, one too small gives zero.
  EXPECT_FALSE(ParseOk("1e400").TryGetDouble().has_value());
  EXPECT_FALSE(ParseOk("true").TryGetDouble().has_value());
  // Correctly rounded from the digits, not accumulated: this is the double just above 1.
  EXPECT_EQ(ParseOk("1.0000000000000002220446049250313080847263336181640625").TryGetDouble(), 1.0000000000000002);

  // The As forms throw on a wrong kind, whereas TryGetString below answers the same mistake with
  // nullptr.
  EXPECT_THROW(ParseOk("\"x\"").AsInt64(), TypeError);
  EXPECT_THROW(ParseOk("1").AsString(), TypeError);
  EXPECT_EQ(ParseOk("\"x\"").AsString(), "x");
  EXPECT_EQ(ParseOk("true").TryGetBool(), true);
  EXPECT_EQ(ParseOk("1").TryGetString(), nullptr);
}

TEST(JsonValueTest, DecimalsReadAsTheDoubleTheirTextRoundsTo) {
  // Short decimals take a quicker way than long ones; either must give what from_chars gives,
  // bit for bit: ties of the last place, the largest short mantissas, signed zeros and the
  // lengths on both sides of the quick way's bound. Those held in the value itself (up to 14
  // characters) take the quickest: their longest mantissas and fractions, with and without
  // a sign, and the 15 characters just past them.
  const char* literals[] = {"0.1",
                            "999999999999.9",
                            "-99999999999.9",
                            "9.999999999999",
                            "-9.99999999999",
                            "0.000000000001",
                            "-0.00000000001",
                            "123456789012.5",
                            "0.000000000005",
                            "8.881784197001",
                            "11917.5",
                            "124.456",
                            "-0.5",
                            "9999999999999.9",
                            "-0.0",
                            "0.0",
                            "517.5",
                            "-3.50",
                            "0.000001",
                            "0.30000000000000004",
                            "999999999999999.0",
                            "99999999999999.9",
                            "9007199254740.993",
                            "900719925474099.3",
                            "9007199254740993.0",
                            "1.000000000000001",
                            "0.123456789012345",
                            "0.1234567890123456",
                            "4.35",
                            "2.675",
                            "1e2",
                            "-1.5e-3"};
  // A tie worth knowing is 9007199254740993.0: it lies midway between the doubles ending in 992
  // and 994, and rounding to even gives 992.
  for (const char* literal : literals) {
    SCOPED_TRACE(literal);
    const std::string_view text(literal);
    double expected = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expected).ec, std::errc());
    const std::optional<double> read = ParseOk(text).TryGetDouble();
    ASSERT_TRUE(read.has_value());
    // Comparing bits catches a lost sign, since == would accept 0.0 for -0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected));
  }
}

// The whole text must be one number: "2." has no digit after the point, "1 " leaves a character
// over, and "01" has a leading zero that JSON forbids.
TEST(JsonValueTest, FromNumberTextFollowsTheParser) {
  EXPECT_EQ(*Value::FromNumberText("2.50"), ParseOk("2.50"));
  EXPECT_FALSE(Value::FromNumberText("2.").has_value());
  EXPECT_FALSE(Value::FromNumberText("1 ").has_value());
  EXPECT_FALSE(Value::FromNumberText("01").has_value());
}

TEST(JsonValueTest, CopiesAreDeepAndMovesLeaveNull) {
  Value original = ParseOk(R"({"a":[1,{"b":"c"}]})");
  Value copy = original;
  // The change is made three levels down, so a copy that shared any array or object on the way
  // would alter the original too.
  copy.Find("a")->AsArray()[1].AsObject().Set("b", "changed");
  EXPECT_EQ(WriteCompact(original), R"({"a":[1,{"b":"c"}]})");
  EXPECT_EQ(WriteCompact(copy), R"({"a":[1,{"b":"changed"}]})");

  Value moved = std::move(copy);
  EXPECT_TRUE(copy.IsNull());  // NOLINT(bugprone-use-after-move): moved-from values are null by design
  EXPECT_EQ(WriteCompact(moved), R"({"a":[1,{"b":"changed"}]})");
}

TEST(JsonValueTest, EmptyStringsAndArraysBehaveLikeAnyOther) {
  Value parsed = ParseOk(R"({"s":"","a":[],"o":{}})");
  EXPECT_EQ(parsed.Find("s")->AsString(), "");
  EXPECT_EQ(*parsed.Find("s"), Value(""));
  EXPECT_EQ(*parsed.Find("a"), Value(Array{}));
  EXPECT_TRUE(parsed.Find("a")->AsArray().empty());
  const Value copy = parsed;
  // An empty array is held as a null pointer, yet the mutable AsArray must give a vector belonging
  // to this value alone. The push shows in parsed, while the copy taken earlier still writes [].
  parsed.Find("a")->AsArray().push_back(1);
  parsed.Find("o")->AsObject().Set("k", "v");
  EXPECT_EQ(WriteCompact(parsed), R"({"s":"","a":[1],"o":{"k":"v"}})");
  EXPECT_EQ(WriteCompact(copy), R"({"s":"","a":[],"o":{}})");
  EXPECT_NE(copy, parsed);
  EXPECT_EQ(Value(std::string()), Value(std::string_view()));
}

TEST(JsonValueTest, PartsOfAParsedDocumentOutliveIt) {
  // Parsed strings, arrays and objects share the document's storage until all are gone; parts
  // moved out or copied must stay whole after the rest is dropped, on any thread.
  std::string text = "[";
  for (int i = 0; i < 3000; ++i) {
    if (i > 0) text += ',';
    text += R"({"name":"a name long enough for its own buffer )" + std::to_string(i) + R"(","list":[")" +
            std::to_string(i) + R"("],"n":)" + std::to_string(i) + "}";
  }
  text += "]";
  Value document = ParseOk(text);
  Array& items = document.AsArray();
  // Moving out leaves null in the slot and does not shift the others, so the indices used below
  // still name the items they were built with.
  Value moved = std::move(items[10]);
  Value copied = items[20];
  Array taken;
  for (int i = 1000; i < 2000; ++i) taken.push_back(std::move(items[static_cast<std::size_t>(i)]));
  // The thread destroys a thousand moved-out items while this one drops the rest of the document,
  // so the count that keeps the shared storage alive is lowered from both sides at once.
  std::thread dropper([&taken] { taken.clear(); });
  // The items reference dangles from here on; only moved and copied may be used.
  document = Value();
  dropper.join();
  EXPECT_EQ(WriteCompact(moved), R"({"name":"a name long enough for its own buffer 10","list":["10"],"n":10})");
  EXPECT_EQ(copied.Find("list")->AsArray()[0].AsString(), "20");
  // Growing the survivors shows that they can still change after the document is gone, not just be
  // read.
  moved.AsObject().Set("added", Array{Value("x")});
  moved.Find("list")->AsArray().push_back("more");
  EXPECT_EQ(WriteCompact(moved),
            R"({"name":"a name long enough for its own buffer 10","list":["10","more"],"n":10,"added":["x"]})");
}

TEST(JsonValueTest, AssigningAChildToItsParentIsSafe) {
  Value tree = ParseOk(R"([[1,[2]],3])");
  // The source lives inside the target, so it must be copied before the old tree is destroyed. The
  // move below has the same hazard, which the move assignment meets by taking the child out first.
  tree = tree.AsArray()[0];
  EXPECT_EQ(WriteCompact(tree), "[1,[2]]");
  tree = std::move(tree.AsArray()[1]);
  EXPECT_EQ(WriteCompact(tree), "[2]");
}

TEST(JsonObjectTest, SetReplacesInPlaceAndAppendsNewNames) {
  Object object;
  object.Set("b", 1);
  object.Set("a", 2);
  object.Set("c", 3);
  object.Set("a", "replaced");
  EXPECT_EQ(WriteCompact(Value(object)), R"({"b":1,"a":"replaced","c":3})");
  EXPECT_TRUE(object.Remove("b"));
  EXPECT_FALSE(object.Remove("b"));
  // A removed name has lost its place, so setting it again appends it at the end.
  object.Set("b", true);
  EXPECT_EQ(WriteCompact(Value(object)), R"({"a":"replaced","c":3,"b":true})");
}

TEST(JsonObjectTest, LargeObjectsStayConsistentThroughChanges) {
  // Past the linear-search size the index must follow appends, replaces, removes and copies.
  Object object;
  for (int i = 0; i < 500; ++i) object.Set("key" + std::to_string(i), i);
  object.Set("key250", -1);
  // Removal shifts every later member down by one. The index stores position + 1, so the entry for
  // key11 must go from 12 to 11, and likewise for all that follow.
  ASSERT_TRUE(object.Remove("key10"));
  Object copy = object;
  // Lookups run on the copy, which needs an index of its own that matches its own members.
  for (int i = 0; i < 500; ++i) {
    const Value* found = copy.Find("key" + std::to_string(i));
    if (i == 10) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(found->AsInt64(), i == 250 ? -1 : i);
    }
  }
  EXPECT_EQ(copy.Size(), 499u);
  EXPECT_EQ(copy.MemberAt(249).Name, "key250");  // kept its place
  EXPECT_EQ(copy.MemberAt(10).Name, "key11");
  EXPECT_EQ(copy, object);
}

TEST(JsonObjectTest, ParsedObjectsChangeLikeBuiltOnes) {
  // A parsed object's members sit in storage sized for what was read; changes move them.
  Value parsed = ParseOk(R"({"a":1,"b":"two","c":[3]})");
  Object& object = parsed.AsObject();
  for (int i = 0; i < 20; ++i) object.Set("k" + std::to_string(i), i);
  object.Set("b", "replaced");
  ASSERT_TRUE(object.Remove("a"));
  // Three parsed members plus twenty added less one removed leave 22, so the last valid position
  // is 21 and MemberAt(22) below must throw.
  EXPECT_EQ(object.Size(), 22u);
  EXPECT_EQ(object.MemberAt(0).Name, "b");
  EXPECT_EQ(object.Find("b")->AsString(), "replaced");
  EXPECT_EQ(object.Find("k19")->AsInt64(), 19);
  EXPECT_EQ(object.Find("a"), nullptr);
  EXPECT_THROW(object.MemberAt(22), std::out_of_range);
  object.Clear();
  EXPECT_TRUE(object.Empty());
  object.Set("z", 0);
  EXPECT_EQ(WriteCompact(parsed), R"({"z":0})");
}

TEST(JsonObjectTest, FindIgnoreCasePrefersTheExactName) {
  const Value value = ParseOk(R"({"playerid":1,"PlayerId":2})");
  // A single pass that took the first match without regard to case would return 1 here; the exact
  // name wins although it comes second. With no exact match, as in the next check, member order
  // decides.
  EXPECT_EQ(value.AsObject().FindIgnoreCase("PlayerId")->AsInt64(), 2);
  EXPECT_EQ(value.AsObject().FindIgnoreCase("PLAYERID")->AsInt64(), 1);
  EXPECT_EQ(value.AsObject().FindIgnoreCase("Player"), nullptr);
  EXPECT_EQ(value.AsObject().Find("PLAYERID"), nullptr);
}

TEST(JsonObjectTest, SortByNameUsesUtf16Order) {
  // U+FF61 sorts after U+1F600 in UTF-16 (0xFF61 > 0xD83D) although its UTF-8 bytes come first.
  Value value = ParseOk("{\"b\":1,\"\xEF\xBD\xA1\":2,\"\xF0\x9F\x98\x80\":3,\"a\":4,\"B\":5,\"ab\":6}");
  value.AsObject().SortByName();
  std::string names;
  for (const Member& member : value.AsObject()) names += member.Name + "|";
  EXPECT_EQ(names, "B|a|ab|b|\xF0\x9F\x98\x80|\xEF\xBD\xA1|");
  // Sorting moved "b" from position 0 to 3, and lookup by name must still reach its own value.
  EXPECT_EQ(value.Find("b")->AsInt64(), 1);
}

}  // namespace
}  // namespace Engine::Json
