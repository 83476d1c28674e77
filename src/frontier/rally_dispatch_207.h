#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frontier/shared_world_dispatch.h"

namespace QuarnHalvane::Frontier {

// The last checks and the reservation of a rally order ("rally-open", "rally-join",
// "fort-garrison"), and the check of its return, ordinary or of the automatic rally.
class RallyDispatch207 {
 public:
  static constexpr const char* ProtocolText = "Rally bağlantısını güncel, yetkili sunucu kolonisiyle eşitle.";
  static constexpr const char* FluxProtocolText = "Rally Flux protokolü desteklenmiyor.";
  static constexpr const char* OrderText = "Hazır rally/garnizon emri ve filo kilidi gerekli.";
  static constexpr const char* SaveText = "Kayıt yazılamıyor; filo gönderilemedi.";
  static constexpr const char* ReturnText = "Rally dönüşü sunucu rezervasyonu ve görev kimliğiyle uyuşmuyor.";
  static constexpr const char* BoundLeaveAction208 = "leave-bound";
  static constexpr const char* OfficeProtocolText = "Rally Ofisini yetkili sunucu kolonisiyle eşitle.";
  static constexpr const char* OfficeOrderText = "Rally Ofisi hazırlığı geçersiz.";
  static constexpr const char* OfficeSaveText = "Kayıt yazılamıyor; Rally Ofisi ayrılmadı.";
  // The Flux of opening a rally; joining and garrisoning are free.
  static constexpr int32_t OpeningCost = 25;

  static bool IsOperation(std::string_view op);
  // Whether the rally action "leave-bound" may be sent: protocol 1 and the reply's account is
  // the authenticated one.
  static bool SupportsBoundLeave208(int32_t protocol, std::string_view authenticatedAccount,
                                    std::string_view responseAccount);
  // Flux protocol 2 (opening only): the server debits, the colony only checks; 0: spent here.
  static DispatchRefusal Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                 const Core::ColonyDispatch* packet, Economy::FluxService* flux,
                                 const DispatchPersist& persist, int32_t protocol,
                                 std::optional<Core::ColonyDispatch>& order, int32_t fluxProtocol);
  // Reserves `slot` for the automatic rally: `prepared` becomes the reservation and `command` the
  // pending command, the slot SharedWorld, then persist; undone whole on a refusal or a throw.
  static DispatchRefusal PrepareOffice(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                       const Core::AutoRallyInstruction* prepared,
                                       const Core::AutoRallyCommand* command, const DispatchPersist& persist,
                                       int32_t protocol);
  // `office` for a trip of the automatic rally, which must carry `registration`.
  static DispatchRefusal ValidateReturn(std::string_view account, std::string_view profile,
                                        const Core::ColonyDispatch* pending, const Core::ColonyExpedition* result,
                                        bool office, std::string_view registration);
};

}  // namespace QuarnHalvane::Frontier
