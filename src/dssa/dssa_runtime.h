#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/squad_battle.h"
#include "core/save/dssa_battle_receipt.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct DssaProgressState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Dssa {

class IDssaSession;

// A committee command of the ladder: its action and the fields sent beside it.
struct DssaCommand {
  std::string Action;
  Engine::Json::Value Values;
};

// The ladder in the colony game: whether it is open, the battle of the chosen captains against
// the next stage, and the commands that have the server fight and pay. Local play is off, so
// the local start, completion and claim do nothing.
class DssaRuntime {
 public:
  static constexpr const char* BuildingId = "DeepSpaceSimulationArray";
  static constexpr int32_t UnlockCommandCentreLevel = 10;
  static constexpr const char* PlayerOwner = "player";
  static constexpr const char* EnemyOwner = "simulation";
  static constexpr const char* FightAction = "dssa-fight";
  static constexpr const char* ClaimAction = "dssa-claim";

  // The battle of the chosen captains (one id per slot index; entries may be missing or empty)
  // against the stage's team. Throws what the two team builders throw.
  DssaRuntime(const IDssaSession& session, int32_t targetStage, std::span<const std::optional<std::string>> ids);

  int32_t Stage() const { return stage; }
  const std::vector<std::string>& Participants() const { return participants; }
  Combat::Squads::SquadBattle& Battle() const { return *battle; }

  static bool Unlocked(const IDssaSession& session);
  // A record of a material rate version this build knows; another is an incompatible server's.
  static bool Compatible(const Core::DssaProgressState& state);
  // Open and compatible, and the ladder not completed.
  static bool CanFight(const IDssaSession& session);
  // Open and compatible, the claim unlocked and a whole unit accrued (on a settled copy).
  static bool CanClaim(const IDssaSession& session);
  static std::vector<Combat::Squads::SquadSnapshot> Enemies(int32_t stage);

  // Local play is switched off: each returns none.
  static std::unique_ptr<DssaRuntime> Start(const IDssaSession& session,
                                            std::span<const std::optional<std::string>> ids);
  std::optional<Core::DssaGrantReport> Complete();
  static std::optional<Core::DssaGrantReport> Claim(const IDssaSession& session);

  // The commands the server answers: a fight at the given stage with the five slots in order
  // (a missing or extra entry as an empty id), and a claim.
  static DssaCommand FightCommand(int32_t stage, std::span<const std::optional<std::string>> slots);
  static DssaCommand ClaimCommand();

 private:
  int32_t stage;
  std::vector<std::string> participants;
  std::unique_ptr<Combat::Squads::SquadBattle> battle;
};

}  // namespace QuarnHalvane::Dssa
