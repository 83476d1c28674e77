/*
 * Builds the exploration sheet and its launcher button, and turns presses on them into server
 * requests or changes to the local save. A HUD feature creates the panel when it is first opened
 * or reopened after a reload, and binds it to the HUD's current session. Render is the centre: it
 * empties the content and draws it again from the signal network plus the chosen tab, mission and
 * archive record, so listeners change those fields first and then call it. Online, actions go out
 * through Send or JoinRally and come back through ApplyRemote; offline, they edit the local state,
 * save and redraw. Once a second a visible panel compares the missions' fingerprint with the drawn
 * one and otherwise renews only the status line.
 */
#include "ui/screens/exploration/exploration_panel.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena/arena_session.h"
#include "core/game_clock.h"
#include "core/save/arena_cosmetics.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/signal_rally.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/exploration/exploration_board.h"
#include "ui/screens/exploration/exploration_reply.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::UI::RectTransform;

constexpr Engine::Color ButtonColour{0.1f, 0.32f, 0.48f, 1};
constexpr Engine::Color White{1, 1, 1, 1};
constexpr Engine::Color GroupColour{1, 0.79f, 0.36f, 1};
// The launcher hangs at the overlay's top centre, 305 below the top.
constexpr UiPlacement LauncherPlace = UiPlacement::Hanging(305, {300, 80});
// The scrolling content hangs from the viewport's top over its whole width and grows down.
constexpr UiPlacement ContentPlace = UiPlacement::Top({}, 0);
constexpr Engine::Vector2 ContentPivot{0.5f, 1};
constexpr UiPlacement CardTextPlace = UiPlacement::Fill({24, 18, 24, 18});

// Banner and refresh deadlines use unscaled time, so slowing or pausing the game's time does not
// stretch them.
double RealNow() { return Engine::Runtime::Current().Time().UnscaledTime(); }

// Goes from the last child to the first, so the remaining indices hold even if a child leaves the
// list. Destruction can be pending for a while, so children already marked are skipped and the
// others are hidden at once, leaving no old card visible beside the new ones.
void ClearChildren(Engine::GameObject& parent) {
  for (size_t i = parent.ChildCount(); i > 0; --i) {
    Engine::GameObject* child = parent.Child(i - 1);
    if (child == nullptr || child->IsDestroyPending()) continue;
    child->SetActive(false);
    Engine::Object::Destroy(child);
  }
}

// The callback is taken by value because the routine keeps its parameters across the wait, long
// after the caller has returned.
Engine::Routine WaitThen(double seconds, std::function<void()> then) {
  co_await Engine::WaitRealSeconds(seconds);
  then();
}

// Builds the panel beside the HUD at its first opening (the start needs none of it), binds it to
// the HUD's session and fills the route the fleets sheet and the buildings open it by.
class ExplorationLauncher final : public HudFeature {
 public:
  explicit ExplorationLauncher(HudContext& context) : context(context) {
    // Filling the route costs nothing at start: the panel is made only when someone calls it.
    context.HooksOf<BuildingRouteHooks>().OpenExploration = [this](std::function<void()> back) {
      Made().Open(std::move(back));
    };
  }
  // The panel lives on an object of its own, so the launcher has to destroy it. The handle gives
  // null if it has already gone.
  ~ExplorationLauncher() override {
    if (ExplorationPanel* found = panel.Get()) Engine::Object::Destroy(&found->GetGameObject());
  }
  // Once the HUD's theme and language are set; a panel to reopen after a reload is made now.
  void Build() override {
    HudProcessState::ExplorationReopen& reopen = context.State().exploration;
    if (!reopen.reopen) {
      Refresh();
      return;
    }
    // The selection is taken out before the request is reset, since the reset would wipe it.
    // Resetting before the opening means one reload leads to one reopening.
    const std::string selection = std::move(reopen.reopenSelection);
    reopen = {};
    Made().Reopen(selection);
  }
  // Passes a changed session on to an existing panel and creates none, so a HUD refresh does not
  // undo the late construction.
  void Refresh() override {
    if (ExplorationPanel* found = panel.Get()) found->Bind(context.Session());
  }

 private:
  // Returns a panel bound to the HUD's present session. It makes one when there is none yet or the
  // earlier one was destroyed, and binds on each call because the session may have been replaced
  // since.
  ExplorationPanel& Made() {
    if (panel.Get() == nullptr) {
      ExplorationPanel& made = ExplorationPanel::Create(context);
      // The HUD hid the old launcher at its start, before this panel was made.
      made.SetLauncherShown(false);
      panel = &made;
    }
    ExplorationPanel& found = *panel.Get();
    found.Bind(context.Session());
    return found;
  }

