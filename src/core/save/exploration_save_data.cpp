#include "core/save/exploration_save_data.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<SignalNetworkSave>& JsonFields(Engine::Json::Tag<SignalNetworkSave>) {
  using D = SignalNetworkSave;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("OpenedDay", &D::OpenedDay)
                                 .Field("LastGeneratedDay", &D::LastGeneratedDay)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("Sequence", &D::Sequence)
                                 .Field("Seed", &D::Seed)
                                 .Field("Coupons", &D::Coupons)
                                 .Field("Seals", &D::Seals)
                                 .Field("TotalSuccess", &D::TotalSuccess)
                                 .Field("LegacyMigrated", &D::LegacyMigrated)
                                 .Field("LegacyFinished", &D::LegacyFinished)
                                 .Field("LegacyReward", &D::LegacyReward)
                                 .Field("Missions", &D::Missions)
                                 .Field("Archive", &D::Archive)
                                 .Field("Receipts", &D::Receipts)
                                 .Field("Commands", &D::Commands)
                                 .Field("EventSuccess", &D::EventSuccess)
                                 .Field("RescannedDays", &D::RescannedDays);
  return fields;
}

const Engine::Json::RecordFields<ExplorationMissionSaveData>& JsonFields(
    Engine::Json::Tag<ExplorationMissionSaveData>) {
  using D = ExplorationMissionSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CaptainId", &D::CaptainId)
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier)
                                 .Field("Stage", &D::Stage)
                                 .Field("StartedTimestamp", &D::StartedTimestamp)
                                 .Field("Efficiency", &D::Efficiency);
  return fields;
}

const Engine::Json::RecordFields<ExplorationSaveData>& JsonFields(Engine::Json::Tag<ExplorationSaveData>) {
  using D = ExplorationSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Network", &D::Network)
                                 .Field("HighestUnlockedStage", &D::HighestUnlockedStage)
                                 .Field("Active", &D::Active)
                                 .Field("CompletedUncollected", &D::CompletedUncollected);
  return fields;
}

void ExplorationSaveData::ApplyLoadRules() {
  if (!Active) return;
  const bool stageKnown = Active->Stage >= 1 && Active->Stage <= 10;
  const bool efficient = std::isfinite(Active->Efficiency) && Active->Efficiency > 0;
  if (stageKnown && efficient) return;
  Engine::Log::Warning(
      fmt::format("[SaveService] Exploration.Active has stage {} and efficiency {}; the run is dropped.", Active->Stage,
                  Active->Efficiency));
  Active.reset();
}

}  // namespace QuarnHalvane::Core
