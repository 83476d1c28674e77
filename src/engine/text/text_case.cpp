/*
 * Maps case one code point at a time: MapCase decodes the UTF-8, applies UpperOf or LowerOf and
 * encodes the result. The culture only decides how the Turkish i letters are treated.
 */
#include "engine/text/text_case.h"

#include <unicode/uchar.h>

#include "engine/text/utf.h"

namespace Engine {
namespace {

constexpr char32_t kDotlessSmallI = 0x0131;   // ı
constexpr char32_t kDottedCapitalI = 0x0130;  // İ

// Only i → İ needs a Turkish rule; ICU's own mapping already turns ı into I, which is why the
// invariant case must return before reaching it.
char32_t UpperOf(char32_t cp, bool turkish) {
  if (turkish && cp == U'i') return kDottedCapitalI;
  // Invariant: ı has no invariant capital and stays ı.
  if (!turkish && cp == kDotlessSmallI) return cp;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(cp)));
}

char32_t LowerOf(char32_t cp, bool turkish) {
  if (turkish && cp == U'I') return kDotlessSmallI;
  // ICU would turn İ into a plain i.
  if (!turkish && cp == kDottedCapitalI) return cp;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
}

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    Utf8CodePoint decoded = DecodeUtf8(text, pos);
    if (decoded.valid) {
      AppendUtf8(out, map(decoded.codePoint));
    } else {
      // Ill-formed bytes are copied through, so no input is lost.
      out.append(text.substr(pos, decoded.length));
    }
    // The loop ends only because the decoded length is at least one byte.
    pos += decoded.length;
  }
  return out;
}

}  // namespace

std::string ToUpperInvariant(std::string_view text) { return ToUpper(text, Culture::Invariant); }

std::string ToLowerInvariant(std::string_view text) { return ToLower(text, Culture::Invariant); }

std::string ToUpper(std::string_view text, Culture culture) {
  const bool turkish = culture == Culture::TrTR;
  return MapCase(text, [turkish](char32_t cp) { return UpperOf(cp, turkish); });
}

std::string ToLower(std::string_view text, Culture culture) {
  const bool turkish = culture == Culture::TrTR;
  return MapCase(text, [turkish](char32_t cp) { return LowerOf(cp, turkish); });
}

}  // namespace Engine