  HudContext& context;
  Engine::Handle<ExplorationPanel> panel;
};

constexpr HudFeatureRow Rows[] = {
    {"ExplorationPanel",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ExplorationLauncher>(hud.Context());
     }},
};

}  // namespace

// Destroying the owned SheetScope needs its full type, which is included here.
ExplorationPanel::~ExplorationPanel() = default;

ExplorationPanel& ExplorationPanel::Create(HudContext& context) {
  auto* panel = Engine::GameObject::Create(ObjectName)->AddComponent<ExplorationPanel>();
  // The context must be set before Build, which asks for the language: without a context English()
  // is false and the captions would come out Turkish.
  panel->context = &context;
  panel->Build();
  return *panel;
}

bool ExplorationPanel::English() const { return context != nullptr && context->English(); }

// Stores whatever session it gets, even null or one that is not ready; Open checks again before
// showing anything. The warning is capped because each opening and HUD refresh binds anew.
void ExplorationPanel::Bind(Session::GameSession* value) {
  session = value;
  if (session != nullptr && session->IsReady()) return;
  if (idleWarnings >= MaxIdleWarnings) return;
  ++idleWarnings;
  Engine::Log::Warning(IdleWarning, ObjectName);
}

// Means only that a server is configured. A view may still be missing, so callers check View() for
// null separately.
bool ExplorationPanel::Online() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  return remote != nullptr && remote->Configured();
}

// Picks the best clock available: the server client's running estimate, then the time carried by
// another remote's view, then the session's clock, and 0 with none of them. Online times are
// compared with the server's deadlines, so the local clock comes last.
int64_t ExplorationPanel::Now() const {
  if (Online()) {
    const Server::ArenaRemoteClient* remote = context->Remote();
    if (const auto* server = dynamic_cast<const Server::ArenaServerClient*>(remote))
      return server->EstimatedServerNow();
    if (const Server::ArenaRemoteView* view = remote->View()) return view->ServerTime;
  }
  const Core::GameClock* clock = session != nullptr ? session->Clock() : nullptr;
  return clock != nullptr ? clock->Now() : 0;
}

// Gives access to the manager's own state rather than a copy, which is what lets the offline
// listeners mark missions as read.
Core::SignalNetworkSave* ExplorationPanel::LocalNetwork() const {
  Exploration::ExplorationManager* manager = session != nullptr ? session->Exploration() : nullptr;
  return manager != nullptr ? &manager->Signals().State() : nullptr;
}

// Online it returns a repaired copy of the server's network, made again only when the server's
// data differs from the raw copy; a network needing repair would otherwise look changed on every
// call. A view without signals falls back to the local network. A later call may replace the copy,
// so mission pointers must not be kept across calls.
const Core::SignalNetworkSave* ExplorationPanel::Network() {
  if (Online()) {
    const Server::ArenaRemoteView* view = context->Remote()->View();
    if (view != nullptr && view->Signals) {
      if (!remoteCopy || !(*remoteCopy == *view->Signals)) {
        remoteCopy = *view->Signals;
        // Compared against the server's own copy next time, not the repaired one.
        Core::SignalNetworkSave repaired = *remoteCopy;
        repaired.Repair();
        repairedCopy = std::move(repaired);
      }
      return &*repairedCopy;
    }
  }
  return LocalNetwork();
}

bool ExplorationPanel::Shown() const {
  const Engine::GameObject* shown = sheet.Get();
  return shown != nullptr && shown->ActiveSelf();
}

// Without a session or buildings the level is 0, below the unlock level, so the panel shows as
// locked.
int ExplorationPanel::CommandCentre() const {
  const Economy::BuildingManager* buildings = session != nullptr ? session->Buildings() : nullptr;
  return buildings != nullptr ? buildings->CommandCenterLevel() : 0;
}

// A missing roster counts as not owning the captain, and the status line then shows the shard
// count.
bool ExplorationPanel::OwnsArchiveCaptain() const {
  const Core::CaptainRosterSaveData* roster = session != nullptr ? session->Captains() : nullptr;
  if (roster == nullptr) return false;
  for (const Core::CaptainSaveData& captain : roster->Owned)
    if (captain.CaptainId == ExplorationBoard::ArchiveCaptain) return true;
  return false;
}

