/*
 * Maps the progression record to JSON, attaching a permitted range to most of its numbers. The
 * limits come from the record's own VIP ceiling or from the shared SaveBounds.
 */
#include "core/save/player_progression_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<PlayerProgressionData>& JsonFields(Engine::Json::Tag<PlayerProgressionData>) {
  using D = PlayerProgressionData;
  // VipLevel and VipPacks share the range 0 to 12, so raising MaxVipLevel widens both. The three
  // VIP day fields take DayOrNever because their default of -1 stands for never. VelixStore is a
  // nested record with its own mapping.
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("CommandCenterLevel", &D::CommandCenterLevel)
          .Field("VipLevel", &D::VipLevel, Engine::Json::Range<int32_t>{0, D::MaxVipLevel})
          .Field("VipPoints", &D::VipPoints, SaveBounds::WholeAmount)
          .Field("VelixStore", &D::VelixStore)
          .Field("VipLastLoginDay", &D::VipLastLoginDay, SaveBounds::DayOrNever)
          .Field("VipLadderVersion", &D::VipLadderVersion)
          .Field("VipDailyRewardDay", &D::VipDailyRewardDay, SaveBounds::DayOrNever)
          .Field("VipActivityDay", &D::VipActivityDay, SaveBounds::DayOrNever)
          .Field("VipPacks", &D::VipPacks, Engine::Json::Range<int32_t>{0, D::MaxVipLevel})
          .Field("SecondBuilderOwned", &D::SecondBuilderOwned)
          .Field("AccountCreatedTimestamp", &D::AccountCreatedTimestamp, SaveBounds::Time)
          .Field("FirstReachedCommandCentreFiveTimestamp", &D::FirstReachedCommandCentreFiveTimestamp, SaveBounds::Time)
          .Field("DeepestRegionReached", &D::DeepestRegionReached, SaveBounds::Count);
  return fields;
}

}  // namespace QuarnHalvane::Core
