// The stock merge: plunder, convoy deliveries and returning fleets change the stock on the
// server while production and spending change it on the phone, so the stock is merged as
// numbers. A gain that does not fit into storage is loaded onto the slot that brought it home,
// to unload later rather than be lost.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "core/save/fleet_save_data.h"
#include "engine/json/json_record.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

using Refusal = ColonyPvpReconcile::Refusal;

// A net change smaller than this counts as none: subtracting stored doubles can leave a tiny
// remainder that nobody gained or lost.
constexpr double Negligible = 1e-9;
// A loss may exceed what the colony holds by up to this much and still be merged; MergeStock then
// clamps the buffer to zero.
constexpr double LossTolerance = 1e-7;
// Slot states are compared as the raw integers of the JSON, since the server's slots are never
// read into typed slots here.
constexpr int64_t EmptyState = 0;
constexpr int64_t UnloadingState = 5;

using CargoMember = int32_t Core::FleetCargo::*;

// The slot cargo field a resource id loads into; nullptr for a resource no hold carries.
CargoMember CargoField(const std::string& resource) {
  if (resource == "Metal") return &Core::FleetCargo::Metal;
  if (resource == "Ionex") return &Core::FleetCargo::Ionex;
  if (resource == "Water") return &Core::FleetCargo::Water;
  // The one id whose cargo field has a different name.
  if (resource == "EnergyCrystal") return &Core::FleetCargo::Crystal;
  return nullptr;
}

// The upper bound keeps the later cast to int32_t in range. Negative whole numbers pass too, so
// callers must hand in a positive amount, as GainOf does.
bool WholeUnits(double amount) {
  return std::isfinite(amount) && std::floor(amount) == amount && amount <= std::numeric_limits<int32_t>::max();
}

const Array* SlotsOf(const Object& document) { return ArrayOf(MemberOf(ObjectMember(&document, "Fleet"), "Slots")); }

// The first slot of that index wins. Duplicates are not noticed here but in HoldCargo, before
// anything is written.
const Object* SlotWithIndex(const Array* slots, int64_t index) {
  if (slots == nullptr) return nullptr;
  for (const Value& slot : *slots) {
    const Object* object = slot.TryGetObject();
    const Value* at = MemberOf(object, "SlotIndex");
    // TryGetInt64 yields an optional, and an empty one equals no index, so a number it cannot read
    // as an integer is passed over.
    if (at != nullptr && at->IsNumber() && at->TryGetInt64() == index) return object;
  }
  return nullptr;
}

// "Entries" non-empty; a value that is no list is taken as units still aboard.
bool HoldsUnits(const Object& slot) {
  const Value* entries = slot.Find("Entries");
  if (AbsentOrNull(entries)) return false;
  const Array* list = entries->TryGetArray();
  return list == nullptr || !list->empty();
}

// Empty or unloading: a slot that cargo may be put on.
bool AtHome(const Object& slot) {
  // A missing or unreadable state becomes nullopt, which equals neither constant, so such a slot
  // does not count as home.
  const Value* state = slot.Find("State");
  const std::optional<int64_t> read = state && state->IsNumber() ? state->TryGetInt64() : std::nullopt;
  return read == EmptyState || read == UnloadingState;
}

// Collects ids from both documents and both sections, each id once, in order of first sight. The
// baseline has to be included: a resource the server dropped altogether is a loss that its own
// document no longer names.
std::vector<std::string> ResourceIds(const Object& b, const Object& s) {
  std::vector<std::string> ids;
  for (const Object* document : {&b, &s}) {
    for (std::string_view section : {"Resources", "ProductionBuffer"}) {
      const Object* amounts = ObjectMember(ObjectMember(document, section), "Amounts");
      if (amounts == nullptr) continue;
      for (const Engine::Json::Member& member : *amounts)
        if (std::find(ids.begin(), ids.end(), member.Name) == ids.end()) ids.push_back(member.Name);
    }
  }
  return ids;
}

// Apart from "Amounts" the stock sections are the colony's, not the server's to change.
Refusal CheckStockSection(const Object& b, const Object& s, std::string_view section) {
  const Value* before = b.Find(section);
  const Value* after = s.Find(section);
  // Sections that are equal as a whole need no copies.
  if (ColonyPvpReconcile::Same(before, after)) return std::nullopt;
  // A section that appears, vanishes or is no object on one side is a conflict, even if the new
  // one is empty.
  if (before == nullptr || after == nullptr || !before->IsObject() || !after->IsObject())
    return ColonyPvpReconcile::ConflictText(section);
  // The amounts are removed from copies, because the documents themselves must stay as they are
  // for the merge that follows.
  Value left = *before;
  Value right = *after;
  left.AsObject().Remove("Amounts");
  right.AsObject().Remove("Amounts");
  return ColonyPvpReconcile::Require(ColonyPvpReconcile::Same(&left, &right), section);
}

