/*
 * Converts between UTF-8, UTF-16 and code points, and orders UTF-8 text as UTF-16 would.
 * DecodeUtf8 is the one reader: the other functions that take UTF-8 step by the length it returns,
 * which is at least 1 inside the text, so their loops end. AppendUtf8 is the writer behind
 * Utf16ToUtf8. Both conversions replace ill-formed input; only IsValidUtf8 rejects a whole text
 * for it.
 */
#include "engine/text/utf.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8CodePoint DecodeUtf8(std::string_view text, size_t pos) {
  Utf8CodePoint result;
  // At or past the end the length is 0, so a loop must test its position before decoding.
  if (pos >= text.size()) return result;
  // Plain char may be signed; without the cast a lead such as 0xC3 could be negative and pass as
  // ASCII.
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = 0;
  char32_t value = 0;
  // The allowed range of the second byte narrows for E0, ED, F0 and F4 (no overlong forms,
  // no surrogates, nothing beyond U+10FFFF).
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
  // continuation bytes and F5..FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    // F0 8F BF BF would spell U+FFFF, which fits three bytes; F4 90 80 80 would spell U+110000.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1, false};
  }
  for (size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size()) return {kReplacement, i, false};
    const unsigned char byte = static_cast<unsigned char>(text[pos + i]);
    bool inRange = i == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
    // The offending byte is not consumed, so it is read again as a possible lead: E2 82 41 gives
    // U+FFFD with length 2, then 'A'.
    if (!inRange) return {kReplacement, i, false};
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacement;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    Utf8CodePoint decoded = DecodeUtf8(text, pos);
    if (!decoded.valid) return false;
    pos += decoded.length;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit, and four give two.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    Utf8CodePoint decoded = DecodeUtf8(text, pos);
    pos += decoded.length;
    char32_t cp = decoded.codePoint;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

int CompareUtf16Ordinal(std::string_view a, std::string_view b) {
  // The first UTF-16 unit of a code point: itself, or its high surrogate.
  auto firstUnit = [](char32_t cp) -> char32_t { return cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10); };
  // Equal bytes order the same in any encoding: start at the code point of the first difference.
  size_t i = 0;
  const size_t common = std::min(a.size(), b.size());
  while (i < common && a[i] == b[i]) ++i;
  // Here one text is a prefix of the other, or they are equal; the shorter sorts first.
  if (i == a.size() || i == b.size()) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
  // Two cursors, because equal code points can differ in length: a stray 0x80 and a real U+FFFD
  // both read as U+FFFD, from 1 and 3 bytes.
  size_t j = i;
  while (i < a.size() && j < b.size()) {
    Utf8CodePoint x = DecodeUtf8(a, i);
    Utf8CodePoint y = DecodeUtf8(b, j);
    if (x.codePoint != y.codePoint) {
      // U+1F600 sorts before U+FF01, as its first unit D83D is below FF01.
      char32_t ux = firstUnit(x.codePoint), uy = firstUnit(y.codePoint);
      // Equal high surrogates: the low surrogates order as the code points do.
      if (ux == uy) return x.codePoint < y.codePoint ? -1 : 1;
      return ux < uy ? -1 : 1;
    }
    i += x.length;
    j += y.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace Engine
