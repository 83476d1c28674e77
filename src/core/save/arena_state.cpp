/*
 * Builds the request key under which matches and receipts are filed, and lists the JSON members of
 * a delivery, a standing and the whole arena state. The lists are function-local statics, built on
 * the first call and returned by reference afterwards. Their order is the order in which the
 * members are written, and the state's list leans on those of the records it holds.
 */
#include "core/save/arena_state.h"

#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {

std::string ArenaRequestKey(std::string_view actor, std::string_view requestId) {
  using Engine::Json::Value;
  // The writer escapes quotes and backslashes, so an id cannot close its own string and shift the
  // border between the two. Actor "a:b" with request "c" gives ["a:b","c"] and "a" with "b:c"
  // gives ["a","b:c"], where joining by a colon would give a:b:c for both. Saved Matches and
  // Receipts are keyed by this text, so a changed format would no longer find them.
  return Engine::Json::WriteCompact(Value(Engine::Json::Array{Value(actor), Value(requestId)}));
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
  // These strings are the names in stored states. Under a changed name the old member is not found
  // and the field keeps its default, for Week the 64-bit minimum.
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
