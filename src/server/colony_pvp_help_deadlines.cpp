// The help deadline rule: alliance help shortens running jobs on the server, and the same job
// running on the phone is shortened alike; any other server change to these sections conflicts.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

using Refusal = ColonyPvpReconcile::Refusal;

constexpr std::string_view HelpLabel = "yardım süresi";

// Removes the three deadline members at any depth and changes the value in place, so callers that
// need the original pass a copy. The removal comes before the loop over the remaining members,
// which keeps their indexes steady.
void StripDeadlines(Value& value) {
  if (Object* object = value.TryGetObject()) {
    for (const char* name : {"ConstructionEndTimestamp", "ActiveEndTimestamp", "CompletesAt"}) object->Remove(name);
    for (std::size_t at = 0; at < object->Size(); ++at) StripDeadlines(object->ValueAt(at));
  } else if (Array* array = value.TryGetArray()) {
    for (Value& element : *array) StripDeadlines(element);
  }
}

// Each deadline inside the value, in document order; false when one is not an integer.
bool CollectDeadlines(const Value& value, std::vector<int64_t>& out) {
  // The order matters: HelpDeadlinesOnly pairs the two lists by position and has no names or paths
  // to go by.
  if (const Object* object = value.TryGetObject()) {
    for (const Engine::Json::Member& member : *object) {
      if (member.Name == "ConstructionEndTimestamp" || member.Name == "ActiveEndTimestamp") {
        const std::optional<int64_t> read = member.Value.TryGetInt64();
        if (!read) return false;
        out.push_back(*read);
      }
      if (!CollectDeadlines(member.Value, out)) return false;
    }
  } else if (const Array* array = value.TryGetArray()) {
    for (const Value& element : *array)
      if (!CollectDeadlines(element, out)) return false;
  }
  return true;
}

// Compares copies, so neither input changes. An absent value stays a null pointer and is not
// turned into an empty object.
bool SameWithoutDeadlines(const Value* a, const Value* b) {
  const std::optional<Value> left = ColonyPvpReconcile::WithoutDeadlines(a);
  const std::optional<Value> right = ColonyPvpReconcile::WithoutDeadlines(b);
  return ColonyPvpReconcile::Same(left ? &*left : nullptr, right ? &*right : nullptr);
}

bool SameMember(const Object& a, const Object& b, std::string_view name) {
  return ColonyPvpReconcile::Same(a.Find(name), b.Find(name));
}

// Takes the server's shortening of `old` to `next` off `current`, never before its start.
Refusal Reduce(const Object& old, const Object& next, Object& current, std::string_view end, std::string_view start) {
  // Example: a server end moved from 1000 to 700 is a shortening of 300. A local end of 1200
  // becomes 900, but with a start of 950 it stops at 950.
  int64_t oldEnd = 0, nextEnd = 0, currentEnd = 0, currentStart = 0;
  if (!ReadInt64(old.Find(end), oldEnd) || !ReadInt64(next.Find(end), nextEnd) ||
      !ReadInt64(current.Find(end), currentEnd) || !ReadInt64(current.Find(start), currentStart))
    return ColonyPvpReconcile::ConflictText(HelpLabel);
  int64_t shortening = 0;
  if (!CheckedSub(oldEnd, nextEnd, shortening)) return ColonyPvpReconcile::OverflowText;
  // A negative shortening means the server moved the deadline later, which help does not do, so it
  // is refused.
  if (auto refused = ColonyPvpReconcile::Require(shortening >= 0, HelpLabel)) return refused;
  // Leaves the local job untouched. Going on would still write the end, moving it up to the start
  // if it lay before it, or adding the member to a job that has none.
  if (shortening == 0) return std::nullopt;
  int64_t shortened = 0;
  if (!CheckedSub(currentEnd, shortening, shortened)) return ColonyPvpReconcile::OverflowText;
  current.Set(std::string(end), Value(std::max(currentStart, shortened)));
  return std::nullopt;
}

const Object* At(const Object& document, std::initializer_list<std::string_view> path) {
  const Object* at = &document;
  for (std::string_view step : path) at = ObjectMember(at, step);
  return at;
}
// Mutable twin of the function above: gives null as soon as a step is missing or is no object, so
// callers test only the final pointer.
Object* At(Object& document, std::initializer_list<std::string_view> path) {
  Object* at = &document;
  for (std::string_view step : path) at = at ? ObjectOf(at->Find(step)) : nullptr;
  return at;
}

// An absent, null or empty id means the lane is idle. An id that is not a string still counts as
// active, so an odd record is not mistaken for a free lane.
bool HasActiveResearch(const Object* lane) {
  const Value* id = MemberOf(lane, "ActiveResearchId");
  if (AbsentOrNull(id)) return false;
  const std::string* text = id->TryGetString();
  return text == nullptr || !text->empty();
}

