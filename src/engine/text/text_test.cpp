/*
 * Exercises the text helpers at the places where Unicode is easy to get wrong: conversion between
 * UTF-8 and UTF-16, ordering by UTF-16 units, case with Turkish letters, normalisation and
 * character properties. Non-ASCII input is written as escaped bytes, so each test shows exactly
 * which encoding it feeds in. Ill-formed input is treated differently by each group: the
 * converters replace it, case mapping keeps it and Normalize refuses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/text_case.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace Engine {
namespace {

const std::string kRocket = "\xF0\x9F\x9A\x80";   // U+1F680
const std::string kWaveDash = "\xEF\xBD\x9E";     // U+FF5E
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(UtfTest, ConvertsBetweenUtf8AndUtf16) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x9Ee" would
  // read the letter e as part of the escape.
  const std::string text =
      "\xC5\x9E"
      "ehir \xC4\xB0\xC4\xB1 " +
      kRocket;  // Şehir İı 🚀
  std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"\u015Eehir \u0130\u0131 \U0001F680");
  // Nine characters take one unit each and the rocket takes two.
  EXPECT_EQ(wide.size(), 11u);
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_TRUE(IsValidUtf8(text));
}

TEST(UtfTest, IllFormedSequencesBecomeReplacementCharacters) {
  // The number of replacements matters as well as their presence. E2 82 is the valid start of a
  // sequence and becomes one U+FFFD, while ED A0 80 gives three, because A0 may not follow ED and
  // each byte then fails alone.
  const struct {
    std::string input;
    std::u16string expected;
  } cases[] = {
      {"\xC3", u"\uFFFD"},  // truncated
      {"\xE2\x82"
       "A",
       u"\uFFFD"
       "A"},                                              // truncated before a letter
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"a\x80"
       "b",
       u"a\uFFFD"
       "b"},  // stray continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
    // The same inputs must be reported as invalid, so that validation and conversion agree.
    EXPECT_FALSE(IsValidUtf8(c.input));
  }
  // A high surrogate followed by a letter has no partner; the letter itself must survive.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xD800}, u'a'}), kReplacement + "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC00}}), kReplacement);
  std::string appended;
  // Surrogates and values above U+10FFFF are not encodable, so each is appended as U+FFFD.
  AppendUtf8(appended, 0xD800);
  AppendUtf8(appended, 0x110000);
  EXPECT_EQ(appended, kReplacement + kReplacement);
}

TEST(UtfTest, OrdinalUtf16ComparisonOrdersByCodeUnits) {
  EXPECT_LT(CompareUtf16Ordinal("a", "b"), 0);
  EXPECT_GT(CompareUtf16Ordinal("b", "a"), 0);
  EXPECT_EQ(CompareUtf16Ordinal("abc", "abc"), 0);
  EXPECT_LT(CompareUtf16Ordinal("", "a"), 0);
  // A prefix sorts before the longer text.
  EXPECT_LT(CompareUtf16Ordinal("ab", "abc"), 0);
  // Order follows code values, not the alphabet: Z is 0x5A and a is 0x61.
  EXPECT_LT(CompareUtf16Ordinal("Z", "a"), 0);
  EXPECT_GT(CompareUtf16Ordinal("\xC4\xB0", "J"), 0);  // İ after J
  // UTF-8 bytes put U+FF5E first; UTF-16 units put the surrogate pair of U+1F680 first.
  EXPECT_LT(kWaveDash, kRocket);
  // U+1F680 is stored as D83D DE80, and D83D is below FF5E.
  EXPECT_LT(CompareUtf16Ordinal(kRocket, kWaveDash), 0);
  EXPECT_GT(CompareUtf16Ordinal(kWaveDash, kRocket), 0);
  // Both start with D83D, so the low surrogates DE80 and DE81 decide.
  EXPECT_LT(CompareUtf16Ordinal(kRocket, "\xF0\x9F\x9A\x81"), 0);  // same high surrogate

  std::vector<std::string> names{kWaveDash, "b", kRocket, "a", "B"};
  // Sorting needs a strict "less than", hence the comparison of the result with 0.
  std::sort(names.begin(), names.end(),
            [](const std::string& x, const std::string& y) { return CompareUtf16Ordinal(x, y) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", kRocket, kWaveDash}));
}

TEST(TextCaseTest, InvariantCaseIgnoresTurkishRules) {
  // "istanbul ılık" / "İSTANBUL IŞIK"
  const std::string lower = "istanbul \xC4\xB1l\xC4\xB1k";
  const std::string upper = "\xC4\xB0STANBUL I\xC5\x9EIK";
  // Each plain i becomes I, while ı stays as it is among the capitals.
  EXPECT_EQ(ToUpperInvariant(lower), "ISTANBUL \xC4\xB1L\xC4\xB1K");
  EXPECT_EQ(ToLowerInvariant(upper), "\xC4\xB0stanbul i\xC5\x9Fik");
  EXPECT_EQ(ToUpper(lower, Culture::EnUS), ToUpperInvariant(lower));
  EXPECT_EQ(ToLower(upper, Culture::EnUS), ToLowerInvariant(upper));
  EXPECT_EQ(ToUpperInvariant("stra\xC3\x9F"
                             "e"),
            "STRA\xC3\x9F"
            "E");                                                       // ß has no simple capital
  // Both the normal and the final sigma share one capital, so lowering the result could not
  // restore the original.
  EXPECT_EQ(ToUpperInvariant("\xCF\x83\xCF\x82"), "\xCE\xA3\xCE\xA3");  // σς -> ΣΣ
  // The byte FF can never occur in UTF-8; it must stay in place while its neighbours are mapped.
  EXPECT_EQ(ToUpperInvariant("a\xFF"
                             "b"),
            "A\xFF"
            "B");
  EXPECT_EQ(ToLowerInvariant("Quarn-HALVANE_42"), "quarn-halvane_42");
}

TEST(TextCaseTest, TurkishCaseUsesDottedAndDotlessI) {
  // The dotted and dotless letters stay apart: i gives İ and ı gives I.
  EXPECT_EQ(ToUpper("istanbul \xC4\xB1l\xC4\xB1k", Culture::TrTR), "\xC4\xB0STANBUL ILIK");
  EXPECT_EQ(ToLower("\xC4\xB0STANBUL I\xC5\x9EIK", Culture::TrTR), "istanbul \xC4\xB1\xC5\x9F\xC4\xB1k");
  EXPECT_EQ(ToUpper("\xC3\xA7i\xC4\x9F", Culture::TrTR), "\xC3\x87\xC4\xB0\xC4\x9E");  // çiğ -> ÇİĞ
}

TEST(UnicodeTest, NormalisesToEachForm) {
  const std::string composedE = "\xC3\xA9";     // é
  const std::string decomposedE = "e\xCC\x81";  // e + combining acute
  EXPECT_EQ(Normalize(decomposedE, NormalizationForm::NFC), composedE);
  EXPECT_EQ(Normalize(composedE, NormalizationForm::NFD), decomposedE);
  // S followed by a combining cedilla composes into the single letter Ş.
  EXPECT_EQ(Normalize("S\xCC\xA7"
                      "ehir",
                      NormalizationForm::NFC),
            "\xC5\x9E"
            "ehir");
  EXPECT_EQ(Normalize("\xEF\xAC\x81", NormalizationForm::NFKC), "fi");  // ﬁ ligature
  // The canonical forms leave the ligature alone; only the compatibility forms, as above, take it
  // apart.
  EXPECT_EQ(Normalize("\xEF\xAC\x81", NormalizationForm::NFC), "\xEF\xAC\x81");
  EXPECT_EQ(Normalize("\xE2\x91\xA0", NormalizationForm::NFKD), "1");  // ①
  // Empty text is a success with an empty result, distinct from the missing value below.
  EXPECT_EQ(Normalize("", NormalizationForm::NFC), "");
  EXPECT_FALSE(Normalize("\xED\xA0\x80", NormalizationForm::NFC).has_value());
  // One truncated sequence at the end refuses the whole text, including its valid start.
  EXPECT_FALSE(Normalize("ok\xC3", NormalizationForm::NFKC).has_value());
}

TEST(UnicodeTest, GeneralCategories) {
  // Pairs a code point with its expected category. A lone surrogate has a category of its own, and
  // 0x110000, beyond the last code point, must be answered as unassigned.
  const struct {
    char32_t codePoint;
    UnicodeCategory category;
  } cases[] = {
      {U'A', UnicodeCategory::UppercaseLetter},
      {U'a', UnicodeCategory::LowercaseLetter},
      {0x01C5, UnicodeCategory::TitlecaseLetter},
      {0x02B0, UnicodeCategory::ModifierLetter},
      {0x0634, UnicodeCategory::OtherLetter},
      {0x0301, UnicodeCategory::NonSpacingMark},
      {0xFE0F, UnicodeCategory::NonSpacingMark},
      {0x0903, UnicodeCategory::SpacingCombiningMark},
      {0x20E3, UnicodeCategory::EnclosingMark},
      {U'7', UnicodeCategory::DecimalDigitNumber},
      {0x216B, UnicodeCategory::LetterNumber},
      {0x00BD, UnicodeCategory::OtherNumber},
      {U' ', UnicodeCategory::SpaceSeparator},
      {0x2028, UnicodeCategory::LineSeparator},
      {0x2029, UnicodeCategory::ParagraphSeparator},
      {U'\n', UnicodeCategory::Control},
      {0x200B, UnicodeCategory::Format},
      {0xD800, UnicodeCategory::Surrogate},
      {0xE000, UnicodeCategory::PrivateUse},
      {U'_', UnicodeCategory::ConnectorPunctuation},
      {U'-', UnicodeCategory::DashPunctuation},
      {U'(', UnicodeCategory::OpenPunctuation},
      {U')', UnicodeCategory::ClosePunctuation},
      {0x00AB, UnicodeCategory::InitialQuotePunctuation},
      {0x00BB, UnicodeCategory::FinalQuotePunctuation},
      {U'!', UnicodeCategory::OtherPunctuation},
      {U'+', UnicodeCategory::MathSymbol},
      {U'$', UnicodeCategory::CurrencySymbol},
      {U'^', UnicodeCategory::ModifierSymbol},
      {0x00A9, UnicodeCategory::OtherSymbol},
      {0x1F600, UnicodeCategory::OtherSymbol},
      {0x0378, UnicodeCategory::OtherNotAssigned},
      {0x110000, UnicodeCategory::OtherNotAssigned},
  };
  for (const auto& c : cases) {
    // Prints the code point in hex on failure; the cast makes it print as a number.
    EXPECT_EQ(GetUnicodeCategory(c.codePoint), c.category) << std::hex << static_cast<uint32_t>(c.codePoint);
  }
}

TEST(UnicodeTest, WhiteSpaceIsUnicodesProperty) {
  // The false rows include near misses: U+200B and U+FEFF are invisible yet not white space, and
  // neither is the control character U+001F, although tab and U+0085 are.
  const struct {
    char32_t codePoint;
    bool white;
  } cases[] = {
      {U' ', true},    {U'\t', true},   {U'\r', true},    {0x0085, true},  {0x00A0, true},    {0x1680, true},
      {0x2000, true},  {0x200A, true},  {0x2028, true},   {0x2029, true},  {0x202F, true},    {0x205F, true},
      {0x3000, true},  {U'x', false},   {0x0000, false},  {0x001F, false}, {0x200B, false},   {0x180E, false},
      {0xFEFF, false}, {0xFFFD, false}, {0x1F600, false}, {0xD800, false}, {0x110000, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWhiteSpace(c.codePoint), c.white) << std::hex << static_cast<uint32_t>(c.codePoint);
  }
}

}  // namespace
}  // namespace Engine
