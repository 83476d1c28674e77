/*
 * Reserves one march slot for automatic rallies and keeps the local save in step with the server's
 * replies about it. ConfigureAutoRally checks the fleet and records a pending command, to which a
 * later reply carries the receipt. ValidateAutoRallyReply changes nothing and throws on data that
 * does not fit, while ApplyAutoRally books the returned trips and refills the slot. ApplyAutoRally
 * dereferences fields that only the validation checks, so the validation has to come first for the
 * same reply. Both select their data through Matching and Trips, so they look at the same
 * reservation and the same trips.
 */
#include "colony_link/colony_auto_rally.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "alliance/alliance_service.h"
#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_session.h"
#include "colony_link/return_checks.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/production_modifier_record.h"
#include "economy/production/modifier_service.h"
#include "engine/crypto/guid.h"
#include "fleets/fleet_travel_speed.h"
#include "fleets/mission_hull_rules.h"
#include "frontier/rally_dispatch_207.h"
#include "frontier/shared_world_dispatch.h"

namespace QuarnHalvane::ColonyLink {

namespace AutoRally {

// Both sides must hold an instruction, with the same id and the local profile. The pointer leads
// into the reply and is valid only as long as the reply is.
const Core::AutoRallyInstruction* Matching(const Core::ColonyLinkSave& state, const Core::ColonyLinkReply& reply) {
  if (!state.AutoRally || !reply.AutoRally) return nullptr;
  const Core::AutoRallyInstruction& instruction = *reply.AutoRally;
  return instruction.Id == state.AutoRally->Id && instruction.Profile == state.Profile ? &instruction : nullptr;
}

// Keeps only completed trips of this account and profile that were registered under the
// instruction's id. The pointers lead into reply.Expeditions.
std::vector<const Core::ColonyExpedition*> Trips(const Core::ColonyLinkSave& state, const Core::ColonyLinkReply& reply,
                                                 const Core::AutoRallyInstruction& instruction) {
  std::vector<const Core::ColonyExpedition*> trips;
  for (const Core::ColonyExpedition& expedition : reply.Expeditions) {
    if (expedition.Owner != reply.Account || expedition.Profile != state.Profile || !expedition.Complete) continue;
    if (!expedition.AutoRegistration || *expedition.AutoRegistration != instruction.Id) continue;
    // ApplyAutoRally records each booked order id in Applied, so a trip the server sends again is
    // left out here.
    if (state.Applied && state.Applied->Contains(expedition.Order.Id)) continue;
    trips.push_back(&expedition);
  }
  return trips;
}

}  // namespace AutoRally

namespace {

using ReturnChecks::CountOf;
using ReturnChecks::KeyOf;

// An empty orderId means the refusal concerns the reservation as a whole rather than one trip.
// Being noreturn, it lets callers use the checked values straight after the test.
[[noreturn]] void Refuse(const char* text, std::string orderId = {}) {
  throw ColonyLinkRefusal(text, std::move(orderId));
}

// Ships per unit key; a key listed twice counts as one entry of both counts.
std::map<std::string, int64_t> CountsOf(const std::vector<Core::FleetInventoryEntry>& entries) {
  std::map<std::string, int64_t> counts;
  for (const Core::FleetInventoryEntry& entry : entries) counts[KeyOf(entry)] += entry.Count;
  return counts;
}

// Either hold counts, but only with something in it: a cargo record whose total is 0 does not
// block the reservation.
bool CarriesCargo(const Core::FleetSlotSaveData& slot) {
  return (slot.Cargo && slot.Cargo->Total() > 0) || (slot.LegacyCargo && slot.LegacyCargo->Total() > 0);
}

}  // namespace

// Returns nullopt when the command was taken and otherwise a text for the player. Releasing does
// not free the slot at once: it only queues a command, and ApplyAutoRally ends the reservation
// when a reply shows it disabled with no busy order.
std::optional<std::string> ColonyWorldLink::ConfigureAutoRally(int32_t index, bool enable) {
  // A pending command blocks the next one, so a receipt has at most one command to be matched
  // with.
  if (networkBusy || session.ServerBusy() || session.HasPendingPvp() || state.PendingAutoRally)
    return std::string(AutoRally::BusyText);
  if (session.IsSaveBlocked()) return std::string(AutoRally::SaveBlockedText);

  if (!enable) {
    if (!state.AutoRally) return std::string(AutoRally::NoReservationText);
    Core::AutoRallyCommand release;
    release.Id = Engine::Guid::NewGuid().ToString();
    release.Enable = false;
    // The release has an id of its own for the receipt to match; Registration names the
    // reservation it ends.
    release.Registration = state.AutoRally->Id;
    state.PendingAutoRally = std::move(release);
    // If saving throws, the pending command is taken back, so memory does not hold a command that
    // was never saved.
    try {
      session.SaveNow();
    } catch (...) {
      state.PendingAutoRally.reset();
      throw;
    }
    return std::nullopt;
  }

  if (state.AutoRally) return std::string(AutoRally::ReservedText);
  const Alliance::AllianceService* alliance = session.AllianceService();
  if (alliance == nullptr || !alliance->IsMember()) return std::string(AutoRally::NoAllianceText);
  Core::FleetSlotSaveData* slot = session.Slot(index);
  const Core::GameDatabase* database = session.Database();
  const bool damaged =
      slot != nullptr && std::any_of(slot->Entries.begin(), slot->Entries.end(),
                                     [](const Core::FleetUnitEntry& entry) { return entry.DamagedCount > 0; });
  // The null test has to come first, as the later ones read the slot. Every failure here gives the
  // player the same text.
  if (slot == nullptr || slot->State != Core::FleetSlotState::Allocated || slot->Entries.empty() ||
      CarriesCargo(*slot) || damaged || !Fleets::MissionHullRules::CanOpenFire(slot, database) ||
      Fleets::MissionHullRules::FirstIllegalInColonyAttack(slot, database))
    return std::string(AutoRally::SlotText);

  // One time stamp serves the navigation, bonus and speed lookups, so all of them see the
  // modifiers at the same moment.
  const int64_t now = session.Now();
  const Economy::ModifierService* modifiers = session.Modifiers();
  Core::ColonyDispatch built;
  // This id becomes that of the dispatch, the command and the instruction. Receipt matching,
  // Matching and the AutoRegistration test in Trips all depend on it.
  built.Id = Engine::Guid::NewGuid().ToString();
  built.Operation = "rally-join";
  built.Slot = index;
  built.FluxCost = 0;
  built.Fleet.AssignedCaptainId = slot->AssignedCaptainId;
  // Healthy counts describe the whole fleet, since slots with damaged ships were turned away
  // above.
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    built.Fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
  built.Captains = session.Captains();
  if (modifiers != nullptr)
    for (const Core::ProductionModifier& modifier : modifiers->All())
      built.Modifiers.push_back(Core::ProductionModifierRecord::From(modifier));
  built.Navigation =
      modifiers != nullptr ? modifiers->GetAdditive(Core::ModifierTarget::DistancePenaltySaving, now) : 0.0;
  const double bonus = Fleets::FleetTravelSpeed::MissionBonus(modifiers, now, Core::TargetKind::Creature, false, true);
  built.Speed = Fleets::FleetTravelSpeed::EffectiveOf(slot, database, modifiers, now, bonus);
  // The command and the local instruction both take their template from this one copy, so what is
  // requested and what later replies are checked against start out equal.
  const Core::ColonyDispatch copy = Frontier::SharedWorldDispatch::DeepCopy(built);

  Core::AutoRallyCommand command;
  command.Id = copy.Id;
  command.Template = copy;
  command.Enable = true;
  Core::AutoRallyInstruction instruction;
  instruction.Id = copy.Id;
  instruction.Profile = state.Profile;
  instruction.Alliance = alliance->Membership().AllianceId().value_or("");
  instruction.Template = copy;
  instruction.Enabled = true;
  return Frontier::RallyDispatch207::PrepareOffice(
      state, slot, &instruction, &command, [this] { return Persist(); }, protocols.Rally);
}

// Throws ColonyLinkRefusal at the first mismatch and returns quietly when the reply does not
// concern the local reservation. Being const, it leaves the saved state as it was for a refused
// reply.
void ColonyWorldLink::ValidateAutoRallyReply(const Core::ColonyLinkReply& reply) const {
  const Core::AutoRallyInstruction* instruction = AutoRally::Matching(state, reply);
  if (instruction == nullptr) return;
  const Core::AutoRallyInstruction& local = *state.AutoRally;
  const int32_t reserved = local.Template.Slot;
  // The slot must still be locked, and the sequence may repeat but not go back: with 5 held
  // locally, 5 and 6 pass and 4 is refused.
  const Core::FleetSlotSaveData* slot = session.Slot(reserved);
  if (slot == nullptr || slot->State != Core::FleetSlotState::SharedWorld || instruction->Template.Slot != reserved ||
      instruction->Sequence < local.Sequence ||
      instruction->Template.Fleet.AssignedCaptainId != local.Template.Fleet.AssignedCaptainId)
    Refuse(AutoRally::LockText);

  // The fleet may shrink through losses but not grow. With 20 warships held, 17 passes, while 21,
  // 0 or a second entry for the same key is refused; a type that is wholly lost must be missing
  // from the list.
  const std::map<std::string, int64_t> healthy = CountsOf(local.Template.Fleet.Entries);
  std::set<std::string> listed;
  for (const Core::FleetInventoryEntry& entry : instruction->Template.Fleet.Entries) {
    const std::string key = KeyOf(entry);
    const auto held = healthy.find(key);
    if (!listed.insert(key).second || held == healthy.end() || entry.Count <= 0 || entry.Count > held->second)
      Refuse(AutoRally::CompositionText);
  }

  const std::vector<const Core::ColonyExpedition*> trips = AutoRally::Trips(state, reply, *instruction);
  // Trips filters by what was applied earlier, so it would let the same order through twice within
  // one reply, and its ships and cargo would be booked twice.
  std::set<std::string_view> seen;
  for (const Core::ColonyExpedition* trip : trips)
    if (!seen.insert(trip->Order.Id).second) Refuse(AutoRally::RepeatedText, trip->Order.Id);

  const Core::GameDatabase* database = session.Database();
  for (const Core::ColonyExpedition* trip : trips) {
    const std::string& id = trip->Order.Id;
    if (instruction->HullAuthority207)
      if (std::optional<std::string> text = Frontier::RallyDispatch207::ValidateReturn(
              reply.Account, state.Profile, &trip->Order, trip, true, instruction->Id))
        throw ColonyLinkRefusal(*text, id);
    // ApplyAutoRally dereferences Carrier without a test and relies on this one.
    if (!trip->Carrier || trip->Order.Fleet.Entries.empty() || trip->Order.Slot != reserved)
      Refuse(AutoRally::CargoText, id);
    const Core::TestColony& carrier = *trip->Carrier;
    // The finite test is needed beside the sign test, because NaN compares false with 0 and would
    // otherwise spoil the stored sum. Without a database, any listed resource is refused.
    for (const auto& [resource, amount] : carrier.Resources)
      if (!std::isfinite(amount) || amount < 0 || database == nullptr || database->GetResource(resource) == nullptr)
        Refuse(AutoRally::CargoText, id);
    // Ships may come back only under unit keys that were sent out, whether ready or damaged.
    const std::map<std::string, int64_t> sent = CountsOf(trip->Order.Fleet.Entries);
    for (const auto* counts : {&carrier.Ready, &carrier.Damaged})
      for (const auto& [key, count] : *counts)
        if (!sent.contains(key)) Refuse(AutoRally::ShipText, id);
    // Losses are allowed, gains are not: of 10 sent, 6 ready and 3 damaged pass with one lost, but
    // 8 ready and 3 damaged make 11 and are refused.
    for (const auto& [key, count] : sent) {
      const int64_t ready = CountOf(carrier.Ready, key);
      const int64_t damaged = CountOf(carrier.Damaged, key);
      if (ready < 0 || damaged < 0 || ready + damaged > count) Refuse(AutoRally::CountText, id);
    }
    // A trip without a battle is accepted; one with a battle must show the carrier's own side.
    if (trip->Battle) {
      if (ReturnChecks::SideOf(*trip->Battle, carrier.Id) == nullptr) Refuse(AutoRally::BattleMissingText, id);
      // The trip's report always names a creature slot, filed after the ships came home.
      if (!ReturnChecks::CreatureFits(trip->TargetX, trip->TargetY, trip->CreatureLevel, trip->CreatureVariant))
        Refuse(ReturnChecks::BattleText, id);
    }
  }
}

// Returns whether the saved state changed. It handles the receipt first, then the trips, then the
// slot and the reservation.
bool ColonyWorldLink::ApplyAutoRally(const Core::ColonyLinkReply& reply) {
  bool changed = false;
  if (state.PendingAutoRally && reply.AutoRallyReceipt && reply.AutoRallyReceipt->Id == state.PendingAutoRally->Id) {
    // A rejected enable unlocks the slot with its ships still in it and drops the reservation. A
    // rejected release only clears the pending command, so the reservation stays and the player
    // can try again.
    if (reply.AutoRallyReceipt->Error && state.PendingAutoRally->Enable && state.AutoRally) {
      if (Core::FleetSlotSaveData* slot = session.Slot(state.AutoRally->Template.Slot))
        slot->State = Core::FleetSlotState::Allocated;
      state.AutoRally.reset();
    }
    state.PendingAutoRally.reset();
    changed = true;
  }

  // Looked up after the receipt, so a reservation just dropped gives null and the rest is skipped.
  const Core::AutoRallyInstruction* instruction = AutoRally::Matching(state, reply);
  if (instruction == nullptr) return changed;
  const int32_t reserved = state.AutoRally->Template.Slot;
  Core::FleetSlotSaveData* slot = session.Slot(reserved);
  if (slot == nullptr || slot->State != Core::FleetSlotState::SharedWorld || instruction->Template.Slot != reserved)
    Refuse(AutoRally::LockText);

  std::vector<const Core::ColonyExpedition*> trips = AutoRally::Trips(state, reply, *instruction);
  // Books trips by completion time, with the order id breaking ties, so the result does not depend
  // on the order in the reply.
  std::stable_sort(trips.begin(), trips.end(), [](const Core::ColonyExpedition* a, const Core::ColonyExpedition* b) {
    return a->CompletedAt != b->CompletedAt ? a->CompletedAt < b->CompletedAt : a->Order.Id < b->Order.Id;
  });
  const bool serverEconomy = session.ServerColonyEconomy();
  for (const Core::ColonyExpedition* trip : trips) {
    const Core::TestColony& carrier = *trip->Carrier;
    // Damaged ships come home for repair, once per unit key; the healthy wait in the slot.
    std::set<std::string> added;
    // The damaged count is a total per key. If a fleet lists one key twice and 3 ships are
    // damaged, adding it for each entry would bring home 6.
    for (const Core::FleetInventoryEntry& entry : trip->Order.Fleet.Entries) {
      const std::string key = KeyOf(entry);
      if (!entry.UnitId || !added.insert(key).second) continue;
      const int64_t damaged = CountOf(carrier.Damaged, key);
      if (damaged > 0) session.AddShips(*entry.UnitId, entry.Tier, 0, static_cast<int32_t>(damaged));
    }
    if (trip->Battle) {
      FileBattle(*trip, Core::FleetCargo{}, 0, trip->Order.Target);
      session.SharedWorldReturned(*trip);
    }
    // While the server owns the economy it keeps the cargo; taking it here too would pay twice.
    if (!serverEconomy) {
      if (!state.Unloaded) state.Unloaded.emplace();
      // Adds to what is already waiting: 300 held and 50 brought give 350, and a resource not yet
      // held starts from 0.
      for (const auto& [resource, amount] : carrier.Resources) {
        const double* held = state.Unloaded->Find(resource);
        state.Unloaded->insert_or_assign(resource, (held != nullptr ? *held : 0.0) + amount);
      }
    }
    if (!state.Applied) state.Applied.emplace();
    state.Applied->Insert(trip->Order.Id);
  }
  if (!trips.empty()) changed = true;

  // The slot is rebuilt from the server's template instead of being reduced by each trip's losses,
  // and this happens even when no trip came back. The damaged ships were handed over above, so
  // only healthy counts go in.
  slot->Entries.clear();
  for (const Core::FleetInventoryEntry& entry : instruction->Template.Fleet.Entries) {
    Core::FleetUnitEntry refilled;
    refilled.UnitId = entry.UnitId;
    refilled.Tier = entry.Tier;
    refilled.HealthyCount = entry.Count;
    slot->Entries.push_back(std::move(refilled));
  }
  // A slot without ships must not keep its captain assigned.
  if (slot->Entries.empty())
    slot->AssignedCaptainId.reset();
  else
    slot->AssignedCaptainId = instruction->Template.Fleet.AssignedCaptainId;

  // A disabled reservation ends only once no order is busy; until then the slot stays locked for
  // the fleet still under way. The return also keeps the code below from reading the reservation
  // just reset.
  if (!instruction->Enabled && !instruction->BusyOrder) {
    slot->State = slot->Entries.empty() ? Core::FleetSlotState::Empty : Core::FleetSlotState::Allocated;
    state.AutoRally.reset();
    return true;
  }
  const Core::AutoRallyInstruction& local = *state.AutoRally;
  // Compared before the assignment, because local refers to state.AutoRally itself and would
  // afterwards equal the instruction.
  changed |= instruction->Sequence != local.Sequence || instruction->Enabled != local.Enabled ||
             instruction->BusyOrder != local.BusyOrder || instruction->Reason != local.Reason;
  // The stored copy is the baseline for the next validation: once 17 of 20 warships are recorded,
  // a later reply with 18 is refused.
  state.AutoRally = *instruction;
  return changed;
}

}  // namespace QuarnHalvane::ColonyLink
