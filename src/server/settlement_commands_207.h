#pragma once

#include "server/i_settlement_commands_207.h"

namespace QuarnHalvane::Server {

// The colony command's settlement routes, as the settlement and salvage clients rule them: only
// "ark", "shipment" and "salvage" leave beside "colony", each checked against the checkpoint's
// world before it is stored. Stateless; one instance serves every client.
class SettlementCommands207 final : public ISettlementCommands207 {
 public:
  static const SettlementCommands207& Instance();

  std::optional<std::string> Route(std::string_view storedOperation) const override;
  bool IsOperation(std::string_view operation) const override;
  std::optional<std::string> CompatibilityError(const Engine::Json::Value* checkpoint,
                                                std::string_view operation) const override;
  Prepared Prepare(std::string_view operation, const std::optional<std::string>& action,
                   const Engine::Json::Object& requested, const Engine::Json::Value* checkpoint, int64_t revision,
                   const std::string& requestId) const override;
};

}  // namespace QuarnHalvane::Server
