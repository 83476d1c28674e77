/*
 * Holds the load rules of a committee ledger and the JSON tables of the ledger and its parts. The
 * tables turn a document into records, and Repair then corrects what a table cannot express: the
 * length of a day's Rarities and the range of its Contracts. Some fields also pass a SaveBounds
 * rule to their table entry. Nested days, rewards and packs are handled through their own
 * JsonFields overloads.
 */
#include "core/save/committee_save.h"

#include <fmt/format.h>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

// Works in place and never removes a day, only the damaged parts of it. A second run finds nothing
// left to correct and logs nothing.
void CommitteeSave::Repair() {
  for (auto& [key, day] : Days) {
    // Absent Rarities are valid and skipped. For a present list only the number of entries is
    // checked, so [1,2,3] is discarded and [0,0,1,2] is kept.
    if (day.Rarities && day.Rarities->size() != 4) {
      // Reported before the reset, because the message reads the size of the list that the reset
      // discards.
      Engine::ReportRepair(fmt::format("[CommitteeSave] Days[{}].Rarities holds {} entries, not 4; read as absent.",
                                       key, day.Rarities->size()));
      day.Rarities.reset();
    }
    // The predicate returns true for an entry to erase and logs it on the way, giving one line per
    // dropped contract: [0,4,-1,3] logs 4 and -1 and leaves [0,3]. The init-capture gives the
    // lambda its own copy of the key, which is a structured binding here.
    day.Contracts.EraseIf([key = key](int32_t contract) {
      if (contract >= 0 && contract <= 3) return false;
      Engine::ReportRepair(
          fmt::format("[CommitteeSave] Days[{}].Contracts holds {}, outside 0..3; it is dropped.", key, contract));
      return true;
    });
  }
}

const Engine::Json::RecordFields<CommitteeDay>& JsonFields(Engine::Json::Tag<CommitteeDay>) {
  using D = CommitteeDay;
  // ChestCount and ScoreReachedAt carry a SaveBounds rule, but Contracts and Rarities do not, as
  // their limits are applied in CommitteeSave::Repair.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Closed", &D::Closed)
                                 .Field("CommandLevel", &D::CommandLevel)
                                 .Field("Eligible", &D::Eligible)
                                 .Field("ChestCount", &D::ChestCount, SaveBounds::Count)
                                 .Field("Score", &D::Score)
                                 .Field("ScoreReachedAt", &D::ScoreReachedAt, SaveBounds::Time)
                                 .Field("Counters", &D::Counters)
                                 .Field("Quests", &D::Quests)
                                 .Field("Contracts", &D::Contracts)
                                 .Field("Rarities", &D::Rarities);
  return fields;
}

const Engine::Json::RecordFields<CommitteeReward>& JsonFields(Engine::Json::Tag<CommitteeReward>) {
  using D = CommitteeReward;
  // The amounts a reward pays out each carry SaveBounds::Count. An absent Crate is left out in the
  // Save profile and is null in the Server profile.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Crate", &D::Crate)
                                 .Field("Day", &D::Day)
                                 .Field("CommandLevel", &D::CommandLevel)
                                 .Field("Tokens", &D::Tokens, SaveBounds::Count)
                                 .Field("Medals", &D::Medals, SaveBounds::Count)
                                 .Field("Bags", &D::Bags, SaveBounds::Count)
                                 .Field("Velix", &D::Velix, SaveBounds::Count)
                                 .Field("DiamondKeys", &D::DiamondKeys, SaveBounds::Count)
                                 .Field("PlatinumKeys", &D::PlatinumKeys, SaveBounds::Count)
                                 .Field("Speedup", &D::Speedup)
                                 .Field("Claimed", &D::Claimed)
                                 .Field("Delivered", &D::Delivered)
                                 .Field("Automatic", &D::Automatic);
  return fields;
}

const Engine::Json::RecordFields<CommitteePack>& JsonFields(Engine::Json::Tag<CommitteePack>) {
  using D = CommitteePack;
  // Resources takes WholeAmount rather than Count, as its values are 64-bit resource amounts and
  // not a number of packs.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Crate", &D::Crate)
                                 .Field("Resources", &D::Resources, SaveBounds::WholeAmount)
                                 .Field("Count", &D::Count, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<CommitteeSave>& JsonFields(Engine::Json::Tag<CommitteeSave>) {
  using D = CommitteeSave;
  // Days is keyed by a 64-bit integer, so its JSON keys are numbers in text form, such as "20454".
  // Tokens and Medals are 64-bit here but 32-bit in a single reward, and both use
  // SaveBounds::Count.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
                                 .Field("Tokens", &D::Tokens, SaveBounds::Count)
                                 .Field("Medals", &D::Medals, SaveBounds::Count)
                                 .Field("Days", &D::Days)
                                 .Field("Rewards", &D::Rewards)
                                 .Field("Jobs", &D::Jobs)
                                 .Field("Cursors", &D::Cursors)
                                 .Field("Purchases", &D::Purchases, SaveBounds::Count)
                                 .Field("Packs", &D::Packs)
                                 .Field("Receipts", &D::Receipts)
                                 .Field("WeeklyBonusRemainders", &D::WeeklyBonusRemainders);
  return fields;
}

}  // namespace QuarnHalvane::Core
