/*
 * Writes the build number for the request header and sorts replies into update demands and
 * rejections, so that a 400 is never counted as both.
 */
#include "server/client_build_protocol_207.h"

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

std::optional<std::string> ClientBuildProtocol207::HeaderValue(int64_t build) {
  if (build < 1 || build > 2147483647) return std::nullopt;
  return std::to_string(build);
}

bool ClientBuildProtocol207::RequiresUpdate(int64_t status, const std::string* reply) {
  if (status == 426) return true;
  // A 400 can mean either, so only its body can tell them apart; one that is missing, empty or no
  // JSON object leaves it a rejection.
  if (status != 400 || !reply || reply->empty()) return false;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(*reply);
  if (!parsed.ok || !parsed.Value.IsObject()) return false;
  const Engine::Json::Value* code = parsed.Value.Find("code");
  // AsString is reached only for a string, so a numeric code such as 5 is no demand.
  return code && code->IsString() && code->AsString() == "client_update_required";
}

bool ClientBuildProtocol207::IsValidationRejection(int64_t status, const std::string* reply) {
  return status == 400 && !RequiresUpdate(status, reply);
}

std::string_view ClientBuildProtocol207::UpdateMessage(bool english) {
  return english ? "Update the game, then retry the same pending action. Do not delete or reset your save."
                 : "Oyunu güncelle, ardından aynı bekleyen işlemi yeniden dene. Kaydını silme veya sıfırlama.";
}

}  // namespace QuarnHalvane::Server
