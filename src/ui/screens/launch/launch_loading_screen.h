#pragma once

#include <memory>
#include <string>

#include "core/build_info.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_manager.h"

namespace Engine {
struct Sprite;
}
namespace Engine::UI {
class Button;
class CanvasGroup;
class RawImage;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class NetworkHourglass;

// The first scene's cover: it loads the colony scene in place of the launch scene, survives
// that load, tells the player what is happening until the session is ready, then fades out
// and destroys itself. This platform plays no launch film, so the screen always shows the
// poster (or nothing, when no poster resource ships). A build that installs no entry gate has
// nothing to wait for at the gate; one that installs it waits for the gate's screen. A colony
// without a session, or whose session could not start, ends in the failed state with Retry.
class LaunchLoadingScreen final : public Engine::Behaviour {
 public:
  static constexpr double RevealWaitSeconds = 12;
  static constexpr double FadeSeconds = 0.25;
  static constexpr const char* LoadingSceneName = "Colony";

  // Builds the first scene: one object "Launch" holding the launch screen.
  static void BuildScene(Engine::Scene& scene);

  // The live launch screen, or null.
  static LaunchLoadingScreen* Current() { return current; }

  // en when the stored setting "quarn.ui.english" is 1, else tr; read at every call.
  static std::string W(const std::string& tr, const std::string& en);
  static bool CanReveal(bool loaded, bool sessionReady, bool gateReady, bool connecting, bool skip, double elapsed);

  // Authored pictures; the poster is replaced by the shipped poster resource when found.
  void SetPoster(std::shared_ptr<const Engine::Sprite> value) { poster = std::move(value); }
  void SetEmblem(std::shared_ptr<const Engine::Sprite> value) { emblem = std::move(value); }
  void SetUseIllustration195(bool value) { useIllustration195 = value; }
  // The build the entry rule is judged for; this build's own unless set before the first frame.
  void SetBuildIdentity(Core::BuildIdentity value) { identity = std::move(value); }
  // Whether the gate lets the screen reveal: in the editor, in a build that installs no gate, or
  // once the gate exists and its screen is there.
  bool GateReady() const;

  void SkipFilm();
  void UsePoster();
  void ShowStatus195(const std::string& value);

  bool SceneLoaded() const { return sceneLoaded; }
  bool LoadFailed() const { return loadFailed; }
  bool Closing() const { return closing; }
  bool Illustrated195() const { return illustrated195; }
  const std::string& ShownStatus() const { return shownStatus; }
  const NetworkHourglass* Hourglass() const { return hourglass; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildSurface();
  bool StartColonyLoad();
  void Fail();
  // The colony loaded without a session that can start.
  bool SessionCannotStart(const QuarnHalvane::Session::GameSession* session) const;
  Engine::Routine LoadColony();
  Engine::Routine Reveal();

  static LaunchLoadingScreen* current;

  std::shared_ptr<const Engine::Sprite> poster;
  std::shared_ptr<const Engine::Sprite> emblem;
  bool useIllustration195 = true;
  Core::BuildIdentity identity = Core::BuildInfo::Identity();
  Engine::SceneLoad pendingLoad;
  Engine::UI::RawImage* picture = nullptr;
  NetworkHourglass* hourglass = nullptr;
  Engine::UI::Text* status = nullptr;
  Engine::UI::Text* skipCaption = nullptr;
  Engine::UI::Button* skip = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  bool duplicate = false;
  bool skipRequested = false;
  bool sceneLoaded = false;
  bool closing = false;
  bool videoFailed = false;
  bool illustrated195 = false;
  bool loadFailed = false;
  std::string shownStatus;
  double began = 0;
};

}  // namespace QuarnHalvane::UI
