#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Economy {

// The Turkish labels the screens show for the alliance frontier's network protocols and for
// store stages.
class TierStageNames202 {
 public:
  static constexpr std::array<const char*, 3> protocolNames{"Temel", "Gelişmiş", "Üstün"};
  static constexpr std::array<const char*, 7> storeNames{"Başlangıç", "Destek", "Gelişim",       "Uzmanlık",
                                                         "Üstünlük",  "Zirve",  "Büyük Etkinlik"};
  static constexpr std::array<const char*, 7> roman{"I", "II", "III", "IV", "V", "VI", "VII"};

  // "<protocol> <name> · <roman>" for tiers 1 to 3; the name unchanged for any other tier.
  static std::string ProtocolLabel(std::string_view name, int32_t tier);
  // "<store name> · <roman>" for stages 1 to 7; none otherwise.
  static std::optional<std::string> StoreLabel(int32_t stage);
};

}  // namespace QuarnHalvane::Economy
