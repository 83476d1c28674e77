#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/combat_window.h"
#include "combat/exclusive_weapon.h"
#include "combat/squad_snapshot.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/arena_player_progress.h"
#include "core/save/arena_progression_content.h"
#include "core/save/arena_team.h"

namespace QuarnHalvane::Arena {

// The arena's stat formulas: a squad from a stat scale and a multiplier per target, the share
// an equipment piece adds, what an exclusive weapon changes, the growth stamp, and the search
// for the strongest legal team with the best spread of gear. Squads from the colony
// (ArenaProfileAdapter) are built through them.
//
// Beside them, a builder driven by a content table (ArenaProgressionContent) over the progress
// the server view carries (ArenaPlayerProgress). No content table ships and nothing in the game
// calls that builder yet; it reuses Create and BestGearPower rather than keeping copies.
class ArenaStatRules {
 public:
  static constexpr double AttackPerScale = 336;
  static constexpr double DefensePerScale = 72;
  static constexpr double HealthPerScale = 960;
  static constexpr int32_t SimulationUnits = 12;
  static constexpr double BaseAttackInterval = 4;
  static constexpr double MinAttackSpeed = 0.01;
  static constexpr double MaxDamageReduction = 0.3;
  static constexpr int32_t MinSkillRank = 1;
  static constexpr int32_t TeamSize = 5;

  static constexpr const char* InvalidFormation = "Invalid formation";
  static constexpr const char* UnownedCaptain = "Unowned captain";
  static constexpr const char* DuplicateSlot = "Duplicate equipment slot";
  static constexpr const char* DuplicateInstance = "Duplicate equipment instance";

  using Multiplier = std::function<double(Core::ModifierTarget)>;
  // A piece's gain for each bare squad, indexed like the bare squads.
  using PieceGains = std::vector<double>;
  // The candidate pieces of one stat, at most five.
  using GearChannel = std::vector<PieceGains>;

  // `level` is accepted for the callers' symmetry and not read. A skill level of 0 keeps rank 1
  // and turns the captain's skill off.
  static Combat::Squads::SquadSnapshot Create(std::string id, Combat::Squads::SquadSlot slot, int32_t level,
                                              double scale, const Multiplier& multiplier, double reduction,
                                              int32_t skillLevel, std::span<const Combat::CombatWindow> windows);
  // The additive share (0.01 = 1 %); 0 for a rarity the game does not have.
  static double EquipmentShare(int32_t level, int32_t rarity);
  // Only the squad's own captain's valid weapon changes it.
  static void ApplyWeaponSpecial(Combat::Squads::SquadSnapshot& group, const Combat::ExclusiveWeapon* weapon);
  // Throws the growth catalogue's Engine::ArgumentError for an id it lacks.
  static void StampGrowth(Combat::Squads::SquadSnapshot& group, std::string_view id, int32_t level, int32_t rank);
  // The largest power of five distinct bare squads with every channel's pieces on different
  // squads of the five; 0 with fewer than five. A channel's pieces beyond the fifth are not
  // placed, and a gain missing for a squad reads as 0.
  static double BestGearPower(std::span<const Combat::Squads::SquadSnapshot> bare,
                              std::span<const GearChannel> channels);
  // A share as a float bonus entry stores it: (1 + share) - 1 in single precision.
  static float SingleShare(double share);

  // The content-driven builder. `formation` holds captain ids in slot order. Throws
  // Engine::ArgumentError with InvalidFormation, UnownedCaptain, DuplicateSlot or
  // DuplicateInstance; Engine::InvalidOperationError for a captain owned twice.
  static Core::ArenaTeam Build(const Core::ArenaProgressionContent& content, const Core::ArenaPlayerProgress& progress,
                               std::span<const std::string> formation);
  // The research rows in force for a robot tier, in the content's research order (all at once:
  // no caller stops early).
  static std::vector<Core::ArenaStatRow> ResearchEffects(const Core::ArenaProgressionContent& content,
                                                         const std::map<std::string, int32_t>& progress, int32_t tier);
  // Each (source, scope key) group summed in single precision, capped by the target's cap.
  static double Sum(std::span<const Core::ArenaStatRow> rows, Core::ModifierTarget target);
  // Owned captains the growth catalogue lacks are left out, with a warning.
  static double StrongestLegalPower(const Core::ArenaProgressionContent& content,
                                    const Core::ArenaPlayerProgress& progress);
};

}  // namespace QuarnHalvane::Arena
