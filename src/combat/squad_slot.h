#pragma once

#include <array>
#include <cstdint>

namespace QuarnHalvane::Combat::Squads {

// Position of a squad in its team: two in front, three behind.
enum class SquadSlot : int32_t {
  FrontLeft = 0,
  FrontRight = 1,
  BackLeft = 2,
  BackCenter = 3,
  BackRight = 4,
};

inline constexpr int SquadSlotCount = 5;

// The slot's name as written in messages ("BackLeft"); "Unknown" outside the five.
const char* SquadSlotName(SquadSlot slot);

}  // namespace QuarnHalvane::Combat::Squads
