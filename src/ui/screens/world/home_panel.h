#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/screen_identity.h"

namespace Engine::UI {
class Button;
class InputField;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;

// The shared world's own card: the home server's war line, its players and bots with their
// marches, the world log and a card per colony, with the home requests to gather, recall,
// upgrade and attack. Without a usable connection it is the sign-in card of the shared-world
// account (sign-in, sign-up, recovery, sign-out, the deletion page). It draws into the frontier's
// target card while the frontier shows, else into a sheet of its own.
//
// A recovery code lives in the client's memory only: it is copied to the clipboard on request and
// never drawn or logged. Typed passwords are wiped from their fields as soon as they are taken.
class HomePanel final : public HudFeature {
 public:
  static constexpr float CardHeight = 620;
  static constexpr double LoginTimeoutSeconds = 20;
  static constexpr double LogoutTimeoutSeconds = 12;
  static constexpr size_t ShownEvents = 12;

  HomePanel(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier);
  HomePanel(const HomePanel&) = delete;
  HomePanel& operator=(const HomePanel&) = delete;

  void ShowHomePanel();
  void ShowHomeLogin();
  Engine::Routine HomeLogin(std::string name, std::string password, bool registering,
                            std::optional<std::string> recovery);
  Engine::Routine HomeLogout();
  void DrawHomeOverview();
  void DrawHomeColony(int32_t index);

  // The panel's rules, read by the drawing and its tests.
  static std::string LoginFailure(int64_t status, bool english);
  // The bots grouped by alliance, in the order each alliance first appears; indices into Colonies.
  static std::vector<std::pair<std::string, std::vector<size_t>>> BotGroups(const Core::TestWorldState& state);
  // "HH:mm · text" in UTC for the last `count` events, newest first; unreadable times are skipped.
  static std::vector<std::string> LastEvents(const Core::TestWorldState& state, size_t count);
  static std::string StatusLine(const Core::TestWorldState& state, bool english);
  static std::string BotCaption(const Core::TestColony& bot, bool english);
  // The colony card's buttons and whether each may be used now.
  struct ColonyButtons {
    bool gather = false;
    bool recallShown = false;
    bool recall = false;
    bool upgrade = false;
    bool attack = false;
    bool warHint = false;
  };
  static ColonyButtons ButtonsFor(const Core::TestWorldState& state, const Core::TestColony& colony, bool own,
                                  bool busy);
  // The sign-out's session id: the bearer's SHA-256 in upper-case hexadecimal.
  static std::string SessionId(std::string_view bearer);

  static std::string Pick(bool english, std::string_view turkish, std::string_view englishText);

 private:
  // Where the open card was drawn and for whom.
  struct Placement {
    ScreenIdentity identity;
    int32_t revision = 0;
    bool frontier = false;
  };

  bool Begin(const std::string& title);
  bool StillOpen(const std::optional<Placement>& drawn) const;
  void Request(std::string operation, std::optional<Engine::Json::Value> payload);
  void Focus(int32_t index);
  void FocusAll();
  void RefreshStatus();
  void RefreshLoginButtons();
  void SubmitLogin(bool registering);
  void SubmitRecovery();
  void AddMarkers();
  Engine::UI::Text* Plain(Engine::UI::Text* text) const;
  void PlainCaption(Engine::UI::Button* button) const;
  Engine::UI::Button* Button(const std::string& id, const std::string& title, std::function<void()> action,
                             bool usable = true);

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& frontier;
  std::optional<Placement> placement;
  Engine::Handle<Engine::UI::Text> status;
  Engine::Handle<Engine::UI::Button> warButton;
  std::vector<Engine::Handle<Engine::UI::Button>> loginButtons;
  Engine::Handle<Engine::UI::InputField> nameField;
  // The account name last sent, put back when the card is drawn again after a refusal; the
  // password and recovery code are never kept.
  std::string typedName;
  Engine::Handle<Engine::UI::InputField> passwordField;
  Engine::Handle<Engine::UI::InputField> recoveryField;
};

}  // namespace QuarnHalvane::UI
