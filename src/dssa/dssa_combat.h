#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/squad_snapshot.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Dssa {

// The two sides of a ladder battle.
struct DssaCombat {
  static constexpr const char* TeamSizeRefusal = "Bir ila beş farklı kaptan seç.";
  static constexpr const char* NotOwnedRefusal = "Takımdaki kaptana sahip olmalısın.";
  // Their captains in this order; a stage uses the first of them.
  static constexpr const char* EnemyCaptains[] = {"CAP_B02", "CAP_B01", "CAP_B03", "CAP_B04", "CAP_P03"};

  static int32_t EnemyCount(int32_t stage);
  static int32_t EnemySkillRank(int32_t stage);
  // The simulated team of a stage. Throws Engine::ArgumentOutOfRangeError naming "stage"
  // outside the ladder.
  static std::vector<Combat::Squads::SquadSnapshot> Enemies(int32_t stage);
  // The player's team: one squad per chosen captain, at the slot of its index. Throws
  // DssaRefusalError with TeamSizeRefusal or NotOwnedRefusal, and
  // Engine::InvalidOperationError for a roster holding a chosen captain twice.
  static std::vector<Combat::Squads::SquadSnapshot> Players(const Core::CaptainRosterSaveData& roster,
                                                            const Core::GameDatabase& database,
                                                            const Economy::ModifierService& modifiers,
                                                            std::span<const std::optional<std::string>> slots,
                                                            int64_t now);
};

}  // namespace QuarnHalvane::Dssa