// Convoy receipts of the id; false when they are no count.
bool ReceivedOf(const Object& document, const std::string& id, int64_t& out) {
  // A missing or null "Convoy" or "Received" means nothing was delivered yet, while one of the
  // wrong type fails.
  const Value* convoy = document.Find("Convoy");
  if (AbsentOrNull(convoy)) {
    out = 0;
    return true;
  }
  const Object* object = convoy->TryGetObject();
  if (object == nullptr) return false;
  const Value* received = object->Find("Received");
  if (AbsentOrNull(received)) {
    out = 0;
    return true;
  }
  if (!received->IsObject()) return false;
  return ReadInt64(received->Find(id), out);
}

// Splits a gain into convoy deliveries, what fits into free room, and an overflow for the fleet.
// The stock passed in is the phone's, so room is measured against what the colony holds now, not
// against the baseline; the production buffer does not count towards it.
Refusal GainOf(const Object& b, const Object& l, const Object& s, Object& r, const std::string& id, double delta,
               double& stock, const std::vector<Core::ArenaPvpReturn>* returns) {
  // Without a capacity entry there is no room at all: whatever did not come by convoy goes to the
  // fleet.
  double capacity = 0;
  if (const Value* held = MemberOf(ObjectMember(ObjectMember(&l, "ColonyPvpEconomy"), "Capacity"), id);
      !AbsentOrNull(held)) {
    const std::optional<double> read = held->IsNumber() ? held->TryGetDouble() : std::nullopt;
    // A capacity that is present but unreadable refuses the merge; taking it as zero would push
    // the whole gain into a hold.
    if (!read || !std::isfinite(*read)) return ColonyPvpReconcile::ConflictText(id);
    capacity = *read;
  }
  int64_t after = 0, before = 0, received = 0;
  if (!ReceivedOf(s, id, after) || !ReceivedOf(b, id, before))
    return ColonyPvpReconcile::ConflictText("Kervan teslimat makbuzu");
  // Only the growth of the receipts since the baseline belongs to this gain: 500 after 100 means
  // 400 delivered.
  if (!CheckedSub(after, before, received)) return ColonyPvpReconcile::OverflowText;
  if (auto refused = ColonyPvpReconcile::Require(received >= 0, "Kervan teslimat makbuzu")) return refused;
  // Convoy deliveries are credited whatever the capacity; the rest up to the free room.
  const double convoyPart = std::min(delta, static_cast<double>(received));
  // Room is cut to whole units because the overflow must fit an integer cargo field: capacity
  // 110.6 over a stock of 100 leaves 10. The inner max keeps a stock already above capacity from
  // giving negative room.
  const double roomPart = std::min(delta - convoyPart, std::max(0.0, std::floor(capacity - stock - convoyPart)));
  if (delta > convoyPart + roomPart) {
    if (auto refused = ColonyPvpReconcile::HoldReturnOverflow(b, s, r, id, delta - (convoyPart + roomPart), returns))
      return refused;
  }
  // The stock is raised only once the overflow has found a place, so a refusal leaves it alone.
  stock += convoyPart + roomPart;
  return std::nullopt;
}

}  // namespace

// Missing or null parts read as 0, malformed ones as NaN. The NaN runs through the caller's sums
// and fails its check there, so no separate error path is needed.
double ColonyPvpReconcile::Amount(const Object& world, std::string_view section, const std::string& id) {
  const Value* stock = world.Find(section);
  if (AbsentOrNull(stock)) return 0;
  const Object* object = stock->TryGetObject();
  if (object == nullptr) return std::numeric_limits<double>::quiet_NaN();
  const Value* amounts = object->Find("Amounts");
  if (AbsentOrNull(amounts)) return 0;
  const Object* map = amounts->TryGetObject();
  if (map == nullptr) return std::numeric_limits<double>::quiet_NaN();
  const Value* amount = map->Find(id);
  if (AbsentOrNull(amount)) return 0;
  const std::optional<double> read = amount->IsNumber() ? amount->TryGetDouble() : std::nullopt;
  return read ? *read : std::numeric_limits<double>::quiet_NaN();
}

