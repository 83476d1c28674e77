#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/squad_state.h"

namespace QuarnHalvane::Combat::Squads {

// Squads of a team picked in slot order, held in place: the battle picks lists like this for
// every shot and every cast, and a team stands at most five squads in its rows.
class SquadList {
 public:
  void push_back(SquadState* squad) { items[count++] = squad; }
  SquadState* const* begin() const { return items.data(); }
  SquadState* const* end() const { return items.data() + count; }
  SquadState* const* data() const { return items.data(); }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  SquadState* front() const { return items[0]; }
  std::vector<SquadState*> ToVector() const { return {begin(), end()}; }

 private:
  std::array<SquadState*, SquadSlotCount> items{};
  std::size_t count = 0;
};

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
  static constexpr std::array<SquadSlot, 3> BackOrder{SquadSlot::BackLeft, SquadSlot::BackCenter, SquadSlot::BackRight};
  static constexpr std::array<SquadSlot, 5> AllSlots{SquadSlot::FrontLeft, SquadSlot::FrontRight, SquadSlot::BackLeft,
                                                     SquadSlot::BackCenter, SquadSlot::BackRight};
  // The slots' numbers run through the front row and then the back: the row walks rely on it.
  static_assert(static_cast<int>(SquadSlot::FrontLeft) == 0 && static_cast<int>(SquadSlot::FrontRight) == 1 &&
                static_cast<int>(SquadSlot::BackLeft) == 2 && static_cast<int>(SquadSlot::BackCenter) == 3 &&
                static_cast<int>(SquadSlot::BackRight) == 4 && SquadSlotCount == 5);

  const std::string& OwnerId() const { return ownerId; }
  // In the order of the input snapshots: shooting order and captain look-up.
  const std::vector<std::unique_ptr<SquadState>>& Squads() const { return squads; }

  bool IsWiped() const;
  bool HasLivingFront() const {
    for (SquadSlot slot : FrontOrder) {
      const SquadState* squad = At(slot);
      if (squad && squad->IsAlive()) return true;
    }
    return false;
  }
  SquadState* At(SquadSlot slot) const {
    const auto index = static_cast<std::size_t>(slot);
    return index < bySlot.size() ? bySlot[index] : AtOtherSlot(slot);
  }
  // The squads of the five slots in slot order, null where none stands.
  const std::array<SquadState*, SquadSlotCount>& BySlot() const { return bySlot; }
  SquadState* ByCaptain(const std::string& captainId) const;
  // Living squads in slot order.
  std::vector<SquadState*> Living() const { return LivingSquads().ToVector(); }
  SquadList LivingSquads() const {
    SquadList living;
    AddLivingSquads(living);
    return living;
  }
  // Adds them to a list the caller keeps, which then needs no copy.
  void AddLivingSquads(SquadList& into) const {
    for (SquadState* squad : bySlot) {
      if (squad && squad->IsAlive()) into.push_back(squad);
    }
  }
  // The living squad with the lowest absolute health among the slots; earlier slot on ties.
  SquadState* LivingIn(std::span<const SquadSlot> order) const;
  SquadState* LowestHealthRatio() const;
  // The living front row, or the living back row once the whole front has fallen.
  std::vector<SquadState*> ReachableTargets() const { return Reachable().ToVector(); }
  SquadList Reachable() const {
    // One walk over the slots, front row first; the back row only when no front squad stands.
    SquadList targets;
    for (std::size_t i = 0; i < bySlot.size(); ++i) {
      if (i == FrontOrder.size() && !targets.empty()) break;
      SquadState* squad = bySlot[i];
      if (squad && squad->IsAlive()) targets.push_back(squad);
    }
    return targets;
  }
  // Target of a shot at this team in ordinary battles: first marked of the row, else weakest.
  SquadState* SelectTarget() const;
  // The slot's lane: -1 left, 0 centre, +1 right; 0 for a slot outside the five.
  static int Horizontal(SquadSlot slot);
  // Target of a shot at this team in arena battles, fired from the attacker's slot.
  SquadState* SelectArenaTarget(SquadSlot attacker, bool mirrorTieOrder) const {
    return SelectArenaTarget(attacker, mirrorTieOrder, Reachable());
  }
  // The same among this team's Reachable(), for shots that share it.
  static SquadState* SelectArenaTarget(SquadSlot attacker, bool mirrorTieOrder, const SquadList& reachable);

  // A new team from the same snapshots carrying this team's run-time state, to try a skill on.
  SquadTeam CopyRuntime() const;
  // Takes over the run-time state of a team built from the same snapshots (a CopyRuntime of it,
  // or the team itself), squad by squad of the same slot.
  void CopyRuntimeFrom(const SquadTeam& source);
  void ExpireEffects(double time);
  void ClearAllEffects();
  // Runs four times an arena instant, and no skill makes such an aura: the look for one is
  // written out here.
  void RemoveDeadSourceAuras() {
    for (const auto& squad : squads) {
      if (squad->HasSourceBoundEffects()) {
        RemoveDeadSourceAurasFrom(*squad);
      }
    }
  }

 private:
  void RemoveDeadSourceAurasFrom(SquadState& squad);
  SquadTeam(std::string ownerId, std::span<const std::shared_ptr<const SquadSnapshot>> squads);
  SquadState* AtOtherSlot(SquadSlot slot) const;

  std::string ownerId;
  std::vector<std::unique_ptr<SquadState>> squads;
  std::array<SquadState*, SquadSlotCount> bySlot{};
  // Squads standing in a slot outside the five: in no row, so never a target; they still shoot.
  std::vector<SquadState*> otherSlots;
};

}  // namespace QuarnHalvane::Combat::Squads
