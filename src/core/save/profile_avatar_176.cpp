/*
 * Looks an avatar id up among the free options by exact comparison.
 */
#include "core/save/profile_avatar_176.h"

#include <algorithm>

namespace QuarnHalvane::Core {

bool ProfileAvatar176::IsFree(std::string_view id) {
  return std::find(FreeOptions.begin(), FreeOptions.end(), id) != FreeOptions.end();
}

}  // namespace QuarnHalvane::Core