// The first object of the list whose member `key` is the same as `match`.
const Object* FirstWith(const Array* list, std::string_view key, const Value* match) {
  // A null list simply has no match, which lets callers pass on a missing section without a test.
  // If match is null, the first object without the key is found.
  if (list == nullptr) return nullptr;
  for (const Value& element : *list)
    if (const Object* object = element.TryGetObject(); object && ColonyPvpReconcile::Same(object->Find(key), match))
      return object;
  return nullptr;
}
Object* FirstWith(Array* list, std::string_view key, const Value* match) {
  // The cast only gives back the mutability the list came in with; the search itself is shared
  // with the const overload.
  return const_cast<Object*>(FirstWith(static_cast<const Array*>(list), key, match));
}

// r is the merge result, and its craft is the one shortened. If the phone's craft differs from the
// baseline's in more than deadlines, it is another job and is left alone without a refusal.
Refusal ReduceArsenal(const Object& b, const Object& s, Object& r) {
  const Object* old = At(b, {"Arsenal", "Craft"});
  const Object* next = At(s, {"Arsenal", "Craft"});
  Object* current = At(r, {"Arsenal", "Craft"});
  if (old == nullptr || next == nullptr || current == nullptr) return std::nullopt;
  // Copies of the objects, made because the comparison takes values; Reduce below works on the
  // original in r.
  const Value oldValue(*old);
  const Value currentValue(*current);
  if (!SameWithoutDeadlines(&oldValue, &currentValue)) return std::nullopt;
  return Reduce(*old, *next, *current, "CompletesAt", "StartedAt");
}

Refusal ReduceUnitProduction(const Object& b, const Object& s, Object& r) {
  const Array* oldLanes = ArrayOf(MemberOf(ObjectMember(&b, "UnitProduction"), "Lanes"));
  const Array* nextLanes = ArrayOf(MemberOf(ObjectMember(&s, "UnitProduction"), "Lanes"));
  Object* production = ObjectOf(r.Find("UnitProduction"));
  Array* currentLanes = production ? ArrayOf(production->Find("Lanes")) : nullptr;
  // Only the baseline lanes need this test, because FirstWith accepts a null list for the other
  // two.
  if (oldLanes == nullptr) return std::nullopt;
  for (const Value& lane : *oldLanes) {
    const Object* old = lane.TryGetObject();
    if (old == nullptr) continue;
    const Object* next = FirstWith(nextLanes, "LaneId", old->Find("LaneId"));
    Object* current = FirstWith(currentLanes, "LaneId", old->Find("LaneId"));
    if (next == nullptr || current == nullptr) continue;
    // The phone has moved on to another job or state in this lane, so the server's shortening no
    // longer applies to it.
    if (!SameMember(*current, *old, "JobId") || !SameMember(*current, *old, "State")) continue;
    // Lanes before a refused one may already be shortened in r, so r is no finished merge after a
    // refusal.
    if (auto refused = Reduce(*old, *next, *current, "CompletesAt", "StartedAt")) return refused;
  }
  return std::nullopt;
}

// The first lane keeps its members directly on Research, the second in the nested
// SecondaryResearch. Each is handled by itself, so a lane that is missing or has changed on the
// phone does not hold back the other.
Refusal ReduceResearch(const Object& b, const Object& s, Object& r) {
  for (const bool secondary : {false, true}) {
    const Object* old = secondary ? At(b, {"Research", "SecondaryResearch"}) : At(b, {"Research"});
    const Object* next = secondary ? At(s, {"Research", "SecondaryResearch"}) : At(s, {"Research"});
    Object* current = secondary ? At(r, {"Research", "SecondaryResearch"}) : At(r, {"Research"});
    if (old == nullptr || next == nullptr || current == nullptr) continue;
    if (!SameMember(*current, *old, "ActiveResearchId") || !SameMember(*current, *old, "ActiveStartTimestamp"))
      continue;
    if (auto refused = Reduce(*old, *next, *current, "ActiveEndTimestamp", "ActiveStartTimestamp")) return refused;
  }
  return std::nullopt;
}

// Used for buildings and for their sub-units. Start time and Level together tell whether the phone
// still runs the baseline's job; if not, nothing is shortened and nothing is refused.
Refusal ReduceConstruction(const Object& old, const Object& next, Object& current) {
  if (!SameMember(current, old, "ConstructionStartTimestamp") || !SameMember(current, old, "Level"))
    return std::nullopt;
  return Reduce(old, next, current, "ConstructionEndTimestamp", "ConstructionStartTimestamp");
}

