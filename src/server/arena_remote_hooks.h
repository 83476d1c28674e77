#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/arena_item_use.h"
#include "core/save/arena_remote_view.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "server/account_login_reply.h"
#include "server/i_settlement_commands_207.h"

namespace QuarnHalvane::Server {

// What the colony economy merge did with one view.
struct ColonyMergeOutcome {
  enum class Kind {
    Applied,
    // The server's world was staged in place of the colony (a first adoption): nothing more
    // is sent on its strength.
    Staged,
    Refused,
  };
  Kind Result = Kind::Refused;
  std::optional<std::string> Error;  // for Refused
};

// The points where the server client hands work to the appliers and rules that other parts of
// the game own. An empty slot does nothing; one that would answer (the merge, the upload, an
// item) refuses, and every pending command stays stored.
struct ArenaRemoteHooks {
  static constexpr std::string_view MergeUnavailable =
      "Sunucu koloni kaydı bu sürümde uygulanamıyor. Bekleyen işlem korundu.";
  static constexpr std::string_view UploadUnavailable = "Dünya kaydı bu sürümde yüklenemiyor. Bekleyen işlem korundu.";
  static constexpr std::string_view ProductionUnavailable =
      "Üretim isteği bu sürümde hazırlanamıyor. İşlem gönderilmedi.";

  // The world upload and its colony-owned form; each leaves its failure in the client's Error.
  std::function<Engine::Routine()> UploadWorld;
  std::function<Engine::Routine()> UploadWorldCore;
  // Merges the view's server world into the save.
  std::function<ColonyMergeOutcome(const Core::ArenaRemoteView& view, bool acceptedWorldSave)> TryApplyColonyEconomy;
  // Applies one server item use to the colony; whether it was applied. Empty: the use is
  // neither applied nor confirmed and stays pending on the server.
  std::function<bool(const Core::ArenaItemUse& use)> ApplyItem;
  // Clears the pending committee command when the rejected payload is that command.
  std::function<void(const Engine::Json::Value& rejectedPayload)> RejectCommittee207;
  // Empty: every collection uploads the world first.
  std::function<bool(const Engine::Json::Object& requested)> CanCollectWithoutUpload;
  // The fleet slot or captain state a fleet action touches; none for other actions.
  std::function<std::optional<Engine::Json::Value>(std::string_view fleetAction, const Engine::Json::Object& requested)>
      FleetEditState183;
  // Completes a produce or repair body; the refusal text, none when the body may go.
  std::function<std::optional<std::string>(Engine::Json::Object& body, int32_t capability, bool english)>
      PrepareProductionIntent208;
  std::function<void(const Core::AllianceEconomyView& allianceEconomy)> PublishAllianceModifiers;
  std::function<void(const Core::AllianceEconomyView& allianceEconomy)> PublishFrontierEffects;
  std::function<void(const Core::QuestProgressSave& quests)> ApplyServerColonyQuests;
  // Saves, then the live colony as the server's world document (never written to the phone);
  // empty: the local progress cannot be sent.
  std::function<Engine::Json::Value()> CaptureLocalProgress;
  // Stages another account's save and ends the session (GameSession::StageAccountSwitch);
  // throws Engine::InvalidOperationError with the player's text when it refuses.
  std::function<void(std::string_view url, const AccountLoginReply& login, const Core::ArenaRemoteView& view)>
      StageAccountSwitch;
  // Writes the server colony's save in place of the device's and ends the session
  // (GameSession::StageServerEntry208 over ServerEntrySnapshot208::Prepare): false when the
  // session refuses; the check and write failures are thrown.
  std::function<bool(const Core::ArenaRemoteView& view)> StageServerEntry208;
  // Forgets the Google account signed in on this device; empty where the game has no Google
  // bridge (the desktop).
  std::function<void()> ClearGoogleSignIn146;
  const ISettlementCommands207* Settlement = nullptr;
};

}  // namespace QuarnHalvane::Server
