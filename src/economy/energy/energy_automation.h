#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/energy_allocation_save_data.h"
#include "economy/energy/energy_distribution.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

class ResourceEnergyAllocations;

// From VIP level 11, a job that starts without power gets ceilings on the unlocked flexible mines,
// lowered evenly pass by pass until the job is covered. The ceilings belong to the job and go
// with it. The grid reads them through CeilingFor.
class EnergyAutomation {
 public:
  static constexpr int32_t RequiredVipLevel = 11;
  static constexpr int32_t MaxPasses = 8;

  using VipLevelHook = std::function<int32_t()>;
  using DistributeHook = std::function<EnergyDistributionResult()>;
  using FullDrawHook = std::function<double(std::string_view buildingId)>;
  using ShortfallHook = std::function<double()>;
  using ConsumerIdHook = std::function<std::string(std::string_view buildingId)>;
  // Building definition id → ceiling 0..1.
  using Hold = std::map<std::string, double, std::less<>>;

  // Every hook may be empty; the preferences may be null (then nothing is ever lowered). The
  // preferences must outlive the automation.
  EnergyAutomation(const ResourceEnergyAllocations* preferences, VipLevelHook vipLevel, DistributeHook distribute,
                   FullDrawHook fullDrawOf, ShortfallHook shortfall);

  bool IsAvailable() const;
  std::vector<std::string> HeldJobs() const;
  // 1 for an empty id or one nobody holds; else the lowest ceiling any job holds on it.
  double CeilingFor(std::string_view buildingId) const;
  bool IsHolding(std::string_view jobId) const;

  // Whether the job is covered when it returns; lowers the mines for it from VIP 11 on.
  bool TryMakeRoom(std::string_view jobId, std::string_view consumerId, double needed);
  bool Covered(std::string_view consumerId, double needed) const;
  // The grid's shortfall; 0 without the hook.
  double Gap() const;
  // Spreads the gap evenly over the unlocked mines that still draw; whether any ceiling fell.
  bool TakeFromMines(Hold& hold, double gap) const;

  bool Release(std::string_view jobId);
  // Drops the holds of every job not among the live ids (empty ids never match).
  bool RetainOnly(std::span<const std::string> liveJobIds);
  void ReleaseAll();
  void StartNew() { ReleaseAll(); }

  std::string ConsumerIdFor(std::string_view buildingId) const;
  void SetConsumerIdOf(ConsumerIdHook hook) { consumerIdOf = std::move(hook); }

  // One row per job, building and ceiling.
  std::vector<Core::EnergyAutomationHoldSaveData> Capture() const;
  // Replaces every hold. Rows without a job id or naming no flexible mine are skipped; a ceiling
  // reads as a share (not a number reads as 1). Raises Changed always.
  void LoadFrom(std::span<const Core::EnergyAutomationHoldSaveData> rows);

  Engine::Event<>& Changed() { return changed; }

 private:
  const ResourceEnergyAllocations* preferences;
  VipLevelHook vipLevel;
  DistributeHook distribute;
  FullDrawHook fullDrawOf;
  ShortfallHook shortfall;
  ConsumerIdHook consumerIdOf;
  std::map<std::string, Hold, std::less<>> holds;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Economy
