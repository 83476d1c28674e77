#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Core {

// The avatar rules the profile screens share.
class ProfileAvatar176 {
 public:
  // The avatar protocol free and photo avatars need from the server.
  static constexpr int32_t Protocol = 176;
  // The VIP level that allows an own photo.
  static constexpr int32_t MinimumVip = 6;
  // A photo is Size x Size pixels of RGB24.
  static constexpr int32_t Size = 256;
  static constexpr int32_t ByteCount = Size * Size * 3;
  static constexpr std::array<std::string_view, 4> FreeOptions{"colony", "fleet", "alliance", "world"};

  // One of FreeOptions exactly: case counts.
  static bool IsFree(std::string_view id);
};

}  // namespace QuarnHalvane::Core
