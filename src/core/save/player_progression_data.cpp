#include "core/save/player_progression_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<PlayerProgressionData>& JsonFields(Engine::Json::Tag<PlayerProgressionData>) {
  using D = PlayerProgressionData;
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("CommandCenterLevel", &D::CommandCenterLevel)
          .Field("VipLevel", &D::VipLevel)
          .Field("VipPoints", &D::VipPoints)
          .Field("VelixStore", &D::VelixStore)
          .Field("VipLastLoginDay", &D::VipLastLoginDay)
          .Field("VipLadderVersion", &D::VipLadderVersion)
          .Field("VipDailyRewardDay", &D::VipDailyRewardDay)
          .Field("VipActivityDay", &D::VipActivityDay)
          .Field("VipPacks", &D::VipPacks)
          .Field("SecondBuilderOwned", &D::SecondBuilderOwned)
          .Field("AccountCreatedTimestamp", &D::AccountCreatedTimestamp)
          .Field("FirstReachedCommandCentreFiveTimestamp", &D::FirstReachedCommandCentreFiveTimestamp)
          .Field("DeepestRegionReached", &D::DeepestRegionReached);
  return fields;
}

}  // namespace QuarnHalvane::Core
