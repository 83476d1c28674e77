/*
 * Keeps the list of production modifiers and turns the entries that match a target, time, resource
 * and query into one value. Changes go through adding, replacing or removing entries, and raise
 * the changed event after the list is updated. Reads all go through Accumulate, which keeps
 * additive and multiplicative entries apart so that the callers can combine them. Durations and
 * time spans are then derived from the resulting multiplier.
 */
#include "economy/modifier_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/text/rounding.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

using Core::ModifierOperation;
using Core::ModifierQuery;
using Core::ModifierTarget;
using Core::ProductionModifier;

bool ModifierService::IsUsable(const ProductionModifier& modifier) {
  // Infinity or not a number from a save or the server would take the target to infinity or
  // to 0 for good; such an entry is refused rather than published.
  if (std::isfinite(modifier.RawMultiplier())) return true;
  Engine::Log::Warning("[ModifierService] Entry of '" + modifier.SourceId() + "' for " +
                       Core::ModifierTargetName(modifier.Target()) + " has the non-finite multiplier " +
                       Engine::FormatNumber(modifier.RawMultiplier(), "G", Engine::Culture::Invariant) + ". Refused.");
  return false;
}

// Source, target, resource and scope together identify an entry. Multiplier, operation and
// timestamps are not compared, so adding the same bonus with a later end replaces the old one
// instead of stacking. The new entry goes to the back of the list.
void ModifierService::AddReplacing(std::vector<ProductionModifier>& list, const ProductionModifier& modifier) {
  std::erase_if(list, [&modifier](const ProductionModifier& existing) {
    return existing.SourceId() == modifier.SourceId() && existing.Target() == modifier.Target() &&
           existing.ResourceId() == modifier.ResourceId() && existing.Scope().SameAs(modifier.Scope());
  });
  list.push_back(modifier);
}

void ModifierService::Add(const ProductionModifier& modifier) {
  // A refused entry leaves an earlier one with the same identity in place and raises nothing.
  if (!IsUsable(modifier)) return;
  AddReplacing(modifiers, modifier);
  changed.Raise();
}

void ModifierService::ReplaceSource(std::string_view sourceId, std::span<const ProductionModifier> replacement) {
  if (sourceId.empty()) throw std::invalid_argument("sourceId must not be empty");
  // The new entries are gathered apart from the live list, so an entry of a foreign source throws
  // before anything has been removed.
  std::vector<ProductionModifier> collected;
  collected.reserve(replacement.size());
  for (const ProductionModifier& modifier : replacement) {
    if (modifier.SourceId() != sourceId) {
      throw std::invalid_argument("replacement holds an entry of source '" + modifier.SourceId() + "', not '" +
                                  std::string(sourceId) + "'");
    }
    // Unusable entries are dropped one by one while the rest still go in, and of two entries with
    // the same identity the later wins.
    if (IsUsable(modifier)) AddReplacing(collected, modifier);
  }
  const auto removed =
      std::erase_if(modifiers, [sourceId](const ProductionModifier& existing) { return existing.SourceId() == sourceId; });
  modifiers.insert(modifiers.end(), collected.begin(), collected.end());
  // Raised once for the whole swap, and not at all when the source had no entries and gets none.
  // An empty replacement therefore works as a removal.
  if (removed > 0 || !collected.empty()) changed.Raise();
}

int32_t ModifierService::RemoveBySource(std::string_view sourceId) {
  // An empty id removes nothing here, whereas ReplaceSource throws on it.
  if (sourceId.empty()) return 0;
  const auto removed =
      std::erase_if(modifiers, [sourceId](const ProductionModifier& existing) { return existing.SourceId() == sourceId; });
  if (removed > 0) changed.Raise();
  return static_cast<int32_t>(removed);
}

void ModifierService::RemoveBySource(std::string_view sourceId, ModifierTarget target) {
  if (sourceId.empty()) return;
  const auto removed = std::erase_if(modifiers, [sourceId, target](const ProductionModifier& existing) {
    return existing.SourceId() == sourceId && existing.Target() == target;
  });
  if (removed > 0) changed.Raise();
}

