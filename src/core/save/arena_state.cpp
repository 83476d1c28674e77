#include "core/save/arena_state.h"

#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {

std::string ArenaRequestKey(std::string_view actor, std::string_view requestId) {
  return Engine::Json::WriteCompact(Engine::Json::Value(Engine::Json::Array{Engine::Json::Value(actor), Engine::Json::Value(requestId)}));
}

namespace {

bool Named(Combat::Squads::SquadBattleOutcome outcome) {
  using O = Combat::Squads::SquadBattleOutcome;
  return outcome == O::Victory || outcome == O::Defeat || outcome == O::Draw;
}

void CheckMatches(std::map<std::string, ArenaMatch>& matches, std::string_view name, Engine::Json::ReadContext& context) {
  context.Enter(name);
  for (auto& [key, match] : matches) {
    context.Enter(key);
    CheckArenaNames(match, context);
    context.Leave();
  }
  context.Leave();
}

}  // namespace

void CheckArenaNames(ArenaMatch& match, Engine::Json::ReadContext& context) {
  if (Named(match.Outcome)) return;
  context.Enter("Outcome");
  context.Report(std::to_string(static_cast<int64_t>(match.Outcome)) + " is not a value of this enumeration; it keeps its default");
  context.Leave();
  match.Outcome = ArenaMatch{}.Outcome;
}

void CheckArenaNames(ArenaReply& reply, Engine::Json::ReadContext& context) {
  if (ArenaRefusalName(reply.Refusal) == nullptr) {
    context.Enter("Refusal");
    context.Report(std::to_string(static_cast<int64_t>(reply.Refusal)) + " is not a value of this enumeration; it keeps its default");
    context.Leave();
    reply.Refusal = ArenaReply{}.Refusal;
  }
  if (reply.Match) {
    context.Enter("Match");
    CheckArenaNames(*reply.Match, context);
    context.Leave();
  }
}

void CheckArenaNames(ArenaState& state, Engine::Json::ReadContext& context) {
  CheckMatches(state.Receipts, "Receipts", context);
  CheckMatches(state.Matches, "Matches", context);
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
