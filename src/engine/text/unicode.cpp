/*
 * Wraps ICU for two jobs: bringing UTF-8 text into a normalisation form and classifying single
 * code points. Normalisation validates the text, fetches ICU's normaliser and runs it into a new
 * string; a failure at any step ends in an empty optional. Classification keeps no state and
 * answers values above U+10FFFF without asking ICU.
 */
#include "engine/text/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>

#include "engine/log/log.h"
#include "engine/text/utf.h"

namespace Engine {
namespace {

// ICU owns the returned instance, so callers must not delete it. A value outside the four forms
// gives null while status still reads as success, so the caller has to test both.
const icu::Normalizer2* NormalizerFor(NormalizationForm form, UErrorCode& status) {
  switch (form) {
    case NormalizationForm::NFC:
      return icu::Normalizer2::getNFCInstance(status);
    case NormalizationForm::NFD:
      return icu::Normalizer2::getNFDInstance(status);
    case NormalizationForm::NFKC:
      return icu::Normalizer2::getNFKCInstance(status);
    case NormalizationForm::NFKD:
      return icu::Normalizer2::getNFKDInstance(status);
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> Normalize(std::string_view text, NormalizationForm form) {
  // Ill-formed text is refused without a log entry, unlike the two ICU failures below.
  if (!IsValidUtf8(text)) return std::nullopt;
  // ICU calls do nothing when handed a status that already holds a failure, so it must start as
  // U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = NormalizerFor(form, status);
  if (U_FAILURE(status) || normalizer == nullptr) {
    Log::Error(std::string("[Unicode] normaliser unavailable: ") + u_errorName(status));
    return std::nullopt;
  }
  std::string out;
  // The size is only a capacity hint: the result may outgrow it, as when NFD turns the 2 bytes of
  // U+00E9 into 3 (e plus U+0301).
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  normalizer->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
  if (U_FAILURE(status)) {
    Log::Error(std::string("[Unicode] normalisation failed: ") + u_errorName(status));
    return std::nullopt;
  }
  return out;
}

UnicodeCategory GetUnicodeCategory(char32_t codePoint) {
  // Tested before the cast, since UChar32 is signed and 0xFFFFFFFF would become -1.
  if (codePoint > 0x10FFFF) return UnicodeCategory::OtherNotAssigned;
  // Mapped name by name because the two numberings differ: U_UPPERCASE_LETTER is 1 in ICU,
  // UppercaseLetter is 0 here.
  switch (u_charType(static_cast<UChar32>(codePoint))) {
    case U_UPPERCASE_LETTER:
      return UnicodeCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER:
      return UnicodeCategory::LowercaseLetter;
    case U_TITLECASE_LETTER:
      return UnicodeCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER:
      return UnicodeCategory::ModifierLetter;
    case U_OTHER_LETTER:
      return UnicodeCategory::OtherLetter;
    case U_NON_SPACING_MARK:
      return UnicodeCategory::NonSpacingMark;
    case U_COMBINING_SPACING_MARK:
      return UnicodeCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK:
      return UnicodeCategory::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER:
      return UnicodeCategory::DecimalDigitNumber;
    case U_LETTER_NUMBER:
      return UnicodeCategory::LetterNumber;
    case U_OTHER_NUMBER:
      return UnicodeCategory::OtherNumber;
    case U_SPACE_SEPARATOR:
      return UnicodeCategory::SpaceSeparator;
    case U_LINE_SEPARATOR:
      return UnicodeCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR:
      return UnicodeCategory::ParagraphSeparator;
    case U_CONTROL_CHAR:
      return UnicodeCategory::Control;
    case U_FORMAT_CHAR:
      return UnicodeCategory::Format;
    case U_SURROGATE:
      return UnicodeCategory::Surrogate;
    case U_PRIVATE_USE_CHAR:
      return UnicodeCategory::PrivateUse;
    case U_CONNECTOR_PUNCTUATION:
      return UnicodeCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION:
      return UnicodeCategory::DashPunctuation;
    case U_START_PUNCTUATION:
      return UnicodeCategory::OpenPunctuation;
    case U_END_PUNCTUATION:
      return UnicodeCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION:
      return UnicodeCategory::InitialQuotePunctuation;
    case U_FINAL_PUNCTUATION:
      return UnicodeCategory::FinalQuotePunctuation;
    case U_OTHER_PUNCTUATION:
      return UnicodeCategory::OtherPunctuation;
    case U_MATH_SYMBOL:
      return UnicodeCategory::MathSymbol;
    case U_CURRENCY_SYMBOL:
      return UnicodeCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL:
      return UnicodeCategory::ModifierSymbol;
    case U_OTHER_SYMBOL:
      return UnicodeCategory::OtherSymbol;
    // ICU's unassigned category lands here.
    default:
      return UnicodeCategory::OtherNotAssigned;
  }
}

bool IsWhiteSpace(char32_t codePoint) {
  if (codePoint > 0x10FFFF) return false;
  // Not interchangeable with u_isWhitespace, which leaves out no-break spaces such as U+00A0.
  return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0;
}

}  // namespace Engine
