/*
 * Puts the static functions of the settlement client behind the command interface and adapts the
 * types between them. Routing and the compatibility check are passed straight on. Prepare does
 * more: it wraps the requested members in a JSON value and turns the client's error and output
 * parameter into one result that holds either an error or a body.
 */
#include "server/settlement_commands_207.h"

#include "server/settlement_client_207.h"

namespace QuarnHalvane::Server {

const SettlementCommands207& SettlementCommands207::Instance() {
  static const SettlementCommands207 instance;
  return instance;
}

std::optional<std::string> SettlementCommands207::Route(std::string_view storedOperation) const {
  // The client answers with a view; the copy gives the caller a text of its own.
  const std::optional<std::string_view> route = SettlementClient207::Route(storedOperation);
  return route ? std::optional<std::string>(std::string(*route)) : std::nullopt;
}

bool SettlementCommands207::IsOperation(std::string_view operation) const {
  return SettlementClient207::IsOperation(operation);
}

std::optional<std::string> SettlementCommands207::CompatibilityError(const Engine::Json::Value* checkpoint,
                                                                     std::string_view operation) const {
  return SettlementClient207::CompatibilityError(checkpoint, operation);
}

ISettlementCommands207::Prepared SettlementCommands207::Prepare(std::string_view operation,
                                                                const std::optional<std::string>& action,
                                                                const Engine::Json::Object& requested,
                                                                const Engine::Json::Value* checkpoint, int64_t revision,
                                                                const std::string& requestId) const {
  const Engine::Json::Value values(requested);
  std::optional<Engine::Json::Value> intent;
  Prepared prepared;
  // An absent action is sent as an empty text, so the two get the same answer.
  prepared.Error = SettlementClient207::Prepare(operation, action.value_or(std::string()), &values, checkpoint,
                                                revision, requestId, intent);
  if (!prepared.Error) {
    if (intent && intent->IsObject()) {
      prepared.Body = std::move(intent->AsObject());
    } else {
      // No error but no object either would leave the caller with an empty body that looks
      // prepared, so it becomes a refusal.
      prepared.Error = SettlementClient207::Unsupported;
    }
  }
  return prepared;
}

}  // namespace QuarnHalvane::Server
