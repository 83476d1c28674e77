/*
 * Answers two independent questions about a building id: whether it is in the Released array, and
 * which fixed text explains its retirement. Neither check consults the other, so an id such as
 * MetalMine can fail the first and still get no text from the second.
 */
#include "economy/buildings/colony_building_availability.h"

#include <algorithm>

namespace QuarnHalvane::Economy {

bool ColonyBuildingAvailability::IsReleased(std::string_view buildingId) {
  // The match is exact and case-sensitive, so "robotfoundry" is not found.
  return std::find(Released.begin(), Released.end(), buildingId) != Released.end();
}

std::optional<std::string_view> ColonyBuildingAvailability::RetirementReason(std::string_view buildingId) {
  if (buildingId == "CargoCenter" || buildingId == "TradeCenter" || buildingId == "TransportTerminal")
    return "Bu eski bina Lojistik Merkezi altında birleştirildi; yeni bina yerleşimi henüz tamamlanmadı.";
  if (buildingId == "IonexRefinery") return "Ionex Rafinerisi tasarımdan kaldırıldı; ayrı Rafine Ionex kaynağı yok.";
  if (buildingId == "MedicalComplex")
    return "Ayrı sağlık binası kaldırıldı; birim onarımı üreten tersane veya fabrikada yapılır. Sağlıkçı nüfus rolü "
           "askıda.";
  if (buildingId == "ConstructionCenter") return "İnşaat Merkezi ayrı bina değil; inşaatçılar sol menüde yönetiliyor.";
  if (buildingId == "FleetCommand")
    return "Filo Komutası ayrı bina olmaktan çıkarıldı. Filo işlemleri Uzay Tersanesi ve Filo menüsünde.";
  return std::nullopt;
}

}  // namespace QuarnHalvane::Economy
