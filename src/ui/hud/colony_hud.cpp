/*
 * Builds the colony HUD on one game object and keeps it current. The constructor creates the parts
 * around one shared context and joins them with callbacks; the session, client, safe area and
 * hooks are all reached through that context. Start finds the session, builds the widget tree and
 * draws it once. After that Update moves the network sign, redraws on a timer and polls the
 * server, whose replies lead back to the same redraw. A change of language tears the tree down and
 * builds it again on the same object, so building must be repeatable.
 */
#include "ui/hud/colony_hud.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "account/account_entry_gate.h"
#include "account/chat/chat_native_149.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/player_progression_data.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/json/json_record.h"
#include "engine/render/font.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/hud_research_texts.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/network_hourglass.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/screen_request_lifetime_207.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_safe_area.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

// Text colour of the energy reading while it reports a deficit.
constexpr Engine::Color EnergyDeficit{1, 0.48f, 0.35f, 1};
constexpr int NetworkSortingOrder = 190;
// Used for both width and height, so the sign stays square.
constexpr float SignSize = 28;

// Every live text of the active and the kept scene, inactive ones included.
std::vector<Engine::UI::Text*> SceneTexts() {
  std::vector<Engine::UI::Text*> texts;
  Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
  for (Engine::Scene* scene : {&scenes.ActiveScene(), &scenes.KeptScene()})
    for (size_t i = 0; i < scene->RootCount(); ++i)
      if (Engine::GameObject* root = scene->Root(i); root && !root->IsDestroyPending())
        for (Engine::UI::Text* text : root->GetComponentsInChildren<Engine::UI::Text>(true)) texts.push_back(text);
  return texts;
}

// The same walk as SceneTexts for a component type of the caller's choice. Roots already waiting
// for destruction are passed over, and inactive children are included. The pointers own nothing,
// so use the list at once and don't keep it across frames.
template <class T>
std::vector<T*> SceneComponents() {
  std::vector<T*> found;
  Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
  for (Engine::Scene* scene : {&scenes.ActiveScene(), &scenes.KeptScene()})
    for (size_t i = 0; i < scene->RootCount(); ++i)
      if (Engine::GameObject* root = scene->Root(i); root && !root->IsDestroyPending())
        for (T* component : root->GetComponentsInChildren<T>(true)) found.push_back(component);
  return found;
}

// An error that is present but empty counts as no error.
bool ErrorShown(const std::optional<std::string>& error) { return error && !error->empty(); }

}  // namespace

// Parts receive references to parts made before them. C++ initialises members in the order the
// header declares them, whatever this list says, so the declarations there must keep this order.
// The context starts on the HUD's own state, which SetProcessState can replace.
ColonyHud::ColonyHud()
    : ownState(std::make_unique<HudProcessState>()),
      context(std::make_unique<HudContext>(*ownState)),
      widgets(std::make_unique<HudWidgets>(*context)),
      chrome(std::make_unique<CommandChrome>(*context, *widgets, [this] { ToggleChat(); })),
      costWidgets(std::make_unique<CostWidgets>(*context)),
      sheetWidgets(std::make_unique<SheetWidgets>(*context, *widgets, *costWidgets)),
      itemDetails(std::make_unique<ItemDetailWidgets>(*context, *widgets)),
      editGates(std::make_unique<HudEditGates>(*context)),
      researchTexts(std::make_unique<HudResearchTexts>(*context)),
      actions(std::make_unique<ColonyActionRoad>(*context, *sheetWidgets, *editGates)),
      speedups(std::make_unique<ColonySpeedupRoad>(*context, *actions, *editGates)),
      sharedWorld(std::make_unique<SharedWorldClient>(*context)),
      crateApproval(std::make_unique<CrateApproval>(*context, *sheetWidgets, *itemDetails, *editGates, *actions)),
      unitTexts(std::make_unique<UnitTexts>(*context)) {
  // Asked for at call time, because the session is only known from Start on. With no session or no
  // fleet service the list is empty.
  chrome->GetSources().MarchSlotStates = [this] {
    std::vector<Core::FleetSlotState> states;
    const QuarnHalvane::Session::GameSession* session = context->Session();
    if (const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr)
      for (const Core::FleetSlotSaveData& slot : fleets->Slots()) states.push_back(slot.State);
    return states;
  };
  context->SetSharedWorld(*sharedWorld);
  // PollServer asks this hook before it chooses the PvP sync.
  context->Hooks().HomeAdminEnabled = [this] { return sharedWorld->HomeAdminEnabled(); };
  // The action road is made before the unit texts and the crate approval, and the approval itself
  // needs the road. Callbacks set afterwards close that circle, which constructor references could
  // not.
  actions->SetFundUseSupport([this] { return unitTexts->fundUseSupport(); });
  actions->SetCrateOffer([this](const std::string& action, const Engine::Json::Value& input,
                                std::function<void()> redraw, std::function<void()> afterSuccess) {
    return crateApproval->Offer(action, input, std::move(redraw), std::move(afterSuccess));
  });
  context->SetHostCalls([this] { RefreshNow(); }, [this] { TickNetworkActivity(); },
                        [this](Engine::Routine routine) {
                          // A routine is only started while the object is active in the hierarchy.
                          // Otherwise it is dropped and the caller gets an empty handle, so
                          // callers can't count on it running.
                          return GetGameObject().ActiveInHierarchy() ? StartRoutine(std::move(routine))
                                                                     : Engine::RoutineHandle();
                        });
}