// The height is fixed by the caller and does not follow the text, so a longer text needs a larger
// value at the call.
Engine::UI::Text& ExplorationPanel::Label(RectTransform& parent, const std::string& text, float height, int size,
                                          bool plain) {
  Engine::UI::Text& label =
      UiBuilder::Label("Text", parent, size, White, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  // Texts from the server are shown as they are, never as markup.
  if (plain) label.SetSupportRichText(false);
  label.SetText(text);
  UiBuilder::FixedHeight(label.GetGameObject(), height);
  return label;
}

// The name matters beyond display: Render finds the tab buttons by it, and SetLauncherShown finds
// the launcher the same way. The caption may shrink from 28 to 22 to fit, and the flexible width
// lets buttons in a row share it.
void ExplorationPanel::Button(RectTransform& parent, const std::string& text, std::function<void()> action,
                              const std::string& name, bool plain) {
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button& button = UiBuilder::TextButton(name, parent, ButtonColour, White, 28, &caption);
  if (caption != nullptr) {
    if (plain) caption->SetSupportRichText(false);
    caption->SetText(text);
    caption->SetResizeTextForBestFit(true);
    caption->SetResizeTextMinSize(22);
    caption->SetResizeTextMaxSize(28);
  }
  Engine::UI::LayoutElement& layout = UiBuilder::FixedHeight(button.GetGameObject(), 78);
  layout.SetFlexibleWidth(1);
  button.AddListener(std::move(action));
}

// Runs once and creates the lasting frame; Render later fills only the content. The launcher hangs
// on the overlay and not in the sheet, so it can be seen while the sheet is hidden. The sheet's
// parts are created in the order they stack from top to bottom.
void ExplorationPanel::Build() {
  Engine::GameObject& overlay = *Engine::GameObject::Create("ExplorationCanvas", &GetGameObject());
  RectTransform& overlayRect = RectTransform::Require(overlay);
  auto* canvasComponent = overlay.AddComponent<Engine::UI::Canvas>();
  canvasComponent->SetOverrideSorting(true);
  canvasComponent->SetSortingOrder(SortingOrder);
  auto* scaler = overlay.AddComponent<Engine::UI::CanvasScaler>();
  // Fixed sizes below are in units of this reference screen, with width and height weighing
  // equally in the scale.
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0.5f);
  canvas = &overlay;

  Engine::UI::Text* launcherCaption = nullptr;
  Engine::UI::Button& launcher =
      UiBuilder::TextButton("exploration_open", overlayRect, ButtonColour, White, 28, &launcherCaption);
  if (launcherCaption != nullptr) launcherCaption->SetText(English() ? "Exploration Network" : "Keşif Ağı");
  RectTransform& launcherRect = *launcher.GetGameObject().GetComponent<RectTransform>();
  LauncherPlace.ApplyTo(launcherRect);
  launcher.AddListener([this] { Open(); });

  Engine::UI::Image& panel = UiBuilder::Panel("SignalSheet", overlayRect, Background);
  Engine::GameObject& sheetObject = panel.GetGameObject();
  RectTransform& sheetRect = *panel.GetRectTransform();
  UiBuilder::Stretch(sheetRect, 20);
  UiBuilder::VerticalGroup(sheetObject, 12, {24, 24, 24, 24});
  // The handle has to be set before Header, which reaches the sheet through it.
  sheet = &sheetObject;
  Header();

  // The status line ends with the last action's message, which can be an error from the server, so
  // markup is switched off.
  Engine::UI::Text& statusLine = Label(sheetRect, "", 155, 27, true);
  statusLine.GetGameObject().SetName("Status");
  status = &statusLine;

  RectTransform& tabs = UiBuilder::Create("Tabs", sheetRect);
  UiBuilder::FixedHeight(tabs.GetGameObject(), 72);
  UiBuilder::HorizontalGroup(tabs.GetGameObject(), 8, {0, 0, 0, 0});
  // The Turkish key stays the tab's identity in both languages: it is stored in the tab field and
  // in the button's name, and only the caption is translated.
  for (std::string_view key : ExplorationBoard::Tabs)
    Button(
        tabs, ExplorationBoard::TabTitle(key, English()),
        [this, key = std::string(key)] {
          tab = key;
          // An open mission outranks the tab in Render, so without this the tab press would change
          // nothing on screen.
          selected.clear();
          Render();
        },
        "exploration_tab_" + std::string(key));

  Engine::UI::Image& viewport = UiBuilder::Panel("Viewport", sheetRect, Background);
  Engine::GameObject& viewportObject = viewport.GetGameObject();
  // The header, status line and tabs have their own heights; the viewport takes what is left.
  viewportObject.AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  viewportObject.AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect& scroll = UiBuilder::ScrollColumn(viewportObject);
  RectTransform& content = UiBuilder::Create("Content", *viewport.GetRectTransform());
  ContentPlace.ApplyTo(content);
  content.SetPivot(ContentPivot);
  UiBuilder::VerticalGroup(content.GetGameObject(), 12, {4, 4, 0, 24});
  // The content's height follows its rows, which gives the scroll view its range. A fixed height
  // would cut off long lists.
  content.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);
  scroll.SetViewport(viewport.GetRectTransform());
  body = &content;

  RectTransform& bar = UiBuilder::Create("DispatchBar", sheetRect);
  UiBuilder::VerticalGroup(bar.GetGameObject(), 8, {4, 4, 8, 0});
  UiBuilder::FixedHeight(bar.GetGameObject(), 236);
  bar.GetGameObject().SetActive(false);
  dispatchBar = &bar.GetGameObject();

  sheetObject.SetActive(false);
}

