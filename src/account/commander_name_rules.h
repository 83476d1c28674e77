#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Account {

// Whether a typed commander name may be stored, and the form it is stored in: no control or
// format character anywhere, white space trimmed, composed (NFC), 3 to 32 UTF-16 code units of
// letters of any script, digits, combining marks, the space and _ - ' . with at least one letter
// or digit. Names are UTF-8 here and counted as the server counts them, in UTF-16 code units.
class CommanderNameRules {
 public:
  static constexpr std::size_t MinLength = 3;
  static constexpr std::size_t MaxLength = 32;

  // True with `name` the name to store. On false `name` is none, or the normalised text when
  // the refusal came after normalisation; callers read it only on true.
  static bool TryNormalize(std::optional<std::string_view> input, std::optional<std::string>& name);
};

}  // namespace QuarnHalvane::Account
