#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frontier/shared_world_dispatch.h"

namespace QuarnHalvane::Frontier {

// The last checks and the reservation of a territory order ("hq-support", "hq-demolish",
// "sector-attack", "sector-garrison"), and the check of its return. They cost no Flux.
class TerritoryDispatch207 {
 public:
  static constexpr const char* ProtocolText = "Bölge bağlantısını güncel sunucuyla eşitle.";
  static constexpr const char* OrderText = "Hazır bölge filosu ve boş görev kilidi gerekli.";
  static constexpr const char* SaveText = "Kayıt yazılamıyor; filo gönderilemedi.";
  static constexpr const char* ReturnText = "Bölge dönüşü sunucudaki görev ve filo makbuzuyla uyuşmuyor.";

  static bool IsOperation(std::string_view operation);
  static DispatchRefusal Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                 const Core::ColonyDispatch* packet, const DispatchPersist& persist,
                                 int32_t serverProtocol, std::optional<Core::ColonyDispatch>& order);
  static DispatchRefusal ValidateReturn(std::string_view account, std::string_view profile,
                                        const Core::ColonyDispatch* pending, const Core::ColonyExpedition* result);
};

}  // namespace QuarnHalvane::Frontier
