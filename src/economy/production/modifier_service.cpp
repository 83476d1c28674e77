/*
 * Keeps a flat list of modifier entries and reduces it to one number per target and time. Edits
 * change the list, count up the revision and then raise the event. A read filters entries with
 * Counts, folds them into a Sum, caps the additive part and combines both parts in ValueOf.
 * Timeline follows the same steps over positions into that list instead of copies, so it compares
 * revisions before it relies on them. Float results depend on the folding order, which is why list
 * order matters throughout.
 */
#include "economy/production/modifier_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/text/rounding.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

using Core::ModifierOperation;
using Core::ModifierQuery;
using Core::ModifierTarget;
using Core::ProductionModifier;

// Finite values pass whatever their sign: zero and negative multipliers do enter the list, and the
// floor in ValueOf deals with them.
bool ModifierService::IsUsable(const ProductionModifier& modifier) {
  // Infinity or not a number from a save or the server would take the target to infinity or
  // to 0 for good; such an entry is refused rather than published.
  if (std::isfinite(modifier.RawMultiplier())) return true;
  Engine::Log::Warning("[ModifierService] Entry of '" + modifier.SourceId() + "' for " +
                       Core::ModifierTargetName(modifier.Target()) + " has the non-finite multiplier " +
                       Engine::FormatNumber(modifier.RawMultiplier(), "G", Engine::Culture::Invariant) + ". Refused.");
  return false;
}

// Multiplier, operation and time window are not part of the key. A second window for the same
// source, target, resource and scope therefore replaces the first instead of standing beside it.
void ModifierService::AddReplacing(std::vector<ProductionModifier>& list, const ProductionModifier& modifier) {
  std::erase_if(list, [&modifier](const ProductionModifier& existing) {
    return existing.SourceId() == modifier.SourceId() && existing.Target() == modifier.Target() &&
           existing.ResourceId() == modifier.ResourceId() && existing.Scope().SameAs(modifier.Scope());
  });
  list.push_back(modifier);
}

void ModifierService::Add(const ProductionModifier& modifier) {
  if (!IsUsable(modifier)) return;
  AddReplacing(modifiers, modifier);
  // Counted before the event is raised, so that a handler reading through a Timeline already meets
  // a new revision and gets rebuilt positions.
  ++revision;
  changed.Raise();
}

void ModifierService::ReplaceSource(std::string_view sourceId, std::span<const ProductionModifier> replacement) {
  if (sourceId.empty())
    throw Engine::ArgumentError("sourceId", "sourceId must not be empty", Engine::ParamNameNote::None);
  // Gathered apart from the live list, so that a throw halfway through leaves entries, revision
  // and subscribers untouched.
  std::vector<ProductionModifier> collected;
  collected.reserve(replacement.size());
  for (const ProductionModifier& modifier : replacement) {
    // Tested before IsUsable: a foreign entry throws even if its multiplier would have been
    // refused anyway.
    if (modifier.SourceId() != sourceId) {
      throw Engine::ArgumentError(
          "replacement",
          "replacement holds an entry of source '" + modifier.SourceId() + "', not '" + std::string(sourceId) + "'",
          Engine::ParamNameNote::None);
    }
    // Duplicate keys inside the replacement collapse as they would in separate Add calls, the last
    // one winning.
    if (IsUsable(modifier)) AddReplacing(collected, modifier);
  }
  const auto removed = std::erase_if(
      modifiers, [sourceId](const ProductionModifier& existing) { return existing.SourceId() == sourceId; });
  modifiers.insert(modifiers.end(), collected.begin(), collected.end());
  // Putting back identical entries still counts as a change. It stays silent when nothing was
  // removed and nothing usable came in.
  if (removed > 0 || !collected.empty()) {
    ++revision;
    changed.Raise();
  }
}

int32_t ModifierService::RemoveBySource(std::string_view sourceId) {
  if (sourceId.empty()) return 0;
  const auto removed = std::erase_if(
      modifiers, [sourceId](const ProductionModifier& existing) { return existing.SourceId() == sourceId; });
  // When nothing matched, positions held by a Timeline are still right, so the revision stays and
  // no rebuild is forced.
  if (removed > 0) {
    ++revision;
    changed.Raise();
  }
  return static_cast<int32_t>(removed);
}

void ModifierService::RemoveBySource(std::string_view sourceId, ModifierTarget target) {
  if (sourceId.empty()) return;
  const auto removed = std::erase_if(modifiers, [sourceId, target](const ProductionModifier& existing) {
    return existing.SourceId() == sourceId && existing.Target() == target;
  });
  if (removed > 0) {
    ++revision;
    changed.Raise();
  }
}

