#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/screens/arena/account_pages_state.h"
#include "ui/screens/arena/arena_panel_state.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Canvas;
class InputField;
class Outline;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class HudContext;
class SheetScope;

// The arena window on an overlay canvas of its own beside the HUD: header, status line, tab row,
// summary strip and a scrolling body that every draw rebuilds from the fields in State(). The
// pages fill slots of their own; a page whose slot is empty leaves the body empty and its tab
// disabled, and below Command Centre 8 the lock card stands in for the arena pages.
class ArenaPanel final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "ArenaPanel";
  static constexpr int CanvasOrder = 120;
  static constexpr int SheetOrder = 130;
  static constexpr const char* IdleWarning = "[ArenaPanel] Idle: no ready GameSession yet.";
  static constexpr int MaxIdleWarnings = 3;
  static constexpr const char* OpenLauncher = "arena_open";
  static constexpr const char* AccountLauncher = "account_settings_open";
  static constexpr const char* CloseId = "arena_close";

  static constexpr Engine::Color Accent{1, 0.76f, 0.30f, 1};
  static constexpr Engine::Color CardBlue{0.09f, 0.19f, 0.27f, 1};
  static constexpr Engine::Color Background{0.06f, 0.08f, 0.12f, 1};
  static constexpr Engine::Color Ink{0.89f, 0.93f, 1, 1};
  static constexpr Engine::Color ActionColour{0.13f, 0.36f, 0.55f, 1};
  static constexpr Engine::Color ButtonColour{0.13f, 0.36f, 0.65f, 1};
  static constexpr Engine::Color OutlineColour{1, 0.76f, 0.25f, 1};
  static constexpr Engine::Color ConfirmColour{0.16f, 0.52f, 0.32f, 1};
  static constexpr Engine::Color FieldColour{0.14f, 0.18f, 0.24f, 1};
  // The window's margin inside the safe area, but while the entry layer places it.
  static constexpr float WindowInset = 12;
  // Longest text a non-secret account field keeps.
  static constexpr int AccountFieldLimit = 200;

  // A page drawer: the panel and the scope of this draw, whose guards go dark at the next one.
  using PageDrawer = std::function<void(ArenaPanel&, SheetScope&)>;
  using AccountPage = AccountPagesState::Page;
  static constexpr size_t AccountPageCount = static_cast<size_t>(AccountPage::Referrals) + 1;
  // Filled by the pages' families; an empty slot draws nothing.
  struct Pages {
    PageDrawer Home, Lineup, Preparation, Records, Standings, Rewards, Info, Inventory, Growth, Replay;
    // The account pages, by what the router draws in account mode.
    std::array<PageDrawer, AccountPageCount> Account;
    // Repaints the replay after the clock moved it on.
    std::function<void(ArenaPanel&)> PaintBattleHud;
    // Leaves the replay (back while it plays).
    std::function<void(ArenaPanel&)> ReturnFromBattle;
    // The lineup stage's layout on or off; switched off, with its roster forgotten, before every
    // draw empties the body.
    std::function<void(ArenaPanel&, bool active)> DeploymentLayout;
  };

  // The panel of that HUD, under a scene object of its own, its window built and hidden.
  static ArenaPanel& Create(HudContext& context);

  // Shows the window on its current page with a fresh draft, only with a ready session holding
  // its arena session; otherwise nothing changes.
  void Open();
  void OpenArena(std::function<void()> back);
  void OpenCaptain(std::string id);
  void OpenItems(std::function<void()> back);
  // Account mode on its home page with an empty history; `back` runs once when back leaves home.
  void OpenAccount(std::function<void()> back);
  // Account mode from the arena: back on its home page returns to the arena.
  void OpenAccountFromArena();
  // The entry gate's sign-in: account mode without a caller, on the sign-in choices.
  void OpenEntryAccount();
  // An account page by its key: "home" empties the history, another key pushes the page shown.
  void AccountDestination(std::string_view next);
  // The window as the entry gate's sign-in surface above everything while the gate holds play:
  // raised canvases, the lower part of the screen, the launchers hidden and later restored as
  // they were. Switching off a window not presented changes nothing.
  void SetEntryLayer(bool active);
  bool EntryPresented() const { return entryLayer.presented; }
  // Empties the typed passwords and hides the window, for the gate admitting the player.
  void HideEntryAccount();
  // While presented: a 140-high header without its brand line, the title between the back
  // button and the header's right-hand controls; the header's own layout is remembered once.
  void EntryHeader195();
  // Puts the remembered header back and forgets it; nothing when none is remembered.
  void RestoreEntryHeader195();
  // While presented and a field is edited (or the window is still lifted): lifts the window above
  // the on-screen keyboard and scrolls the edited field into view.
  void UpdateEntryKeyboard195();
  // The on-screen keyboard's height in screen pixels, 0 while none shows.
  static float EntryKeyboardHeight195();
  // Lays the window out for that keyboard height, scrolling the focused field (one in the body,
  // or none) into view; nothing when neither changed since the last layout.
  void LayoutEntryKeyboard195(float height, Engine::UI::RectTransform* focused);
  // Draws the current page from the fields; never throws.
  void Render();
  // The account side's router: the header title, then the page of the key (home for a key not
  // known), the deletion form and a waiting recovery code before any.
  void RenderAccount();
  void Destination(std::string_view next);
  // Applies the server world the client holds when it has one and no error, then loads the game
  // again on it (a new colony when `freshColony`); otherwise, or when it cannot be staged, redraws.
  void ReloadWorldOrRender(bool freshColony = false);
  void HeaderBack();
  // The close button: refused while the lineup is unsaved.
  void CloseWindow();
  // The summary strip above the tab row: points, tokens and attempts left.
  void DrawSummary();
  // A player's public profile in the HUD's sheet, this window hidden meanwhile; the profile's back
  // closes the sheet and shows the window again. Nothing without the HUD's profile sheet.
  void InspectPlayerProfile(const std::string& id);
  void ClearBody();
  // Every password field under the body, hidden ones included, emptied without a change event.
  void ClearSecrets();
  // The deletion form's typed password and confirmation forgotten, its field emptied without a
  // change event.
  void ClearDeletionInput();
  // The deletion form's password field, emptied with the deletion draft; forgotten at its going.
  void RememberDeletionPasswordInput(Engine::UI::InputField& field);
  // The address sign-in, registration, recovery and account switch use: the connection page's
  // choice, else the saved connection's, else the default.
  std::string LoginAddress() const;

  // The page building blocks. Sizes are reference pixels of the 1080 × 1920 canvas.
  std::string Words(std::string_view tr, std::string_view en) const;
  // A card panel with a vertical group; under `body` without a parent.
  Engine::UI::RectTransform& StackCard(const std::string& id, Engine::UI::RectTransform* parent = nullptr);
  // A label of exactly the size asked for: the kit's wide-canvas minimum does not apply.
  Engine::UI::Text& Copy(Engine::UI::RectTransform& parent, const std::string& value, int size,
                         Engine::Color colour = Ink);
  Engine::UI::RectTransform& Info(const std::string& title, const std::string& description, const std::string& id);
  Engine::UI::RectTransform& Row(Engine::UI::RectTransform& parent, const std::string& id, float height);
  Engine::UI::Button& Action(Engine::UI::RectTransform& parent, const std::string& id, const std::string& title,
                             std::function<void()> run, bool enabled, Engine::Color colour = ActionColour);
  // The footer card below the scroll area; one a draw.
  Engine::UI::RectTransform& Footer();
  Engine::UI::Button& Button(Engine::UI::RectTransform& parent, const std::string& text, std::function<void()> action,
                             const std::string& name);
  // A label through the kit's rules: on this canvas anything below 37 is made 36.
  Engine::UI::Text& Label(Engine::UI::RectTransform& parent, const std::string& text, float height, int size);
  // An account field on the body, 144 high: a secret one takes password content (256 at most),
  // any other standard text of AccountFieldLimit at most.
  Engine::UI::InputField& AccountInput(const std::string& name, const std::string& value, bool secret);

  ArenaPanelState& State() { return state; }
  const ArenaPanelState& State() const { return state; }
  Pages& PageSlots() { return pages; }
  bool Shown() const;
  // Whether the window is drawing the lock card.
  bool Locked() const { return lockedDraw; }
  Engine::UI::Canvas* PanelCanvas() const;
  Engine::GameObject* Sheet() const { return sheet.Get(); }
  Engine::UI::RectTransform* Body() const { return body.Get(); }
  Engine::UI::Text* Heading() const { return heading.Get(); }
  // The gold outline on the title, on while a weekly frame is equipped.
  Engine::UI::Outline* IdentityFrame() const { return identityFrame.Get(); }
  Engine::UI::Button* OpenButton() const { return arenaLauncher.Get(); }
  Engine::UI::Button* SettingsButton() const { return settingsLauncher.Get(); }
  int RenderCount() const { return renders; }

  // Forgets the HUD: every later call does nothing. For the HUD's going.
  void Detach() { context = nullptr; }

  ~ArenaPanel() override;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Build();
  Session::GameSession* ReadySession();
  bool English() const;
  bool HoldsRecoveryCode() const;
  void HideRecoveryCode();
  // The one-time card of the recovery code the server client holds; the code is read from the
  // client at each use and kept nowhere else.
  void DrawRecoveryCard();
  void CopyRecoveryCode();
  void HideRecoveryCard();
  // Whether the equipped weekly frame is running now.
  bool FrameActive() const;
  bool ArenaLocked() const;
  void Hide();
  void ShowWindow(bool shown);
  void DrawPage();
  void RefreshTabs(bool accountMode);
  void SetHelp(const std::string& note);
  void RunReturn(std::function<void()> back);
  void StartColony();
  // Reads the server world for this showing of the window and applies it when it comes.
  void ReadCloudWorld();

  HudContext* context = nullptr;
  ArenaPanelState state;
  Pages pages;
  int idleWarnings = 0;
  int renders = 0;
  bool lockedDraw = false;
  AccountPagesState::EntryLayer entryLayer;
  // The header's own layout while the entry layer restyles it.
  struct EntryHeaderMemory {
    bool saved = false;
    bool brandActive = false;
    float minHeight = 0;
    float preferredHeight = 0;
    Engine::Vector2 titleMin, titleMax, titleOffsetMin, titleOffsetMax;
  };
  EntryHeaderMemory entryHeader;
  // The keyboard height the window was last laid out for; -1 right after the layer switched.
  float entryKeyboard = -1;
  Engine::Handle<Engine::UI::RectTransform> entryFocused;
  std::unique_ptr<SheetScope> scope;

  Engine::Handle<Engine::GameObject> canvasObject;
  Engine::Handle<Engine::UI::Button> arenaLauncher;
  Engine::Handle<Engine::UI::Button> settingsLauncher;
  Engine::Handle<Engine::GameObject> touchShield;
  Engine::Handle<Engine::GameObject> sheet;
  Engine::Handle<Engine::UI::Text> heading;
  Engine::Handle<Engine::UI::Outline> identityFrame;
  Engine::Handle<Engine::UI::Text> status;
  Engine::Handle<Engine::GameObject> accountTabs;
  Engine::Handle<Engine::GameObject> arenaSummary;
  Engine::Handle<Engine::GameObject> actionFooter;
  Engine::Handle<Engine::UI::RectTransform> body;
  Engine::Handle<Engine::UI::ScrollRect> scroll;
  Engine::Handle<Engine::UI::InputField> deletionPasswordInput;
};

// The arena family's rows of the HUD's feature table: the panel, built with the HUD and bound to
// its session, behind the main menu's Arena and Settings / Account.
struct ArenaScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
