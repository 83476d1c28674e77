#include "core/save/arena_state.h"

#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {

std::string ArenaRequestKey(std::string_view actor, std::string_view requestId) {
  using Engine::Json::Value;
  return Engine::Json::WriteCompact(Value(Engine::Json::Array{Value(actor), Value(requestId)}));
}

namespace {

void ReportUnnamed(int64_t number, std::string_view member, Engine::Json::ReadContext& context) {
  context.Enter(member);
  context.Report(std::to_string(number) + " is not a value of this enumeration; it keeps its default");
  context.Leave();
}

bool Named(Combat::Squads::SquadBattleOutcome outcome) {
  using O = Combat::Squads::SquadBattleOutcome;
  return outcome == O::Victory || outcome == O::Defeat || outcome == O::Draw;
}

}  // namespace

void CheckArenaNames(ArenaMatch& match, Engine::Json::ReadContext& context) {
  if (Named(match.Outcome)) return;
  ReportUnnamed(static_cast<int64_t>(match.Outcome), "Outcome", context);
  match.Outcome = ArenaMatch{}.Outcome;
}

void CheckArenaNames(ArenaReply& reply, Engine::Json::ReadContext& context) {
  if (ArenaRefusalName(reply.Refusal) == nullptr) {
    ReportUnnamed(static_cast<int64_t>(reply.Refusal), "Refusal", context);
    reply.Refusal = ArenaReply{}.Refusal;
  }
  if (reply.Match) {
    context.Enter("Match");
    CheckArenaNames(*reply.Match, context);
    context.Leave();
  }
}

void CheckArenaNames(ArenaState& state, Engine::Json::ReadContext& context) {
  context.Enter("Receipts");
  CheckArenaNames(state.Receipts, context);
  context.Leave();
  context.Enter("Matches");
  CheckArenaNames(state.Matches, context);
  context.Leave();
}

const Engine::Json::RecordFields<ArenaDelivery>& JsonFields(Engine::Json::Tag<ArenaDelivery>) {
  using R = ArenaDelivery;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("Item", &R::Item)
                                 .Field("Count", &R::Count)
                                 .Field("Delivered", &R::Delivered)
                                 .Field("ExpiresAt", &R::ExpiresAt);
  return fields;
}

const Engine::Json::RecordFields<ArenaStanding>& JsonFields(Engine::Json::Tag<ArenaStanding>) {
  using R = ArenaStanding;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("Rank", &R::Rank)
                                 .Field("Points", &R::Points)
                                 .Field("Wins", &R::Wins)
                                 .Field("Tokens", &R::Tokens);
  return fields;
}

const Engine::Json::RecordFields<ArenaState>& JsonFields(Engine::Json::Tag<ArenaState>) {
  using R = ArenaState;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Week", &R::Week)
                                 .Field("LastClock", &R::LastClock)
                                 .Field("Sequence", &R::Sequence)
                                 .Field("QuestEvents", &R::QuestEvents)
                                 .Field("QuestEventKinds", &R::QuestEventKinds)
                                 .Field("Receipts", &R::Receipts)
                                 .Field("Days", &R::Days)
                                 .Field("Profiles", &R::Profiles)
                                 .Field("Accounts", &R::Accounts)
                                 .Field("Offers", &R::Offers)
                                 .Field("Matches", &R::Matches)
                                 .Field("Deliveries", &R::Deliveries)
                                 .Field("History", &R::History);
  return fields;
}

}  // namespace QuarnHalvane::Core
