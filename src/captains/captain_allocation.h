#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Captains {

// The duty a captain serves in; placement is never stored in the captain record.
enum class CaptainOwnerKind : int32_t {
  None = 0,
  Fleet = 1,
  Exploration = 2,
  Garrison = 3,
};

// Where one captain serves: the duty's kind and its owner id ("0" to "4" for march slots).
struct CaptainAllocation {
  CaptainOwnerKind Kind = CaptainOwnerKind::None;
  // Empty while free.
  std::string OwnerId;

  bool IsFree() const { return Kind == CaptainOwnerKind::None; }
  bool operator==(const CaptainAllocation&) const = default;

  static const CaptainAllocation Free;
};

inline const CaptainAllocation CaptainAllocation::Free{};

}  // namespace QuarnHalvane::Captains