// Walks the baseline's buildings and finds their partners by UniqueId, so the order of the lists
// may differ. A building missing on either side is skipped. Sub-units are matched by Index, but
// only within their own building.
Refusal ReduceBuildings(const Object& b, const Object& s, Object& r) {
  const Array* oldList = ArrayOf(b.Find("Buildings"));
  const Array* nextList = ArrayOf(s.Find("Buildings"));
  Array* currentList = ArrayOf(r.Find("Buildings"));
  if (oldList == nullptr) return std::nullopt;
  for (const Value& building : *oldList) {
    const Object* old = building.TryGetObject();
    if (old == nullptr) continue;
    const Object* next = FirstWith(nextList, "UniqueId", old->Find("UniqueId"));
    Object* current = FirstWith(currentList, "UniqueId", old->Find("UniqueId"));
    if (next == nullptr || current == nullptr) continue;
    if (auto refused = ReduceConstruction(*old, *next, *current)) return refused;
    const Array* oldUnits = ArrayOf(old->Find("SubUnits"));
    if (oldUnits == nullptr) continue;
    const Array* nextUnits = ArrayOf(next->Find("SubUnits"));
    Array* currentUnits = ArrayOf(current->Find("SubUnits"));
    for (const Value& unit : *oldUnits) {
      const Object* oldUnit = unit.TryGetObject();
      if (oldUnit == nullptr) continue;
      const Object* nextUnit = FirstWith(nextUnits, "Index", oldUnit->Find("Index"));
      Object* currentUnit = FirstWith(currentUnits, "Index", oldUnit->Find("Index"));
      if (nextUnit == nullptr || currentUnit == nullptr) continue;
      if (auto refused = ReduceConstruction(*oldUnit, *nextUnit, *currentUnit)) return refused;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Value> ColonyPvpReconcile::WithoutDeadlines(const Value* value) {
  if (value == nullptr) return std::nullopt;
  Value copy = *value;
  StripDeadlines(copy);
  return copy;
}

// True when Buildings and Research differ in nothing but construction and research deadlines, and
// each of those is unchanged or earlier but not negative. Going from 500 and 900 to 500 and 600
// passes; 500 and 901 does not. Two equal documents pass too.
bool ColonyPvpReconcile::HelpDeadlinesOnly(const Object& before, const Object& after) {
  for (std::string_view section : {"Buildings", "Research"}) {
    const Value* old = before.Find(section);
    const Value* next = after.Find(section);
    if (!SameWithoutDeadlines(old, next)) return false;
    std::vector<int64_t> oldDeadlines, nextDeadlines;
    if ((old && !CollectDeadlines(*old, oldDeadlines)) || (next && !CollectDeadlines(*next, nextDeadlines)))
      return false;
    // The comparison above ignores deadlines altogether, so one that was added or removed shows up
    // only in this count. It also keeps the loop below inside both lists.
    if (oldDeadlines.size() != nextDeadlines.size()) return false;
    for (std::size_t at = 0; at < oldDeadlines.size(); ++at)
      if (nextDeadlines[at] < 0 || nextDeadlines[at] > oldDeadlines[at]) return false;
  }
  return true;
}

// Reduces deadlines in result, not in local, so result has to hold the local section already when
// this is called. Any server change beyond deadlines is refused, apart from the started research
// handled first.
ColonyPvpReconcile::Refusal ColonyPvpReconcile::MergeHelpDeadlines(std::string_view key, const Object& before,
                                                                   const Object& local, const Object& after,
                                                                   Object& result) {
  if (key == "Research") {
    // A research the server started (help cannot start one) while nothing was completed: the
    // server's lane is taken whole, provided the phone left its research as in the baseline.
    for (const bool secondary : {false, true}) {
      const Object* old = secondary ? At(before, {"Research", "SecondaryResearch"}) : At(before, {"Research"});
      const Object* next = secondary ? At(after, {"Research", "SecondaryResearch"}) : At(after, {"Research"});
      // Only a lane that went from idle in the baseline to active on the server counts as started.
      if (HasActiveResearch(old) || !HasActiveResearch(next)) continue;
      // If completed levels changed as well, this is more than a start, so the lane is left to the
      // stricter check below.
      if (!Same(MemberOf(At(before, {"Research"}), "CompletedLevels"),
                MemberOf(At(after, {"Research"}), "CompletedLevels")))
        continue;
      // The whole section is about to be replaced, so the phone's whole Research has to match the
      // baseline, not just this lane.
      if (auto refused = Require(Same(local.Find("Research"), before.Find("Research")), "araştırma başlangıcı"))
        return refused;
      Put(result, "Research", after.Find("Research"));
      return std::nullopt;
    }
  }
  // Compares baseline and server only. A difference here, such as a changed Level, is refused
  // under the section's own name, so the reductions below deal with deadlines alone.
  if (auto refused = Require(SameWithoutDeadlines(before.Find(key), after.Find(key)), key)) return refused;
  if (key == "Arsenal") return ReduceArsenal(before, after, result);
  if (key == "UnitProduction") return ReduceUnitProduction(before, after, result);
  if (key == "Research") return ReduceResearch(before, after, result);
  if (key == "Buildings") return ReduceBuildings(before, after, result);
  // A section without a reduction of its own has passed the check above, and result keeps what it
  // held.
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
