/*
 * Maps the alliance economy records to their JSON keys, one JsonFields table per record, and
 * attaches number ranges to the fields that need them. The smaller records, such as closures, help
 * requests, standings and prizes, have tables of their own and appear again as members of the
 * player's view and of the two server records. The keys are spelled like the members, but they are
 * separate strings: renaming a member leaves the JSON format as it is, while changing a key alters
 * what is read. A new member stays unknown to JSON until its table gets a Field line.
 */
#include "core/save/alliance_economy_view.h"

#include <limits>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

namespace {

using Engine::Json::Range;

// Counts and amounts the server sends are never negative; a level, a rank or a count past these
// is no state the screens could show.
constexpr Range<int64_t> Amount{0, std::numeric_limits<int64_t>::max()};
// Bounds int32_t counts, and also the ranks in standings and prizes, which can run far higher than
// the 1'000 that Level permits.
constexpr Range<int32_t> Count{0, 1'000'000};
// Shared by the technology levels and the fund's Rank.
constexpr Range<int32_t> Level{0, 1'000};
// Has the same bounds as Level but is used for the view's Protocol field alone, so either can be
// changed without moving the other.
constexpr Range<int32_t> Protocol{0, 1'000};

}  // namespace

// Assigned and PersonalCap take the Amount range directly, while Treasury, Support and Losses are
// given none here, their types being declared with the fund ledger. Rank is held to Level, so
// 1'000 is its ceiling, unlike the Rank of a standing. The two times, NextWar and LockAt, have no
// range.
const Engine::Json::RecordFields<FundView>& JsonFields(Engine::Json::Tag<FundView>) {
  using R = FundView;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Treasury", &R::Treasury)
                                 .Field("Assigned", &R::Assigned, Amount)
                                 .Field("ReferenceReady", &R::ReferenceReady)
                                 .Field("PersonalCap", &R::PersonalCap, Amount)
                                 .Field("Support", &R::Support)
                                 .Field("Losses", &R::Losses)
                                 .Field("NextWar", &R::NextWar)
                                 .Field("LockAt", &R::LockAt)
                                 .Field("Rank", &R::Rank, Level);
  return fields;
}

// The four times are read without a range, and 0 in one of them means that step has not happened.
// RetiredResources is a map, so the range given with it concerns its int64_t amounts and not its
// keys.
const Engine::Json::RecordFields<AllianceClosure>& JsonFields(Engine::Json::Tag<AllianceClosure>) {
  using R = AllianceClosure;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Proposer", &R::Proposer)
                                 .Field("Approver", &R::Approver)
                                 .Field("ProposedAt", &R::ProposedAt)
                                 .Field("ApprovedAt", &R::ApprovedAt)
                                 .Field("CancelledAt", &R::CancelledAt)
                                 .Field("ClosedAt", &R::ClosedAt)
                                 .Field("RetiredResources", &R::RetiredResources, Amount);
  return fields;
}

// Reduction is in seconds per help and Limit is the most helpers, so 60 and 5 together describe at
// most 300 seconds off the job. Reduction is an int64_t and takes Amount; Limit is an int32_t and
// takes Count.
const Engine::Json::RecordFields<AllianceHelpRequest>& JsonFields(Engine::Json::Tag<AllianceHelpRequest>) {
  using R = AllianceHelpRequest;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Owner", &R::Owner)
                                 .Field("Job", &R::Job)
                                 .Field("Label", &R::Label)
                                 .Field("StartedAt", &R::StartedAt)
                                 .Field("EndsAt", &R::EndsAt)
                                 .Field("Reduction", &R::Reduction, Amount)
                                 .Field("Limit", &R::Limit, Count)
                                 .Field("Helpers", &R::Helpers)
                                 .Field("Closed", &R::Closed);
  return fields;
}

// One row type serves the Power, War and Contribution lists of the view and the History of the
// alliance record, so what Value measures depends on the list that holds it. Rank is the only
// field with a range.
const Engine::Json::RecordFields<AllianceStanding>& JsonFields(Engine::Json::Tag<AllianceStanding>) {
  using R = AllianceStanding;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Name", &R::Name)
                                 .Field("Value", &R::Value)
                                 .Field("Rank", &R::Rank, Count);
  return fields;
}

// Used both in the view and in the per-player record, so a change to these keys affects both. Week
// is a day number, not a count of weeks, and is therefore left out of the Count range.
const Engine::Json::RecordFields<AllianceWeeklyPrize>& JsonFields(Engine::Json::Tag<AllianceWeeklyPrize>) {
  using R = AllianceWeeklyPrize;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Alliance", &R::Alliance)
                                 .Field("Week", &R::Week)
                                 .Field("Tokens", &R::Tokens, Amount)
                                 .Field("Rank", &R::Rank, Count)
                                 .Field("Speedups", &R::Speedups, Count)
                                 .Field("Claimed", &R::Claimed);
  return fields;
}

// The third argument of the Protocol line is the range constant from the top of the file, not the
// member: this is a free function, so the bare name cannot mean R::Protocol. Levels and Points are
// keyed by technology id and need different ranges because their values differ in type, int32_t
// against int64_t. Times such as Now, MemberSince and ResearchEndsAt are read as they come.
const Engine::Json::RecordFields<AllianceEconomyView>& JsonFields(Engine::Json::Tag<AllianceEconomyView>) {
  using R = AllianceEconomyView;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Closure", &R::Closure)
                                 .Field("ClosureBlockers", &R::ClosureBlockers)
                                 .Field("Harvest", &R::Harvest)
                                 .Field("Convoy", &R::Convoy)
                                 .Field("Fund", &R::Fund)
                                 .Field("Network", &R::Network)
                                 .Field("Strategic", &R::Strategic)
                                 .Field("Web", &R::Web)
                                 .Field("FrontierModifiers", &R::FrontierModifiers)
                                 .Field("Protocol", &R::Protocol, Protocol)
                                 .Field("ConnectedSignals", &R::ConnectedSignals, Count)
                                 .Field("MemberSince", &R::MemberSince)
                                 .Field("Now", &R::Now)
                                 .Field("Tokens", &R::Tokens, Amount)
                                 .Field("ResearchEndsAt", &R::ResearchEndsAt)
                                 .Field("Selected", &R::Selected)
                                 .Field("Charges", &R::Charges, Count)
                                 .Field("NextChargeAt", &R::NextChargeAt)
                                 .Field("HelpTokens", &R::HelpTokens, Count)
                                 .Field("Alliance", &R::Alliance)
                                 .Field("Levels", &R::Levels, Level)
                                 .Field("Points", &R::Points, Amount)
                                 .Field("Help", &R::Help)
                                 .Field("Power", &R::Power)
                                 .Field("War", &R::War)
                                 .Field("Contribution", &R::Contribution)
                                 .Field("Prizes", &R::Prizes)
                                 .Field("OwnJobs", &R::OwnJobs);
  return fields;
}

// Levels and Points have the same types and ranges as in AllianceEconomyView; keep the two tables
// in step when a bound changes. Contributions nests a map of players inside a map of weeks and is
// given no range.
const Engine::Json::RecordFields<AllianceEconomyState>& JsonFields(Engine::Json::Tag<AllianceEconomyState>) {
  using R = AllianceEconomyState;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Closures", &R::Closures)
                                 .Field("Levels", &R::Levels, Level)
                                 .Field("Points", &R::Points, Amount)
                                 .Field("Selected", &R::Selected)
                                 .Field("ResearchEndsAt", &R::ResearchEndsAt)
                                 .Field("Help", &R::Help)
                                 .Field("Contributions", &R::Contributions)
                                 .Field("ClosedWeeks", &R::ClosedWeeks)
                                 .Field("History", &R::History);
  return fields;
}

// HelpTokens differs from the view's field of the same name: here it is a map from day to tokens,
// without a range, while the view has a single number held to Count. Charges starts at 20 in this
// record but at 0 in the view.
const Engine::Json::RecordFields<AlliancePersonalState>& JsonFields(Engine::Json::Tag<AlliancePersonalState>) {
  using R = AlliancePersonalState;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("WarVictories", &R::WarVictories, Amount)
                                 .Field("WarReceipts", &R::WarReceipts)
                                 .Field("Tokens", &R::Tokens, Amount)
                                 .Field("Charges", &R::Charges, Count)
                                 .Field("ChargeAt", &R::ChargeAt)
                                 .Field("Receipts", &R::Receipts)
                                 .Field("HelpTokens", &R::HelpTokens)
                                 .Field("Purchases", &R::Purchases)
                                 .Field("Prizes", &R::Prizes);
  return fields;
}

}  // namespace QuarnHalvane::Core
