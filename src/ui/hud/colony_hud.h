#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class RectTransform;
}
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session
namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonySpeedupRoad;
class CommandChrome;
class CrateApproval;
class CostWidgets;
class HudEditGates;
class HudResearchTexts;
class SharedWorldClient;
class SheetWidgets;
class HudContext;
class HudSheetHost;
class HudWidgets;
class ItemDetailWidgets;
class NetworkHourglass;
class ScreenRequestLifetime207;
class UnitTexts;
struct HudProcessState;

// The colony scene's one heads-up display, built in code over the ready session. The host of the
// HUD: its life (it builds once the session is ready, and stays off for good when the session
// was not ready when it first ran), the frame loop (network sign every frame; the entry gate
// holds the rest; live values redrawn every 0.25 s; the 30 s background server refresh), the
// sheet host, the request lifetime of its screens and the language switch, which rebuilds it
// all. It owns the pieces every feature shares (the context, the widgets, the command chrome, the
// gates, the research texts, the colony action road and its crate approval, the shared-world client) and makes the
// features of the table the composition hands it, in order; features share its HudContext and
// fill its hooks.
class ColonyHud final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "ColonyHud";
  static constexpr const char* EnglishSetting = "quarn.ui.english";
  static constexpr const char* AllianceChatSetting = "quarn.ui.chat.alliance";
  static constexpr int SortingOrder = 95;
  static constexpr double RefreshSeconds = 0.25;
  static constexpr double PollSeconds = 30;

  ColonyHud();
  ~ColonyHud() override;

  // An object "ColonyHud" carrying the HUD with the features of the rows, built with the process
  // state the app keeps across scene reloads. The game's whole HUD is
  // ColonyHudComposition::CreateHud (ui/colony_hud_composition.h).
  static ColonyHud* Create(HudProcessState& state, std::span<const HudFeatureRow> rows);

  // Makes the features of the rows, in order, after those the HUD has.
  void AddFeatures(std::span<const HudFeatureRow> rows);
  // The first feature of the type; throws std::logic_error when the HUD has none.
  template <class T>
  T& Feature() const {
    for (const NamedFeature& named : features)
      if (T* found = dynamic_cast<T*>(named.feature.get())) return *found;
    throw std::logic_error("The HUD has no such feature");
  }

  // Before the HUD first runs: the state that outlives a scene reload (the HUD keeps its own
  // otherwise) and the server client (none in the desktop game).
  void SetProcessState(HudProcessState& state);
  void SetRemote(Server::ArenaRemoteClient* client);

  // Builds the canvas, the safe-area root and everything under it.
  void Build();
  // Redraws every live value of the HUD and of the open sheet.
  void RefreshNow();
  // Stores the language and, when it changed, rebuilds the HUD in it with no sheet open.
  void SetEnglish(bool value);
  // Switches the bottom bar's chat between the world and the alliance channel.
  void ToggleChat();
  // Hides the launch buttons of older panels that the HUD replaces.
  void HideLegacyLaunchers();
  void BuildNetworkActivity();
  void TickNetworkActivity();

  // The HUD owns the touch input: the chat overlay, an active sheet or an active drawer shows.
  bool HasOverlay() const;
  // The on-screen keyboard's height in screen pixels, which the chat panel rides above; 0
  // while none shows (always on the desktop).
  static float ChatKeyboardHeight();
  // "Could not save. Please reopen the game." while saving is blocked; "Could not complete the
  // action. Try again." after a failed request; else empty.
  std::string ConnectionProblem() const;
  // What the connection line shows now; empty without the line.
  std::string ConnectionStatus() const;
  QuarnHalvane::Session::GameSession* Session() const;

  HudContext& Context() const { return *context; }
  HudSheetHost& Sheets() const;
  const CommandChrome& Chrome() const { return *chrome; }
  HudWidgets& Widgets() const { return *widgets; }
  CostWidgets& Costs() const { return *costWidgets; }
  SheetWidgets& Sheet() const { return *sheetWidgets; }
  ItemDetailWidgets& ItemDetails() const { return *itemDetails; }
  ColonyActionRoad& Actions() const { return *actions; }
  ColonySpeedupRoad& Speedups() const { return *speedups; }
  SharedWorldClient& SharedWorld() const { return *sharedWorld; }
  CrateApproval& CrateApprovals() const { return *crateApproval; }
  // The unit texts and the lanes' remembered choices, kept for the HUD's life.
  UnitTexts& Units() const { return *unitTexts; }
  const HudEditGates& EditGates() const { return *editGates; }
  const HudResearchTexts& ResearchTexts() const { return *researchTexts; }
  CommandChrome& Chrome() { return *chrome; }
  Engine::UI::RectTransform* Safe() const;
  NetworkHourglass* Hourglass() const;
  bool IsEnglish() const;
  // Whether the start sequence built the HUD.
  bool Built() const { return built; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct NamedFeature {
    const char* name;
    std::unique_ptr<HudFeature> feature;
  };

  void RefreshLiveValues();
  void ReopenAfterReload();
  void SwapDefaultFonts();
  void PollServer(double now);
  void ForgetBuild();

  std::unique_ptr<HudProcessState> ownState;
  std::unique_ptr<HudContext> context;
  std::unique_ptr<HudWidgets> widgets;
  std::unique_ptr<CommandChrome> chrome;
  std::unique_ptr<CostWidgets> costWidgets;
  std::unique_ptr<SheetWidgets> sheetWidgets;
  std::unique_ptr<ItemDetailWidgets> itemDetails;
  std::unique_ptr<HudEditGates> editGates;
  std::unique_ptr<HudResearchTexts> researchTexts;
  std::unique_ptr<ColonyActionRoad> actions;
  std::unique_ptr<ColonySpeedupRoad> speedups;
  std::unique_ptr<SharedWorldClient> sharedWorld;
  std::unique_ptr<CrateApproval> crateApproval;
  std::unique_ptr<UnitTexts> unitTexts;
  std::vector<NamedFeature> features;
  Engine::Handle<ScreenRequestLifetime207> lifetime;
  Engine::Handle<NetworkHourglass> networkHourglass;
  double refreshAt = 0;
  double pollAt = 0;
  bool built = false;
};

}  // namespace QuarnHalvane::UI
