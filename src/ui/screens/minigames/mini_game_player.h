#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/mini_run.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "live/minigames/mini_playback.h"

namespace Engine {
class Camera;
class GameObject;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::UI {

class MiniGameView;

// Plays one mini-game run full screen on an overlay of its own: a weekly run, which the server
// verifies from the inputs streamed to it in batches and which is closed with "mini-stop", or a
// practice run that never leaves the phone. At most one exists; it plays in real time, a frame
// adding at most a quarter second of play, and a weekly run ends when the batches fall behind
// by more than about one second of play, when the app leaves the foreground, when the device
// goes offline or when the week closes.
class MiniGamePlayer final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "MiniGamePlayer";
  static constexpr int SortingOrder = 200;
  // A batch goes out at this many pending inputs (a second of play); more than the most one
  // batch carries ends the run.
  static constexpr int BatchAt = 20;
  static constexpr int MaxBatch = 40;
  static constexpr double MaxGapSeconds = 2;
  static constexpr std::uint32_t PracticeSeed = 4291;

  // The live player, or none.
  static MiniGamePlayer* Active();
  static void SetActive(MiniGamePlayer* player);
  // A player exists and its run has not finished.
  static bool IsRunning();

  // Starts a weekly run (`run` given, its state copied) or a practice run of `kind`; `back`
  // runs after the result's return button has destroyed the player. An existing player is
  // returned unchanged.
  static MiniGamePlayer& Launch(Session::GameSession& session, Core::MiniKind kind, const Core::MiniRun* run,
                                std::function<void()> back);

  const Core::MiniState& Simulation() const { return playback->State(); }
  bool Practice() const { return practice; }
  bool Finished() const { return finished; }
  bool ResultShown() const { return resultShown; }
  // Inputs played and not yet accepted by the server, oldest first, and those it accepted.
  const std::vector<Core::MiniInput>& Pending() const { return pending; }
  int Sent() const { return sent; }
  bool Sending() const { return sending; }
  // The 3D view of the run; none when it could not be built.
  MiniGameView* View() const { return view; }

  ~MiniGamePlayer() override;

 protected:
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void Begin(Session::GameSession& session, Core::MiniKind kind, const Core::MiniRun* run, std::function<void()> back);
  void BuildLayout();
  void RefreshHeader();
  // Draws the state; a view that cannot draw (a model missing from the install) is logged and
  // dropped, and the run finishes so that its result shows.
  void RenderView();
  void DropView(const std::string& reason);
  Core::MiniInput SampleInput();
  void RecordInput(const Core::MiniInput& input);
  void Finish(Core::MiniEnd reason);
  Engine::Routine SendInputs(bool final);
  Engine::Routine FinalizeRun(Core::MiniEnd reason);
  Engine::Routine StopOnline();
  void ShowResult(const Core::MiniRun* receipt);
  void ReturnToHub();
  // The server's record of this run in the client's current view, or none.
  const Core::MiniRun* ServerRecord() const;
  std::string L(const char* tr, const char* en) const { return english ? en : tr; }

  Session::GameSession* session = nullptr;
  std::optional<Core::MiniRun> run;
  std::unique_ptr<Live::MiniPlayback> playback;
  Engine::UI::RectTransform* safe = nullptr;
  Engine::UI::RectTransform* playfield = nullptr;
  MiniGameView* view = nullptr;
  Engine::UI::Text* timeLabel = nullptr;
  Engine::UI::Text* healthLabel = nullptr;
  Engine::UI::Text* scoreLabel = nullptr;
  Engine::UI::Text* rewardLabel = nullptr;
  Engine::UI::Text* skillLabel = nullptr;
  Engine::UI::RectTransform* healthFill = nullptr;
  Engine::UI::RectTransform* meterFill = nullptr;
  Engine::UI::Button* skill = nullptr;
  Engine::UI::Button* exitButton = nullptr;
  std::function<void()> returnToHub;
  std::vector<Core::MiniInput> pending;
  int sent = 0;
  double lastFrame = 0;
  int previousFrameRate = -1;
  Engine::Handle<Engine::Camera> colonyCamera;
  bool finished = false;
  bool queuedSkill = false;
  bool practice = false;
  bool sending = false;
  bool english = false;
  bool networkFailed = false;
  bool resultShown = false;
  bool viewFailed = false;
};

}  // namespace QuarnHalvane::UI