// Defined here, where the part types are complete, because unique_ptr needs the complete type to
// delete its object.
ColonyHud::~ColonyHud() = default;

ColonyHud* ColonyHud::Create(HudProcessState& state, std::span<const HudFeatureRow> rows) {
  auto* object = Engine::GameObject::Create(ObjectName);
  // The object stays inactive until the features and the process state are in place, so it is
  // never active with only the half of its setup done. Keep the activation last.
  object->SetActive(false);
  auto* hud = object->AddComponent<ColonyHud>();
  hud->AddFeatures(rows);
  hud->SetProcessState(state);
  object->SetActive(true);
  return hud;
}

void ColonyHud::AddFeatures(std::span<const HudFeatureRow> rows) {
  // A row without a factory is skipped. The order of the rows becomes the order in which features
  // are built and refreshed.
  for (const HudFeatureRow& row : rows)
    if (row.make) features.push_back({row.name, row.make(*this)});
}

void ColonyHud::SetProcessState(HudProcessState& state) { context->SetState(state); }

// The session's services (speed-ups, the roster) send through the same client as the HUD.
void ColonyHud::SetRemote(Server::ArenaRemoteClient* client) {
  context->SetRemote(client);
  // Before Start there is no session in the context, so only the context takes the client, and
  // Start hands it on. A call after Start reaches both here.
  if (QuarnHalvane::Session::GameSession* session = context->Session()) session->SetRemote(client);
}

HudSheetHost& ColonyHud::Sheets() const { return context->Sheets(); }

RectTransform* ColonyHud::Safe() const { return context->Safe(); }

NetworkHourglass* ColonyHud::Hourglass() const { return networkHourglass.Get(); }

bool ColonyHud::IsEnglish() const { return context->English(); }

QuarnHalvane::Session::GameSession* ColonyHud::Session() const { return context->Session(); }

void ColonyHud::Awake() {
  // Sits on the HUD's own object, so it lives no longer than the HUD does.
  lifetime = GetGameObject().AddComponent<ScreenRequestLifetime207>();
  context->SetLifetime(lifetime.Get());
}

// The order matters. Session, client, language and theme must be set before Build, because the
// widgets read them while they are made. Fonts are swapped last, so that texts created by Build,
// the first refresh and any reopened window are covered too.
void ColonyHud::Start() {
  auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
  if (!session || !session->IsReady()) {
    // Off for the life of the scene: the colony scene builds the session before the HUD.
    SetEnabled(false);
    return;
  }
  context->SetSession(session);
  if (context->Remote() != nullptr) session->SetRemote(context->Remote());
  Engine::Settings& settings = Engine::Settings::Shared();
  // The default is 0, so English stays off until the player has chosen it.
  context->SetEnglishFlag(settings.GetInt(EnglishSetting, 0) == 1);
  context->SetAllianceChat(settings.GetInt(AllianceChatSetting, 0) == 1);
  UiBuilder::Configure(session->Database() ? session->Database()->ColonyHudTheme() : nullptr);
  Build();
  RefreshNow();
  HideLegacyLaunchers();
  ReopenAfterReload();
  SwapDefaultFonts();
  built = true;
}

