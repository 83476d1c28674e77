/*
 * Walks UTF-8 text one code point at a time and stops at the first that is not white space.
 */
#include "core/blank_text.h"

#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Core {

bool IsBlank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    // ASCII bytes are complete code points, so they skip the decoder.
    if (byte < 0x80) {
      if (!Engine::IsWhiteSpace(byte)) return false;
      ++at;
      continue;
    }
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(text, at);
    if (!decoded.valid || !Engine::IsWhiteSpace(decoded.codePoint)) return false;
    at += decoded.length;
  }
  return true;
}

}  // namespace QuarnHalvane::Core