void ExplorationPanel::Header() {
  RectTransform& sheetRect = *sheet.Get()->GetComponent<RectTransform>();
  // Back goes one level at a time: an open mission or archive record returns to the tab, and only
  // the next press closes the panel and runs the caller's return route.
  const auto back = [this] {
    if (!selected.empty() || archiveRecord >= 0) {
      selected.clear();
      archiveRecord = -1;
      Render();
      return;
    }
    Close();
    // The route is moved out and cleared before it runs, because it may open this panel again with
    // a new route, which clearing afterwards would erase.
    std::function<void()> then = std::move(returnTo);
    returnTo = nullptr;
    if (then) then();
  };
  // Closing drops the return route, so the player lands on the HUD and not on the sheet they came
  // from.
  const auto close = [this] {
    returnTo = nullptr;
    Close();
  };
  Engine::UI::Text& title =
      UiBuilder::WindowHeader(sheetRect, English() ? "Exploration Network · Signals" : "Keşif Ağı · Sinyaller", back,
                              close, "exploration_close");
  heading = &title;
  Help();
}

// Called for each redraw, so the old entry is cleared first; otherwise the same text would be
// added again every time. It does nothing when the sheet has no help component.
void ExplorationPanel::Help() {
  auto* help = sheet.Get() != nullptr ? sheet.Get()->GetComponent<QuarnWindowHelp>() : nullptr;
  if (help == nullptr) return;
  help->Clear();
  help->Add(English() ? "Select a signal, assign a suitable fleet and follow the result here. Reading a report "
                        "again never grants a second reward."
                      : "Sinyali seç, uygun filonu ata ve sonucu bu panodan takip et. Sonuç raporunu yeniden "
                        "okumak ikinci kez ödül vermez.");
  help->UpdateVisibility();
}

void ExplorationPanel::SetLauncherShown(bool shown) {
  if (Engine::GameObject* overlay = canvas.Get())
    if (Engine::GameObject* launcher = overlay->FindChild("exploration_open")) launcher->SetActive(shown);
}

// Opening from the launcher also discards a return route left from an earlier opening.
void ExplorationPanel::Open() { Open(nullptr); }

// Binds again first, since the session may have changed while the panel was closed, and leaves the
// sheet as it was if the session is not ready. The tab and selected mission are kept from the last
// time, so the player returns to where they left.
void ExplorationPanel::Open(std::function<void()> back) {
  returnTo = std::move(back);
  if (context != nullptr) Bind(context->Session());
  if (session == nullptr || !session->IsReady()) return;
  if (Engine::GameObject* shown = sheet.Get()) shown->SetActive(true);
  Render();
}

void ExplorationPanel::Reopen(const std::string& selection) {
  // The selection is set before Open because Open draws at once. An empty one simply shows the
  // tab.
  selected = selection;
  Open();
}

// The drawn content stays in the hidden sheet; the next Render clears it and creates a new scope.
void ExplorationPanel::Close() {
  scope.reset();
  if (Engine::GameObject* shown = sheet.Get()) shown->SetActive(false);
}

// The light alternative to Render: it changes one text and leaves the cards and scroll position
// alone. Without a network the old line stays.
void ExplorationPanel::UpdateStatus() {
  Engine::UI::Text* line = status.Get();
  const Core::SignalNetworkSave* network = Network();
  if (line == nullptr || network == nullptr) return;
  line->SetText(ExplorationBoard::Status(*network, Now(), OwnsArchiveCaptain(), message, English()));
}

