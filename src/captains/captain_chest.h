#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace QuarnHalvane::Captains {

// The two captain chests; the server's "chest" action names them.
enum class CaptainChest : int32_t {
  Platinum = 0,
  Diamond = 1,
};

// "Platinum" or "Diamond"; empty for a value with no chest.
std::string ChestName(CaptainChest chest);

// A uniform whole number from 0 to n − 1; tests pass their own, the game the platform's.
using DrawRandom = std::function<int32_t(int32_t n)>;

// One draw's result, or one line of the odds shown: a shard of the captain, or its seal, which
// recruits a captain not owned and gives 30 shards of one that is.
struct ChestReward {
  std::string CaptainId;
  bool Seal = false;
  int32_t Shards = 0;
  double Percent = 0;

  bool operator==(const ChestReward&) const = default;
};

}  // namespace QuarnHalvane::Captains
