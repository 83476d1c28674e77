// The fleet rule: slots the server changed are taken whole from it, provided the phone left
// them as in the baseline; the unit stock gains exactly the server's change of each count.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

using Refusal = ColonyPvpReconcile::Refusal;

// The numbered and named labels further down spell out "Filo" themselves, so a change here does
// not reach them.
constexpr std::string_view FleetLabel = "Filo";
constexpr std::string_view InventoryLabel = "Gemi envanteri";

// Gives the index only if it is a JSON number that reads as an integer within 32 bits. The range
// check has to come before the cast, which could turn 4294967296 into 0.
std::optional<int32_t> SlotIndexOf(const Value& slot) {
  const Object* object = slot.TryGetObject();
  const Value* index = MemberOf(object, "SlotIndex");
  if (index == nullptr || !index->IsNumber()) return std::nullopt;
  const std::optional<int64_t> read = index->TryGetInt64();
  if (!read || *read < std::numeric_limits<int32_t>::min() || *read > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*read);
}

// Serves const and mutable lists alike and returns a pointer into the list. Slots without a
// readable index never match, and of two equal indexes the first wins.
template <typename List>
auto* FirstSlot(List& slots, int32_t index) {
  for (auto& slot : slots)
    if (SlotIndexOf(slot) == index) return &slot;
  // Both returns must deduce one pointer type, so null is cast to it. decltype does not evaluate
  // slots[0], so an empty list is fine.
  return static_cast<decltype(&slots[0])>(nullptr);
}

// Starts from the local slots and walks the server's, so slots that only local has, or that the
// server dropped, stay as they are.
Refusal MergeSlots(const Object& b, const Object& l, const Object& s, Object& f) {
  const Array* baseSlots = ArrayOf(b.Find("Slots"));
  const Array* localSlots = ArrayOf(l.Find("Slots"));
  const Array* serverSlots = ArrayOf(s.Find("Slots"));
  // The slots differ, so each side must carry its list for a slot to be matched at all.
  if (baseSlots == nullptr || localSlots == nullptr || serverSlots == nullptr)
    return ColonyPvpReconcile::ConflictText(FleetLabel);
  Array slots = *localSlots;
  for (const Value& sv : *serverSlots) {
    const std::optional<int32_t> index = SlotIndexOf(sv);
    if (!index) return ColonyPvpReconcile::ConflictText(FleetLabel);
    const Value* bv = FirstSlot(*baseSlots, *index);
    if (ColonyPvpReconcile::Same(bv, &sv)) continue;
    Value* lv = FirstSlot(slots, *index);
    // The label counts from one, so SlotIndex 2 reads "Filo 3". Widening to 64 bits keeps the + 1
    // from overflowing at the largest index.
    if (auto refused = ColonyPvpReconcile::Require(lv != nullptr && ColonyPvpReconcile::Same(lv, bv),
                                                   "Filo " + std::to_string(int64_t{*index} + 1)))
      return refused;
    *lv = sv;
  }
  f.Set("Slots", Value(std::move(slots)));
  return std::nullopt;
}

// "UnitId:Tier"; none for an entry that is not a stock line.
std::optional<std::string> EntryKey(const Value& entry) {
  const Object* object = entry.TryGetObject();
  if (object == nullptr) return std::nullopt;
  std::string key;
  // A missing or null UnitId leaves this part of the key empty, so Tier 1 alone gives ":1".
  if (const Value* unit = object->Find("UnitId"); !AbsentOrNull(unit)) {
    const std::string* text = unit->TryGetString();
    if (text == nullptr) return std::nullopt;
    key = *text;
  }
  int64_t tier = 0;
  if (!ReadInt64(object->Find("Tier"), tier)) return std::nullopt;
  key += ':';
  key += std::to_string(tier);
  return key;
}