void ExplorationPanel::Render() {
  ++renderVersion;
  Engine::GameObject* sheetObject = sheet.Get();
  RectTransform* content = body.Get();
  if (sheetObject == nullptr || content == nullptr) return;
  // The bar starts each redraw hidden and empty, so nothing from the view drawn before remains in
  // it.
  if (Engine::GameObject* bar = dispatchBar.Get()) {
    bar->SetActive(false);
    ClearChildren(*bar);
  }
  const bool english = English();
  if (Engine::UI::Text* title = heading.Get())
    title->SetText(english ? "Exploration Network · Signals" : "Keşif Ağı · Sinyaller");
  Help();
  // Tab captions are set again because the language may have changed since Build. A missing object
  // along the path is skipped.
  for (std::string_view key : ExplorationBoard::Tabs)
    if (Engine::GameObject* tabs = sheetObject->FindChild("Tabs"))
      if (Engine::GameObject* button = tabs->FindChild("exploration_tab_" + std::string(key)))
        if (Engine::GameObject* captionObject = button->FindChild("Caption"))
          if (auto* caption = captionObject->GetComponent<Engine::UI::Text>())
            caption->SetText(ExplorationBoard::TabTitle(key, english));

  if (Engine::GameObject* viewport = content->GetGameObject().Parent())
    if (auto* scroll = viewport->GetComponent<Engine::UI::ScrollRect>()) {
      // Position 1 is the top. Stopping the movement keeps a swipe on the old content from
      // carrying the new one away from it.
      scroll->SetVerticalNormalizedPosition(1);
      scroll->StopMovement();
    }
  ClearChildren(content->GetGameObject());
  // Cards drawn below take their tickets from this new scope, so it has to exist before Board
  // runs.
  scope = std::make_unique<SheetScope>(*sheetObject, *content);

  Engine::GuardedCall(ObjectName, "Render", {}, [&] {
    // Offline, the panel brings the signals up to date itself, before the status line and the
    // lists read them. Online, the server's view is the source.
    if (!Online())
      if (Exploration::ExplorationManager* manager = session != nullptr ? session->Exploration() : nullptr)
        manager->RefreshSignals();
    UpdateStatus();
    const Core::SignalNetworkSave* network = Network();
    if (network == nullptr) return;
    // Remembers what is being drawn. If this were left out, Refresh would find a difference every
    // second and redraw each time, throwing the player back to the top.
    renderedPhases = ExplorationBoard::Phases(*network);
    // The banner and the server refresh come before the unlock check, so both also appear while
    // the network is still locked.
    Banner(*network);
    if (Online())
      Button(
          *content, english ? "Refresh from server" : "Sunucudan güncelle", [this] { Send("signal-state"); },
          "exploration_sync");
    if (CommandCentre() < ExplorationBoard::UnlockLevel) {
      Label(*content, english ? "Exploration Network unlocks at CC4." : "Keşif Ağı CC4'te açılır.", 100, 27);
      return;
    }
    // A chosen mission takes the place of any tab's content until it is cleared.
    if (!selected.empty()) {
      Detail(*network);
      return;
    }
    if (tab == ExplorationBoard::ArchiveTab)
      Archive(*network);
    else if (tab == ExplorationBoard::ResultsTab)
      Results(*network);
    else
      Board(*network);
  });
}

// PresentBanner decides and updates the three presentation fields; this method only draws the
// outcome. It runs within Render, so a redraw during the three seconds draws the banner again with
// the time that remains.
void ExplorationPanel::Banner(const Core::SignalNetworkSave& network) {
  RectTransform& content = *body.Get();
  const double now = RealNow();
  if (!ExplorationBoard::PresentBanner(network, now, English(), presentedMission, presentationUntil, presentationText))
    return;
  Label(content, presentationText, 95, 30).GetGameObject().SetName("ExplorationBanner");
  Button(
      content, English() ? "Skip · Reward already recorded" : "Atla · ödül zaten kaydedildi",
      [this] {
        // Ends the banner without forgetting its mission, so the redraw does not start it again
        // for the same success.
        presentationUntil = 0;
        Render();
      },
      "exploration_skip");
  const double until = presentationUntil;
  StartRoutine(WaitThen(std::max(0.0, until - now), [this, until] {
    // The deadline works as the banner's identity. If one ends at 13 and a newer one then sets 15,
    // the first timer wakes at 13, finds 15 and does nothing; a skip leaves 0 and has the same
    // effect. Exact comparison is right because both values are copies of one number.
    if (presentationUntil == until && Shown()) Render();
  }));
}