void ModifierService::PruneExpired(int64_t timestamp) {
  // The end is exclusive: an entry ending at 1000 goes when pruning at 1000. Later reads at
  // earlier times miss the dropped entries too, so prune with a time that readers will not go back
  // behind.
  const auto removed = std::erase_if(
      modifiers, [timestamp](const ProductionModifier& existing) { return existing.EndTimestamp() <= timestamp; });
  if (removed > 0) {
    ++revision;
    changed.Raise();
  }
}

bool ModifierService::Counts(const ProductionModifier& modifier, ModifierTarget target, int64_t timestamp,
                             std::string_view resourceId, const ModifierQuery& query) {
  return modifier.Target() == target && modifier.IsActiveAt(timestamp) && modifier.AppliesTo(resourceId) &&
         modifier.AppliesTo(query);
}

void ModifierService::Fold(Sum& sum, const ProductionModifier& modifier) {
  if (modifier.Operation() == ModifierOperation::Multiplicative) {
    sum.product *= modifier.Multiplier();
  } else {
    // The share is the part above 1: a multiplier of 1.10 adds 0.10, and 0.5 adds -0.5.
    sum.additive += modifier.AdditiveValue();
  }
}

void ModifierService::Cap(Sum& sum, ModifierTarget target) {
  // Only the top is capped: penalties may take a value all the way down to 0.
  if (sum.additive > Core::ModifierCaps::GetAdditiveCap(target)) {
    // Applied to the finished sum, not entry by entry, so a penalty can use up the excess: with a
    // cap of 0.45, shares of 0.30, 0.25 and -0.10 still give 0.45.
    sum.additive = static_cast<float>(Core::ModifierCaps::GetAdditiveCap(target));
  }
}

ModifierService::Sum ModifierService::Accumulate(ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                                                 const ModifierQuery& query) const {
  Sum sum;
  // Timeline::GetMultiplier repeats this walk, cap included, over its active positions. A change
  // to the steps here has to be made there as well, or the two stop agreeing.
  for (const ProductionModifier& modifier : modifiers) {
    if (Counts(modifier, target, timestamp, resourceId, query)) Fold(sum, modifier);
  }
  Cap(sum, target);
  return sum;
}

// Shares of -0.8 and -0.5 give 1 - 1.3 = -0.3, which reads as 0. With 0 as the first argument,
// std::max also turns a NaN into 0.
float ModifierService::ValueOf(const Sum& sum) { return std::max(0.0f, (1.0f + sum.additive) * sum.product); }

float ModifierService::GetMultiplier(ModifierTarget target, int64_t timestamp) const {
  return GetMultiplier(target, timestamp, {}, ModifierQuery::None());
}

float ModifierService::GetMultiplier(ModifierTarget target, int64_t timestamp, std::string_view resourceId) const {
  return GetMultiplier(target, timestamp, resourceId, ModifierQuery::None());
}

float ModifierService::GetMultiplier(ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                                     const ModifierQuery& query) const {
  return ValueOf(Accumulate(target, timestamp, resourceId, query));
}

float ModifierService::GetAdditive(ModifierTarget target, int64_t timestamp) const {
  return GetAdditive(target, timestamp, {}, ModifierQuery::None());
}

float ModifierService::GetAdditive(ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                                   const ModifierQuery& query) const {
  return std::max(0.0f, Accumulate(target, timestamp, resourceId, query).additive);
}

float ModifierService::GetColonyUnitDefenseMultiplier(int64_t timestamp, const ModifierQuery& query) const {
  const Sum unit = Accumulate(ModifierTarget::UnitDefense, timestamp, {}, query);
  const Sum colony = Accumulate(ModifierTarget::ColonyDefense, timestamp, {}, query);
  // Each target is capped by itself, then the shares meet in one bracket. Shares 0.2 and 0.1 with
  // products 1.5 and 2 give 1.3 x 3 = 3.9; multiplying the two separate values would give 1.8 x
  // 2.2 = 3.96.
  return std::max(0.0f, (1.0f + unit.additive + colony.additive) * unit.product * colony.product);
}

double ModifierService::EffectiveSeconds(int64_t from, int64_t to, ModifierTarget target,
                                         std::string_view resourceId) const {
  if (from >= to) return 0.0;
  // The value only changes where an entry starts or ends.
  std::vector<int64_t> instants;
  for (const ProductionModifier& modifier : modifiers) {
    // Scoped entries are not filtered out here. Their cuts merely split a piece into two of equal
    // value, since GetMultiplier ignores them without a query.
    if (modifier.Target() != target || !modifier.AppliesTo(resourceId)) continue;
    for (int64_t instant : {modifier.StartTimestamp(), modifier.EndTimestamp()}) {
      if (instant > from && instant < to) instants.push_back(instant);
    }
  }
  std::sort(instants.begin(), instants.end());

  const auto span = [&](int64_t start, int64_t end) {
    // The value at the start holds for the whole piece, because starts are inclusive, ends
    // exclusive, and no counted entry changes in between.
    return static_cast<double>(Engine::SaturatingSub(end, start)) *
           static_cast<double>(GetMultiplier(target, start, resourceId));
  };
  double total = 0.0;
  int64_t start = from;
  for (int64_t instant : instants) {
    // Entries that share an instant list it more than once; the repeats would be empty pieces.
    if (instant <= start) continue;
    total += span(start, instant);
    start = instant;
  }
  // The rest after the last cut, or the whole span if there was none. A doubling from 150 to 250
  // within 100 to 300 gives 50 + 200 + 50.
  return total + span(start, to);
}

