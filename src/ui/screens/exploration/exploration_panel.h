#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/save/exploration_save_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class HudContext;
class SheetScope;

// The Exploration Network panel: the day's signals, yesterday's reserve, the archive and the
// results on an overlay of its own above the HUD. Offline it works on the colony's network
// through the exploration manager and saves; online on the server's copy, sending every change
// and redrawing once the reply is applied. The HUD builds it, binds it to its session and opens
// it from its routes.
class ExplorationPanel final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "ExplorationPanel";
  static constexpr int SortingOrder = 125;
  static constexpr Engine::Color Background{0.055f, 0.08f, 0.12f, 1};
  static constexpr const char* IdleWarning = "Idle: no ready GameSession yet";
  static constexpr int MaxIdleWarnings = 3;

  // The panel of that HUD, made on first use under a scene object of its own.
  static ExplorationPanel& Create(HudContext& context);

  // The session the panel reads; a missing or unready one is warned of (three times at most).
  void Bind(Session::GameSession* session);
  // Shows or hides the old launcher button the panel lays out with itself.
  void SetLauncherShown(bool shown);
  void Open();
  void Open(std::function<void()> back);
  // Opens again on the signal selected before a staged world reloaded the scene; stays closed
  // while the session is not ready.
  void Reopen(const std::string& selection);
  void Close();
  void Render();
  // The once-a-second step while shown: a draw when a mission's phase changed, else the status
  // line alone.
  void Refresh();
  // The completion of every server request the panel sends.
  void ApplyRemote();
  int64_t Now() const;
  // The copy of the network the panel works on: the server's when it sent one, else the colony's.
  const Core::SignalNetworkSave* Network();
  bool Shown() const;

  const std::string& Message() const { return message; }
  const std::string& Selected() const { return selected; }
  const std::string& Tab() const { return tab; }
  int RenderVersion() const { return renderVersion; }
  Engine::GameObject* Sheet() const { return sheet.Get(); }

  ~ExplorationPanel() override;

 protected:
  void Update() override;

 private:
  bool Online() const;
  bool English() const;
  void Build();
  void Header();
  // The window help in the HUD's language of the moment.
  void Help();
  void Send(std::string operation, std::string key = {}, std::string value = {}, bool nullValue = false);
  void JoinRally(const std::string& rally);
  void SaveOffline();
  void Banner(const Core::SignalNetworkSave& network);
  void Board(const Core::SignalNetworkSave& network);
  void Archive(const Core::SignalNetworkSave& network);
  void Results(const Core::SignalNetworkSave& network);
  void Detail(const Core::SignalNetworkSave& network);
  void UpdateStatus();
  Engine::UI::Text& Label(Engine::UI::RectTransform& parent, const std::string& text, float height, int size,
                          bool plain = false);
  void Button(Engine::UI::RectTransform& parent, const std::string& text, std::function<void()> action,
              const std::string& name, bool plain = false);
  int CommandCentre() const;
  bool OwnsArchiveCaptain() const;
  Core::SignalNetworkSave* LocalNetwork() const;

  HudContext* context = nullptr;
  Session::GameSession* session = nullptr;
  Engine::Handle<Engine::GameObject> sheet;
  Engine::Handle<Engine::UI::RectTransform> body;
  Engine::Handle<Engine::GameObject> dispatchBar;
  int renderVersion = 0;
  std::function<void()> returnTo;
  Engine::Handle<Engine::UI::Text> status;
  Engine::Handle<Engine::UI::Text> heading;
  std::string selected;
  std::string tab = "Sinyaller";
  std::string message;
  int32_t slot = 0;
  int32_t archiveRecord = -1;
  Core::SignalRoute route = Core::SignalRoute::Safe;
  double refresh = 0;
  std::string renderedPhases;
  std::string presentedMission;
  double presentationUntil = 0;
  std::string presentationText;

  Engine::Handle<Engine::GameObject> canvas;
  std::unique_ptr<SheetScope> scope;
  // The server's copy, repaired as a loaded network is, so that dropped missions never show.
  std::optional<Core::SignalNetworkSave> remoteCopy;
  std::optional<Core::SignalNetworkSave> repairedCopy;
  int idleWarnings = 0;
};

// The exploration screens' rows of the HUD's feature table: the panel beside the HUD and its
// routes from the fleets sheet and the buildings.
struct ExplorationScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
