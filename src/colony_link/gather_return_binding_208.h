#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::ColonyLink {

// The gather-return protocol of the last reply and the identity it was announced for.
struct GatherReturnBinding208 {
  int32_t Protocol = 0;
  std::string Account;
  std::string Profile;
  std::string Bearer;
  std::string Url;
};

}  // namespace QuarnHalvane::ColonyLink