// The process state carries these requests over from before the reload. Each flag is cleared
// before its window is called, so the request is used up once. The world map opens independently
// of the rest, but the other three exclude each other: with both the chest and the result flagged,
// only the chest opens and the result flag stays set.
void ColonyHud::ReopenAfterReload() {
  HudProcessState& state = context->State();
  HudHooks& hooks = context->Hooks();
  if (state.reopenPvpWorld) {
    state.reopenPvpWorld = false;
    context->Call("ShowWorldMap", hooks.ShowWorldMap);
    context->Call("FocusWorldMap", hooks.FocusWorldMap, WorldMapFocus{state.pvpWorldCentre, state.pvpWorldZoom});
  }
  if (state.reopenCommitteeChest) {
    state.reopenCommitteeChest = false;
    const Server::ArenaRemoteView* view = context->Remote() ? context->Remote()->View() : nullptr;
    // Starts as an empty array, so the hook still receives a list when there is no view, committee
    // or last chest.
    Engine::Json::Value rewards{Engine::Json::Array{}};
    if (view && view->Committee && view->Committee->LastChest)
      rewards = Engine::Json::ToJson(*view->Committee->LastChest, Engine::Json::Profile::Server);
    context->Call("OpenChestResults", hooks.OpenChestResults, rewards);
  } else if (state.reopenDssaResult) {
    state.reopenDssaResult = false;
    context->Call("OpenSharedDssaResult", hooks.OpenSharedDssaResult);
  } else if (state.reopenDssaClaim) {
    state.reopenDssaClaim = false;
    context->Call("OpenDssa", hooks.OpenDssa);
  }
}

void ColonyHud::SwapDefaultFonts() {
  const std::shared_ptr<Engine::Font>& regular = UiBuilder::Font();
  const std::shared_ptr<Engine::Font>& semibold = UiBuilder::Semibold();
  const std::shared_ptr<Engine::Font> builtIn = Engine::UI::Text::DefaultFont();
  // Without a theme font, the built-in font stays, with its style: the shipped theme has none.
  const bool themeRegular = regular && regular != builtIn;
  if (!themeRegular && !semibold) return;
  for (Engine::UI::Text* text : SceneTexts()) {
    // A text with a font of its own keeps it. A missing font is treated like the built-in one.
    if (text->GetFont() && text->GetFont() != builtIn) continue;
    const bool bold = text->GetFontStyle() == Engine::FontStyle::Bold;
    if (bold && semibold) {
      text->SetFont(semibold);
    } else if (themeRegular) {
      text->SetFont(regular);
    } else {
      continue;
    }
    // Bold is now carried by the semibold font, and keeping the style as well would embolden it
    // twice. If the theme has only a regular font, a bold text takes that font and also becomes
    // normal. If it has only a semibold one, texts that aren't bold reach the continue above and
    // keep both font and style.
    text->SetFontStyle(Engine::FontStyle::Normal);
  }
}

void ColonyHud::Build() {
  Engine::GameObject& object = GetGameObject();
  RectTransform& root = RectTransform::Require(object);
  auto* canvas = object.GetComponent<Engine::UI::Canvas>();
  // On a rebuild the canvas and the scaler are still on the root object and are reused. Only the
  // tree under the safe area is made anew.
  if (!canvas) {
    canvas = object.AddComponent<Engine::UI::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
  }
  if (!object.GetComponent<Engine::UI::CanvasScaler>()) {
    auto* scaler = object.AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetReferenceResolution({390, 844});
    // A match of 0 scales by width alone: a screen 780 wide gives a factor of 2 against the
    // reference width of 390, whatever its height.
    scaler->SetMatchWidthOrHeight(0);
  }
  // The engine's event system hit-tests every canvas itself: a HUD needs no raycaster of its own.
  if (!Engine::UI::EventSystem::Current())
    Engine::GameObject::Create("ColonyEvents")->AddComponent<Engine::UI::EventSystem>();

  RectTransform& safe = UiBuilder::Create("SafeArea", root);
  UiBuilder::Stretch(safe, 0);
  safe.GetGameObject().AddComponent<UiSafeArea>();
  // Must come before the chrome and the features, since the parts find their parent through the
  // context.
  context->SetSafe(&safe);

  chrome->BuildCommandChrome();
  HudHooks& hooks = context->Hooks();
  context->Call("BuildTutorialCard", hooks.BuildTutorialCard);
  context->Call("BuildSelvinLessons", hooks.BuildSelvinLessons);
  // A language change runs this again on the same feature objects, so a feature's Build has to
  // replace every pointer it kept into the former tree.
  for (const NamedFeature& named : features)
    Engine::GuardedCall("ColonyHud", named.name, {}, [&] { named.feature->Build(); });
  BuildNetworkActivity();
}

