#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/squad_state.h"

namespace QuarnHalvane::Combat::Squads {

// One side of a squad battle: squads in the five slots, at most one per slot. A slot outside
// the five is accepted; its squad stands in neither row.
class SquadTeam {
 public:
  // Null entries are skipped. Throws SquadArgumentError for an invalid squad, a taken slot or
  // an empty team.
  SquadTeam(std::string ownerId, const std::vector<std::shared_ptr<const SquadSnapshot>>& squads);
  SquadTeam(std::string ownerId, const std::vector<SquadSnapshot>& squads);

  SquadTeam(const SquadTeam&) = delete;
  SquadTeam& operator=(const SquadTeam&) = delete;
  SquadTeam(SquadTeam&&) = default;
  SquadTeam& operator=(SquadTeam&&) = default;

  static constexpr std::array<SquadSlot, 2> FrontOrder{SquadSlot::FrontLeft, SquadSlot::FrontRight};
  static constexpr std::array<SquadSlot, 3> BackOrder{SquadSlot::BackLeft, SquadSlot::BackCenter,
                                                      SquadSlot::BackRight};
  static constexpr std::array<SquadSlot, 5> AllSlots{SquadSlot::FrontLeft, SquadSlot::FrontRight,
                                                     SquadSlot::BackLeft, SquadSlot::BackCenter,
                                                     SquadSlot::BackRight};

  const std::string& OwnerId() const { return ownerId; }
  // In the order of the input snapshots: shooting order and captain look-up.
  const std::vector<std::unique_ptr<SquadState>>& Squads() const { return squads; }

  bool IsWiped() const;
  bool HasLivingFront() const;
  SquadState* At(SquadSlot slot) const;
  SquadState* ByCaptain(const std::string& captainId) const;
  // Living squads in slot order.
  std::vector<SquadState*> Living() const;
  // The living squad with the lowest absolute health among the slots; earlier slot on ties.
  SquadState* LivingIn(std::span<const SquadSlot> order) const;
  SquadState* LowestHealthRatio() const;
  // The living front row, or the living back row once the whole front has fallen.
  std::vector<SquadState*> ReachableTargets() const;
  // Target of a shot at this team in ordinary battles: first marked of the row, else weakest.
  SquadState* SelectTarget() const;
  // The slot's lane: -1 left, 0 centre, +1 right; 0 for a slot outside the five.
  static int Horizontal(SquadSlot slot);
  // Target of a shot at this team in arena battles, fired from the attacker's slot.
  SquadState* SelectArenaTarget(SquadSlot attacker, bool mirrorTieOrder) const;

  // A new team from the same snapshots carrying this team's run-time state, to try a skill on.
  SquadTeam CopyRuntime() const;
  void ExpireEffects(double time);
  void ClearAllEffects();
  void RemoveDeadSourceAuras();

 private:
  SquadTeam(std::string ownerId, std::span<const std::shared_ptr<const SquadSnapshot>> squads);

  std::string ownerId;
  std::vector<std::unique_ptr<SquadState>> squads;
  std::array<SquadState*, SquadSlotCount> bySlot{};
  // Squads standing in a slot outside the five: in no row, so never a target; they still shoot.
  std::vector<SquadState*> otherSlots;
};

}  // namespace QuarnHalvane::Combat::Squads
