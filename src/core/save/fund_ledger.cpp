/*
 * Describes how the alliance fund is stored as JSON, with one table of key and member pairs per
 * record type. The tables nest as the records do: the ledger holds treasuries, accounts and
 * losses, a treasury holds donations and budgets, and an account holds jobs, investments and
 * support. The Tag argument picks the overload by naming the record type. Each table is a
 * function-local static, built on first use and shared by later calls.
 */
#include "core/save/fund_ledger.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

using Engine::Json::NullRule;
using Engine::Json::RecordFields;
using Engine::Json::Tag;

const RecordFields<FundDonation>& JsonFields(Tag<FundDonation>) {
  using D = FundDonation;
  // The strings are the stored keys. Renaming one without converting old data would leave the
  // value saved under the former key unread.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Resource", &D::Resource)
                                 .Field("Amount", &D::Amount)
                                 .Field("At", &D::At)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// LockedAt and SettledAt record the budget's progress as times, so both have to be stored for a
// reload to tell a locked budget from a settled one.
const RecordFields<FundBudget>& JsonFields(Tag<FundBudget>) {
  using D = FundBudget;
  // Caps and Compositions are maps two levels deep and Reference is three deep. Their inner keys
  // are data, such as player ids, so they need no entry here.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("War", &D::War)
                                 .Field("Proposer", &D::Proposer)
                                 .Field("Approver", &D::Approver)
                                 .Field("Error", &D::Error)
                                 .Field("StartsAt", &D::StartsAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("LockedAt", &D::LockedAt)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("Rejected", &D::Rejected)
                                 .Field("Resources", &D::Resources)
                                 .Field("Caps", &D::Caps)
                                 .Field("Compositions", &D::Compositions)
                                 .Field("Reference", &D::Reference)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// Donations and Budgets are lists of records that have their own tables above, so a member added
// to either record is bound there and needs no change here.
const RecordFields<FundTreasury>& JsonFields(Tag<FundTreasury>) {
  using D = FundTreasury;
  static const auto fields = RecordFields<D>()
                                 .Field("Free", &D::Free)
                                 .Field("Access", &D::Access)
                                 .Field("Donations", &D::Donations)
                                 .Field("Budgets", &D::Budgets)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// Paid holds decimals while the fund's other amounts are 64-bit integers, so a paid share can have
// a fraction that a whole-number type would cut off.
const RecordFields<FundInvestment>& JsonFields(Tag<FundInvestment>) {
  using D = FundInvestment;
  static const auto fields =
      RecordFields<D>().Field("Count", &D::Count).Field("Paid", &D::Paid).OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FundProduction>& JsonFields(Tag<FundProduction>) {
  using D = FundProduction;
  // Personal and Subsidy are stored apart, since a single total could not be split again into what
  // the player and the fund paid.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Unit", &D::Unit)
                                 .Field("Lane", &D::Lane)
                                 .Field("Tier", &D::Tier)
                                 .Field("Count", &D::Count)
                                 .Field("Collected", &D::Collected)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("Personal", &D::Personal)
                                 .Field("Subsidy", &D::Subsidy)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FundSupport>& JsonFields(Tag<FundSupport>) {
  using D = FundSupport;
  // Remaining is stored beside Awarded because neither gives the other: with 500 awarded and 200
  // remaining, the 300 spent shows only as their difference.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("War", &D::War)
                                 .Field("Unit", &D::Unit)
                                 .Field("Tier", &D::Tier)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("Remaining", &D::Remaining)
                                 .Field("Awarded", &D::Awarded)
                                 .OnNull(NullRule::Clear);
  return fields;
}

// Jobs and Investments are maps with string keys, while Support is a plain list, so a support
// entry is identified by its own members alone.
const RecordFields<FundAccount>& JsonFields(Tag<FundAccount>) {
  using D = FundAccount;
  static const auto fields = RecordFields<D>()
                                 .Field("ProductionSettledAt", &D::ProductionSettledAt)
                                 .Field("ProductionAuthority", &D::ProductionAuthority)
                                 .Field("Jobs", &D::Jobs)
                                 .Field("Investments", &D::Investments)
                                 .Field("Support", &D::Support)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FundLoss>& JsonFields(Tag<FundLoss>) {
  using D = FundLoss;
  // Processed is a flag on the stored entry, so a loss can stay in the list after it is set and a
  // reload keeps that state.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("War", &D::War)
                                 .Field("Unit", &D::Unit)
                                 .Field("Tier", &D::Tier)
                                 .Field("Count", &D::Count)
                                 .Field("At", &D::At)
                                 .Field("Processed", &D::Processed)
                                 .Field("Debris", &D::Debris)
                                 .Field("Other", &D::Other)
                                 .Field("Eligible", &D::Eligible)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FundLedger>& JsonFields(Tag<FundLedger>) {
  using D = FundLedger;
  // The language guards this initialisation, so concurrent first calls still build the table once.
  static const auto fields = RecordFields<D>()
                                 .Field("Alliances", &D::Alliances)
                                 .Field("Accounts", &D::Accounts)
                                 .Field("Losses", &D::Losses)
                                 .OnNull(NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
