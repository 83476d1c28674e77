/*
 * Pins down the chat's text rules with tables of input and expected output: which texts may be
 * sent, how a text splits into elements, where a preview is cut and what the insult mask hides.
 * Inputs are UTF-8 except in the walker test, which needs UTF-16 to hold lone surrogates. Filter
 * tests pass their own ChatWordPatterns, so results hang on invented words and not on the shipped
 * list. The last ones cover patterns that fail and entries holding regex syntax.
 */
#include "account/chat/chat_text_149.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/chat/chat_word_patterns.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Account {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// One element but four UTF-16 units, so a row of 240 flags (960 units) tells a count of elements
// from a count of units.
const std::string Flag = "\U0001F1F9\U0001F1F7";  // two regional indicators
// Three emoji and two U+200D joiners: eight UTF-16 units that must count as one element.
const std::string Family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";

struct ValidCase {
  const char* name;
  std::optional<std::string> text;
  bool valid;
};

// The limit rows sit at MaxElements and one above it, in flags as well as letters. U+2028 passes
// inside a text but counts as white space when nothing else is there.
TEST(ChatText149Test, ValidFollowsTheSendingRules) {
  const std::vector<ValidCase> cases = {
      {"plain", std::string("merhaba"), true},
      {"missing", std::nullopt, false},
      {"empty", std::string(), false},
      {"white space only", std::string(" \t\u00A0\u2028 "), false},
      {"240 flags", Repeat(Flag, 240), true},
      {"241 flags", Repeat(Flag, 241), false},
      {"240 letters", Repeat("a", 240), true},
      {"241 letters", Repeat("a", 241), false},
      {"8193 letters", Repeat("a", 8193), false},
      {"line break after a word", std::string("selam\n"), false},
      {"carriage return", std::string("a\rb"), false},
      {"tab", std::string("a\tb"), false},
      {"right-to-left override", std::string("abc\u202Edef"), false},
      {"isolate", std::string("abc\u2066def"), false},
      {"left-to-right mark", std::string("abc\u200Edef"), true},
      {"line separator inside", std::string("abc\u2028def"), true},
      {"family emoji", Family, true},
      // UTF-8 cannot carry a lone surrogate: its encoded form is ill-formed.
      {"lone high surrogate at the end", std::string("ab\xED\xA0\x80"), false},
      {"truncated sequence", std::string("ab\xC3"), false},
      {"stray continuation byte",
       std::string("a\x80"
                   "b"),
       false},
      {"overlong two bytes", std::string("a\xC0\xAF"), false},
      {"overlong three bytes", std::string("a\xE0\x80\xAF"), false},
      {"overlong four bytes", std::string("a\xF0\x80\x80\xAF"), false},
      {"beyond U+10FFFF", std::string("a\xF4\x90\x80\x80"), false},
      {"highest code point", std::string("a\xF4\x8F\xBF\xBF"), true},
      {"next line control", std::string("a\u0085b"), false},
      {"no-break spaces only", std::string("\u00A0\u3000"), false},
      {"Turkish letters", std::string("\u015Fu \u00E7ok g\u00FCzel"), true},
  };
  for (const ValidCase& c : cases) EXPECT_EQ(ChatText149::Valid(c.text), c.valid) << c.name;
}

