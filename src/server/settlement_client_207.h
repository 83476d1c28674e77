#pragma once

#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Server {

// The settlement client's view of the save's raw "Shipment207" section.
class SettlementClient207 {
 public:
  static constexpr const char* CapacityErrorText =
      "Sevkiyat depo kaydı bu sürümle doğrulanamıyor. Sunucu ve uygulama uyumu gerekli; mevcut kayıt ve "
      "bekleyen işlem korundu.";
  static constexpr int ShipmentProtocol = 1;

  // None when this build can carry the section safely: absent (nullptr), a JSON null, or an
  // object of protocol 1 whose "OverflowFloor" holds only finite, non-negative numbers. Any
  // other shape gets the refusal text, so that a save from an incompatible server is neither
  // loaded nor overwritten. Never throws.
  static std::optional<std::string> CapacityError(const Engine::Json::Value* section);
};

}  // namespace QuarnHalvane::Server
