#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_report.h"
#include "core/map_object_kind.h"
#include "core/save/convoy_order.h"
#include "core/save/fleet_save_data.h"
#include "core/save/pvp_report_save_data.h"
#include "core/save/strategic_report_source_207.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

enum class MailKind : int32_t {
  BattleReport = 0,
  Plunder = 1,
  Reward = 2,
  Alliance = 3,
  System = 4,
};

// A fleet battle.
struct BattleReportSaveData {
  Combat::CombatOutcome Outcome = Combat::CombatOutcome::Victory;
  int32_t CreatureObjectId = 0;
  int32_t CreatureLevel = 0;
  std::optional<std::string> StrategicTarget;
  Core::CreatureVariant CreatureVariant = Core::CreatureVariant::None;
  int32_t Packed = -1;
  std::vector<BattleGroupSaveData> PlayerGroups;
  std::vector<BattleGroupSaveData> CreatureGroups;
  std::vector<BattleReasonSaveData> Reasons;
  int32_t RewardMetal = 0;
  int32_t RewardIonex = 0;
  int32_t RewardCrystal = 0;
  int32_t DebrisMetal = 0;
  int32_t DebrisIonex = 0;
  int32_t DebrisCrystal = 0;
  bool DebrisSpawned = false;
  int32_t FluxSpent = 0;
  bool FleetReturning = false;

  // Summed wide and held to the 32-bit range, so that three large amounts cannot overflow.
  int32_t RewardTotal() const;
  int32_t DebrisTotal() const;

  bool operator==(const BattleReportSaveData&) const = default;
};

// A fleet found its target gone.
struct TargetMissingSaveData {
  TargetKind Kind = TargetKind::CoordinateOnly;
  int32_t TargetId = 0;
  int32_t Packed = -1;
  int32_t FluxRefunded = 0;

  bool operator==(const TargetMissingSaveData&) const = default;
};

struct ArenaRewardMailSaveData {
  int64_t Week = 0;
  int32_t Rank = 0;
  int32_t Tokens = 0;

  bool operator==(const ArenaRewardMailSaveData&) const = default;
};

// One message; it carries one kind of content, the others absent.
struct MailMessageSaveData {
  std::optional<StrategicReportSource207> StrategicSource207;
  std::optional<int64_t> QuestDay;
  std::optional<std::string> CommitteeRewardText;
  std::optional<ConvoyOrder> Convoy;
  std::optional<ArenaRewardMailSaveData> ArenaReward;
  int32_t Id = 0;
  MailKind Kind = MailKind::BattleReport;
  int64_t Timestamp = 0;
  bool IsRead = false;
  std::optional<BattleReportSaveData> Battle;
  std::optional<TargetMissingSaveData> Missing;
  // A colony battle report.
  std::optional<PvpReportSaveData> Pvp;

  bool operator==(const MailMessageSaveData&) const = default;
};

// The save's "Mail": the mailbox, oldest message first.
struct MailboxSaveData {
  static constexpr std::size_t MaxMessages = 200;

  std::vector<MailMessageSaveData> Messages;
  int32_t NextId = 1;

  // The restore: keeps, in file order, the messages with an id of 1 or more not seen before;
  // the next id goes past the highest kept (the kept messages are numbered again from 1 when
  // it would leave the 32-bit range); then the bound is applied.
  void Restore();
  // Holds the mailbox to MaxMessages: the oldest read message goes first, then the oldest
  // unread; older is an earlier Timestamp, then a lower Id.
  void Prune();
  // Numbers the messages again from 1 in list order, with one warning, for when the next id
  // would leave the 32-bit range.
  void Renumber();

  // Reads the messages of a save's raw "Mail" section one by one, so that a damaged message
  // costs only itself: a null one or one with a member that does not fit is dropped with a
  // warning. The read messages are taken out of the section (its array left empty, so that
  // they are not read twice); nothing when the section holds no array of messages, which is
  // left for the reader to refuse. The messages count against the records' bound of `records`
  // when given: past it, nothing is taken and `records` says so.
  static std::optional<std::vector<MailMessageSaveData>> TakeMessages(Engine::Json::Value& section,
                                                                      Engine::Json::ReadContext* records = nullptr);

  bool operator==(const MailboxSaveData&) const = default;
};

const Engine::Json::EnumNames<MailKind>& JsonEnumNames(Engine::Json::Tag<MailKind>);
const Engine::Json::RecordFields<BattleReportSaveData>& JsonFields(Engine::Json::Tag<BattleReportSaveData>);
const Engine::Json::RecordFields<TargetMissingSaveData>& JsonFields(Engine::Json::Tag<TargetMissingSaveData>);
const Engine::Json::RecordFields<ArenaRewardMailSaveData>& JsonFields(Engine::Json::Tag<ArenaRewardMailSaveData>);
const Engine::Json::RecordFields<MailMessageSaveData>& JsonFields(Engine::Json::Tag<MailMessageSaveData>);
const Engine::Json::RecordFields<MailboxSaveData>& JsonFields(Engine::Json::Tag<MailboxSaveData>);

}  // namespace QuarnHalvane::Core