// Regional indicators pair up from the left, so three give one flag and a single indicator left
// over. A zero-width joiner takes in the next code point even when that is a plain letter.
TEST(ChatText149Test, ElementsJoinWhatAReaderSeesAsOneCharacter) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> elements;
  } cases[] = {
      {"e, acute, x", "e\u0301x", {"e\u0301", "x"}},
      {"thumbs up with skin tone", "\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}},
      {"three regional indicators", "\U0001F1F9\U0001F1F7\U0001F1EA", {Flag, "\U0001F1EA"}},
      {"two flags", Flag + Flag, {Flag, Flag}},
      {"family", Family + "a", {Family, "a"}},
      {"keycap", "1\uFE0F\u20E3!", {"1\uFE0F\u20E3", "!"}},
      {"a joiner joins whatever follows", "a\u200Db c", {"a\u200Db", " ", "c"}},
      {"tag sequence", "\U0001F3F4\U000E0067\U000E0062\U000E007F", {"\U0001F3F4\U000E0067\U000E0062\U000E007F"}},
      {"ill-formed byte", "a\xFF", {"a", "\uFFFD"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatText149::Elements(c.text), c.elements) << c.name;
}

TEST(ChatText149Test, WalkerStandsLoneSurrogatesForReplacementCharacters) {
  // Six units that make five elements. The literal is split before b because a hex escape takes in
  // every hex digit that follows, and b and c are hex digits.
  const std::u16string text =
      u"a\xD800\x0301\xDC00"
      u"bc";
  ChatElementWalker walker(text);
  std::vector<std::u16string> elements;
  while (std::optional<std::u16string> element = walker.Next()) elements.push_back(*element);
  // U+D800 is followed by an accent and not by a low surrogate, so it becomes U+FFFD and the
  // accent joins it; U+DC00 has no high surrogate before it and stands alone.
  EXPECT_EQ(elements, (std::vector<std::u16string>{u"a", u"\uFFFD\u0301", u"\uFFFD", u"b", u"c"}));
  EXPECT_EQ(ChatElementWalker::Count(text, 100), 5u);
  EXPECT_EQ(ChatElementWalker::Count(text, 3), 3u);
}

// A negative max acts as zero. The ellipsis tells of text left out, so an empty text gives none
// even at zero, while "abc" gives the ellipsis alone.
TEST(ChatText149Test, PreviewCutsByElements) {
  const struct {
    std::optional<std::string> text;
    int max;
    std::string preview;
  } cases[] = {
      {std::string("abc"), 2, "ab\u2026"},
      {std::string("abc"), 3, "abc"},
      {std::string("abc"), 4, "abc"},
      {std::string("abc"), -1, "\u2026"},
      {std::string("abc"), 0, "\u2026"},
      {std::nullopt, 2, ""},
      {std::string(), 0, ""},
      {Flag + Flag + Flag, 2, Flag + Flag + "\u2026"},
      {std::string("e\u0301e\u0301"), 1, "e\u0301\u2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChatText149::Preview(c.text, c.max), c.preview) << c.text.value_or("<missing>") << " " << c.max;
}

// Invented words, so that the rules are shown apart from the shipped list.
ChatWordPatterns Fixture() { return ChatWordPatterns({"blorf", "kranzi", "vip tok"}, "cuv"); }

// A mask covers the match from first letter to last with all that lies between: b.l.o.r.f gives
// nine asterisks, and an emoji among the letters adds two. A letter or digit touching the word
// leaves it unmasked, even a digit that could pass for a letter, as in blorf3.
TEST(ChatText149Test, FilterMasksListedWordsHoweverTheyAreSpelled) {
  const ChatWordPatterns patterns = Fixture();
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "hey blorf!", "hey *****!"},
      {"digits for letters", "bl0rf kr4nz1", "***** ******"},
      {"dollar and at sign", "kr@nzi", "******"},
      {"dots between letters", "b.l.o.r.f", "*********"},
      {"underscores between letters", "b_l_o_r_f", "*********"},
      {"upper case", "BLORF", "*****"},
      {"full-width letters", "\uFF42\uFF4C\uFF4F\uFF52\uFF46", "*****"},
      {"doubled letters", "bllooorrrf", "**********"},
      {"dotless i", "kranz\u0131", "******"},
      {"accents vanish", "bl\u00F6rf", "*****"},
      {"entry with a space, written together", "viptok", "******"},
      {"entry with a space, written apart", "vip tok", "*******"},
      {"an emoji between letters is two units", "bl\U0001F600orf", "*******"},
      {"a mark after the last letter stays", "blorf\u0301", "*****\u0301"},
      {"letter before", "xblorf", "xblorf"},
      {"letter after", "blorfing", "blorfing"},
      {"digit after", "blorf9", "blorf9"},
      {"digit before", "2blorf", "2blorf"},
      {"a digit that folds to a letter", "blorf3", "blorf3"},
      {"harmless", "merhaba dunya", "merhaba dunya"},
      {"ill-formed bytes show as replacement",
       "\xFF"
       "blorf",
       "\uFFFD*****"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatText149::Filter(c.text, patterns), c.shown) << c.name;
}

// The cedilla may be precomposed or a U+0327 after the c, which adds a unit and so an asterisk. An
// accent after the last letter is masked here, whereas after a listed word it stays in view.
TEST(ChatText149Test, FilterMasksTheExplicitWordOnlyWithItsCedilla) {
  const ChatWordPatterns patterns = Fixture();
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"\u00E7uv", "***"},
      {"\u00C7UV", "***"},
      {"c\u0327uv", "****"},
      {"bir \u00E7uv\u0301 daha", "bir **** daha"},
      {"cuv", "cuv"},
      {"CUV", "CUV"},
      {"\u00E7uvx", "\u00E7uvx"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatText149::Filter(c.text, patterns), c.shown) << c.text;
}

// Nothing to show is not a failure: the result is empty, not the "***" of a filter that gave up.
TEST(ChatText149Test, FilterKeepsMissingAndEmptyTexts) {
  const ChatWordPatterns patterns = Fixture();
  EXPECT_EQ(ChatText149::Filter(std::nullopt, patterns), "");
  EXPECT_EQ(ChatText149::Filter(std::string(), patterns), "");
}

TEST(ChatText149Test, FilterHidesTheTextWhenAPatternCannotBeTrusted) {
  // A match that runs out of time: a long run of one letter against a word of that letter
  // repeated backtracks without end.
  const ChatWordPatterns slow({"aaaaaaaaaaaaaaaa"}, "", 1);
  // The closing b makes the last lookahead fail, so the engine tries one split after another of
  // 4000 letters among 16 repeats until the limit stops it.
  EXPECT_EQ(ChatText149::Filter(Repeat("a", 4000) + "b", slow), "***");

  Engine::LogCapture log;
  // An unclosed bracket does not compile, so Find reports ok as false and even a harmless text is
  // hidden whole.
  const ChatWordPatterns broken = ChatWordPatterns::FromExpressions({"("}, "", 50);
  EXPECT_EQ(ChatText149::Filter("nothing to hide", broken), "***");
  const ChatWordPatterns brokenExplicit = ChatWordPatterns::FromExpressions({}, "[", 50);
  EXPECT_EQ(ChatText149::Filter("nothing to hide", brokenExplicit), "***");
}

TEST(ChatText149Test, WordsAreEscapedAndEmptyEntriesSkipped) {
  // Set up before the patterns, whose constructor writes the warnings counted below.
  Engine::LogCapture log;
  // Syntax in the data must only ever stand for itself.
  const ChatWordPatterns patterns({"a.c", "x|y", "   ", "", "(b)"}, "");
  EXPECT_EQ(patterns.Count(), 3u);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no letters"), 2);
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"abc", "abc"},              // "." is no wildcard
      {"a.c", "***"}, {"x", "x"},  // "|" is no alternative
      {"x|y", "***"}, {"b", "b"}, {"(b)", "***"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatText149::Filter(c.text, patterns), c.shown) << c.text;
}

}  // namespace
}  // namespace QuarnHalvane::Account
