/*
 * Builds the squads of one side from their snapshots and answers who still stands and whom to hit.
 * The public input forms all end in the constructor that takes a span, which validates each
 * snapshot and creates its state. The list of squads owns the states, while the slot tables hold
 * plain pointers into it. The selection methods read health and marks from the states and return
 * null when no squad qualifies. CopyRuntime sets up a second team on the same snapshots and
 * carries the run-time values over.
 */
#include "combat/squad_team.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "combat/squad_argument_error.h"

namespace QuarnHalvane::Combat::Squads {

namespace {

// Meant for known slots only; an outside value would index past the tables.
std::size_t Index(SquadSlot slot) { return static_cast<std::size_t>(slot); }

bool IsKnownSlot(SquadSlot slot) {
  const int value = static_cast<int>(slot);
  return value >= 0 && value < SquadSlotCount;
}

// A slot outside the five has no name and is written as its number.
std::string SlotText(SquadSlot slot) {
  return IsKnownSlot(slot) ? std::string(SquadSlotName(slot)) : std::to_string(static_cast<int>(slot));
}

// The copies share one block: a team is built for every battle.
std::vector<std::shared_ptr<const SquadSnapshot>> Share(const std::vector<SquadSnapshot>& squads) {
  const auto copies = std::make_shared<const std::vector<SquadSnapshot>>(squads);
  std::vector<std::shared_ptr<const SquadSnapshot>> shared;
  shared.reserve(copies->size());
  // Each pointer refers to one element but shares ownership of the whole vector, so a single
  // surviving snapshot keeps all of them in memory.
  for (const SquadSnapshot& snapshot : *copies) shared.emplace_back(copies, &snapshot);
  return shared;
}

}  // namespace

SquadTeam::SquadTeam(std::string ownerId, const std::vector<std::shared_ptr<const SquadSnapshot>>& squads)
    : SquadTeam(std::move(ownerId), std::span<const std::shared_ptr<const SquadSnapshot>>(squads)) {}

SquadTeam::SquadTeam(std::string ownerId, const std::vector<SquadSnapshot>& squads)
    : SquadTeam(std::move(ownerId), Share(squads)) {}

SquadTeam::SquadTeam(std::string ownerId, std::span<const std::shared_ptr<const SquadSnapshot>> input)
    : ownerId(std::move(ownerId)) {
  squads.reserve(input.size());
  for (const std::shared_ptr<const SquadSnapshot>& snapshot : input) {
    if (!snapshot) continue;
    snapshot->Validate();
    // Asked before the squad is added, as afterwards the lookup would find the squad itself.
    if (At(snapshot->Slot) != nullptr) {
      throw SquadArgumentError(SquadArgumentErrorKind::Invalid, "squads",
                               fmt::format("Slot {} is taken. One captain per slot, and the same "
                                           "captain may not stand in two.",
                                           SlotText(snapshot->Slot)));
    }
    squads.push_back(std::make_unique<SquadState>(snapshot));
    if (IsKnownSlot(snapshot->Slot)) {
      // The states live on the heap, so these pointers stay valid when the owning list grows or
      // moves.
      bySlot[Index(snapshot->Slot)] = squads.back().get();
    } else {
      otherSlots.push_back(squads.back().get());
    }
  }
  // Null entries were skipped above, so a list of nothing but nulls ends here too.
  if (squads.empty()) {
    throw SquadArgumentError(SquadArgumentErrorKind::Invalid, "squads", "A team needs at least one Squad.");
  }
}

bool SquadTeam::IsWiped() const {
  for (const auto& squad : squads) {
    if (squad->IsAlive()) return false;
  }
  return true;
}

SquadState* SquadTeam::AtOtherSlot(SquadSlot slot) const {
  for (SquadState* squad : otherSlots) {
    if (squad->Slot() == slot) return squad;
  }
  return nullptr;
}

// Fallen squads are returned as well, so callers that need a living one must check.
SquadState* SquadTeam::ByCaptain(const std::string& captainId) const {
  for (const auto& squad : squads) {
    if (squad->CaptainId() == captainId) return squad.get();
  }
  return nullptr;
}

// Compares absolute health, and on a tie the earlier slot in the given order stays.
SquadState* SquadTeam::LivingIn(std::span<const SquadSlot> order) const {
  SquadState* best = nullptr;
  for (SquadSlot slot : order) {
    SquadState* squad = At(slot);
    if (!squad || !squad->IsAlive()) continue;
    if (!best || squad->Health < best->Health) best = squad;
  }
  return best;
}

// Unlike LivingIn, this goes by the share of health left: 500 of 1000 comes before 300 of 400.
SquadState* SquadTeam::LowestHealthRatio() const {
  SquadState* best = nullptr;
  for (SquadSlot slot : AllSlots) {
    SquadState* squad = At(slot);
    if (!squad || !squad->IsAlive()) continue;
    if (!best || squad->HealthRatio() < best->HealthRatio()) best = squad;
  }
  return best;
}

SquadState* SquadTeam::SelectTarget() const {
  // One walk over the slots, front row first: the first marked squad wins, else the weakest
  // (LivingIn); the back row is reached only when no front squad stands.
  SquadState* weakest = nullptr;
  for (std::size_t i = 0; i < bySlot.size(); ++i) {
    // A living front squad ends the walk here, so even a marked squad in the back row is not
    // considered.
    if (i == FrontOrder.size() && weakest) break;
    SquadState* squad = bySlot[i];
    if (!squad || !squad->IsAlive()) continue;
    if (squad->IsMarked()) return squad;
    if (!weakest || squad->Health < weakest->Health) weakest = squad;
  }
  return weakest;
}

int SquadTeam::Horizontal(SquadSlot slot) {
  // Looked up rather than switched on: every arena shot asks it for each squad within reach.
  static constexpr std::array<int, SquadSlotCount> lanes{-1, 1, -1, 0, 1};
  // Slots outside the known ones count as the middle lane.
  return IsKnownSlot(slot) ? lanes[Index(slot)] : 0;
}

// A mark comes first, then the nearer lane. On a full tie the earlier candidate stays unless
// mirrorTieOrder favours the higher slot: from lane 0, lanes -1 and 1 are equally far. Life is not
// checked, so the caller must pass only squads that may be hit.
SquadState* SquadTeam::SelectArenaTarget(SquadSlot attacker, bool mirrorTieOrder, const SquadList& reachable) {
  SquadState* best = nullptr;
  int bestDistance = 0;
  const int lane = Horizontal(attacker);
  for (SquadState* candidate : reachable) {
    const int distance = std::abs(Horizontal(candidate->Slot()) - lane);
    if (!best) {
      best = candidate;
      bestDistance = distance;
      continue;
    }
    const bool candidateMarked = candidate->IsMarked();
    const bool bestMarked = best->IsMarked();
    bool replace = false;
    // When just one of the two is marked, distance plays no part: a marked squad two lanes away
    // beats an unmarked one straight ahead.
    if (candidateMarked != bestMarked) {
      replace = candidateMarked;
    } else if (distance < bestDistance) {
      replace = true;
    } else if (distance == bestDistance) {
      // Candidates come in slot order, so a later one stands in a higher slot.
      replace = mirrorTieOrder && static_cast<int>(candidate->Slot()) > static_cast<int>(best->Slot());
    }
    if (replace) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

SquadTeam SquadTeam::CopyRuntime() const {
  std::vector<std::shared_ptr<const SquadSnapshot>> snapshots;
  snapshots.reserve(squads.size());
  for (const auto& squad : squads) snapshots.push_back(squad->Snapshot);
  SquadTeam copy(ownerId, std::span<const std::shared_ptr<const SquadSnapshot>>(snapshots));
  copy.CopyRuntimeFrom(*this);
  return copy;
}

// Squads are matched by slot without a null check, so this team must have a squad in every slot
// the source fills.
void SquadTeam::CopyRuntimeFrom(const SquadTeam& source) {
  for (const auto& squad : source.squads) At(squad->Slot())->CopyRuntimeFrom(*squad);
}

void SquadTeam::ExpireEffects(double time) {
  for (const auto& squad : squads) squad->ExpireEffects(time);
}

void SquadTeam::ClearAllEffects() {
  for (const auto& squad : squads) squad->ClearEffects();
}

void SquadTeam::RemoveDeadSourceAurasFrom(SquadState& squad) {
  // A copy is walked because RemoveEffect erases from the squad's own list, which would invalidate
  // the loop.
  const std::vector<SquadEffectPtr> effects = squad.Effects();
  for (const SquadEffectPtr& effect : effects) {
    if (!effect->RequiresLivingSource()) continue;
    const SquadState* source = ByCaptain(effect->SourceCaptainId());
    // Sources are sought in this team alone, so an aura whose captain is not in it goes as well.
    if (!source || !source->IsAlive()) squad.RemoveEffect(effect.get());
  }
}

}  // namespace QuarnHalvane::Combat::Squads