// Draws the rallies first, online and on the Signals tab only, then the missions by group. The
// empty text refers to missions alone, so it can stand below rallies.
void ExplorationPanel::Board(const Core::SignalNetworkSave& network) {
  RectTransform& content = *body.Get();
  const bool english = English();
  const int64_t now = Now();
  if (tab == ExplorationBoard::SignalsTab && Online()) {
    const Server::ArenaRemoteClient* remote = context->Remote();
    const Server::ArenaRemoteView* view = remote->View();
    if (view != nullptr && view->Rallies)
      for (const Core::SignalRally* rally :
           ExplorationBoard::JoinableRallies(*view->Rallies, remote->Connection().PlayerId)) {
        Label(content, ExplorationBoard::RallyText(*rally, slot, english), 115, 27);
        Button(
            content, english ? "Join rally · 0 Flux" : "Rally'ye katıl · 0 Flux",
            [this, id = rally->Id] { JoinRally(id); }, "exploration_rally_join_" + rally->Id);
      }
  }
  const std::vector<const Core::SignalMission*> missions = ExplorationBoard::BoardMissions208(network, now, tab);
  if (missions.empty()) {
    Label(content, ExplorationBoard::EmptyBoard(tab, english), 160, 27);
    return;
  }
  for (const ExplorationBoard::Group& group : ExplorationBoard::Groups(missions)) {
    Engine::UI::Text& headingLabel =
        Label(content, ExplorationBoard::GroupHeading(group.Key, group.Missions.size(), english), 64, 28);
    headingLabel.SetColor(GroupColour);
    headingLabel.GetGameObject().SetName("SignalGroup208_" + std::to_string(group.Key));
    for (const Core::SignalMission* mission : group.Missions) {
      const std::string name = "exploration_signal_" + mission->Id;
      Engine::UI::Text* caption = nullptr;
      Engine::UI::Button& card = UiBuilder::TextButton(name, content, ButtonColour, White, 40, &caption);
      if (caption != nullptr) {
        caption->SetSupportRichText(false);
        caption->SetText(ExplorationBoard::CardText(*mission, english));
        caption->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
        caption->SetResizeTextForBestFit(true);
        caption->SetResizeTextMinSize(36);
        caption->SetResizeTextMaxSize(40);
        if (RectTransform* inset = caption->GetRectTransform()) CardTextPlace.ApplyTo(*inset);
      }
      UiBuilder::FixedHeight(card.GetGameObject(), 400);
      const SheetTicket ticket = scope->Ticket();
      // The listener keeps the mission's id and not its pointer, because the network may have been
      // replaced by the time the card is pressed.
      card.AddListener([this, ticket, id = mission->Id, drawnOn = tab] {
        // Ignores a press that belongs to an earlier drawing, a hidden sheet, an open detail or
        // another tab.
        if (!ticket.Open() || !Shown() || !selected.empty() || tab != drawnOn) return;
        const Core::SignalNetworkSave* now = Network();
        if (now == nullptr) return;
        // Searches the current board again, so a mission that has left this tab since the drawing,
        // for instance because the day changed, opens nothing.
        for (const Core::SignalMission* found : ExplorationBoard::BoardMissions208(*now, Now(), drawnOn))
          if (found->Id == id) {
            selected = id;
            route = found->Route;
            Render();
            return;
          }
      });
    }
  }
}

void ExplorationPanel::Detail(const Core::SignalNetworkSave& network) {
  RectTransform& content = *body.Get();
  const bool english = English();
  // The wrapper takes a network it could change, hence the cast; only the lookup is used here.
  // When the selected mission is no longer in the network, the page shows just the Back button.
  const Core::SignalMission* mission =
      Exploration::SignalNetwork(const_cast<Core::SignalNetworkSave&>(network)).Find(selected);
  if (mission != nullptr)
    Label(content,
          ExplorationBoard::Title(mission->Kind, english) + " · " + ExplorationBoard::Phase(mission->Phase, english) +
              "\n" + ExplorationBoard::SignalBrief(*mission, english),
          220, 30)
        .GetGameObject()
        .SetName("SignalDetail");
  Button(
      content, english ? "Back" : "Geri",
      [this] {
        selected.clear();
        Render();
      },
      "exploration_detail_back");
}