// Builds a missing section or "Amounts" on the way. False means one of them exists but is no
// object, and the world is then unchanged.
bool ColonyPvpReconcile::SetAmount(Object& world, std::string_view section, const std::string& id, double value) {
  Value* stock = world.Find(section);
  if (AbsentOrNull(stock)) stock = &world.Set(std::string(section), Value(Object()));
  Object* object = stock->TryGetObject();
  if (object == nullptr) return false;
  Value* amounts = object->Find("Amounts");
  if (AbsentOrNull(amounts)) amounts = &object->Set("Amounts", Value(Object()));
  Object* map = amounts->TryGetObject();
  if (map == nullptr) return false;
  map->Set(id, Value(value));
  return true;
}

// Adds the server's change since the baseline to the phone's amounts and writes the sum to the
// result. Resources are handled one after another, so a refusal can leave earlier ones already
// written: the result must not be used then.
Refusal ColonyPvpReconcile::MergeStock(const Object& baseline, const Object& local, const Object& server,
                                       Object& result, const std::vector<Core::ArenaPvpReturn>* returns) {
  for (std::string_view section : {"Resources", "ProductionBuffer"})
    if (auto refused = CheckStockSection(baseline, server, section)) return refused;
  for (const std::string& id : ResourceIds(baseline, server)) {
    // Both sections are summed, so units the server moved from the buffer into the stock cancel
    // out and are no change.
    const double delta = ((Amount(server, "Resources", id) + Amount(server, "ProductionBuffer", id)) -
                          Amount(baseline, "Resources", id)) -
                         Amount(baseline, "ProductionBuffer", id);
    // NaN compares false here and therefore goes on to the check below, which refuses it.
    if (std::fabs(delta) < Negligible) continue;
    double stock = Amount(local, "Resources", id);
    double buffer = Amount(local, "ProductionBuffer", id);
    // A loss may not exceed what the colony still holds.
    if (auto refused = Require(std::isfinite(delta) && delta + (stock + buffer) >= -LossTolerance, id)) return refused;
    if (delta < 0) {
      // The stock pays first, the production buffer the rest.
      const double take = std::min(stock, -delta);
      // With a loss of 300, a stock of 200 and a buffer of 150, the stock gives 200 and the buffer
      // keeps -300 + 150 + 200 = 50. The max absorbs a loss that is over by no more than the
      // tolerance.
      buffer = std::max(0.0, delta + buffer + take);
      stock -= take;
    } else if (auto refused = GainOf(baseline, local, server, result, id, delta, stock, returns)) {
      return refused;
    }
    if (!SetAmount(result, "Resources", id, stock) || !SetAmount(result, "ProductionBuffer", id, buffer))
      return ConflictText(id);
  }
  return std::nullopt;
}

