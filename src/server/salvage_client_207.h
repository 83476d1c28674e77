#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/debris_save_data.h"
#include "engine/json/json_fwd.h"
#include "server/salvage_target_207.h"

namespace QuarnHalvane::Core {
struct FleetSlotSaveData;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// The client's side of server-run debris salvage: which shared-world fields may be targeted,
// which fleet may go, what a salvage command stores and sends, and whether the server's
// "Salvage207" results belong to this colony. The server decides; these rules only keep the
// client from sending what it would refuse and from taking in results that are not ours.
// Every check answers a Turkish refusal or none; none throws or changes its inputs.
class SalvageClient207 {
 public:
  static constexpr const char* Compatibility =
      "Yetkili ortak dünya kurtarması bu kayıt/sunucuda hazır değil. Eski enkaz ve kargo otomatik aktarılmadı.";
  static constexpr const char* TargetChanged = "Enkaz hedefi değişti, tükendi veya sona erdi. Yeniden seç.";
  static constexpr const char* FleetNotReady = "Kolonide hazır bir filo seç.";
  static constexpr const char* FleetLoaded = "Filo hâlâ yük taşıyor.";
  static constexpr const char* FleetWithoutSalvager = "En az bir Salvager taşıyan filo gerekli.";
  static constexpr const char* AccountRequired = "Güncel hesap ve koloni kaydı gerekli.";
  static constexpr const char* InvalidIntent = "Geçersiz kurtarma niyeti.";
  static constexpr const char* DispatchIncomplete = "Hazır filo ve ortak dünyadan alınmış tam enkaz kimliği gerekli.";
  static constexpr const char* NoMission = "Bu işleme uygun kurtarma görevi yok.";
  static constexpr const char* ForeignResult = "Kurtarma sonucu başka hesap veya koloniye ait.";

  // None when the colony world speaks salvage protocol 1.
  static std::optional<std::string> CompatibilityError(const Engine::Json::Value* world);

  // The live fields at `now` whose id no other live field shares, in the world's order.
  static std::vector<SalvageTarget207> Targets(const Core::TestWorldState* world, int64_t now);
  static bool Live(const Core::DebrisFieldSaveData* row, int64_t now);
  // The one field carrying the target's id, when it is still live and still the same field.
  static std::optional<Core::DebrisFieldSaveData> CurrentTarget(const Core::TestWorldState* world,
                                                                const SalvageTarget207& target, int64_t now);
  static std::optional<std::string> TargetError(const Core::TestWorldState* world, const SalvageTarget207& target,
                                                int64_t now);
  static std::optional<std::string> FleetError(const Core::FleetSlotSaveData* slot);

  // Whether the stored colony command is a salvage command still waiting for its answer.
  static bool Pending(const Engine::Json::Value* intent, std::string_view operation);

  // Checks a "dispatch", "recall" or "discard" against the colony world and, when it passes,
  // sets `intent` to the command to store and send; otherwise `intent` is left empty.
  static std::optional<std::string> Prepare(std::string_view action, const Engine::Json::Value* values,
                                            const Engine::Json::Value* world, int64_t revision, std::string_view id,
                                            std::optional<Engine::Json::Value>& intent);

  // Whether the salvage results of a server world (after) may replace the checkpoint's
  // (before). `owner` is the signed-in account; without it the world's own link account.
  static std::optional<std::string> ValidateProjection(const Engine::Json::Value* before,
                                                       const Engine::Json::Value* after,
                                                       std::optional<std::string_view> owner);
};

}  // namespace QuarnHalvane::Server