// Shows the summary, the title and the 24 records. The player's cosmetics come from the server's
// view if it carries them, otherwise from the arena session, even while online.
void ExplorationPanel::Archive(const Core::SignalNetworkSave& network) {
  RectTransform& content = *body.Get();
  const bool english = English();
  Label(content, ExplorationBoard::ArchiveSummary(network, english), 180, 27);

  const Core::ArenaCosmetics* cosmetics = nullptr;
  const Server::ArenaRemoteView* view = Online() ? context->Remote()->View() : nullptr;
  if (view != nullptr && view->Cosmetics) {
    cosmetics = &*view->Cosmetics;
  } else if (Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr) {
    cosmetics = &arena->Rewards().Capture().Cosmetics;
  }
  // Stands in when neither source exists, so the texts below show nothing owned. It must outlive
  // the reference on the next line.
  const Core::ArenaCosmetics none;
  const Core::ArenaCosmetics& shown = cosmetics != nullptr ? *cosmetics : none;
  Label(content, ExplorationBoard::CosmeticsSummary(shown, english), 110, 27);
  if (ExplorationBoard::TitleOwned(shown)) {
    const bool equipped = ExplorationBoard::TitleEquipped(shown);
    Button(
        content, ExplorationBoard::TitleButton(shown, english),
        [this, equipped] {
          // The button toggles: an equipped title is replaced by an empty id, an unequipped one by
          // the title's id.
          const std::string next = equipped ? std::string() : std::string(Exploration::SignalArchive::TitleId);
          if (Online()) {
            // Passing the equipped flag as the null switch makes removal send {"id": null} and not
            // an empty string.
            Send("signal-title", "id", next, equipped);
            return;
          }
          Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr;
          if (arena != nullptr) arena->Rewards().Capture().Cosmetics.EquipTitle(next);
          // Saving comes before the redraw, so a failed save's message is already in the status
          // line.
          SaveOffline();
          Render();
        },
        "exploration_title");
  }
  // The field is -1 when no record is open, and RecordText returns nothing for that, so no
  // separate check is needed.
  if (const std::optional<std::string> record = ExplorationBoard::RecordText(network, archiveRecord, english))
    Label(content, *record, 200, 27).GetGameObject().SetName("ArchiveRecord");
  for (int32_t j = 0; j < Core::SignalNetworkSave::ArchiveRecords; ++j) {
    const bool held = ExplorationBoard::Holds(network, j);
    const std::string entry = ExplorationBoard::RecordEntry(j, held, english);
    // Only held records become buttons; a locked one is a plain label and cannot be opened.
    if (held)
      Button(
          content, entry,
          [this, j] {
            archiveRecord = j;
            Render();
          },
          "exploration_archive_" + std::to_string(j));
    else
      Label(content, entry, 65, 27);
  }
}

// Lists open rally rewards first when online, then the finished missions. Reward captions contain
// the server's item text, so they are drawn without markup.
void ExplorationPanel::Results(const Core::SignalNetworkSave& network) {
  RectTransform& content = *body.Get();
  const bool english = English();
  if (Online()) {
    const Server::ArenaRemoteView* view = context->Remote()->View();
    const int64_t now = Now();
    if (view != nullptr && view->RallyRewards)
      for (const Core::SignalRallyReward* reward : ExplorationBoard::OpenRewards(*view->RallyRewards, now))
        Button(
            content, ExplorationBoard::RewardCaption(*reward, now, english),
            [this, id = reward->Id] { Send("signal-rally-claim", "reward", id); },
            "exploration_rally_reward_" + reward->Id, true);
  }
  Button(
      content, english ? "Mark all as read" : "Tümünü okundu işaretle",
      [this] {
        if (Online()) {
          Send("signal-read");
          return;
        }
        // Marks every mission in the local network, including those beyond the thirty that the
        // list shows.
        if (Core::SignalNetworkSave* local = LocalNetwork())
          for (Core::SignalMission& mission : local->Missions) mission.Read = true;
        SaveOffline();
        Render();
      },
      "exploration_read_all");
  for (const Core::SignalMission* mission : ExplorationBoard::Results(network))
    Button(
        content, ExplorationBoard::ResultCaption(*mission, english),
        [this, id = mission->Id] {
          // Opening a result shows it through Detail. Offline it is also marked as read; online
          // this press changes no mark, and SaveOffline returns at once.
          selected = id;
          if (!Online())
            if (Core::SignalNetworkSave* local = LocalNetwork())
              if (Core::SignalMission* found = Exploration::SignalNetwork(*local).Find(id)) found->Read = true;
          SaveOffline();
          Render();
        },
        "exploration_result_" + mission->Id);
}

// A failed save must not break the listener that asked for it: the change stays in memory and the
// reason goes to the status line. The blocked reason is read last, so it replaces the exception's
// text when both exist.
void ExplorationPanel::SaveOffline() {
  if (Online() || session == nullptr) return;
  try {
    session->SaveNow();
  } catch (const std::exception& error) {
    message = error.what();
  }
  if (const std::optional<std::string>& blocked = session->SaveBlockedReason()) message = *blocked;
}

