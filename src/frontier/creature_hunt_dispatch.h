#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontier/shared_world_dispatch.h"

namespace QuarnHalvane::Frontier {

// The last checks and the reservation of a "hunt" order, the check of its return, and what the
// other families share of it: the order digest, the refund of a refused order and the check of
// the server's Flux debit receipt.
class CreatureHuntDispatch {
 public:
  static constexpr const char* ProtocolText =
      "Av bağlantısını sunucuyla eşitle; desteklenmiyorsa sunucu güncellemesi gerekli.";
  static constexpr const char* FluxProtocolText = "Av Flux protokolü desteklenmiyor.";
  static constexpr const char* OrderText = "Hazır bir av emri ve boş filo kilidi gerekli.";
  static constexpr const char* CostText = "Av bedeli geçersiz.";
  static constexpr const char* NoFluxText = "Yeterli Flux yok.";
  static constexpr const char* SaveText = "Kayıt yazılamıyor; av gönderilemedi.";
  static constexpr const char* ReturnText = "Av dönüşü gönderilen görev ve sunucu kaydıyla uyuşmuyor.";
  static constexpr const char* FluxReceiptText = "Av Flux kabul makbuzu doğrulanamadı; bekleyen işlem korundu.";
  static constexpr int32_t Cost = 10;

  // `packet` is the order the link built; on success `order` receives the copy now pending.
  // Flux protocol 1: the server debits, the colony only checks; 0: spent here.
  static DispatchRefusal Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                 const Core::ColonyDispatch* packet, Economy::FluxService* flux,
                                 const DispatchPersist& persist, int32_t serverProtocol,
                                 std::optional<Core::ColonyDispatch>& order, int32_t fluxProtocol);
  static DispatchRefusal ValidateReturn(std::string_view account, std::string_view profile,
                                        const Core::ColonyDispatch* pending, const Core::ColonyExpedition* result);
  // The server's receipt for the Flux it took for a hunt or a rally opening.
  static DispatchRefusal ValidateFluxDebit(std::string_view account, std::string_view profile,
                                           const Core::ColonyDispatch* pending, const Core::ColonyExpedition* result);
  // SHA-256 of the order's compact server text, as 64 upper-case hexadecimal digits. The world
  // server hashes the same text, so the member order of ColonyDispatch is part of the protocol.
  static std::string Digest(const Core::ColonyDispatch& order);
  // The Flux to give back when the server refused the order: only what the colony spent itself.
  static int32_t RefusalRefund(const Core::ColonyDispatch& pending);
};

}  // namespace QuarnHalvane::Frontier