int64_t ModifierService::ScaleDuration(int64_t seconds, ModifierTarget target, int64_t timestamp) const {
  float multiplier = GetMultiplier(target, timestamp);
  // Keeps the division away from zero and limits the stretch to a hundredfold: 25 seconds become
  // at most 2500.
  if (multiplier <= 0.01f) multiplier = 0.01f;
  const float scaled = static_cast<float>(seconds) / multiplier;
  return Engine::RoundHalfToEvenToInt64(static_cast<double>(scaled));
}

// ---------------------------------------------------------------------------------------------
// Timeline

void ModifierService::Timeline::Rebuild(int64_t timestamp) {
  const std::vector<ProductionModifier>& entries = service.modifiers;
  changes.clear();
  active.clear();
  for (uint32_t position = 0; position < entries.size(); ++position) {
    const ProductionModifier& entry = entries[position];
    changes.emplace_back(entry.StartTimestamp(), position);
    changes.emplace_back(entry.EndTimestamp(), position);
    // Positions come in ascending order, so `active` is sorted without a sort. MoveTo's binary
    // search and the folding order both rely on that.
    if (entry.IsActiveAt(timestamp)) active.push_back(position);
  }
  std::sort(changes.begin(), changes.end());
  // Past every change at the timestamp itself.
  const std::pair<int64_t, uint32_t> lastAtTimestamp{timestamp, std::numeric_limits<uint32_t>::max()};
  // The largest position makes the probe sort behind each change at this time. With changes at
  // 200, 200 and 205 and a timestamp of 200, `next` lands on 205.
  next = static_cast<size_t>(std::upper_bound(changes.begin(), changes.end(), lastAtTimestamp) - changes.begin());
  time = timestamp;
  revision = service.revision;
  built = true;
}

void ModifierService::Timeline::MoveTo(int64_t timestamp) {
  // Passed changes are not undone, so a step back means a rebuild. Asking again for the same time
  // passes no change and costs next to nothing.
  if (!built || revision != service.revision || timestamp < time) {
    Rebuild(timestamp);
    return;
  }
  // An entry is active or not by its own start and end only, so each change passed decides its
  // entry afresh at the new time.
  for (; next < changes.size() && changes[next].first <= timestamp; ++next) {
    const uint32_t position = changes[next].second;
    // Judged at the new time, not at the change's own. A move from 100 to 300 passes both ends of
    // a window from 200 to 260 and rightly leaves it inactive.
    const bool isActive = service.modifiers[position].IsActiveAt(timestamp);
    // Serves as lookup and as insertion point, which keeps `active` ascending.
    const auto found = std::lower_bound(active.begin(), active.end(), position);
    const bool wasActive = found != active.end() && *found == position;
    if (isActive && !wasActive) active.insert(found, position);
    if (!isActive && wasActive) active.erase(found);
  }
  time = timestamp;
}

std::optional<int64_t> ModifierService::Timeline::NextChangeAfter(int64_t timestamp) {
  MoveTo(timestamp);
  if (next == changes.size()) return std::nullopt;
  return changes[next].first;
}

float ModifierService::Timeline::GetMultiplier(ModifierTarget target, int64_t timestamp, std::string_view resourceId) {
  MoveTo(timestamp);
  // In list order, as the service walks it: the order of the sums and products is the value.
  Sum sum;
  for (uint32_t position : active) {
    const ProductionModifier& modifier = service.modifiers[position];
    if (Counts(modifier, target, timestamp, resourceId, ModifierQuery::None())) Fold(sum, modifier);
  }
  Cap(sum, target);
  return ValueOf(sum);
}

double ModifierService::Timeline::EffectiveSeconds(int64_t from, int64_t to, ModifierTarget target,
                                                   std::string_view resourceId) {
  if (from >= to) return 0.0;
  // Moves the timeline to `from`, so the GetMultiplier below has nothing left to pass. A change
  // exactly at `to` does not split the span.
  const std::optional<int64_t> change = NextChangeAfter(from);
  // A change inside the span (an entry published after the span was cut) is integrated piece by
  // piece, as the service does it.
  if (change && *change < to) return service.EffectiveSeconds(from, to, target, resourceId);
  return static_cast<double>(Engine::SaturatingSub(to, from)) *
         static_cast<double>(GetMultiplier(target, from, resourceId));
}

}  // namespace QuarnHalvane::Economy
