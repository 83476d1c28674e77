#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "economy/production/building_production.h"
#include "economy/production/modifier_service.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_energy.h"
#include "economy/production/resource_totals.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class IProductionSource;
class ResourceInventory;

// Turns the colony's buildings into resources over time. It never runs on its own: callers
// produce up to now (Tick), up to a time (SettleUpTo) or for a capped span of time away
// (ApplyOfflineProgress). A span is cut into windows wherever a rate can change (a fuel
// running out, a modifier starting or ending, an outside boundary), each produced at the net
// rates of its start. Production beyond storage is wasted; consumption drains the stock, then
// the buffer. Everything stands still while the server owns the colony economy.
class ProductionSystem final : public IBuildingProduction {
 public:
  static constexpr int64_t DefaultOfflineCapSeconds = 43'200;
  static constexpr int64_t SecondsPerHour = 3'600;
  // Tick and SettleUpTo produce a span in full up to max(the offline cap, this); a longer span
  // is time away and credits at most the cap.
  static constexpr int64_t MinimumTickSpanSeconds = 60;

  using RemoteAuthorityHook = std::function<bool()>;
  using NextBoundaryHook = std::function<int64_t(int64_t from)>;

  // A null energy grid means NeutralProductionEnergy; a timestamp below 1 means now. Throws
  // Engine::ArgumentNullError naming "inventory" or "clock" when either is null. The inventory,
  // the grid and the clock must outlive the system.
  ProductionSystem(ResourceInventory* inventory, IProductionEnergy* energyGrid, Core::GameClock* clock,
                   int64_t lastProductionTimestamp);
  ProductionSystem(const ProductionSystem&) = delete;
  ProductionSystem& operator=(const ProductionSystem&) = delete;

  // Sources. Register throws Engine::ArgumentNullError naming "source" for null, keeps each source
  // once and always hands it to the energy grid; Unregister returns whether it was present.
  void Register(IProductionSource* source);
  bool Unregister(IProductionSource* source);
  const std::vector<IProductionSource*>& Sources() const { return sources; }

  // Producing. Tick produces up to now; SettleUpTo up to min(timestamp, now);
  // ApplyOfflineProgress credits at most the cap of the time since the last production and
  // moves past all of it. A Tick or SettleUpTo span longer than max(cap, MinimumTickSpanSeconds)
  // is credited like time away. Each moves the production time to the time it reached (now for
  // Tick and ApplyOfflineProgress), past a span the clock's 30-day ceiling shortened, so that
  // no later call credits the same time again. All three do nothing while the server owns the
  // colony economy.
  void Tick();
  OfflineReport SettleUpTo(int64_t timestamp);
  OfflineReport ApplyOfflineProgress();
  OfflineReport ApplyOfflineProgress(int64_t capSeconds);
  // Takes the server's production time while the server owns the economy; otherwise ignored.
  void AcceptServerTimestamp(int64_t timestamp);

  // Rates now, with the production multiplier applied (to consumption as well). A resource no
  // source touches has no entry; NetPerHourFor answers 0 for it and for null.
  ResourceTotals GetNetPerHour() const;
  double NetPerHourFor(const Core::ResourceDefinition* resource) const;
  // The ResourceProduction value: now for every resource, or at a time for one resource (null:
  // the entries for every resource only).
  float CurrentMultiplier() const;
  float MultiplierAt(int64_t timestamp, const Core::ResourceDefinition* resource = nullptr) const;

  // Modifiers of the colony.
  void AddModifier(const Core::ProductionModifier& modifier);
  int32_t RemoveModifiers(const std::string& sourceId);
  void PruneExpiredModifiers(int64_t timestamp);
  Economy::ModifierService& ModifierService() { return modifierService; }
  const Economy::ModifierService& ModifierService() const { return modifierService; }
  const std::vector<Core::ProductionModifier>& Modifiers() const { return modifierService.All(); }

  // The next window boundary after the timestamp with no end limit; INT64_MAX when none.
  int64_t NextTransitionTimestamp(int64_t timestamp);