void ColonyHud::BuildNetworkActivity() {
  RectTransform* safe = context->Safe();
  if (!safe) return;
  RectTransform& rect = UiBuilder::Create("NetworkActivity", *safe);
  auto* canvas = rect.GetGameObject().AddComponent<Engine::UI::Canvas>();
  // With its own sorting order the sign's place in the drawing order doesn't depend on its
  // siblings under the safe area.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(NetworkSortingOrder);
  auto* sign = rect.GetGameObject().AddComponent<NetworkHourglass>();
  // Touches pass through the sign to whatever lies beneath it.
  sign->SetRaycastTarget(false);
  sign->SetEnabled(false);
  networkHourglass = sign;
  // Places the sign and sets its state right away, not at the next frame.
  TickNetworkActivity();
}

// Runs each frame and in each redraw, and does nothing until the sign exists. Work falls into two
// kinds: immediate jobs and commands, and background traffic. With only homeBusy set, for example,
// the sign is told to show but not as immediate; a busy colony command sets both.
void ColonyHud::TickNetworkActivity() {
  NetworkHourglass* sign = networkHourglass.Get();
  if (!sign) return;
  const HudBusyFlags& busy = context->Busy();
  const Server::ArenaRemoteClient* remote = context->Remote();
  const bool immediate = busy.Immediate() || (remote && (remote->ColonyCommandBusy() || remote->CaptainCommandBusy()));
  const bool background = (remote && remote->Busy()) || busy.homeBusy || busy.pvpSyncBusy ||
                          context->Call("ColonyLinkNetworkBusy", context->Hooks().ColonyLinkNetworkBusy);
  // Distance from the top of the safe area. A fullscreen frontier is tested first, so it gives 86
  // even when an overlay is also open; an overlay or window alone gives 72.
  float top = 130;
  if (context->Call("FrontierFullscreen", context->Hooks().FrontierFullscreen)) {
    top = 86;
  } else if (HasOverlay() || QuarnWindowHelp::HasActiveWindow()) {
    top = 72;
  }
  if (RectTransform* rect = sign->GetRectTransform())
    UiPlacement::Span({0, 1}, {0, 1}, {10, -top - SignSize, -(10 + SignSize), top}).ApplyTo(*rect);
  const bool blocking = Account::AccountEntryGate::Blocking();
  // Called even when there is nothing to show, because the sign has to learn that work has ended
  // or that the entry gate now blocks.
  sign->Tick((immediate || background) && !blocking, immediate,
             Engine::Runtime::Current().Time().RealtimeSinceStartup());
}

void ColonyHud::Update() {
  // Stays ahead of the gate check, so that a sign already visible can go away while the gate
  // blocks everything below.
  TickNetworkActivity();
  if (Account::AccountEntryGate::Blocking()) return;
  HudHooks& hooks = context->Hooks();
  context->Call("TickReferral171", hooks.TickReferral171);
  const double now = Engine::Runtime::Current().Time().UnscaledTime();
  if (now >= refreshAt) {
    // Counted from now and not from the time that was due, so a long stall is followed by one
    // redraw instead of a burst.
    refreshAt = now + RefreshSeconds;
    RefreshNow();
  }
  context->Call("TickTutorialTarget", hooks.TickTutorialTarget);
  context->Call("TickSelvinLessons", hooks.TickSelvinLessons);
  PollServer(now);
}

void ColonyHud::PollServer(double now) {
  QuarnHalvane::Session::GameSession* session = context->Session();
  Server::ArenaRemoteClient* remote = context->Remote();
  HudHooks& hooks = context->Hooks();
  // A running mini game holds polling back altogether.
  if (!session || !remote || context->Call("MiniGameRunning", hooks.MiniGameRunning)) return;
  // While the server owns the colony economy the session's own poll keeps it current.
  if (!remote->Configured() || session->ServerColonyEconomy() || !remote->CanStartBackground()) return;
  if (now < pollAt) return;
  // Moved on only after all the checks above have passed. A poll that falls due while the client
  // is busy therefore goes out in the first free frame and doesn't lose a whole period.
  pollAt = now + PollSeconds;
  // The reply may come after the HUD is destroyed. The handle then gives null and the refresh does
  // nothing, where a captured this would dangle.
  Engine::Handle<ColonyHud> self(this);
  auto refresh = [self] {
    if (ColonyHud* hud = self.Get()) hud->RefreshNow();
  };
  const Server::ArenaRemoteView* view = remote->View();
  // Protocol 1 with progress present uses the PvP sync in place of the plain state request. Home
  // admin or a home request in progress sends the poll down the plain road.
  if (view && view->ColonyPvpProtocol == 1 && view->Progress &&
      !context->Call("HomeAdminEnabled", hooks.HomeAdminEnabled) && !context->Busy().homeBusy) {
    // Without the hook this poll sends nothing, and the next attempt waits for the full period.
    if (!hooks.SyncPvp) return;
    std::optional<Engine::Routine> sync;
    Engine::GuardedCall("ColonyHud", "SyncPvp", {}, [&] { sync = hooks.SyncPvp(refresh); });
    // The hook may yield no routine, and then there is nothing to start.
    if (sync) StartRoutine(std::move(*sync));
    return;
  }
  StartRoutine(remote->Send("state", Engine::Json::Value(), refresh, context->RequestOwner()));
}

