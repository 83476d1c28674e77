/*
 * Builds the arena window in code and redraws it from an ArenaPanelState. Launchers, tabs, menu
 * hooks and the header buttons change that state first; Render then discards the page body and
 * draws it again from the state, the session and the server's view. The pages themselves are
 * callbacks held in pages, which receive the panel and a SheetScope made for that draw and build
 * with helpers such as StackCard, Copy and Action. A world received from the server passes through
 * ReloadWorldOrRender, which reloads the scene or replaces the session. Between draws, Update
 * handles the title and the replay.
 */
#include "ui/screens/arena/arena_panel.h"

#include <exception>
#include <utility>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_reward_receiver.h"
#include "arena/arena_session.h"
#include "core/game_clock.h"
#include "core/save/arena_remote_view.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/screen_request_lifetime_207.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_safe_area.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Page = ArenaPanelState::Page;

namespace {

// Fractions of the parent's rectangle, used as anchors and pivots: x runs to the right and y
// upwards, so y = 1 is the top edge.
constexpr Vector2 TopCentre{0.5f, 1};
constexpr Vector2 TopRight{1, 1};
constexpr Vector2 TopLeft{0, 1};
constexpr Vector2 Zero{0, 0};
// Measured from the anchor, with negative y going down: both launchers have their top edge 210
// units below the top of the canvas.
constexpr Vector2 LauncherCentreOffset{0, -210};
constexpr Vector2 LauncherRightOffset{-20, -210};
constexpr Vector2 ArenaLauncherSize{260, 80};
constexpr Vector2 SettingsLauncherSize{220, 80};
// Render applies this height and the font size below to the status line on each draw, replacing
// the 140 and 28 that Build gives it.
constexpr float StatusHeight = 110;
constexpr int StatusFontSize = 32;
constexpr float TabRowHeight = 124;
constexpr float SummaryHeight = 168;
constexpr float ActionHeight = 128;
constexpr int ActionFontSize = 38;
constexpr int ActionMinimumFontSize = 30;
constexpr float ButtonHeight = 76;
constexpr int ButtonFontSize = 28;
constexpr const char* ArenaTitle = "ARENA";
constexpr const char* HelpTr =
    "Geri, bir önceki sayfaya döner. Kadro değişikliklerini alttaki Kaydet düğmesiyle onayla; Vazgeç kayıtlı kadroyu "
    "geri getirir.";
constexpr const char* HelpEn =
    "Back returns to the previous page. Save confirms lineup changes; Discard restores the saved lineup.";
constexpr const char* AccountHelpTr =
    "Geri önceki hesap sayfasına döner. Kapat pencereyi kapatır; girilen parolalar saklanmaz.";
constexpr const char* AccountHelpEn =
    "Back returns to the parent account page. Close dismisses the window; entered passwords are not retained.";

Color Colour(const std::array<float, 4>& rgba) { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }

// Accepts null, and leaves an object alone that is already in the wanted state, so repeated draws
// do not switch it again.
void SetShown(Engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Destroy only marks the object for removal, which is why ClearBody asks for IsDestroyPending.
// Switching it off first keeps the old widgets from showing beside their replacements until then.
void Discard(Engine::GameObject* object) {
  if (object == nullptr) return;
  object->SetActive(false);
  Engine::Object::Destroy(object);
}

// Reuses a LayoutElement that is already there, so the width settings join the ones made before on
// the same element. A minimum of 0 lets neighbours in a row share the width without a floor.
void FlexibleWidth(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (element == nullptr) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

// Finds the caption by its child name "Caption". The result is null for a button without one, so
// callers test it.
Engine::UI::Text* CaptionOf(Engine::UI::Button& button) {
  Engine::GameObject* caption = button.GetGameObject().FindChild("Caption");
  return caption != nullptr ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

// The kit's plate draws a disabled button much like an enabled one, its caption unchanged: a
// button that cannot be pressed greys its caption, so that it reads as unavailable.
constexpr Color DisabledCaption{0.55f, 0.62f, 0.70f, 0.75f};

// Changes only the interactable flag and the caption colour; the listeners stay, so a button can
// be switched off and on again without wiring it anew.
void SetAvailable(Engine::UI::Button& button, bool enabled, Color caption) {
  button.SetInteractable(enabled);
  if (Engine::UI::Text* text = CaptionOf(button)) text->SetColor(enabled ? caption : DisabledCaption);
}

// The anchor also serves as the pivot, so the offset runs from a point of the parent to the same
// point of the button. With TopRight and {-20, -210}, the button's right edge lies 20 units inside
// the canvas's right edge.
void Launcher(Engine::UI::Button& button, Vector2 anchor, Vector2 offset, Vector2 size) {
  RectTransform& rect = *button.GetRectTransform();
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
}

// The page drawer of a page; the lock card and the empty account body have none.
const ArenaPanel::PageDrawer* DrawerOf(const ArenaPanel::Pages& pages, Page page) {
  // The pages are listed without a default label, so a compiler that checks enum coverage can
  // point out a Page added later. A pointer that is not null still may lead to an empty callback;
  // DrawPage tests both.
  switch (page) {
    case Page::Growth:
      return &pages.Growth;
    case Page::Inventory:
      return &pages.Inventory;
    case Page::Replay:
      return &pages.Replay;
    case Page::Lineup:
      return &pages.Lineup;
    case Page::Preparation:
      return &pages.Preparation;
    case Page::Records:
      return &pages.Records;
    case Page::Standings:
      return &pages.Standings;
    case Page::Rewards:
      return &pages.Rewards;
    case Page::Info:
      return &pages.Info;
    case Page::Home:
      return &pages.Home;
    case Page::Locked:
      return nullptr;
  }
  return nullptr;
}

// The page a tab of the row opens.
const ArenaPanel::PageDrawer& TabDrawer(const ArenaPanel::Pages& pages, std::string_view key) {
  // Any key other than these three gets the Home drawer. RefreshTabs uses the result only to see
  // whether a tab has a page behind it; which page is drawn is decided by the state's PageFor.
  if (key == ArenaPanelState::LineupTab) return pages.Lineup;
  if (key == ArenaPanelState::RewardsTab) return pages.Rewards;
  if (key == ArenaPanelState::RecordsTab) return pages.Records;
  return pages.Home;
}

}  // namespace

// Defined in this source, where sheet_scope.h is included, because destroying scope needs
// SheetScope to be a complete type.
ArenaPanel::~ArenaPanel() = default;

// The panel lives on a game object of its own and keeps only the address of the context, which it
// does not own. Other methods therefore test context for null before they use it.
ArenaPanel& ArenaPanel::Create(HudContext& context) {
  auto* panel = Engine::GameObject::Create(ObjectName)->AddComponent<ArenaPanel>();
  panel->context = &context;
  panel->Build();
  return *panel;
}

// Without a context the answer is false, so the texts fall back to Turkish.
bool ArenaPanel::English() const { return context != nullptr && context->English(); }

std::string ArenaPanel::Words(std::string_view tr, std::string_view en) const {
  return std::string(ArenaPanelState::Words(tr, en, English()));
}

// Looks at the window's own flag, the one ShowWindow sets; a window that has been destroyed counts
// as not shown.
bool ArenaPanel::Shown() const {
  const Engine::GameObject* window = sheet.Get();
  return window != nullptr && window->ActiveSelf();
}

Engine::UI::Canvas* ArenaPanel::PanelCanvas() const {
  Engine::GameObject* object = canvasObject.Get();
  return object != nullptr ? object->GetComponent<Engine::UI::Canvas>() : nullptr;
}

// Creates the whole object tree once and leaves the window hidden. The widgets that later methods
// need are kept in members read through Get, which can turn null once an object is gone, so those
// methods check before use.
void ArenaPanel::Build() {
  Engine::GameObject& canvasHolder = *Engine::GameObject::Create("ArenaCanvas", &GetGameObject());
  RectTransform& root = RectTransform::Require(canvasHolder);
  auto* canvas = canvasHolder.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(CanvasOrder);
  auto* scaler = canvasHolder.AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0);
  canvasObject = &canvasHolder;
  // The engine's event system hit-tests every canvas: one is enough for the scene.
  if (Engine::UI::EventSystem::Current() == nullptr)
    Engine::GameObject::Create("ArenaEvents", &GetGameObject())->AddComponent<Engine::UI::EventSystem>();

  Engine::UI::Button& open = Button(
      root, "Arena", [this] { Open(); }, OpenLauncher);
  Launcher(open, TopCentre, LauncherCentreOffset, ArenaLauncherSize);
  arenaLauncher = &open;

  // While the window shows, every touch lands on the panel's canvas and none on the colony view
  // under it, the safe area's margins included.
  RectTransform& shield = UiBuilder::Create("TouchShield", root);
  UiBuilder::Stretch(shield, 0);
  shield.GetGameObject().AddComponent<Engine::UI::Image>()->SetColor({0, 0, 0, 0});
  touchShield = &shield.GetGameObject();

  RectTransform& safe = UiBuilder::Create("SafeArea", root);
  UiBuilder::Stretch(safe, 0);
  safe.GetGameObject().AddComponent<UiSafeArea>();

  Engine::UI::Image& window = UiBuilder::Panel("ArenaSheet", safe, Background);
  Engine::GameObject& windowObject = window.GetGameObject();
  RectTransform& windowRect = *window.GetRectTransform();
  UiBuilder::Stretch(windowRect, ArenaPanel::WindowInset);
  // The requests of a showing end with it: each show makes a fresh owner.
  windowObject.AddComponent<ScreenRequestLifetime207>();
  // The window sorts on a canvas of its own, apart from the launchers and the touch shield, which
  // stay on ArenaCanvas.
  auto* nested = windowObject.AddComponent<Engine::UI::Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(SheetOrder);
  UiBuilder::VerticalGroup(windowObject, 24, {40, 40, 38, 40});
  sheet = &windowObject;

  // The two header buttons differ: back follows the state's steps and may stay in the window,
  // while close asks the state once and then leaves from whatever page is open.
  Engine::UI::Text& title = UiBuilder::WindowHeader(
      windowRect, "Arena", [this] { HeaderBack(); }, [this] { CloseWindow(); }, CloseId);
  heading = &title;
  auto* outline = title.GetGameObject().AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor(OutlineColour);
  outline->SetEffectDistance({1, -1});
  // Starts off; Render sets it from FrameActive, and Update switches it when that answer changes
  // while the window is open.
  outline->SetEnabled(false);
  identityFrame = outline;

  Engine::UI::Text& line = Label(windowRect, "", 140, 28);
  line.GetGameObject().SetName("Status");
  // Server errors and names are shown as they are, never as markup.
  line.SetSupportRichText(false);
  status = &line;

  RectTransform& tabs = UiBuilder::Create("Tabs", windowRect);
  UiBuilder::FixedHeight(tabs.GetGameObject(), TabRowHeight);
  UiBuilder::HorizontalGroup(tabs.GetGameObject(), 8, {0, 0, 0, 0});
  // The object name carries the key behind TabPrefix, and RefreshTabs reads it back with TabKey,
  // so the two have to change together. The listener keeps key as a string_view, which means the
  // characters in RowTabs must outlive the buttons. The raw key used as caption here is replaced
  // at each draw.
  for (std::string_view key : ArenaPanelState::RowTabs) {
    const std::string name = std::string(ArenaPanelState::TabPrefix) + std::string(key);
    Action(
        tabs, name, std::string(key), [this, key] { Destination(key); }, true);
  }
  accountTabs = &tabs.GetGameObject();

  // The flexible height gives the viewport the space the fixed rows leave over. The content inside
  // it grows with its children through the size fitter, and the mask cuts off what reaches past
  // the viewport.
  Engine::UI::Image& viewport = UiBuilder::Panel("Viewport", windowRect, {0, 0, 0, 0});
  Engine::GameObject& viewportObject = viewport.GetGameObject();
  viewportObject.AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  viewportObject.AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect& scrollView = UiBuilder::ScrollColumn(viewportObject);
  RectTransform& content = UiBuilder::Create("Content", *viewport.GetRectTransform());
  content.SetAnchorMin(TopLeft);
  content.SetAnchorMax(TopRight);
  content.SetPivot(TopCentre);
  content.SetSizeDelta(Zero);
  content.SetAnchoredPosition(Zero);
  UiBuilder::VerticalGroup(content.GetGameObject(), 12, {4, 4, 0, 24});
  content.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scrollView.SetContent(&content);
  scrollView.SetViewport(viewport.GetRectTransform());
  body = &content;
  scroll = &scrollView;

  Engine::UI::Button& settings = Button(
      root, "Ayarlar",
      [this] {
        // Set before Open, because Open draws at once and the draw reads this flag.
        state.accountForm = true;
        Open();
      },
      AccountLauncher);
  Launcher(settings, TopRight, LauncherRightOffset, SettingsLauncherSize);
  settingsLauncher = &settings;

  ShowWindow(false);
}

// Shield and window change together: a shield left on without its window would take the touches
// meant for the colony view.
void ArenaPanel::ShowWindow(bool shown) {
  SetShown(touchShield.Get(), shown);
  SetShown(sheet.Get(), shown);
}

// A session returned from here is ready and has an arena, so callers may use Arena() without
// another test. Otherwise the result is null and a warning is logged, but only until idleWarnings
// reaches MaxIdleWarnings, so repeated taps do not fill the log.
Session::GameSession* ArenaPanel::ReadySession() {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  if (session != nullptr && session->IsReady() && session->Arena() != nullptr) return session;
  if (idleWarnings < MaxIdleWarnings) {
    ++idleWarnings;
    Engine::Log::Warning(IdleWarning);
  }
  return nullptr;
}

// The time comes from the server's estimate when there is a remote client, else from the session's
// clock, else it is 0. Cosmetics in the server's view decide alone: if none is active there, the
// result is false and the local rewards are not consulted.
bool ArenaPanel::FrameActive() const {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  int64_t now = 0;
  if (remote != nullptr) {
    now = remote->EstimatedServerNow();
  } else if (const Core::GameClock* clock = session != nullptr ? session->Clock() : nullptr) {
    now = clock->Now();
  }
  if (view != nullptr && view->Cosmetics) return view->Cosmetics->Active(now).has_value();
  Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr;
  return arena != nullptr && arena->Rewards().Capture().Cosmetics.Active(now).has_value();
}

bool ArenaPanel::ArenaLocked() const {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  const Economy::BuildingManager* buildings = session != nullptr ? session->Buildings() : nullptr;
  // A missing building manager counts as level 0, whereas a missing server profile stays an empty
  // optional, so the state can tell an unknown server level from a real one.
  const int32_t colony = buildings != nullptr ? buildings->CommandCenterLevel() : 0;
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  std::optional<int32_t> server;
  if (view != nullptr && view->Profile) server = view->Profile->CommandCentre;
  return ArenaPanelState::ArenaLocked(colony, server);
}

// The formation is read before the state opens, because the state takes it as input. Without a
// ready session an empty list is passed, and the state decides from the flags whether opening goes
// on.
void ArenaPanel::Open() {
  Session::GameSession* session = ReadySession();
  std::vector<std::optional<std::string>> formation;
  if (session != nullptr) formation = session->Arena()->Formation(state.defense);
  // A refusal leaves the window as it was, with no draw.
  if (!state.Open(session != nullptr, session != nullptr, formation)) return;
  // Shown before it is drawn: showing makes the fresh request owner, so a page can already send
  // requests under it while it draws.
  ShowWindow(true);
  Render();
}

// The state learns the target and the return action first, and Open then draws from it. HeaderBack
// runs that action when its step is Close; CloseWindow hides the window without running it.
void ArenaPanel::OpenArena(std::function<void()> back) {
  state.OpenArena(std::move(back));
  Open();
}

void ArenaPanel::OpenCaptain(std::string id) {
  state.OpenCaptain(std::move(id));
  Open();
}

void ArenaPanel::OpenItems(std::function<void()> back) {
  state.OpenItems(std::move(back));
  Open();
}

// Ends the scope of the last draw and hides the window. The old body widgets stay in place,
// unseen, until ClearBody discards them at the next draw.
void ArenaPanel::Hide() {
  scope.reset();
  ShowWindow(false);
}

// An empty action is allowed and does nothing, as a window opened from its own launcher needs no
// place to return to.
void ArenaPanel::RunReturn(std::function<void()> back) {
  if (back) Engine::GuardedCall(ObjectName, "back", {}, back);
}

void ArenaPanel::Destination(std::string_view next) {
  state.Destination(next, English());
  Render();
}

// Handles the replies of both StartColony and ReadCloudWorld; freshColony is true only for the
// first. The world is staged if there is a session, a remote without an error and a world in its
// view. In each other case the window is just drawn again, which also brings a server error into
// the status line.
void ArenaPanel::ReloadWorldOrRender(bool freshColony) {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  bool staged = false;
  if (session != nullptr && remote != nullptr && !remote->Error() && view != nullptr && view->WorldJson) {
    try {
      staged = session->StageCloudWorld(*view->WorldJson, view->WorldRevision, nullptr, false, freshColony);
    } catch (const std::exception& failure) {
      // The failure text becomes the panel's message. staged is still false at this point, so the
      // Render below follows.
      state.message = failure.what();
    }
  }
  if (!staged) {
    Render();
    return;
  }
  Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
  if (scenes.ActiveScene().BuildIndex() >= 0) {
    // The reloaded scene's panel takes over.
    scenes.ReloadActiveScene();
    return;
  }
  // No scene to load again: a new session over the same data takes the staged world.
  const std::shared_ptr<const Core::GameDatabase> database = session->SharedDatabase();
  const bool fakeClock = session->UsesFakeClock();
  const std::string key = session->SaveProfileKey();
  Engine::Object::Destroy(&session->GetGameObject());
  session = Session::GameSession::Create(database, fakeClock, key);
  // staged can only be true with a session, and that session came from context, so context is not
  // null here. The context must get the new session before Open, which asks it for one.
  context->SetSession(session);
  if (session != nullptr) session->SetRemote(remote);
  // The new world is shown on the arena side, even if the request began in account mode.
  state.accountForm = false;
  Open();
}

// The state picks the step, and this method carries out what the state cannot do itself: clearing
// inputs, hiding the window and calling the pages' hooks.
void ArenaPanel::HeaderBack() {
  const ArenaPanelState::BackStep step = state.HeaderBack(HoldsRecoveryCode(), English());
  // Done before the switch, because two of its branches return early and would otherwise skip the
  // clearing.
  if (step.ClearSecrets) {
    ClearSecrets();
    ClearDeletionInput();
  }
  if (step.HideRecoveryCode) HideRecoveryCode();
  switch (step.Result) {
    case ArenaPanelState::BackResult::Close: {
      // Hidden before the return action runs: that action may open this window again, and a later
      // Hide would undo it.
      Hide();
      RunReturn(state.TakeReturnTo());
      return;
    }
    case ArenaPanelState::BackResult::ReturnFromBattle:
      if (pages.ReturnFromBattle) {
        // The hook takes over the whole way out, drawing included, so no Render follows it.
        Engine::GuardedCall(ObjectName, "ReturnFromBattle", {}, [&] { pages.ReturnFromBattle(*this); });
        return;
      }
      // Without the replay's own way out, leave it for the page it came from.
      state.playback.reset();
      state.playing = false;
      state.tab = state.replayReturnTab;
      break;
    case ArenaPanelState::BackResult::Redraw:
      break;
  }
  Render();
}

// The state may refuse to close. Then the window stays and is drawn again, so that what the state
// changed becomes visible.
void ArenaPanel::CloseWindow() {
  if (!state.Close(English())) {
    Render();
    return;
  }
  ClearSecrets();
  ClearDeletionInput();
  Hide();
}

void ArenaPanel::SetHelp(const std::string& note) {
  Engine::GameObject* window = sheet.Get();
  auto* help = window != nullptr ? window->GetComponent<QuarnWindowHelp>() : nullptr;
  if (help == nullptr) return;
  // Emptied first, so notes do not pile up: a draw in account mode calls this twice, first with
  // the arena text and then with the account text that replaces it.
  help->Clear();
  help->Add(note);
  help->UpdateVisibility();
}

// Empties what the last draw made, and must run before the new widgets are added. The deployment
// layout is switched off first, while the old widgets are still there.
void ArenaPanel::ClearBody() {
  if (pages.DeploymentLayout)
    Engine::GuardedCall(ObjectName, "DeploymentLayout", {}, [&] { pages.DeploymentLayout(*this, false); });
  if (RectTransform* content = body.Get()) {
    Engine::GameObject& column = content->GetGameObject();
    // Counts down from the child count and uses i - 1, so an empty column skips the loop and the
    // unsigned index never drops below zero. Children already marked for removal by an earlier
    // draw may still be listed and are passed over.
    for (size_t i = column.ChildCount(); i > 0; --i) {
      Engine::GameObject* child = column.Child(i - 1);
      if (child != nullptr && !child->IsDestroyPending()) Discard(child);
    }
  }
  // The footer hangs under the window and not under the body, so the loop above does not reach it.
  Discard(actionFooter.Get());
  actionFooter = nullptr;
  if (Engine::UI::ScrollRect* view = scroll.Get()) {
    // Ends a scroll still in motion, which would otherwise carry on into the new page, and then
    // returns to the top.
    view->StopMovement();
    view->SetVerticalNormalizedPosition(1);
  }
}

// Runs when the panel's own object is switched off. Hiding the window does not lead here, since
// ShowWindow only switches children of that object.
void ArenaPanel::OnDisable() {
  ClearSecrets();
  ClearDeletionInput();
}

void ArenaPanel::OnDestroy() {
  ClearSecrets();
  ClearDeletionInput();
}

// Called on each draw, so the captions follow the language and the colours follow state.tab. The
// row is brought up to date even when it is hidden for account mode.
void ArenaPanel::RefreshTabs(bool accountMode) {
  SetShown(accountTabs.Get(), !accountMode);
  Engine::GameObject* row = accountTabs.Get();
  if (row == nullptr) return;
  const bool english = English();
  for (size_t i = 0; i < row->ChildCount(); ++i) {
    Engine::GameObject* child = row->Child(i);
    auto* button = child != nullptr ? child->GetComponent<Engine::UI::Button>() : nullptr;
    if (button == nullptr) continue;
    const std::string_view key = ArenaPanelState::TabKey(child->Name());
    if (Engine::UI::Text* caption = CaptionOf(*button))
      caption->SetText(std::string(ArenaPanelState::TabCaption(key, english)));
    if (auto* face = child->GetComponent<Engine::UI::Image>())
      face->SetColor(Colour(ArenaPanelState::TabColour(key, state.tab)));
    // A page not built yet has no tab to press.
    SetAvailable(*button, static_cast<bool>(TabDrawer(pages, key)), Ink);
  }
}

void ArenaPanel::Render() {
  // Counts calls, including those that return just below because the window or body is gone.
  ++renders;
  Engine::GameObject* window = sheet.Get();
  if (window == nullptr || body.Get() == nullptr) return;
  // A typed password never survives a draw; the deletion draft only while its form stays open
  // for a signed-in player.
  const Server::ArenaRemoteClient* signedIn = context != nullptr ? context->Remote() : nullptr;
  if (!state.deletionForm || signedIn == nullptr || !signedIn->Configured()) ClearDeletionInput();
  // Wiped before ClearBody discards the field, while it can still be reached. This happens even
  // when the deletion draft is kept.
  if (Engine::UI::InputField* field = deletionPasswordInput.Get()) field->Wipe();
  ClearSecrets();
  ClearBody();
  // One scope for each draw, made after the old body is cleared. The new scope is built before the
  // assignment destroys the previous one.
  scope = std::make_unique<SheetScope>(*window, *body.Get());
  Engine::GuardedCall(ObjectName, "Render", {}, [&] {
    const bool english = English();
    SetHelp(english ? HelpEn : HelpTr);
    Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
    if (Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr) {
      // Both calls come before DrawSummary, so the points and tokens read from the local account
      // already include what was received.
      arena->Synchronize();
      arena->ReceiveRewards();
    }
    if (Engine::UI::Outline* outline = identityFrame.Get()) outline->SetEnabled(FrameActive());
    if (Engine::UI::Text* title = heading.Get()) title->SetText(ArenaTitle);

    const bool accountMode = state.AccountMode(HoldsRecoveryCode());
    RefreshTabs(accountMode);
    // Draws a new strip each time, so its visibility has to be set after this call; setting it
    // earlier would only reach the strip that is discarded.
    DrawSummary();
    SetShown(arenaSummary.Get(), !accountMode);

    const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
    const std::string serverError = remote != nullptr ? remote->Error().value_or(std::string()) : std::string();
    Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr;
    const std::optional<std::string> noProblem;
    const std::string text =
        state.StatusText(serverError, arena != nullptr ? arena->ProfileProblem() : noProblem, accountMode);
    if (Engine::UI::Text* line = status.Get()) {
      line->SetText(text);
      line->SetFontSize(StatusFontSize);
      UiBuilder::FixedHeight(line->GetGameObject(), StatusHeight);
      // With no text the whole line is switched off, so no blank row of 110 units is left above
      // the page.
      SetShown(&line->GetGameObject(), !text.empty());
    }

    // Cleared on each draw; only DrawPage sets it again, when it draws the lock card.
    lockedDraw = false;
    if (accountMode) {
      // Replaces the arena help set above. The branch returns after the account body, so neither
      // the server offers nor a page drawer adds to it.
      SetHelp(english ? AccountHelpEn : AccountHelpTr);
      RenderAccount();
      EntryHeader195();
      return;
    }
    // The offers below are added before DrawPage and so stand above the page in the column. The
    // first compares revisions for difference, not order: 7 applied against 8 on the server shows
    // the button, equal numbers do not.
    const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
    // The server holds a newer world than the one this colony was loaded from.
    if (remote != nullptr && remote->Configured() && view != nullptr && view->Progress &&
        remote->Connection().AppliedWorldRevision != view->WorldRevision)
      Button(
          *body.Get(), "Yeni sunucu kaydını aç · kaptanlar / dünya", [this] { ReadCloudWorld(); },
          "arena_cloud_changed");
    // A server account without a colony yet can start one.
    if (view != nullptr && !view->MigrationSource && !view->Progress)
      Button(
          *body.Get(), "Sıfırdan koloni başlat · CC1", [this] { StartColony(); }, "arena_start_colony");
    DrawPage();
  });
}

// The reply arrives with freshColony set to true, which StageCloudWorld receives as its last
// argument. No request owner is passed here, unlike in ReadCloudWorld.
void ArenaPanel::StartColony() {
  Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote == nullptr) return;
  Engine::Json::Object payload;
  payload.Set("arkProtocol", Engine::Json::Value(int64_t{1}));
  StartRoutine(
      remote->Send("colony-start", Engine::Json::Value(std::move(payload)), [this] { ReloadWorldOrRender(true); }));
}

void ArenaPanel::ReadCloudWorld() {
  Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  Engine::GameObject* window = sheet.Get();
  auto* lifetime = window != nullptr ? window->GetComponent<ScreenRequestLifetime207>() : nullptr;
  // Without a current owner nothing is sent, since the reply could not be tied to a showing of the
  // window.
  if (remote == nullptr || lifetime == nullptr || !lifetime->Current()) return;
  // Hiding the window cancels the owner: a reply after that applies nothing.
  StartRoutine(remote->Send(
      "world", Engine::Json::Value(), [this] { ReloadWorldOrRender(false); }, lifetime->Current()));
}

void ArenaPanel::InspectPlayerProfile(const std::string& id) {
  if (context == nullptr) return;
  const std::function<void(const std::string&, std::function<void()>)>& open =
      context->HooksOf<HubHooks>().OpenPlayerProfile;
  // Tested before Hide, so the window does not vanish when no profile screen is there to take its
  // place.
  if (!open) return;
  Hide();
  // The callback may run long after this call. It holds a handle and not this, so it finds null
  // and stops if the panel was destroyed while the profile was open.
  Engine::Handle<ArenaPanel> self = this;
  context->Call("OpenPlayerProfile", open, id, std::function<void()>([self] {
                  ArenaPanel* panel = self.Get();
                  if (panel == nullptr || panel->context == nullptr) return;
                  panel->context->Sheets().CloseSheet();
                  // Shown directly and not through Open: the state is not opened again, so the
                  // player returns to the page the profile was opened from.
                  panel->ShowWindow(true);
                  panel->Render();
                }));
}

// Picks the page from the state and the lock, then hands over to its drawer. Runs inside Render
// after the scope is made, because the drawer receives a reference to it.
void ArenaPanel::DrawPage() {
  const Page page = state.PageFor(ArenaLocked());
  if (page == Page::Inventory) {
    // Overrides what Render has just set for this draw. The next Render shows the tabs and the
    // summary again, and resets the title, unless its page hides them too.
    SetShown(accountTabs.Get(), false);
    SetShown(arenaSummary.Get(), false);
    if (Engine::UI::Text* title = heading.Get()) title->SetText(Words("ÖDÜL ENVANTERİ", "REWARD INVENTORY"));
  }
  if (page == Page::Locked) {
    lockedDraw = true;
    Info(Words("Arena kilitli", "Arena locked"),
         Words("Komuta Merkezi 8. seviyede açılır.", "Unlocks at Command Centre level 8."), "Info");
    return;
  }
  const PageDrawer* drawer = DrawerOf(pages, page);
  // The pointer is null for a page that has no drawer, and the callback is empty for a page that
  // was not supplied. Both add nothing to the body.
  if (drawer != nullptr && *drawer) (*drawer)(*this, *scope);
}

// Builds the strip of three figures anew. The server's account comes first, then the local account
// held by the arena's authority.
void ArenaPanel::DrawSummary() {
  Discard(arenaSummary.Get());
  arenaSummary = nullptr;
  Engine::GameObject* window = sheet.Get();
  Engine::GameObject* tabs = accountTabs.Get();
  if (window == nullptr || tabs == nullptr) return;
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  std::optional<Core::ArenaAccount> account;
  if (view != nullptr && view->Account) {
    account = view->Account;
  } else if (Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr) {
    account = arena->Authority().Account(Arena::ArenaSession::LocalId);
  }
  // With neither account at hand a default one stands in, so the strip keeps its three cards.
  if (!account) account.emplace();

  RectTransform& strip = UiBuilder::Create("ArenaSummary", RectTransform::Require(*window));
  // A new object is added last among its siblings. Taking the tab row's index moves it directly
  // above that row: with the tabs at 3, the strip becomes 3 and the tabs 4.
  strip.GetGameObject().SetSiblingIndex(tabs->SiblingIndex());
  UiBuilder::FixedHeight(strip.GetGameObject(), SummaryHeight);
  UiBuilder::HorizontalGroup(strip.GetGameObject(), 14, {0, 0, 0, 0});
  arenaSummary = &strip.GetGameObject();
  const std::pair<std::string, std::string> metrics[] = {
      {Words("PUAN", "POINTS"), ArenaPanelState::PointsText(account->Points)},
      {Words("JETON", "TOKENS"), UiFormat::Amount(static_cast<double>(account->Tokens))},
      {Words("KALAN HAK", "ATTEMPTS"), ArenaPanelState::AttemptsText(account->Used)},
  };
  for (const auto& [label, value] : metrics) {
    RectTransform& card = StackCard("Metric", &strip);
    // The same flexible width on each card divides the strip evenly among the three.
    FlexibleWidth(card.GetGameObject());
    Copy(card, label, 29).SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    Copy(card, value, 43, Accent).SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  }
}

// Without a parent the card goes into the body, which must exist then; Render returns early when
// it does not, so page drawers may rely on it.
RectTransform& ArenaPanel::StackCard(const std::string& id, RectTransform* parent) {
  RectTransform* under = parent != nullptr ? parent : body.Get();
  Engine::UI::Image& card = UiBuilder::Panel(id, *under, CardBlue);
  UiBuilder::VerticalGroup(card.GetGameObject(), 14, {24, 24, 22, 22});
  return *card.GetRectTransform();
}

Engine::UI::Text& ArenaPanel::Copy(RectTransform& parent, const std::string& value, int size, Color colour) {
  Engine::UI::Text& text =
      UiBuilder::Label("Copy", parent, size, colour, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  // The kit raises small sizes on a wide canvas; a page's copy keeps the size it asked for.
  text.SetFontSize(size);
  text.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  text.SetText(value);
  auto* element = text.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // Leaves room for one line and some air, so size 36 gets at least 52.2 units. It is a lower
  // bound, unlike the fixed height that Label sets.
  element->SetMinHeight(static_cast<float>(size) * 1.45f);
  return text;
}

// An empty description leaves a card with its title alone. The card is returned so that a page can
// add more beneath the text.
RectTransform& ArenaPanel::Info(const std::string& title, const std::string& description, const std::string& id) {
  RectTransform& card = StackCard(id);
  Copy(card, title, 44, Accent);
  if (!description.empty()) Copy(card, description, 36);
  return card;
}

RectTransform& ArenaPanel::Row(RectTransform& parent, const std::string& id, float height) {
  RectTransform& row = UiBuilder::Create(id, parent);
  UiBuilder::FixedHeight(row.GetGameObject(), height);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 16, {0, 0, 0, 0});
  return row;
}

// The object name comes before the caption here, the other way round than in Button, and both are
// strings, so a swap compiles.
Engine::UI::Button& ArenaPanel::Action(RectTransform& parent, const std::string& id, const std::string& title,
                                       std::function<void()> run, bool enabled, Color colour) {
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button& button = UiBuilder::TextButton(id, parent, colour, Ink, ActionFontSize, &caption);
  if (caption != nullptr) {
    caption->SetFontSize(ActionFontSize);
    caption->SetText(title);
    // One line that shrinks to fit, rather than a word broken over two.
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    caption->SetResizeTextForBestFit(true);
    caption->SetResizeTextMinSize(ActionMinimumFontSize);
    caption->SetResizeTextMaxSize(ActionFontSize);
  }
  UiBuilder::FixedHeight(button.GetGameObject(), ActionHeight);
  FlexibleWidth(button.GetGameObject());
  SetAvailable(button, enabled, Ink);
  // The listener is added even when the button starts disabled, so enabling it later is enough. An
  // empty run adds none.
  if (run) button.AddListener(std::move(run));
  return button;
}

// Makes the bar of actions below the scrolling area. It is the window's last child, so it stays in
// place while the body scrolls. There is one at a time: a second call in the same draw discards
// the first, and ClearBody removes it at the next. The window must exist.
RectTransform& ArenaPanel::Footer() {
  Discard(actionFooter.Get());
  RectTransform& window = RectTransform::Require(*sheet.Get());
  Engine::UI::Image& footer = UiBuilder::Panel("ArenaActions", window, CardBlue);
  UiBuilder::VerticalGroup(footer.GetGameObject(), 12, {18, 18, 16, 16});
  actionFooter = &footer.GetGameObject();
  return *footer.GetRectTransform();
}

// The plainer sibling of Action: lower, with a smaller font, no fitting of the caption and no
// disabled look. text is the caption and name the object's name.
Engine::UI::Button& ArenaPanel::Button(RectTransform& parent, const std::string& text, std::function<void()> action,
                                       const std::string& name) {
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button& button =
      UiBuilder::TextButton(name, parent, ButtonColour, Engine::Color::White(), ButtonFontSize, &caption);
  if (caption != nullptr) caption->SetText(text);
  UiBuilder::FixedHeight(button.GetGameObject(), ButtonHeight);
  FlexibleWidth(button.GetGameObject());
  if (action) button.AddListener(std::move(action));
  return button;
}

// The height is fixed whatever the text, so the caller has to ask for enough room for all the
// lines expected.
Engine::UI::Text& ArenaPanel::Label(RectTransform& parent, const std::string& text, float height, int size) {
  Engine::UI::Text& label =
      UiBuilder::Label("Text", parent, size, Ink, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  label.SetText(text);
  UiBuilder::FixedHeight(label.GetGameObject(), height);
  return label;
}

// Does the work that cannot wait for a draw: the entry keyboard, the title and the replay. It runs
// in a guarded call each frame, also while the window is hidden.
void ArenaPanel::Update() {
  Engine::GuardedCall(ObjectName, "Update", {}, [&] {
    UpdateEntryKeyboard195();
    Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
    const bool showing = Shown();
    // Left out in account mode and while a recovery code is held, so the arena title does not
    // replace the heading of those pages.
    if (session != nullptr && session->IsReady() && showing && !state.accountForm && !HoldsRecoveryCode()) {
      if (Engine::UI::Outline* outline = identityFrame.Get()) {
        // A title comes back only when the frame has begun or run out since the outline was last
        // set, so the heading is not rewritten on each frame. The outline is then flipped to
        // match.
        if (const std::optional<std::string> title = state.TitleChange(outline->Enabled(), FrameActive())) {
          outline->SetEnabled(!outline->Enabled());
          if (Engine::UI::Text* text = heading.Get()) text->SetText(*title);
        }
      }
    }
    // Unscaled, so the replay keeps its pace whatever the game's time scale is.
    const double delta = Engine::Runtime::Current().Time().UnscaledDeltaTime();
    // The order matters: AdvanceReplay stands first, so the replay moves on even when no paint
    // hook is set. The hook runs only when the replay reports a change.
    if (state.AdvanceReplay(delta, showing) && pages.PaintBattleHud) pages.PaintBattleHud(*this);
  });
}

namespace {

// Builds the panel with the HUD, binds it to the HUD's session and fills the main menu's Arena
// and Settings / Account;
// the panel goes with the HUD. The HUD hides the panel's launchers after this build.
class ArenaPanelFeature final : public HudFeature {
 public:
  explicit ArenaPanelFeature(ColonyHud& hud) : context(hud.Context()) {
    MenuHooks& menu = context.HooksOf<MenuHooks>();
    // The handle is read at the time of the call, so a call before Build has made the panel does
    // nothing, and back is not run either.
    menu.OpenArena = [this](std::function<void()> back) {
      if (ArenaPanel* open = panel.Get()) open->OpenArena(std::move(back));
    };
    menu.OpenAccount = [this](std::function<void()> back) {
      if (ArenaPanel* open = panel.Get()) open->OpenAccount(std::move(back));
    };
  }
  ~ArenaPanelFeature() override {
    // The handle is empty if the panel already went with its scene. Detach comes first, while the
    // panel is still whole and before Destroy marks it for removal.
    if (ArenaPanel* owned = panel.Get()) {
      owned->Detach();
      Engine::Object::Destroy(&owned->GetGameObject());
    }
  }

  void Build() override {
    // A second call while the panel exists keeps it; without this test there would be two canvases
    // with two sets of launchers.
    if (panel.Get() == nullptr) panel = &ArenaPanel::Create(context);
  }

 private:
  HudContext& context;
  Engine::Handle<ArenaPanel> panel;
};

// The lambda captures nothing, which lets it stand in a constexpr table; what the feature needs
// reaches it through hud.
constexpr HudFeatureRow FeatureRows[] = {
    {"ArenaPanel",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<ArenaPanelFeature>(hud); }},
};

}  // namespace

// The span points at the static table above, so it stays valid for the whole run and callers need
// not copy it.
std::span<const HudFeatureRow> ArenaScreens::Rows() { return FeatureRows; }

}  // namespace QuarnHalvane::UI