  // Buffer capacity of a resource: two hours of the buffer sources' base output, raised by
  // the ProductionBuffer modifier up to double.
  double BufferCapacity(const Core::ResourceDefinition* resource) const;
  ProductionBuffer& Buffer() { return buffer; }
  const ProductionBuffer& Buffer() const { return buffer; }

  IProductionEnergy& EnergyGrid() const { return *energyGrid; }
  int64_t LastProductionTimestamp() const { return lastProductionTimestamp; }
  int64_t OfflineCapSeconds() const { return offlineCapSeconds; }
  // A negative cap stores 0.
  void SetOfflineCapSeconds(int64_t seconds) { offlineCapSeconds = seconds < 0 ? 0 : seconds; }

  // Late-bound facts. An absent RemoteAuthority means the colony economy is local; an absent
  // ExternalNextBoundary adds no outside boundaries.
  const RemoteAuthorityHook& RemoteAuthority() const { return remoteAuthority; }
  void SetRemoteAuthority(RemoteAuthorityHook hook) { remoteAuthority = std::move(hook); }
  const NextBoundaryHook& ExternalNextBoundary() const { return externalNextBoundary; }
  void SetExternalNextBoundary(NextBoundaryHook hook) { externalNextBoundary = std::move(hook); }

  // Raised with a window's end before that window is produced (participants settle to it).
  Engine::Event<int64_t>& EconomyBoundaryReached() { return economyBoundaryReached; }
  // Raised when production has reached a time: the span's start, every inner boundary, its end.
  Engine::Event<int64_t>& ExternalBoundaryCompleted() { return externalBoundaryCompleted; }
  // Raised with what one window stored of one resource: id, window start, window end, amount.
  Engine::Event<const std::string&, int64_t, int64_t, double>& NominalProduction() { return nominalProduction; }

 private:
  bool ServerOwnsEconomy() const;
  // Net rates per hour of the sources as the grid now evaluates, before the multiplier.
  ResourceTotals NetRates() const;
  // NetRates' rate of one resource, to the bit, asking the grid only about the sources that name it.
  double NetRateFor(const Core::ResourceDefinition* resource) const;
  // The earliest rate change strictly between from and limit.
  std::optional<int64_t> NextBoundary(int64_t from, int64_t limit);
  // Produces a span window by window, or as one window when called from inside a run.
  void ProduceSpan(int64_t from, int64_t to, ResourceTotals* granted, ResourceTotals* wasted);
  void ApplyWindow(int64_t from, int64_t to, ResourceTotals* granted, ResourceTotals* wasted);
  // Above this, a span since the last production is time away.
  int64_t AbsenceThresholdSeconds() const;
  // Produces at most capSeconds (and at most elapsed) from start, then moves to end.
  OfflineReport Credit(int64_t start, int64_t end, int64_t elapsed, int64_t capSeconds);
  // Moves the timestamp forward (never back) and drops the modifiers that ended by then.
  void FinishAt(int64_t timestamp);

  ResourceInventory* inventory;
  NeutralProductionEnergy neutralEnergy;
  IProductionEnergy* energyGrid;
  Core::GameClock* clock;
  std::vector<IProductionSource*> sources;
  Economy::ModifierService modifierService;
  // The modifiers as the windows of a span pass them; it follows every change of the list.
  Economy::ModifierService::Timeline timeline{modifierService};
  int64_t lastProductionTimestamp;
  int64_t offlineCapSeconds = DefaultOfflineCapSeconds;
  RemoteAuthorityHook remoteAuthority;
  NextBoundaryHook externalNextBoundary;
  bool reentrant = false;
  // While a run is in progress: the time up to which it has produced, so that production
  // started from inside the run never produces the same seconds twice.
  int64_t producedUpTo = 0;
  Engine::Event<int64_t> economyBoundaryReached;
  Engine::Event<int64_t> externalBoundaryCompleted;
  Engine::Event<const std::string&, int64_t, int64_t, double> nominalProduction;
  ProductionBuffer buffer;
};

}  // namespace QuarnHalvane::Economy
