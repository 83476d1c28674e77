/*
 * Wraps ICU's regular expressions: the constructor compiles the UTF-8 pattern once, and FindAll
 * runs it over UTF-16 text. A failed compile leaves impl null, which is what Valid and FindAll
 * test. ICU errors travel in a status code that is turned into an outcome at the end, and matches
 * are handed out only when the whole search succeeded.
 */
#include "engine/text/regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

namespace Engine {

// Keeps the ICU types out of the header.
struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern, Options options) : options(options) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  const icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  const uint32_t flags = options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, flags, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    error = std::string(u_errorName(status)) + " at offset " + std::to_string(parseError.offset);
    return;
  }
  impl = std::make_unique<Impl>();
  impl->pattern = std::move(compiled);
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

Regex::FindResult Regex::FindAll(std::u16string_view text) const {
  FindResult result;
  // The outcome is still its default, Failed.
  if (!impl) return result;
  UErrorCode status = U_ZERO_ERROR;
  // A matcher holds the position of its search, so each call makes its own and the shared pattern
  // stays unchanged.
  std::unique_ptr<icu::RegexMatcher> matcher(impl->pattern->matcher(status));
  if (U_FAILURE(status) || !matcher) return result;
  // The matcher reads the caller's units in place; no copy of the text.
  UText* input = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.data()),
                                  static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status)) {
    utext_close(input);
    return result;
  }
  matcher->reset(input);
  if (options.timeLimitSteps > 0) matcher->setTimeLimit(options.timeLimitSteps, status);
  while (U_SUCCESS(status) && matcher->find(status)) {
    const int64_t start = matcher->start64(status);
    const int64_t end = matcher->end64(status);
    if (U_FAILURE(status)) break;
    // ICU steps past an empty match by itself, so dropping it cannot stall the loop: "a*" on "ba"
    // keeps only [1, 2).
    if (end > start) result.matches.push_back({static_cast<size_t>(start), static_cast<size_t>(end)});
  }
  utext_close(input);
  if (status == U_REGEX_TIME_OUT) {
    result.outcome = Outcome::TimedOut;
    // Matches found before the timeout are dropped, so a partial list is never taken for a full
    // one.
    result.matches.clear();
  } else {
    result.outcome = U_SUCCESS(status) ? Outcome::Ok : Outcome::Failed;
    if (U_FAILURE(status)) result.matches.clear();
  }
  return result;
}

}  // namespace Engine