// Finds the slots that brought the overflow home and loads it there through HoldCargo. Slots are
// judged by the server's document, but the cargo is written to the result.
Refusal ColonyPvpReconcile::HoldReturnOverflow(const Object& baseline, const Object& server, Object& result,
                                               const std::string& resource, double amount,
                                               const std::vector<Core::ArenaPvpReturn>* returns) {
  const Array* serverSlots = SlotsOf(server);
  const std::string loadLabel = resource + " dönüş yükü";
  if (returns == nullptr || returns->empty()) {
    // Without receipts the fleet that has just come home carries it: units aboard in the
    // baseline, none now, and back at home.
    std::optional<int32_t> home;
    // Candidates are counted to the end rather than stopping at the first, since two fleets just
    // home leave open which one carried the load.
    int candidates = 0;
    if (serverSlots != nullptr) {
      const Array* baseSlots = SlotsOf(baseline);
      for (const Value& slot : *serverSlots) {
        const Object* object = slot.TryGetObject();
        const Value* index = MemberOf(object, "SlotIndex");
        const std::optional<int64_t> at = index && index->IsNumber() ? index->TryGetInt64() : std::nullopt;
        // The index is narrowed to int32_t below, so values outside that range are skipped first.
        if (!at || *at < std::numeric_limits<int32_t>::min() || *at > std::numeric_limits<int32_t>::max()) continue;
        const Object* before = SlotWithIndex(baseSlots, *at);
        if (before == nullptr || !HoldsUnits(*before) || HoldsUnits(*object) || !AtHome(*object)) continue;
        ++candidates;
        home = static_cast<int32_t>(*at);
      }
    }
    // Exactly one candidate also guarantees that home holds a value when it is dereferenced below.
    if (auto refused = Require(candidates == 1 && WholeUnits(amount), loadLabel)) return refused;
    return HoldCargo(result, *home, resource, static_cast<int32_t>(amount));
  }

  // A receipt listed twice would have its deposit counted twice, so repeated ids are refused
  // before anything is loaded.
  for (std::size_t at = 0; at < returns->size(); ++at)
    for (std::size_t other = at + 1; other < returns->size(); ++other)
      if ((*returns)[at].Id == (*returns)[other].Id) return ConflictText("Dönüş makbuzu");
  // Whole units also keep the subtraction below exact, so the test for zero is reliable.
  if (auto refused = Require(WholeUnits(amount), loadLabel)) return refused;
  std::vector<const Core::ArenaPvpReturn*> ordered;
  ordered.reserve(returns->size());
  for (const Core::ArenaPvpReturn& receipt : *returns) ordered.push_back(&receipt);
  // Since the ids are unique, revision and then id give one fixed order, whatever order the
  // receipts arrived in.
  std::sort(ordered.begin(), ordered.end(), [](const Core::ArenaPvpReturn* a, const Core::ArenaPvpReturn* b) {
    return a->Revision != b->Revision ? a->Revision < b->Revision : a->Id < b->Id;
  });
  // For a resource without a cargo field each deposit counts as zero, and the call ends in the
  // conflict at the bottom.
  const auto field = CargoField(resource);
  for (const Core::ArenaPvpReturn* receipt : ordered) {
    const Object* slot = SlotWithIndex(serverSlots, receipt->Slot);
    // An unsuitable slot is skipped, not refused, as a later receipt may still take the load.
    if (slot == nullptr || HoldsUnits(*slot) || !AtHome(*slot)) continue;
    const double deposited = field ? static_cast<double>(receipt->Deposited.*field) : 0.0;
    // A slot takes no more than its receipt deposited: 50 over with receipts of 30 and 30 gives 30
    // and then 20. A negative deposit counts as zero.
    const auto units = static_cast<int32_t>(std::trunc(std::min(amount, std::max(0.0, deposited))));
    if (units == 0) continue;
    if (auto refused = HoldCargo(result, receipt->Slot, resource, units)) return refused;
    amount -= units;
    if (amount == 0) return std::nullopt;
  }
  return ConflictText(resource + " dönüş makbuzu");
}

// Adds to the cargo a slot already has, so several receipts for one slot add up. Each check comes
// before the two writes at the end, and a refusal leaves the slot as it was.
Refusal ColonyPvpReconcile::HoldCargo(Object& result, int32_t slot, const std::string& resource, int32_t units) {
  constexpr std::string_view fleetLabel = "Filo";
  Object* fleet = ObjectOf(result.Find("Fleet"));
  Array* slots = fleet ? ArrayOf(fleet->Find("Slots")) : nullptr;
  if (slots == nullptr) return ConflictText(fleetLabel);
  Object* found = nullptr;
  for (Value& entry : *slots) {
    Object* object = entry.TryGetObject();
    const Value* index = MemberOf(object, "SlotIndex");
    if (index == nullptr || !index->IsNumber() || index->TryGetInt64() != slot) continue;
    // Cargo put on one of two slots of the same index would be unloaded by whichever the fleet
    // reads first; refuse rather than guess.
    if (found != nullptr) return ConflictText(fleetLabel);
    found = object;
  }
  if (found == nullptr) return ConflictText(fleetLabel);
  Core::FleetCargo cargo;
  if (const Value* held = found->Find("Cargo"); !AbsentOrNull(held)) {
    Engine::Json::ReadContext context;
    // Cargo that reads only with issues is refused too, because writing it back could lose what
    // was not understood.
    if (!held->IsObject() || !Engine::Json::FromJson(*held, cargo, context) || context.HasIssues())
      return ConflictText(fleetLabel);
  }
  const auto field = CargoField(resource);
  if (field == nullptr) return std::string(UnknownReturnResourceText);
  // The sum must stay within int32_t: 2147483600 aboard plus 100 does not.
  if (__builtin_add_overflow(cargo.*field, units, &(cargo.*field))) return std::string(OverflowText);
  found->Set("Cargo", Engine::Json::ToJson(cargo, Engine::Json::Profile::Server));
  // The slot may have been empty until now; the state has to say that there is cargo to unload.
  found->Set("State", Value(static_cast<int32_t>(Core::FleetSlotState::Unloading)));
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