void ColonyHud::RefreshNow() {
  QuarnHalvane::Session::GameSession* session = context->Session();
  // Identity is missing before the first Build and after ForgetBuild, so early calls end here.
  // RefreshLiveValues uses both pointers unchecked and relies on this test.
  if (!session || !chrome->Identity()) return;
  // One list of busy jobs for every speed-up question of this redraw.
  const ColonySpeedupRoad::Pass speedupPass(*speedups);
  // The HUD's own numbers come first, then the hooks, the features, the open sheet and at last the
  // drawer.
  RefreshLiveValues();
  TickNetworkActivity();
  HudHooks& hooks = context->Hooks();
  context->Call("TickChat", hooks.TickChat);
  context->Call("TickColonyLink", hooks.TickColonyLink);
  if (Engine::UI::Text* chat = chrome->Chat()) chat->SetText(context->Call("ChatPreview", hooks.ChatPreview));
  context->Call("RenderChat", hooks.RenderChat);
  chrome->RefreshCommandChrome();
  context->Call("RefreshTutorialCard", hooks.RefreshTutorialCard);
  context->Call("RefreshFrontierChrome", hooks.RefreshFrontierChrome);
  context->Call("RefreshPvpStatus", hooks.RefreshPvpStatus);
  for (const NamedFeature& named : features)
    Engine::GuardedCall("ColonyHud", named.name, {}, [&] { named.feature->Refresh(); });
  // A copy: the callback may open another sheet, which replaces it.
  if (const std::function<void()> details = context->Sheets().RefreshDetails())
    context->Call("refreshDetails", details);
  context->Call("RefreshDrawer", hooks.RefreshDrawer);
}

void ColonyHud::RefreshLiveValues() {
  QuarnHalvane::Session::GameSession* session = context->Session();
  const Server::ArenaRemoteView* view = context->Remote() ? context->Remote()->View() : nullptr;

  // The server's progress wins over the local save, even when its number is lower. With neither of
  // them the badge reads [VIP 0].
  int32_t vip = 0;
  if (view && view->Progress) {
    vip = view->Progress->Vip;
  } else if (const Core::PlayerProgressionData* progression = session->Progression()) {
    vip = progression->VipLevel;
  }
  if (Engine::UI::Text* badge = chrome->VipBadge()) badge->SetText("[VIP " + std::to_string(vip) + "]");

  // An empty display name counts as none, so the general title is shown instead of a blank line.
  const bool named = view && view->Profile && view->Profile->DisplayName && !view->Profile->DisplayName->empty();
  chrome->Identity()->SetText(named ? *view->Profile->DisplayName : context->L("Komutan", "Commander"));

  const std::vector<Engine::UI::Text*> amounts = chrome->Amounts();
  // Amount and resource id are paired by position, so the chrome must list its texts in the order
  // of ResourceIds. The loop ends with the shorter list.
  for (size_t i = 0; i < amounts.size() && i < ColonyHudTables::ResourceIds.size(); ++i)
    if (amounts[i]) amounts[i]->SetText(HudContext::Compact(context->ResourceAmount(ColonyHudTables::ResourceIds[i])));

  if (Engine::UI::Text* energy = chrome->Energy()) {
    if (const std::optional<Economy::EnergyCaption> reading = context->Energy()) {
      energy->SetText(HudContext::Compact(reading->Requested) + " / " + HudContext::Compact(reading->Supply));
      // Set in both cases, so the colour returns to normal once the deficit is over.
      energy->SetColor(reading->HasDeficit ? EnergyDeficit : ColonyHudTables::Ink);
    } else {
      energy->SetText("");
    }
  }
  if (Engine::UI::Text* population = chrome->Population()) {
    // Without a reading the text is emptied, so no old figure remains.
    const std::optional<HudContext::PopulationReading> reading = context->Population();
    population->SetText(reading ? HudContext::Compact(reading->current) + "/" + HudContext::Compact(reading->capacity)
                                : std::string());
  }
  if (Engine::UI::Text* connection = chrome->Connection()) connection->SetText(ConnectionProblem());
}

