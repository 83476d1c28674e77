#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class NormalizationForm { NFC, NFD, NFKC, NFKD };

// The text in the given Unicode normalisation form; none for ill-formed UTF-8 (which includes
// encoded lone surrogates): such a text cannot be normalised.
std::optional<std::string> Normalize(std::string_view text, NormalizationForm form);

// Unicode general categories, numbered as .NET's UnicodeCategory is.
enum class UnicodeCategory {
  UppercaseLetter = 0,           // Lu
  LowercaseLetter = 1,           // Ll
  TitlecaseLetter = 2,           // Lt
  ModifierLetter = 3,            // Lm
  OtherLetter = 4,               // Lo
  NonSpacingMark = 5,            // Mn
  SpacingCombiningMark = 6,      // Mc
  EnclosingMark = 7,             // Me
  DecimalDigitNumber = 8,        // Nd
  LetterNumber = 9,              // Nl
  OtherNumber = 10,              // No
  SpaceSeparator = 11,           // Zs
  LineSeparator = 12,            // Zl
  ParagraphSeparator = 13,       // Zp
  Control = 14,                  // Cc
  Format = 15,                   // Cf
  Surrogate = 16,                // Cs
  PrivateUse = 17,               // Co
  ConnectorPunctuation = 18,     // Pc
  DashPunctuation = 19,          // Pd
  OpenPunctuation = 20,          // Ps
  ClosePunctuation = 21,         // Pe
  InitialQuotePunctuation = 22,  // Pi
  FinalQuotePunctuation = 23,    // Pf
  OtherPunctuation = 24,         // Po
  MathSymbol = 25,               // Sm
  CurrencySymbol = 26,           // Sc
  ModifierSymbol = 27,           // Sk
  OtherSymbol = 28,              // So
  OtherNotAssigned = 29,         // Cn
};

// The general category of a code point (or of a lone UTF-16 surrogate unit: Surrogate);
// values beyond U+10FFFF are OtherNotAssigned.
UnicodeCategory GetUnicodeCategory(char32_t codePoint);

// Whether a code point has Unicode's White_Space property: the ASCII spaces and controls U+0009..U+000D, U+0085, and
// every space, line and paragraph separator (U+00A0, U+2028, U+3000, ...). Zero-width characters are not white space.
bool IsWhiteSpace(char32_t codePoint);

}  // namespace Engine