void ModifierService::PruneExpired(int64_t timestamp) {
  // The end is exclusive: an entry ending at 100 is removed when pruning at 100.
  const auto removed =
      std::erase_if(modifiers, [timestamp](const ProductionModifier& existing) { return existing.EndTimestamp() <= timestamp; });
  if (removed > 0) changed.Raise();
}

ModifierService::Sum ModifierService::Accumulate(ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                                                 const ModifierQuery& query) const {
  Sum sum;
  for (const ProductionModifier& modifier : modifiers) {
    if (modifier.Target() != target || !modifier.IsActiveAt(timestamp) || !modifier.AppliesTo(resourceId) ||
        !modifier.AppliesTo(query)) {
      continue;
    }
    if (modifier.Operation() == ModifierOperation::Multiplicative) {
      sum.product *= modifier.Multiplier();
    } else {
      sum.additive += modifier.AdditiveValue();
    }
  }
  // Only the top is capped: penalties may take a value all the way down to 0.
  if (sum.additive > Core::ModifierCaps::GetAdditiveCap(target)) {
    sum.additive = static_cast<float>(Core::ModifierCaps::GetAdditiveCap(target));
  }
  return sum;
}

// Additive values are summed before the product applies: 0.2 and 0.1 with a product of 1.5 give
// 1.3 * 1.5 = 1.95. A sum below -1 would turn the value negative, so it stops at 0.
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
  // Leaves the multiplicative entries out and reports a net penalty as 0: a sum of -0.2 reads as 0
  // here, while GetMultiplier still lowers its value by it.
  return std::max(0.0f, Accumulate(target, timestamp, resourceId, query).additive);
}

float ModifierService::GetColonyUnitDefenseMultiplier(int64_t timestamp, const ModifierQuery& query) const {
  const Sum unit = Accumulate(ModifierTarget::UnitDefense, timestamp, {}, query);
  const Sum colony = Accumulate(ModifierTarget::ColonyDefense, timestamp, {}, query);
  // The two additive sums join before multiplying, so 0.2 and 0.3 give 1.5 rather than 1.2 * 1.3 =
  // 1.56. Each sum was capped for its own target, so together they may exceed either cap.
  return std::max(0.0f, (1.0f + unit.additive + colony.additive) * unit.product * colony.product);
}

double ModifierService::EffectiveSeconds(int64_t from, int64_t to, ModifierTarget target,
                                         std::string_view resourceId) const {
  if (from >= to) return 0.0;
  // The value only changes where an entry starts or ends.
  std::vector<int64_t> instants;
  for (const ProductionModifier& modifier : modifiers) {
    if (modifier.Target() != target || !modifier.AppliesTo(resourceId)) continue;
    for (int64_t instant : {modifier.StartTimestamp(), modifier.EndTimestamp()}) {
      // Only instants strictly inside the range split it; one at either edge would add an empty
      // piece.
      if (instant > from && instant < to) instants.push_back(instant);
    }
  }
  std::sort(instants.begin(), instants.end());

  const auto span = [&](int64_t start, int64_t end) {
    // The value at a piece's start stands for the whole piece, which holds because no relevant
    // entry starts or ends inside it.
    return static_cast<double>(Engine::SaturatingSub(end, start)) *
           static_cast<double>(GetMultiplier(target, start, resourceId));
  };
  double total = 0.0;
  int64_t start = from;
  for (int64_t instant : instants) {
    // Entries that share a start or end put the same instant in the list more than once; sorting
    // makes the repeats adjacent and this skips them.
    if (instant <= start) continue;
    total += span(start, instant);
    start = instant;
  }
  // The last piece runs up to the end, and is the whole range when nothing changes inside it.
  return total + span(start, to);
}

int64_t ModifierService::ScaleDuration(int64_t seconds, ModifierTarget target, int64_t timestamp) const {
  float multiplier = GetMultiplier(target, timestamp);
  // Keeps the division away from zero and limits the stretch to about a hundred times the given
  // duration.
  if (multiplier <= 0.01f) multiplier = 0.01f;
  const float scaled = static_cast<float>(seconds) / multiplier;
  // A higher multiplier shortens the time: 100 s at 1.25 becomes 80. Halves go to the even second,
  // so 5 s at 2.0 is 2.5 and becomes 2.
  return Engine::RoundHalfToEvenToInt64(static_cast<double>(scaled));
}

}  // namespace QuarnHalvane::Economy
