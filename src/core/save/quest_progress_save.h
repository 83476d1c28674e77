#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/save/committee_save.h"
#include "core/save/ordered_set.h"
#include "core/save/quest_resource_pack.h"
#include "core/save/quest_reward.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// One recorded quest event; for arena events `Day` is the arena's own day number.
struct QuestEvent {
  int64_t Day = 0;
  std::string Kind;

  bool operator==(const QuestEvent&) const = default;
};

// One UTC game day of the quest journal, keyed by floor(t / 86400).
struct QuestDay {
  int64_t Day = 0;
  // The Command Centre level and quest budget captured for the day's chests.
  int32_t CommandLevel = 0;
  int64_t Budget = 0;
  // Only an unlocked day counts daily quests.
  bool Unlocked = false;
  bool AllBuildingsMax = false;
  bool AllResearchMax = false;
  bool MailFiled = false;
  // Chest rewards frozen for the day, by threshold; absent until first set.
  std::optional<std::map<int32_t, QuestReward>> MailedChestRewards;
  std::map<std::string, double> Counters;
  OrderedSet<int32_t> Claimed;

  bool operator==(const QuestDay&) const = default;
};

// Every counter the quests read, the claims made, the rewards frozen for later claims, and the
// player's stock of quest items.
struct QuestJournal {
  bool Initialized = false;
  // Facts, work and production before it are not counted.
  int64_t StartedAt = 0;
  // The latest time up to which days were ensured; never moves back.
  int64_t Horizon = 0;
  int32_t LastCommandLevel = 0;
  std::map<std::string, double> Totals;
  std::map<std::string, double> Maxima;
  std::map<int64_t, QuestDay> Days;
  // Kind + ":" + fact id of every accepted fact, oldest first.
  OrderedSet<std::string> Receipts;
  // Kind + ":" + job id → the time up to which the job's seconds were counted.
  std::map<std::string, int64_t> WorkCursors;
  OrderedSet<std::string> GrowthCompleted;
  OrderedSet<std::string> GrowthClaimed;
  std::map<std::string, QuestReward> GrowthRewards207;
  OrderedSet<std::string> CaptainKeysClaimed208;
  OrderedSet<int32_t> Milestones;
  std::map<std::string, QuestResourcePack> Packs;
  // Minutes → count held.
  std::map<int32_t, int32_t> Speedups;
  // Speed-up kind name → minutes → count held.
  std::map<std::string, std::map<int32_t, int32_t>> TypedSpeedups;
  int32_t FluxTubes = 0;

  bool operator==(const QuestJournal&) const = default;
};

// The committee's ledger inside "Quests", typed, carrying what this build does not know of it:
// the object as read is kept, so that an unchanged ledger writes back byte for byte (members
// unknown here, the members' order, the numbers' texts), and a changed one writes its fields
// over that object, the unknown members left where they stood.
class QuestCommitteeSave {
 public:
  QuestCommitteeSave() = default;
  explicit QuestCommitteeSave(CommitteeSave ledger) : Ledger(std::move(ledger)) {}

  // None (left out) until the committee creates it.
  std::optional<CommitteeSave> Ledger;

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  bool IsNullJson() const { return !Ledger; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson();

  // Records that write the same text are equal.
  bool operator==(const QuestCommitteeSave& other) const {
    return Ledger == other.Ledger && asRead == other.asRead && ledgerAsRead == other.ledgerAsRead;
  }

 private:
  Engine::Json::Value asRead;
  // The ledger as it was read from asRead: until it changes, asRead is its text.
  std::optional<CommitteeSave> ledgerAsRead;
};

// The save section "Quests".
struct QuestProgressSave {
  std::map<std::string, QuestEvent> Events;
  QuestJournal Journal;
  QuestCommitteeSave Committee;

  // Before the read: drops the journal's map members whose names are no integers, and array
  // elements that are none, one warning each, so that one damaged key costs only itself rather
  // than the save.
  static void DropUnreadableKeys(Engine::Json::Value& section);
  // After the read: stock counts below 0 and speed-up minutes below 1 are dropped, a day whose
  // `Day` differs from its key takes its key; one warning each. The committee ledger follows
  // its own load rules.
  void Repair();

  bool operator==(const QuestProgressSave&) const = default;
};

const Engine::Json::RecordFields<QuestEvent>& JsonFields(Engine::Json::Tag<QuestEvent>);
const Engine::Json::RecordFields<QuestDay>& JsonFields(Engine::Json::Tag<QuestDay>);
const Engine::Json::RecordFields<QuestJournal>& JsonFields(Engine::Json::Tag<QuestJournal>);
const Engine::Json::RecordFields<QuestProgressSave>& JsonFields(Engine::Json::Tag<QuestProgressSave>);

}  // namespace QuarnHalvane::Core
