#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Server {

// The client's side of server-run colonisation ("Ark207": Ark missions and the settlements they
// found) and of the hauler shipments home ("Shipment207"). The server runs both; the client
// prepares the commands and checks what comes back. "salvage" commands are handed on to
// SalvageClient207. Every check answers a Turkish refusal or none; none throws or changes its
// inputs.
class SettlementClient207 {
 public:
  static constexpr const char* Compatibility =
      "Bu kayıt için sunucu sömürge bağlantısı açık değil. Eski sömürgeler otomatik aktarılmadı; hesabını eşitle.";
  static constexpr const char* CapacityCompatibility =
      "Sevkiyat depo kaydı bu sürümle doğrulanamıyor. Sunucu ve uygulama uyumu gerekli; mevcut kayıt ve "
      "bekleyen işlem korundu.";
  static constexpr int ShipmentProtocol = 1;

  static constexpr const char* Unsupported = "Sömürge işlemi desteklenmiyor.";
  static constexpr const char* AccountRequired = "Koloni kimliği ve güncel kayıt gerekli.";
  static constexpr const char* DispatchOnly = "Yalnız gönderim niyeti kullanılabilir.";
  static constexpr const char* NoRecallableMission = "Geri çağrılabilir Ark görevi bulunamadı.";
  static constexpr const char* SettlementChanged = "Sömürge veya sahiplik kaydı değişti.";
  static constexpr const char* HaulersAndTier = "Geçerli Hauler sayısı ve tier seçilmeli.";
  static constexpr const char* SlotAndTarget = "Gerçek dünya yuvası ve filo seçilmeli.";
  static constexpr const char* ArkFleetNotReady = "Hazır Ark filosu seçilmeli.";
  static constexpr const char* ForeignResult = "Sömürge sonucu başka hesaba veya profile ait.";
  static constexpr const char* ForeignSettlement = "Sömürge profili uyuşmuyor.";

  // "ark", "shipment" and "salvage": the colony commands sent beside "colony".
  static bool IsOperation(std::string_view operation);
  // Where the stored pending colony command goes: "colony" when no operation is stored, else
  // the stored settlement operation. Any other stored text is refused (none), so that a
  // tampered save cannot aim the command, and the bearer it carries, at another path.
  static std::optional<std::string_view> Route(std::string_view savedOperation);

  // None when this build can carry the section safely: absent (nullptr), a JSON null, or an
  // object of protocol 1 whose "OverflowFloor" holds only finite, non-negative numbers. Any
  // other shape gets the refusal text, so that a save from an incompatible server is neither
  // loaded nor overwritten.
  static std::optional<std::string> CapacityError(const Engine::Json::Value* section);
  // Whether the colony world (nullptr for none) and its server speak the protocol the
  // operation needs.
  static std::optional<std::string> CompatibilityError(const Engine::Json::Value* world, std::string_view operation);

  // Checks a command's values against the colony world and, when it passes, sets `intent` to
  // the command to store and send; otherwise `intent` is left empty.
  static std::optional<std::string> Prepare(std::string_view operation, std::string_view action,
                                            const Engine::Json::Value* values, const Engine::Json::Value* world,
                                            int64_t revision, std::string_view requestId,
                                            std::optional<Engine::Json::Value>& intent);

  // Whether the settlement results of a server world (after) may replace the checkpoint's
  // (before). `authenticatedOwner` is the signed-in account; without it the world's own link
  // account.
  static std::optional<std::string> ValidateProjection(const Engine::Json::Value* before,
                                                       const Engine::Json::Value* after,
                                                       std::optional<std::string_view> authenticatedOwner);
};

}  // namespace QuarnHalvane::Server
