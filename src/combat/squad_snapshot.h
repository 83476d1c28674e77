#pragma once

#include <string>
#include <vector>

#include "combat/squad_battle_rules.h"
#include "combat/squad_health_window.h"
#include "combat/squad_slot.h"

namespace QuarnHalvane::Combat::Squads {

// Level table of plain squads.
struct SquadStats {
  static constexpr double BaseAttack = 100;
  static constexpr double BaseDefense = 100;
  static constexpr double BaseHealth = 1200;
  static constexpr double GrowthPerLevel = 0.03;
  static constexpr int MaxLevel = 300;

  static double LevelMultiplier(int level);
  static double AttackAt(int level);
  static double DefenseAt(int level);
  static double HealthAt(int level);
};

// The input of one squad: callers fill it before the battle, the battle only reads it.
struct SquadSnapshot {
  std::string CaptainId;
  // Carried for the callers' records and screens; the battle does not read them.
  int CaptainLevel = 0;
  int CaptainStars = 0;
  int CaptainCategory = 0;
  int CaptainGrowthVersion = 0;
  SquadSlot Slot = SquadSlot::FrontLeft;
  double Attack = 0;
  double Defense = 0;
  double Health = 0;
  // 0 or less: one undivided body.
  int SimulationUnits = 0;
  // Used only when SimulationUnits is 1 or more.
  double ArenaSalvoFactor = 1;
  bool SkillsEnabled = true;
  // Read only when SimulationUnits is 1 or more.
  std::vector<SquadHealthWindow> ArenaHealthWindows;
  double DamageReduction = 0;
  double AttackIntervalSeconds = SquadBattleRules::DefaultAttackInterval;
  int SkillRank = 1;

  // Throws SquadArgumentError when the squad cannot take part in a battle.
  void Validate() const;

  static SquadSnapshot FromLevel(std::string captainId, SquadSlot slot, int level, double damageReduction,
                                 int skillRank);
};

}  // namespace QuarnHalvane::Combat::Squads
