#pragma once

#include <string_view>

namespace QuarnHalvane::Core {

// Whether a UTF-8 text is empty or only white space, by Unicode's White_Space property (U+3000 or U+00A0 alone is
// blank). A text with an ill-formed byte is not blank: that byte is no white space.
bool IsBlank(std::string_view text);

}  // namespace QuarnHalvane::Core
