#pragma once

#include <memory>

#include "engine/core/scene_manager.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

// The game's scenes, in build order: "Launch" (the first scene: the launch screen, which loads the
// colony and covers it until the session is ready) and "Colony" (the bootstrap and everything
// the session builds).
class GameScenes {
 public:
  static constexpr const char* LaunchScene = "Launch";
  static constexpr const char* ColonyScene = "Colony";

  // The first scene's builder comes from the layer that owns the launch screen, so that the
  // session does not reach up into the interface; so may the colony's, which then builds the
  // bootstrap first (BuildColony) and what stands on the session after it. Without one the
  // colony scene holds the bootstrap alone.
  static void Register(Engine::SceneManager& scenes, Engine::SceneBuilder launch, Engine::SceneBuilder colony = {});
  // The colony scene's own part: the bootstrap object, which finds or makes the session.
  static void BuildColony(Engine::Scene& scene);

  // The game data of the process, loaded from the assets folder on first use and kept across
  // scene reloads; null (logged once) when the data cannot be loaded.
  static std::shared_ptr<const GameDatabase> Database();
  // Starts reading the game data on a thread of its own, so that it is read while the launch
  // screen shows; Database() takes it over (waiting when it has not finished), and writes what it
  // logged then. A load whose assets folder is no longer the current one is dropped and read again.
  // Beside it a thread hashes the save's files, which the session's storage then knows
  // (SaveStorageOffer). Does nothing when the data was loaded or is being loaded.
  static void LoadInBackground();
  // Waits for the threads LoadInBackground started, for a process that stops before it used what
  // they read.
  static void AwaitBackgroundLoad();
  // Forgets the loaded data so that the next scene load reads the assets again (tests); a
  // background load is waited for and dropped.
  static void ForgetDatabase();
  // Forgets a load that failed, so that the next scene load tries the assets again; keeps data
  // that loaded, or is still loading.
  static void ForgetFailedLoad();
};

}  // namespace QuarnHalvane::Session
