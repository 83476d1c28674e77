/*
 * Works out which save key a production run uses and gives the scene its single session. Awake
 * goes through EnsureSession, which returns a session that already exists and otherwise creates
 * one under ProductionSaveKey. That key comes from the launch extra, the stored settings and the
 * selected account in turn, so an extra reader has to be set before the key is first asked for.
 */
#include "session/game_bootstrap.h"

#include <fmt/format.h>

#include "core/time_provider.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "server/arena_credential_store.h"
#include "session/account_profile_slots.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

// One reader for the whole process, empty until SetLaunchExtraReader fills it; setting nullptr
// empties it again.
GameBootstrap::LaunchExtraReader& ExtraReader() {
  static GameBootstrap::LaunchExtraReader reader;
  return reader;
}

}  // namespace

void GameBootstrap::SetLaunchExtraReader(LaunchExtraReader reader) { ExtraReader() = std::move(reader); }

bool GameBootstrap::IsAcceptanceProfile(std::string_view name) {
  constexpr std::string_view prefix = "acceptance_";
  // The prefix is 11 characters, so the minimum of 12 demands at least one character after it.
  if (name.size() < 12 || name.size() > 64 || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

std::string GameBootstrap::ProductionSaveKey() {
  auto& settings = Engine::Settings::Shared();
  std::optional<std::string> extra;
  if (ExtraReader()) extra = ExtraReader()(AcceptanceProfileExtra);
  // An extra that fails the name check changes nothing, so a profile remembered from an earlier
  // launch stays in force.
  if (extra && IsAcceptanceProfile(*extra)) {
    settings.SetString(AcceptanceProfileSetting, *extra);
    if (auto saved = settings.Save(); !saved.ok)
      Engine::Log::Warning("[GameBootstrap] Could not store the acceptance profile: " + saved.error);
  }
  const std::string stored = settings.GetString(AcceptanceProfileSetting, "");
  // The stored text is checked again because settings can hold anything; the empty default fails
  // the check and gives DefaultSaveKey.
  const std::string root = IsAcceptanceProfile(stored) ? stored : GameSession::DefaultSaveKey;
  return AccountProfileSlots::Selected(root);
}

std::optional<std::string> GameBootstrap::SaveKeyAhead() {
  if (ExtraReader() || GameSession::PendingCloudProfile()) return std::nullopt;
  return ProductionSaveKey();
}

bool GameBootstrap::IsProductionCompatible(const GameSession* session) {
  // ProductionSaveKey comes last because it can write settings and log; a null or fake-clock
  // session is turned down before it runs.
  return session && !session->UsesFakeClock() && session->SaveProfileKey() == ProductionSaveKey();
}

GameSession* GameBootstrap::EnsureSession(std::shared_ptr<const GameDatabase> database, std::string_view context) {
  auto* existing = Engine::FindFirstObjectByType<GameSession>(true);
  if (!existing) {
    // The database matters only for a new session; an existing one is returned even when the
    // caller passes null.
    if (!database) {
      Engine::Log::Error(
          "[GameBootstrap] No GameDatabase assigned, so the game cannot start. Assign one on the bootstrap object in "
          "the scene.",
          context);
      return nullptr;
    }
    // Before the save is read: its server connection opens its secrets with this store.
    Server::ArenaCredentialStore::Install();
    return GameSession::Create(std::move(database), false, ProductionSaveKey());
  }
  if (IsProductionCompatible(existing)) return existing;
  // A second session would write the same save under a different clock; keep the first.
  Engine::Log::Error(
      fmt::format("[GameBootstrap] Bootstrap conflict: this scene already has a session on profile '{0}' with "
                  "{1}, which is not the production configuration (profile '{2}', device clock). Using it "
                  "anyway because a second session would corrupt the save, but this build is NOT running as "
                  "production. Remove the debug bootstrap from the production scene.",
                  existing->SaveProfileKey(), existing->UsesFakeClock() ? "a FAKE clock" : "the device clock",
                  ProductionSaveKey()),
      context);
  return existing;
}

void GameBootstrap::Awake() { EnsureSession(database, GetGameObject().Name()); }

}  // namespace QuarnHalvane::Session
