#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frontier/shared_world_dispatch.h"

namespace QuarnHalvane::Frontier {

// The last checks and the reservation of a "harvest" order, and the check of its return. A
// harvest costs no Flux.
class HarvestDispatch207 {
 public:
  static constexpr const char* ProtocolText = "Hasat bağlantısını yetkili sunucu kolonisiyle eşitle.";
  static constexpr const char* OrderText = "Hazır hasat emri ve filo kilidi gerekli.";
  static constexpr const char* SaveText = "Kayıt yazılamıyor; hasat filosu gönderilemedi.";
  static constexpr const char* ReturnText = "Hasat dönüşü sunucu rezervasyonu ve görev kimliğiyle uyuşmuyor.";

  static DispatchRefusal Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                 const Core::ColonyDispatch* packet, const DispatchPersist& persist, int32_t protocol,
                                 std::optional<Core::ColonyDispatch>& order);
  static DispatchRefusal ValidateReturn(std::string_view account, std::string_view profile,
                                        const Core::ColonyDispatch* pending, const Core::ColonyExpedition* result);
};

}  // namespace QuarnHalvane::Frontier
