#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// UTF-8 is the engine's text encoding. UTF-16 appears where the game's rules count or order
// text by UTF-16 code units (name lengths, the world hash's member order).

struct Utf8CodePoint {
  char32_t codePoint = 0;  // U+FFFD for an ill-formed sequence
  size_t length = 0;       // bytes consumed, at least 1 unless at the end
  bool valid = false;
};

// The code point starting at byte `pos`. An ill-formed sequence (overlong, surrogate, beyond
// U+10FFFF, truncated, stray continuation byte) reads as U+FFFD and consumes its longest
// well-formed prefix, at least one byte.
Utf8CodePoint DecodeUtf8(std::string_view text, size_t pos);
// Appends a code point; surrogates and values beyond U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);
// Ill-formed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Orders two UTF-8 texts as their UTF-16 code units would order (ordinal comparison of
// UTF-16 strings): characters beyond U+FFFF sort before U+E000..U+FFFF there, unlike in
// UTF-8 byte order. Negative, zero or positive.
int CompareUtf16Ordinal(std::string_view a, std::string_view b);

}  // namespace Engine
