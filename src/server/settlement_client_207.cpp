#include "server/settlement_client_207.h"

#include <cmath>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

std::optional<std::string> SettlementClient207::CapacityError(const Engine::Json::Value* section) {
  if (section == nullptr || section->IsNull()) return std::nullopt;
  const Engine::Json::Object* object = section->TryGetObject();
  if (object == nullptr) return CapacityErrorText;
  const Engine::Json::Value* protocol = object->Find("Protocol");
  if (protocol == nullptr || !protocol->IsInteger() ||
      protocol->TryGetInt64() != std::optional<int64_t>(ShipmentProtocol)) {
    return CapacityErrorText;
  }
  const Engine::Json::Value* floor = object->Find("OverflowFloor");
  if (floor == nullptr || !floor->IsObject()) return CapacityErrorText;
  for (const Engine::Json::Member& member : floor->AsObject()) {
    if (!member.Value.IsNumber()) return CapacityErrorText;
    const std::optional<double> amount = member.Value.TryGetDouble();
    if (!amount || !std::isfinite(*amount) || *amount < 0) return CapacityErrorText;
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