// Starts the request and returns at once; the outcome is seen only when ApplyRemote runs. An empty
// key sends a payload without fields, and nullValue sends a JSON null in place of the text.
void ExplorationPanel::Send(std::string operation, std::string key, std::string value, bool nullValue) {
  Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote == nullptr) return;
  Engine::Json::Value payload;
  if (!key.empty()) {
    Engine::Json::Object object;
    object.Set(key, nullValue ? Engine::Json::Value(nullptr) : Engine::Json::Value(value));
    payload = Engine::Json::Value(std::move(object));
  }
  const ScreenIdentity identity = ScreenIdentity::Capture(*context);
  StartRoutine(remote->Send(std::move(operation), std::move(payload), [this, identity] {
    // The identity was captured at sending. If it is no longer current when the reply comes, the
    // reply is dropped and does not draw over a different state.
    if (identity.Current(*context)) ApplyRemote();
  }));
}

// Only the server client can dispatch a rally; with any other remote the press does nothing. The
// fleet is the slot chosen at the time of the press, and no mission is named.
void ExplorationPanel::JoinRally(const std::string& rally) {
  auto* server = context != nullptr ? dynamic_cast<Server::ArenaServerClient*>(context->Remote()) : nullptr;
  if (server == nullptr) return;
  const ScreenIdentity identity = ScreenIdentity::Capture(*context);
  StartRoutine(server->DispatchSignal(
      std::nullopt, slot, 0,
      [this, identity] {
        if (identity.Current(*context)) ApplyRemote();
      },
      std::string("signal-rally-join"), rally));
}

// Handles the reply to every request sent from here. The message is set first so that whichever
// branch follows can show it. A reply that needs the world asks for it, and that answer comes back
// through this same method, now with the world to stage.
void ExplorationPanel::ApplyRemote() {
  Engine::GuardedCall(ObjectName, "ApplyRemote", {}, [&] {
    Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
    if (remote == nullptr) return;
    const std::optional<std::string> error = remote->Error();
    message = ExplorationReply::Message(error, English());
    const Server::ArenaRemoteView* view = remote->View();
    const bool carriesWorld = view != nullptr && view->WorldJson.has_value();
    switch (ExplorationReply::Decide(error, carriesWorld)) {
      case ExplorationReply::Step::FetchWorld:
        Send("world");
        return;
      case ExplorationReply::Step::Draw:
        Render();
        return;
      case ExplorationReply::Step::StageWorld:
        break;
    }
    bool staged = false;
    try {
      // The world is read without another check, which relies on Decide choosing StageWorld only
      // when the view carries one.
      staged =
          session != nullptr && session->StageCloudWorld(*view->WorldJson, view->WorldRevision, nullptr, false, false);
    } catch (const std::exception& failure) {
      message = failure.what();
    }
    // A refused or failed staging leaves the present session running; the redraw shows the reason
    // if an exception gave one.
    if (!staged) {
      Render();
      return;
    }
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    if (scenes.ActiveScene().BuildIndex() < 0) {
      // No scene to load again: a new session over the same data takes the staged world.
      const std::shared_ptr<const Core::GameDatabase> database = session->SharedDatabase();
      const bool fakeClock = session->UsesFakeClock();
      const std::string key = session->SaveProfileKey();
      Engine::Object::Destroy(&session->GetGameObject());
      session = Session::GameSession::Create(database, fakeClock, key);
      if (context != nullptr) {
        // The context gets the new session too, or the next Bind would hand the panel the
        // destroyed one again. The remote is then attached to it so that online play continues.
        context->SetSession(session);
        if (session != nullptr) session->SetRemote(context->Remote());
      }
      Render();
      return;
    }
    // Written before the reload, for the launcher of the newly loaded HUD to read in its Build. If
    // the player closed the sheet while waiting for the reply, it stays closed.
    HudProcessState::ExplorationReopen& reopen = context->State().exploration;
    reopen.reopen = Shown();
    reopen.reopenSelection = Shown() ? selected : std::string();
    scenes.ReloadActiveScene();
  });
}

// Runs every frame but works at most once a second, and not at all while hidden. The deadline
// usually passes in the meantime, so a sheet shown again refreshes promptly.
void ExplorationPanel::Update() {
  if (!Shown()) return;
  const double now = RealNow();
  if (now < refresh) return;
  refresh = now + 1;
  Refresh();
}

void ExplorationPanel::Refresh() {
  Engine::GuardedCall(ObjectName, "Refresh", {}, [&] {
    const Core::SignalNetworkSave* network = Network();
    if (network == nullptr) return;
    // A full redraw happens only when a phase, success or return has changed, since it resets the
    // scroll position. The old message is cleared then because it described an action on the
    // earlier state.
    if (ExplorationBoard::Phases(*network) != renderedPhases) {
      message.clear();
      Render();
    } else {
      UpdateStatus();
    }
  });
}

// The qualified name reaches the table above; a plain Rows inside this method would mean the
// method itself.
std::span<const HudFeatureRow> ExplorationScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
