#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math_types.h"

namespace Engine {

// One character of a text with the markup that applies to it.
struct StyledChar {
  char32_t codePoint = 0;
  bool bold = false;
  std::optional<Color> color;  // from a colour tag; none keeps the text's colour
};

// Decodes UTF-8 text and, when `richText` is on, applies the tags <b>…</b> and
// <color=#RRGGBB>…</color> (or #RRGGBBAA). Tags are case-sensitive and must nest and close;
// any other, unclosed or mismatched tag stays in the text literally. <lt> stands alone and
// shows a literal "<".
std::vector<StyledChar> ParseRichText(std::string_view text, bool richText);

// The markup of a literal "<".
inline constexpr std::string_view RichTextLessThan = "<lt>";

// Text from outside (names, server strings) made safe to place in rich text: every "<" becomes
// RichTextLessThan, so the text shows exactly as given and can open no tag.
std::string EscapeRichText(std::string_view text);

// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case).
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace Engine
