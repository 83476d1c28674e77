#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

// Holds every bonus of one colony (or one arena squad) and answers the combined value of a
// target at a time. Publishers own their entries by source id and replace them wholesale;
// readers never see an entry they could change.
//
// A target's value is max(0, (1 + A) x P): A sums the shares of the active additive entries
// (capped per target), P multiplies the active multiplicative ones. No entries read as 1.
class ModifierService {
 public:
  // Publishing. Add replaces an entry with the same source, target, resource and scope and
  // puts the new one at the end. An entry whose multiplier is infinite or not a number is
  // refused with a warning (by ReplaceSource too, which keeps the source's other entries).
  void Add(const Core::ProductionModifier& modifier);
  // Swaps every entry of the source for the given ones in one step. Throws
  // Engine::ArgumentError for an empty source id or an entry of another source, before
  // changing anything.
  void ReplaceSource(std::string_view sourceId, std::span<const Core::ProductionModifier> replacement);
  // Returns how many entries were removed; an empty id removes nothing.
  int32_t RemoveBySource(std::string_view sourceId);
  void RemoveBySource(std::string_view sourceId, Core::ModifierTarget target);
  // Drops every entry that has ended by the timestamp.
  void PruneExpired(int64_t timestamp);
  // Empties the list without raising Changed (the list is about to be rebuilt).
  void Clear() {
    modifiers.clear();
    ++revision;
  }

  // Reading. Without a resource id only entries for every resource count; with one, those
  // and the entries for that resource. Without a query, scoped entries never count.
  float GetMultiplier(Core::ModifierTarget target, int64_t timestamp) const;
  float GetMultiplier(Core::ModifierTarget target, int64_t timestamp, std::string_view resourceId) const;
  float GetMultiplier(Core::ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                      const Core::ModifierQuery& query) const;
  // The capped additive sum, never below 0.
  float GetAdditive(Core::ModifierTarget target, int64_t timestamp) const;
  float GetAdditive(Core::ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                    const Core::ModifierQuery& query) const;
  // UnitDefense and ColonyDefense combined, for units defending the colony.
  float GetColonyUnitDefenseMultiplier(int64_t timestamp, const Core::ModifierQuery& query) const;

  // The target's value integrated over [from, to): seconds as they count with the bonus.
  double EffectiveSeconds(int64_t from, int64_t to, Core::ModifierTarget target,
                          std::string_view resourceId = {}) const;
  // A duration divided by the speed target's value at the time (at least 0.01), rounded
  // half to even.
  int64_t ScaleDuration(int64_t seconds, Core::ModifierTarget target, int64_t timestamp) const;

  const std::vector<Core::ProductionModifier>& All() const { return modifiers; }
  // Changes with every change of the list, Clear included: readers that keep values know when
  // to read again.
  uint64_t Revision() const { return revision; }
  int32_t Count() const { return static_cast<int32_t>(modifiers.size()); }

  // Raised after the entries changed (not by Clear).
  Engine::Event<>& Changed() { return changed; }

  // The entries seen by a reader that asks at ever later times, as production does window by
  // window over a long span. It holds their starts and ends in time order and the entries active
  // at its time in list order, passing the changes as it moves on and dropping the entries that
  // ended, so that the next change and a value cost the entries active then, not the whole list.
  // Its values are the service's to the last bit (unscoped reads). It starts over when the
  // service's entries changed or when it is asked about an earlier time.
  class Timeline {
   public:
    explicit Timeline(const ModifierService& service) : service(service) {}

    // The earliest start or end of any entry (any target, any resource) after the timestamp.
    std::optional<int64_t> NextChangeAfter(int64_t timestamp);
    float GetMultiplier(Core::ModifierTarget target, int64_t timestamp, std::string_view resourceId);
    double EffectiveSeconds(int64_t from, int64_t to, Core::ModifierTarget target, std::string_view resourceId);

   private:
    void MoveTo(int64_t timestamp);
    void Rebuild(int64_t timestamp);

    const ModifierService& service;
    uint64_t revision = 0;
    bool built = false;
    int64_t time = 0;
    // Every start and end with the entry's position in the list, ascending; `next` is the first
    // after `time`.
    std::vector<std::pair<int64_t, uint32_t>> changes;
    size_t next = 0;
    // Positions of the entries active at `time`, ascending.
    std::vector<uint32_t> active;
  };

 private:
  struct Sum {
    float additive = 0.0f;
    float product = 1.0f;
  };

  Sum Accumulate(Core::ModifierTarget target, int64_t timestamp, std::string_view resourceId,
                 const Core::ModifierQuery& query) const;
  // The reading rules, shared by the list walk and the timeline.
  static bool Counts(const Core::ProductionModifier& modifier, Core::ModifierTarget target, int64_t timestamp,
                     std::string_view resourceId, const Core::ModifierQuery& query);
  static void Fold(Sum& sum, const Core::ProductionModifier& modifier);
  static void Cap(Sum& sum, Core::ModifierTarget target);
  static float ValueOf(const Sum& sum);
  static bool IsUsable(const Core::ProductionModifier& modifier);
  static void AddReplacing(std::vector<Core::ProductionModifier>& list, const Core::ProductionModifier& modifier);

  std::vector<Core::ProductionModifier> modifiers;
  // Counts every change of the list, Clear included, so that a timeline knows when to start over.
  uint64_t revision = 0;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Economy
