#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/chest_reward.h"
#include "core/save/committee_save.h"
#include "core/save/dssa_battle_receipt.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// An alliance's goal of one committee week. The five alliance chests open at 20 % steps of
// Target.
struct CommitteeAllianceWeek {
  std::optional<std::string> Alliance;
  std::optional<std::string> Name;
  int64_t Week = 0;
  // 0 until the server fixes the week's roster.
  int64_t Target = 0;
  int64_t ReachedAt = 0;
  // The roster fixed on Monday.
  OrderedSet<std::string> Members;
  // Member id → points.
  std::map<std::string, int64_t> Contributions;
  int32_t Reached = 0;
  int64_t Score = 0;
  int64_t RetiredContribution = 0;

  bool operator==(const CommitteeAllianceWeek&) const = default;
};

// The alliance badge, shown while the view's Now is before Until.
struct CommitteeBadge {
  int32_t Rank = 0;
  int64_t Until = 0;

  bool operator==(const CommitteeBadge&) const = default;
};

// One ranking line.
struct CommitteeStanding {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  // 1-based.
  int32_t Rank = 0;
  // Points for players, completion percentage for alliances.
  Engine::Decimal Score;
  int64_t ReachedAt = 0;
  int32_t FullDays = 0;

  bool operator==(const CommitteeStanding&) const = default;
};

// The server's view of the committee event, as it sends it; a view whose Protocol is not 1 is
// kept as read and never accepted as verified.
struct CommitteeRemoteView {
  static constexpr int32_t SupportedProtocol = 1;

  int32_t Protocol = SupportedProtocol;
  int64_t Now = 0;
  // The server's copy of the player's ledger; a view without it is not trusted.
  std::optional<CommitteeSave> Ledger;
  std::optional<CommitteeAllianceWeek> Alliance;
  std::optional<CommitteeBadge> Badge;
  std::optional<std::vector<CommitteeStanding>> Daily;
  std::optional<std::vector<CommitteeStanding>> Weekly;
  std::optional<std::vector<CommitteeStanding>> Alliances;
  // The last captain chest opened through a committee command.
  std::optional<std::vector<ChestReward>> LastChest;
  // The last DSSA battle fought through a committee command; none when the server's receipt
  // does not replay.
  CheckedDssaReceipt LastDssa;

  // The ledger's load rules (CommitteeSave::Repair).
  void Repair();

  bool operator==(const CommitteeRemoteView&) const = default;
};

const Engine::Json::RecordFields<CommitteeAllianceWeek>& JsonFields(Engine::Json::Tag<CommitteeAllianceWeek>);
const Engine::Json::RecordFields<CommitteeBadge>& JsonFields(Engine::Json::Tag<CommitteeBadge>);
const Engine::Json::RecordFields<CommitteeStanding>& JsonFields(Engine::Json::Tag<CommitteeStanding>);
const Engine::Json::RecordFields<CommitteeRemoteView>& JsonFields(Engine::Json::Tag<CommitteeRemoteView>);

}  // namespace QuarnHalvane::Core
