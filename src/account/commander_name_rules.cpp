#include "account/commander_name_rules.h"

#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Account {
namespace {

using Engine::UnicodeCategory;

bool IsLetter(UnicodeCategory category) {
  return category == UnicodeCategory::UppercaseLetter || category == UnicodeCategory::LowercaseLetter ||
         category == UnicodeCategory::TitlecaseLetter || category == UnicodeCategory::ModifierLetter ||
         category == UnicodeCategory::OtherLetter;
}

// The text without leading and trailing white space; the text is well-formed UTF-8.
std::string_view Trimmed(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const Engine::Utf8CodePoint point = Engine::DecodeUtf8(text, begin);
    if (!Engine::IsWhiteSpace(point.codePoint)) break;
    begin += point.length;
  }
  size_t end = begin;
  for (size_t at = begin; at < text.size();) {
    const Engine::Utf8CodePoint point = Engine::DecodeUtf8(text, at);
    at += point.length;
    if (!Engine::IsWhiteSpace(point.codePoint)) end = at;
  }
  return text.substr(begin, end - begin);
}

}  // namespace

bool CommanderNameRules::TryNormalize(std::optional<std::string_view> input, std::optional<std::string>& name) {
  name.reset();
  if (!input) return false;
  // Ill-formed text (a lone surrogate among it) cannot be normalised, and its units cannot be
  // told apart from control characters either.
  if (!Engine::IsValidUtf8(*input)) return false;
  for (size_t at = 0; at < input->size();) {
    const Engine::Utf8CodePoint point = Engine::DecodeUtf8(*input, at);
    at += point.length;
    const UnicodeCategory category = Engine::GetUnicodeCategory(point.codePoint);
    if (category == UnicodeCategory::Control || category == UnicodeCategory::Format) return false;
  }
  std::optional<std::string> composed = Engine::Normalize(Trimmed(*input), Engine::NormalizationForm::NFC);
  if (!composed) return false;
  name = std::move(composed);

  const std::u16string units = Engine::Utf8ToUtf16(*name);
  if (units.size() < MinLength || units.size() > MaxLength) return false;
  bool letterOrDigit = false;
  for (const char16_t unit : units) {
    // A unit of a surrogate pair reads as Surrogate and is refused: such characters (emoji
    // among them) lie outside the plane the server accepts.
    const UnicodeCategory category = Engine::GetUnicodeCategory(unit);
    if (IsLetter(category) || category == UnicodeCategory::DecimalDigitNumber) {
      letterOrDigit = true;
      continue;
    }
    if (category == UnicodeCategory::NonSpacingMark || category == UnicodeCategory::SpacingCombiningMark) continue;
    if (unit == u' ' || unit == u'_' || unit == u'-' || unit == u'\'' || unit == u'.') continue;
    return false;
  }
  return letterOrDigit;
}

}  // namespace QuarnHalvane::Account
