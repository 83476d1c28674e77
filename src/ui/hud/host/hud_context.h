#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "economy/energy/energy_caption.h"
#include "engine/core/guarded_call.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "ui/hud/host/hud_busy_flags.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session
namespace QuarnHalvane::Server {
class ArenaRemoteClient;
class ClientRequestCancellation207;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::UI {

class HudSheetHost;
class ScreenRequestLifetime207;
class SharedWorldClient;
struct HudHooks;
struct HudProcessState;

// What every feature of the HUD shares: the session and the server client it reads, the
// language with its number culture and formats, the safe-area root everything is built under,
// the sheet host, the request lifetime of the HUD's screens, the busy flags and the hooks into
// features built elsewhere. The ColonyHud owns one and hands it to each feature it builds.
class HudContext {
 public:
  explicit HudContext(HudProcessState& state);
  ~HudContext();
  HudContext(const HudContext&) = delete;
  HudContext& operator=(const HudContext&) = delete;

  // The colony's population for the top bar.
  struct PopulationReading {
    double current = 0;
    double capacity = 0;
  };

  QuarnHalvane::Session::GameSession* Session() const { return session; }
  void SetSession(QuarnHalvane::Session::GameSession* value) { session = value; }
  // The server client; none in the desktop game.
  Server::ArenaRemoteClient* Remote() const { return remote; }
  void SetRemote(Server::ArenaRemoteClient* value) { remote = value; }
  HudProcessState& State() const { return *state; }
  void SetState(HudProcessState& value) { state = &value; }

  // The language: false Turkish (the default), true English. Setting it also sets the number
  // culture every format of the game follows.
  bool English() const { return english; }
  void SetEnglishFlag(bool value);
  // The chat channel of the bottom bar: false the world's (the default), true the alliance's.
  bool AllianceChat() const { return allianceChat; }
  void SetAllianceChat(bool value) { allianceChat = value; }
  // The text of the HUD's language; the Turkish one unless English is on.
  const std::string& L(const std::string& tr, const std::string& en) const { return english ? en : tr; }

  // "9,999" below 10,000 (rounded down), then "12.3K" and "2.5M" (rounded half away from zero to
  // one decimal, a zero decimal dropped), in the current culture.
  static std::string Compact(double number);
  // The top bar's balance of a resource id: the premium currency for "diamond", else the colony
  // inventory's amount of the game data's resource; 0 for an unknown id.
  double ResourceAmount(std::string_view id) const;
  // The HUD theme's title of the building type in the HUD's language, else the game data's
  // display name, else the id.
  std::string BuildingName(std::string_view id) const;
  // A resource's shown name in the HUD's language, the one every screen names a resource by: the
  // game data's name in that language ("Su" / "Water"). Without game data, and for ids that are
  // not resources: "Kristal" / "Crystal" (for "EnergyCrystal" and "Crystal"), "Enerji" /
  // "Energy", "Lojistik" / "Logistics"; any other id as it is ("Metal", "Ionex").
  std::string ResourceTitle(std::string_view id) const;
  // The energy grid's caption for the top bar; none while the session has no energy grid.
  std::optional<Economy::EnergyCaption> Energy() const;
  // The colony's population; none while the session has no population service.
  std::optional<PopulationReading> Population() const;

  // The safe-area root of the HUD; null before the build and while a rebuild runs.
  Engine::UI::RectTransform* Safe() const;
  void SetSafe(Engine::UI::RectTransform* value);
  HudSheetHost& Sheets() const { return *sheets; }
  // The command drawer, when its feature built one.
  Engine::GameObject* Drawer() const;
  void SetDrawer(Engine::GameObject* value);
  // The owner token to pass with the HUD's server requests.
  std::shared_ptr<const Server::ClientRequestCancellation207> RequestOwner() const;
  void SetLifetime(ScreenRequestLifetime207* value);

  // The HUD's client of the shared world; the host owns it.
  SharedWorldClient& SharedWorld() const { return *sharedWorld; }
  void SetSharedWorld(SharedWorldClient& value) { sharedWorld = &value; }

  HudBusyFlags& Busy() { return busy; }
  const HudBusyFlags& Busy() const { return busy; }
  // The failure text of the HUD's last command, shown once after its redraw; none after a
  // success.
  const std::optional<std::string>& AllianceEconomyError() const { return allianceEconomyError; }
  void SetAllianceEconomyError(std::optional<std::string> value) { allianceEconomyError = std::move(value); }
  // Every family's hook slots; a file that calls them includes "ui/hud/hooks/hud_hooks.h". One that
  // fills or calls a single family's includes that family's header under ui/hud/hooks/ and asks
  // for it alone (HooksOf<FrameHooks>()), so that it does not see every family's slots.
  HudHooks& Hooks() { return *hooks; }
  template <class Family>
  Family& HooksOf();

  // The host's own calls, which features use after a change: the full redraw and the network
  // sign's tick.
  void RefreshNow() const;
  void TickNetworkActivity() const;
  // Starts a routine owned by the HUD, so that it stops when the HUD goes; refused (an empty
  // handle) while the HUD is not there to own it.
  Engine::RoutineHandle StartRoutine(Engine::Routine routine) const;
  void SetHostCalls(std::function<void()> refreshNow, std::function<void()> tickNetworkActivity,
                    std::function<Engine::RoutineHandle(Engine::Routine)> startRoutine = {});

  // Runs a hook; an empty one gives the result's default. A hook that throws is logged
  // ("[ColonyHud] <name> threw: ...") and gives the default as well.
  template <class R, class... Parameters, class... Arguments>
  R Call(std::string_view name, const std::function<R(Parameters...)>& hook, Arguments&&... arguments) const {
    if (!hook) return R();
    if constexpr (std::is_void_v<R>) {
      Engine::GuardedCall("ColonyHud", name, {}, [&] { hook(std::forward<Arguments>(arguments)...); });
    } else {
      R result{};
      Engine::GuardedCall("ColonyHud", name, {}, [&] { result = hook(std::forward<Arguments>(arguments)...); });
      return result;
    }
  }

 private:
  QuarnHalvane::Session::GameSession* session = nullptr;
  Server::ArenaRemoteClient* remote = nullptr;
  HudProcessState* state;
  bool english = false;
  bool allianceChat = false;
  std::unique_ptr<HudSheetHost> sheets;
  Engine::Handle<Engine::UI::RectTransform> safe;
  Engine::Handle<Engine::GameObject> drawer;
  Engine::Handle<ScreenRequestLifetime207> lifetime;
  HudBusyFlags busy;
  SharedWorldClient* sharedWorld = nullptr;
  std::optional<std::string> allianceEconomyError;
  std::unique_ptr<HudHooks> hooks;
  std::function<void()> refreshNow;
  std::function<void()> tickNetworkActivity;
  std::function<Engine::RoutineHandle(Engine::Routine)> startRoutine;
};

}  // namespace QuarnHalvane::UI