float ColonyHud::ChatKeyboardHeight() { return Account::ChatNative149::KeyboardHeight(Engine::UI::Screen::Size().y); }

void ColonyHud::SetEnglish(bool value) {
  Engine::Settings& settings = Engine::Settings::Shared();
  // Stored before the early return below, so the choice is kept even when no tree exists yet to
  // rebuild.
  settings.SetInt(EnglishSetting, value ? 1 : 0);
  settings.Save();
  RectTransform* safe = context->Safe();
  if (value == context->English() || !safe) return;
  context->SetEnglishFlag(value);
  // Sheet and chat are closed while the tree they belong to still exists.
  context->Sheets().CloseSheet();
  context->Call("CloseChat", context->Hooks().CloseChat);
  // Destruction can stay pending for a while, so the old tree is hidden first and never appears
  // together with the new one.
  safe->GetGameObject().SetActive(false);
  Engine::Object::Destroy(&safe->GetGameObject());
  ForgetBuild();
  Build();
  RefreshNow();
}

// Drops what points into the destroyed tree. It has to run between the destruction and the next
// Build; with Identity gone, a redraw in between stops at its first check.
void ColonyHud::ForgetBuild() {
  context->SetSafe(nullptr);
  context->SetDrawer(nullptr);
  chrome->Forget();
  networkHourglass = nullptr;
}

void ColonyHud::ToggleChat() {
  const bool alliance = !context->AllianceChat();
  context->SetAllianceChat(alliance);
  Engine::Settings& settings = Engine::Settings::Shared();
  settings.SetInt(AllianceChatSetting, alliance ? 1 : 0);
  settings.Save();
  if (Engine::UI::Text* caption = chrome->ChatChannel()) caption->SetText(chrome->ChatChannelCaption(alliance));
  // Redraws at once, so the chat preview follows the new channel without waiting for the timer.
  RefreshNow();
}

// Runs after Build and compares exact object names throughout both scenes, so a HUD button given
// one of these names would be hidden as well.
void ColonyHud::HideLegacyLaunchers() {
  static constexpr std::string_view Launchers[] = {"arena_open", "exploration_open", "account_settings_open",
                                                   "OpenSettlements"};
  for (Engine::UI::Button* button : SceneComponents<Engine::UI::Button>())
    for (std::string_view name : Launchers)
      if (button->GetGameObject().Name() == name) button->GetGameObject().SetActive(false);
  HudHooks& hooks = context->Hooks();
  context->Call("SetBuildMenuLauncherVisible", hooks.SetBuildMenuLauncherVisible, false);
  context->Call("SetMailLauncherVisible", hooks.SetMailLauncherVisible, false);
}

// A sheet or drawer that exists but is hidden doesn't count, hence the tests for being active in
// the hierarchy.
bool ColonyHud::HasOverlay() const {
  if (context->Call("ChatOverlayOpen", context->Hooks().ChatOverlayOpen)) return true;
  if (Engine::GameObject* sheet = context->Sheets().Modal(); sheet && sheet->ActiveInHierarchy()) return true;
  Engine::GameObject* drawer = context->Drawer();
  return drawer && drawer->ActiveInHierarchy();
}

std::string ColonyHud::ConnectionProblem() const {
  const QuarnHalvane::Session::GameSession* session = context->Session();
  // A blocked save comes before any server error and is reported even without a client.
  if (session && session->IsSaveBlocked())
    return context->L("İşlem kaydedilemedi. Oyunu yeniden aç.", "Could not save. Please reopen the game.");
  const Server::ArenaRemoteClient* remote = context->Remote();
  // An earlier error stays hidden while a new request is running. An empty result means there is
  // no problem to show.
  if (!remote || remote->Busy() || context->Busy().allianceEconomyBusy || !ErrorShown(remote->Error())) return {};
  return context->L("İşlem tamamlanamadı. Tekrar dene.", "Could not complete the action. Try again.");
}

// Gives the text as last drawn, not a fresh check, so it can lag behind ConnectionProblem until
// the next redraw.
std::string ColonyHud::ConnectionStatus() const {
  const Engine::UI::Text* line = chrome->Connection();
  return line ? line->GetText() : std::string();
}

}  // namespace QuarnHalvane::UI
