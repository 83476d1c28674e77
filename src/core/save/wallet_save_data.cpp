/*
 * Gives the starting flux state and the tables that map the flux and diamond records to their JSON
 * keys. Each table is built on first use and then shared.
 */
#include "core/save/wallet_save_data.h"

#include "core/game_reset_calendar.h"
#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

FluxSaveData FluxSaveData::Fresh(int64_t now) {
  // The day key comes from the same `now` as the regeneration time, so the packet count of 0
  // belongs to the current day from the start.
  return FluxSaveData{
      .Current = 500, .LastRegenAt = now, .PaidPacketsToday = 0, .PaidPacketDayKey = GameResetCalendar::Day(now)};
}

const Engine::Json::RecordFields<FluxSaveData>& JsonFields(Engine::Json::Tag<FluxSaveData>) {
  static const auto fields = Engine::Json::RecordFields<FluxSaveData>()
                                 .Field("Current", &FluxSaveData::Current)
                                 .Field("LastRegenAt", &FluxSaveData::LastRegenAt)
                                 .Field("PaidPacketsToday", &FluxSaveData::PaidPacketsToday)
                                 .Field("PaidPacketDayKey", &FluxSaveData::PaidPacketDayKey);
  return fields;
}

const Engine::Json::RecordFields<DiamondSaveData>& JsonFields(Engine::Json::Tag<DiamondSaveData>) {
  // Unlike the flux fields, the balance is registered with a bound, SaveBounds::WholeAmount.
  static const auto fields = Engine::Json::RecordFields<DiamondSaveData>().Field("Balance", &DiamondSaveData::Balance,
                                                                                 SaveBounds::WholeAmount);
  return fields;
}

}  // namespace QuarnHalvane::Core
