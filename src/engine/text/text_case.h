#pragma once

#include <string>
#include <string_view>

#include "engine/text/culture.h"

namespace Engine {

// Case mapping one character at a time (simple mappings: "ß" stays "ß"). The invariant rules never apply Turkish dotted
// and dotless i: "i" ↔ "I", and the Turkish letters "ı" and "İ" keep their form in the direction they have no invariant
// partner. Use these for ids, keys and comparisons.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);

// Culture-aware case for texts shown to the player: tr-TR maps "i" ↔ "İ" and "ı" ↔ "I";
// en-US and invariant map as the invariant rules do. Ill-formed UTF-8 bytes are kept as they are.
std::string ToUpper(std::string_view text, Culture culture);
std::string ToLower(std::string_view text, Culture culture);

}  // namespace Engine