// The list (empty when absent) with each line's key; false when it is no list of stock lines.
bool ReadInventory(const Object& fleet, Array& lines, std::vector<std::string>& keys) {
  const Value* inventory = fleet.Find("Inventory");
  if (AbsentOrNull(inventory)) return true;
  const Array* list = inventory->TryGetArray();
  if (list == nullptr) return false;
  lines = *list;
  // On success keys[i] belongs to lines[i], and MergeInventory relies on that pairing.
  keys.reserve(lines.size());
  for (const Value& line : lines) {
    std::optional<std::string> key = EntryKey(line);
    if (!key) return false;
    keys.push_back(std::move(*key));
  }
  return true;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& keys, const std::string& key) {
  for (std::size_t at = 0; at < keys.size(); ++at)
    if (keys[at] == key) return at;
  return std::nullopt;
}

// Each count becomes local + server - baseline: 12, 7 and 10 give 9. Lines the server does not
// list are not visited and keep their local counts.
Refusal MergeInventory(const Object& b, const Object& l, const Object& s, Object& f) {
  Array baseLines, lines, serverLines;
  std::vector<std::string> baseKeys, keys, serverKeys;
  if (!ReadInventory(b, baseLines, baseKeys) || !ReadInventory(l, lines, keys) ||
      !ReadInventory(s, serverLines, serverKeys))
    return ColonyPvpReconcile::ConflictText(InventoryLabel);
  for (std::size_t at = 0; at < serverLines.size(); ++at) {
    const Object& a = serverLines[at].AsObject();
    const std::optional<std::size_t> o = FindKey(baseKeys, serverKeys[at]);
    std::optional<std::size_t> t = FindKey(keys, serverKeys[at]);
    // The phone has no such line, so the server's is copied for its other members and its counts
    // start at zero; the sum below then adds only the change. With a baseline of 5 and a server
    // count of 7 the new line gets 2, not 7.
    if (!t) {
      Value fresh = serverLines[at];
      fresh.AsObject().Set("ReadyCount", Value(0));
      fresh.AsObject().Set("DamagedCount", Value(0));
      lines.push_back(std::move(fresh));
      keys.push_back(serverKeys[at]);
      t = lines.size() - 1;
    }
    // Taken after the push_back above, which may move the elements.
    Object& line = lines[*t].AsObject();
    for (const char* field : {"ReadyCount", "DamagedCount"}) {
      int64_t mine = 0, theirs = 0, before = 0;
      if (!ReadInt64(line.Find(field), mine) || !ReadInt64(a.Find(field), theirs) ||
          !ReadInt64(o ? baseLines[*o].AsObject().Find(field) : nullptr, before))
        return ColonyPvpReconcile::ConflictText(InventoryLabel);
      int64_t sum = 0, value = 0;
      // The addition is checked by itself, so a sum beyond 64 bits is refused even where the
      // subtraction would bring it back into range.
      if (!CheckedAdd(mine, theirs, sum) || !CheckedSub(sum, before, value)) return ColonyPvpReconcile::OverflowText;
      if (auto refused =
              ColonyPvpReconcile::Require(value >= 0 && value <= std::numeric_limits<int32_t>::max(), InventoryLabel))
        return refused;
      line.Set(field, Value(value));
    }
  }
  f.Set("Inventory", Value(std::move(lines)));
  return std::nullopt;
}

}  // namespace

// Works on a copy of the local fleet and stores it in result only when no property was refused.
// Properties that only local has are not visited and stay.
Refusal ColonyPvpReconcile::MergeFleet(const Object& baseline, const Object& local, const Object& server,
                                       Object& result) {
  const Object* b = ObjectMember(&baseline, "Fleet");
  const Object* l = ObjectMember(&local, "Fleet");
  const Object* s = ObjectMember(&server, "Fleet");
  if (b == nullptr || l == nullptr || s == nullptr) return ConflictText(FleetLabel);
  Object f = *l;
  for (std::string_view p : UnionNames(*b, *s)) {
    if (Same(b->Find(p), s->Find(p))) continue;
    Refusal refused;
    if (p == "Slots") {
      refused = MergeSlots(*b, *l, *s, f);
    } else if (p == "Inventory") {
      refused = MergeInventory(*b, *l, *s, f);
    } else {
      refused = Require(Same(l->Find(p), b->Find(p)), "Filo / " + std::string(p));
      if (!refused) Put(f, p, s->Find(p));
    }
    if (refused) return refused;
  }
  result.Set("Fleet", Value(std::move(f)));
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
