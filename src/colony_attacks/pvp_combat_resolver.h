#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "colony_attacks/pvp_resolution_result.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct CaptainRosterSaveData;
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Defence {
class RecoveryProtectionService;
}

namespace QuarnHalvane::Fleets {
class FleetAllocationService;
class FleetTravelService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::ColonyAttacks {

class ColonyCombatRegistry;
class IColonyCombatSource;
class IPvpReportSink;
class PvpAttackService;
class PvpPlunderService;

// Fights every colony attack that arrived and may be fought, in one sequence: both fleets built,
// the battle in the PvP ruleset, the PvP loss shares applied to the slot, the garrison and the
// structures, plunder, the fleet sent home, recovery protection, and one report for each side.
// Only a defender registered with the registry is fought; any other attack waits at its target
// with an error result, retried each settle and logged once per slot and leg. Nothing throws:
// fleets the battle library refuses end as an error, nothing changed. Battles are dated at the
// fleet's arrival, however late they are settled. Main thread only.
class PvpCombatResolver final : public Economy::ISettleParticipant {
 public:
  using RosterSource = std::function<const Core::CaptainRosterSaveData*()>;

  static constexpr const char* NothingWaiting = "No colony attack in that slot is waiting to be fought.";
  static constexpr const char* NobodyDefends = "Nobody is registered to defend that colony.";
  static constexpr const char* AttackOnItself = "A colony cannot resolve an attack on itself.";
  static constexpr const char* NotTheTarget = "The registered colony is not the object that was attacked.";
  static constexpr const char* EmptyAttacker = "The attacking fleet holds nothing.";

  // Throws Engine::ArgumentNullError naming the first missing one of "plunder", "reports",
  // "clock", "database", "fleets", "travel", "attacks", "registry" and "attacker"; the modifiers
  // (the attacking colony's then serve) and the roster may be missing. None is owned.
  PvpCombatResolver(const Core::GameClock* clock, const Core::GameDatabase* database,
                    Fleets::FleetAllocationService* fleets, Fleets::FleetTravelService* travel,
                    const PvpAttackService* attacks, const ColonyCombatRegistry* registry,
                    IColonyCombatSource* attacker, const Economy::ModifierService* modifiers, RosterSource roster,
                    PvpPlunderService* plunder, IPvpReportSink* reports);
  PvpCombatResolver(const PvpCombatResolver&) = delete;
  PvpCombatResolver& operator=(const PvpCombatResolver&) = delete;

  // True while the server decides colony battles: settling then fights nothing. Empty answers
  // false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  bool ServerDecides() const { return remoteAuthority && remoteAuthority(); }

  // Every slot ready to be fought, in slot order, each at min(its arrival, the time).
  void SettleUpTo(int64_t timestamp) override;
  void Settle();
  // The result is Last: valid until the next resolution. It holds the battle's whole report,
  // which a settle need not copy.
  const PvpResolutionResult& Resolve(int32_t slotIndex, int64_t timestamp);

  const std::optional<PvpResolutionResult>& Last() const { return last; }
  // Every resolution, errors too: listeners filter on IsResolved.
  Engine::Event<const PvpResolutionResult&>& Resolved() { return resolved; }

  // The defending garrison's damaged and lost hulls over all it fielded; 0 below one hull.
  static double DefenderCasualtyShare(const PvpResolutionResult& result);
  // After the battle: a breach protects the defender 1,800 s, a costly held defence 9,000 s, each
  // only when no protection runs at the time; the result keeps the end when one runs past it.
  static void GrantRecovery(Defence::RecoveryProtectionService* recovery, PvpResolutionResult& result, int64_t time);

 private:
  bool TryBuildAttacker(const Core::FleetSlotSaveData& slot, int64_t time,
                        std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error) const;
  // The battle and its losses; throws what the library refuses before anything changed.
  void Fight(PvpResolutionResult& result, Core::FleetSlotSaveData& slot, IColonyCombatSource& defender,
             const Combat::FleetSnapshot& attackerFleet, const Combat::FleetSnapshot& defenderFleet, int64_t time);
  const PvpResolutionResult& Finish(PvpResolutionResult& result);
  void WarnOnce(const PvpResolutionResult& result);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  Fleets::FleetAllocationService* fleets;
  Fleets::FleetTravelService* travel;
  const PvpAttackService* attacks;
  const ColonyCombatRegistry* registry;
  IColonyCombatSource* attacker;
  const Economy::ModifierService* modifiers;
  RosterSource roster;
  PvpPlunderService* plunder;
  IPvpReportSink* reports;
  std::function<bool()> remoteAuthority;
  std::optional<PvpResolutionResult> last;
  // The two reclassified sides, kept during one resolution for its reports.
  std::optional<Combat::CombatReportSide> away;
  std::optional<Combat::CombatReportSide> home;
  // The start of the leg each slot's last warning was about: an attack that cannot be fought is
  // retried every second, and said once.
  std::map<int32_t, int64_t> warnedLegs;
  Engine::Event<const PvpResolutionResult&> resolved;
};

}  // namespace QuarnHalvane::ColonyAttacks
