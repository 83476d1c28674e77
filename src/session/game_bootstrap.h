#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

class GameSession;

// Placed in the scene "Colony": finds the scene's session or creates the one production
// session, before ordinary scene objects wake.
class GameBootstrap final : public Engine::Behaviour {
 public:
  static constexpr int BootstrapOrder = -50;
  static constexpr int ExecutionOrder = BootstrapOrder;
  static constexpr const char* AcceptanceProfileSetting = "quarn.internal.acceptance.profile";
  static constexpr const char* AcceptanceProfileExtra = "quarn_acceptance_profile";

  // The database this colony is built from; required.
  void SetDatabase(std::shared_ptr<const GameDatabase> value) { database = std::move(value); }

  // The save key of a production run: the acceptance profile chosen at launch (remembered in
  // the stored settings), else "profile", then the account last selected under that root.
  static std::string ProductionSaveKey();
  // What ProductionSaveKey will give the session, read ahead of it; none when reading it would
  // store or log something (a launch extra to take), or a cloud profile will replace it.
  static std::optional<std::string> SaveKeyAhead();
  // "acceptance_" + lower-case letters, digits and "_", 12 to 64 characters in all.
  static bool IsAcceptanceProfile(std::string_view name);
  // The scene's session, or a new production session; nothing without a database.
  static GameSession* EnsureSession(std::shared_ptr<const GameDatabase> database, std::string_view context);
  // Not a fake clock, and on the production save key.
  static bool IsProductionCompatible(const GameSession* session);

  // Reads the launch's string extra of that name. The desktop has no launch intent, so the
  // default reads nothing; tests stand in for a phone launch.
  using LaunchExtraReader = std::function<std::optional<std::string>(std::string_view name)>;
  static void SetLaunchExtraReader(LaunchExtraReader reader);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<const GameDatabase> database;
};

}  // namespace QuarnHalvane::Session
