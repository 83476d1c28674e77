#pragma once

#include <vector>

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"

// The automatic rally ("Rally Ofisi"): one march slot reserved for the alliance's rallies. The
// link's ConfigureAutoRally, ValidateAutoRallyReply and ApplyAutoRally live beside this header.
namespace QuarnHalvane::ColonyLink::AutoRally {

inline constexpr const char* BusyText = "Bekleyen işlem tamamlanınca yeniden dene.";
inline constexpr const char* SaveBlockedText = "Kayıt yazılamıyor; filo ayrılmadı.";
inline constexpr const char* ReservedText = "Zaten bir filon Rally Ofisine ayrılmış.";
inline constexpr const char* NoAllianceText = "Önce Birliğe katıl.";
inline constexpr const char* SlotText = "Hazır ve hasarsız bir savaş filosu seç.";
inline constexpr const char* NoReservationText = "Ayrılmış filo yok.";
inline constexpr const char* LockText = "Rally Ofisi filo kilidi uyuşmuyor.";
inline constexpr const char* CompositionText = "Rally filosunun dönüş bileşimi geçersiz.";
inline constexpr const char* RepeatedText = "Rally dönüşü tekrar ediyor.";
inline constexpr const char* CargoText = "Rally dönüş yükü geçersiz.";
inline constexpr const char* ShipText = "Rally dönüş gemisi geçersiz.";
inline constexpr const char* CountText = "Rally dönüş sayısı geçersiz.";
inline constexpr const char* BattleMissingText = "Rally savaş raporu eksik.";

// The reply's instruction when it describes the local reservation; null otherwise.
const Core::AutoRallyInstruction* Matching(const Core::ColonyLinkSave& state, const Core::ColonyLinkReply& reply);

// The trips of the reservation the reply brings back that are not applied yet, in reply order.
std::vector<const Core::ColonyExpedition*> Trips(const Core::ColonyLinkSave& state, const Core::ColonyLinkReply& reply,
                                                 const Core::AutoRallyInstruction& instruction);

}  // namespace QuarnHalvane::ColonyLink::AutoRally
