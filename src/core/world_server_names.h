#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {

// The realm names players see for the realm ids the server reports: "QH-" and the realm's
// number in four or more digits.
class WorldServerNames {
 public:
  static constexpr int32_t CurrentNumber = 7;
  static constexpr std::string_view Prefix = "QH-";
  // The offline game has no realm; a development server stands for the current one.
  static constexpr std::string_view OfflineTraining = "offline-training";
  static constexpr std::string_view Development = "development";

  // "QH-0012" for 12; a number below 1 is an argument error naming "number".
  static std::string FromNumber(int32_t number);
  static std::string Current() { return FromNumber(CurrentNumber); }
  // None for a blank id and the offline one; the current realm for "development"; the realm's
  // name for "QH-" (any case) followed by decimal digits only that make a number of 1 up to the
  // 32-bit range; any other id unchanged.
  static std::optional<std::string> DisplayName(std::string_view realmId);
};

}  // namespace QuarnHalvane::Core
