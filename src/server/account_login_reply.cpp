/*
 * Turns a reply body into a login record through the JSON field table below, which ties each
 * member name to its field.
 */
#include "server/account_login_reply.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Server {

std::optional<AccountLoginReply> AccountLoginReply::Read(std::string_view body) {
  AccountLoginReply reply;
  // A failed read drops the whole record, so a half-filled reply never reaches the caller.
  if (!Engine::Json::FromJsonText(body, reply).ok) return std::nullopt;
  return reply;
}

const Engine::Json::RecordFields<AccountLoginReply>& JsonFields(Engine::Json::Tag<AccountLoginReply>) {
  using R = AccountLoginReply;
  // Built once on the first call; being static, it outlives the returned reference.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("Bearer", &R::Bearer)
                                 .Field("RecoveryCode", &R::RecoveryCode)
                                 .Field("SessionId", &R::SessionId)
                                 .Field("Sessions", &R::Sessions)
                                 .Field("ExpiresAt", &R::ExpiresAt)
                                 .Field("GoogleLinked", &R::GoogleLinked);
  return fields;
}

}  // namespace QuarnHalvane::Server
