#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct GameSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// What the colony economy merge needs of the game session, so that the server client never
// includes it. Main thread only.
class IColonyEconomySession {
 public:
  virtual ~IColonyEconomySession() = default;

  // Saves, then the record of the live colony for the server (never written to the phone).
  virtual Core::GameSaveData CaptureForAccountMigration() = 0;
  // Replaces the save by the server's world and ends the session; false when it refused.
  virtual bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                               bool resolvePvp, bool freshColony) = 0;
  // Applies a merged world to the live services; false when nothing was applied.
  virtual bool ApplyServerColonyEconomy(const Engine::Json::Value* before, const Engine::Json::Value& merged) = 0;
  // The colony's link to the shared world: whether there is one, and a request of it is in flight.
  virtual bool HasColonyLink() const = 0;
  virtual bool ColonyLinkNetworkBusy() const = 0;
};

// The server client's state the merge reads and writes: its connection record, its latest
// view (null before one) and its error text.
struct ColonyEconomyClient {
  Core::ArenaConnection& Connection;
  const Core::ArenaRemoteView* View;
  std::optional<std::string>& Error;
  IColonyEconomySession& Session;
};

// The server client's colony economy operations. Every refusal leaves the session, the
// checkpoint, the revisions and the pending commands as they were (the ColonyEconomy flag
// aside) and its Turkish text in Error.
class ColonyEconomyApply {
 public:
  static constexpr const char* StaleReplyText = "Eski koloni yanıtı uygulanmadı. Yeniden deneyin.";
  static constexpr const char* OldModelText = "Sunucunun yeni koloni sürümü gerekli.";
  static constexpr const char* OpenFromAccountText = "Sunucudaki koloniyi hesap ekranından aç.";
  static constexpr const char* FleetChangedText = "Filo değişti; koloni eşitlemesini tamamla.";
  static constexpr const char* LinkRefusedText = "Filo dönüş kaydı doğrulanamadı. Mevcut kayıt korundu.";

  // Merges the view's world into the save and applies it: true when applied. False with Error
  // set on a refusal, or without a new text when the server's world was staged instead (a
  // first adoption, which ends the session). `acceptedWorldSave`: the reply answers
  // "world-save".
  static bool TryApplyColonyEconomy(ColonyEconomyClient& client, bool acceptedWorldSave);

  // Whether the merged world's "ColonyLink" may replace the local one: it continues it, nothing
  // applied is forgotten and every pending order holds exactly its fleet slot. Clears Error on
  // true; leaves LinkRefusedText on false.
  static bool CanApplyColonyLink(ColonyEconomyClient& client, const Engine::Json::Value& local,
                                 const Engine::Json::Value& merged);
};

}  // namespace QuarnHalvane::Server
