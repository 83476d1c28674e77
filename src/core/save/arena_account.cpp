/*
 * Maps ArenaAccount and ArenaDayLedger to JSON through one table of names and member pointers for
 * each record, built on first use and returned by reference. The tables give no number a range, so
 * they hold no value to bounds.
 */
#include "core/save/arena_account.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ArenaAccount>& JsonFields(Engine::Json::Tag<ArenaAccount>) {
  using R = ArenaAccount;
  // The names are the keys in stored data, so changing one would leave values saved under the old
  // key unread.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Points", &R::Points)
                                 .Field("Wins", &R::Wins)
                                 .Field("RealMatches", &R::RealMatches)
                                 .Field("PointsReachedAt", &R::PointsReachedAt)
                                 .Field("Day", &R::Day)
                                 .Field("Used", &R::Used)
                                 .Field("PracticeUsed", &R::PracticeUsed)
                                 .Field("DefenseLost", &R::DefenseLost)
                                 .Field("CompletedToday", &R::CompletedToday)
                                 .Field("Milestones", &R::Milestones)
                                 .Field("Opponents", &R::Opponents)
                                 .Field("Tokens", &R::Tokens)
                                 .Field("Store", &R::Store)
                                 .Field("WeeklyStrongestPower", &R::WeeklyStrongestPower)
                                 .Field("TutorialRewarded", &R::TutorialRewarded)
                                 .Field("RefreshAt", &R::RefreshAt)
                                 .Field("PreviousList", &R::PreviousList);
  return fields;
}

const Engine::Json::RecordFields<ArenaDayLedger>& JsonFields(Engine::Json::Tag<ArenaDayLedger>) {
  using R = ArenaDayLedger;
  // Shares the account's names for the daily members except one: CompletedToday there is Completed
  // here, so neither table reads the other's text in full.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Day", &R::Day)
                                 .Field("Used", &R::Used)
                                 .Field("PracticeUsed", &R::PracticeUsed)
                                 .Field("DefenseLost", &R::DefenseLost)
                                 .Field("Completed", &R::Completed)
                                 .Field("Milestones", &R::Milestones)
                                 .Field("Opponents", &R::Opponents);
  return fields;
}

}  // namespace QuarnHalvane::Core
