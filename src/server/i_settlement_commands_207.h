#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// The settlement routes ("ark", "shipment", "salvage") of the colony command, filled as one.
// Without it no settlement command is sent, and a stored route other than "colony" is unknown.
class ISettlementCommands207 {
 public:
  struct Prepared {
    std::optional<std::string> Error;
    Engine::Json::Object Body;
  };

  virtual ~ISettlementCommands207() = default;
  // The route a stored command goes to: "colony" for none or empty; none for a route unknown.
  virtual std::optional<std::string> Route(std::string_view storedOperation) const = 0;
  virtual bool IsOperation(std::string_view operation) const = 0;
  // Why the checkpoint's world cannot carry a command of this route; none when it can.
  virtual std::optional<std::string> CompatibilityError(const Engine::Json::Value* checkpoint,
                                                        std::string_view operation) const = 0;
  virtual Prepared Prepare(std::string_view operation, const std::optional<std::string>& action,
                           const Engine::Json::Object& requested, const Engine::Json::Value* checkpoint,
                           int64_t revision, const std::string& requestId) const = 0;
};

}  // namespace QuarnHalvane::Server
