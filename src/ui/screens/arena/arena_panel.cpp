#include "ui/screens/arena/arena_panel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "account/account_entry_gate.h"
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
#include "engine/input/clipboard.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "server/account_endpoint_policy.h"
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
#include "ui/screens/arena/account_draft_input_208.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Page = ArenaPanelState::Page;

namespace {

constexpr Vector2 TopCentre{0.5f, 1};
constexpr Vector2 TopRight{1, 1};
constexpr Vector2 TopLeft{0, 1};
constexpr Vector2 Zero{0, 0};
constexpr Vector2 LauncherCentreOffset{0, -210};
constexpr Vector2 LauncherRightOffset{-20, -210};
constexpr Vector2 ArenaLauncherSize{260, 80};
constexpr Vector2 SettingsLauncherSize{220, 80};
constexpr float StatusHeight = 110;
constexpr int StatusFontSize = 32;
constexpr float TabRowHeight = 124;
constexpr float SummaryHeight = 168;
constexpr float ActionHeight = 128;
constexpr int ActionFontSize = 38;
constexpr int ActionMinimumFontSize = 30;
constexpr float ButtonHeight = 76;
constexpr int ButtonFontSize = 28;
// Overwrites a typed secret before emptying it, so its characters do not linger in the buffer.
void Overwrite(std::string& secret) {
  volatile char* bytes = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  secret.clear();
}

constexpr const char* ArenaTitle = "ARENA";
// The sign-in choices, where the entry gate's sign-in opens the account pages.
constexpr const char* AccessPage = "access";
constexpr float AccountFieldHeight = 144;
constexpr int AccountFieldFontSize = 40;
constexpr float AccountFieldInset = 20;
// The entry layer's window: the lower two thirds of the screen, 28 in from either side.
constexpr Vector2 EntryAnchorMin{0, 0.035f};
constexpr Vector2 EntryAnchorMax{1, 0.69f};
constexpr Vector2 EntryOffsetMin{28, 0};
constexpr Vector2 EntryOffsetMax{-28, 0};
constexpr float WindowInset = 12;
// The entry layer's header: lower, without the brand line, the title between the controls.
constexpr float EntryHeaderHeight = 140;
constexpr Vector2 EntryTitleMin{0.17f, 0};
constexpr Vector2 EntryTitleMax{0.69f, 1};
// Above an on-screen keyboard the window takes the whole screen, its bottom clear of the keys.
constexpr float KeyboardGap = 16;
constexpr Vector2 KeyboardAnchorMin{0, 0};
constexpr Vector2 KeyboardAnchorMax{1, 1};
constexpr float KeyboardTopOffset = -20;
// How near the viewport's edges an edited field may come before the page scrolls it in.
constexpr float FieldMargin = 16;

bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
  for (const Engine::GameObject* at = object.Parent(); at != nullptr; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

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

void SetShown(Engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

void Discard(Engine::GameObject* object) {
  if (object == nullptr) return;
  object->SetActive(false);
  Engine::Object::Destroy(object);
}

void FlexibleWidth(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (element == nullptr) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

Engine::UI::Text* CaptionOf(Engine::UI::Button& button) {
  Engine::GameObject* caption = button.GetGameObject().FindChild("Caption");
  return caption != nullptr ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

// The kit's plate draws a disabled button much like an enabled one, its caption unchanged: a
// button that cannot be pressed greys its caption, so that it reads as unavailable.
constexpr Color DisabledCaption{0.55f, 0.62f, 0.70f, 0.75f};

void SetAvailable(Engine::UI::Button& button, bool enabled, Color caption) {
  button.SetInteractable(enabled);
  if (Engine::UI::Text* text = CaptionOf(button)) text->SetColor(enabled ? caption : DisabledCaption);
}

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
  if (key == ArenaPanelState::LineupTab) return pages.Lineup;
  if (key == ArenaPanelState::RewardsTab) return pages.Rewards;
  if (key == ArenaPanelState::RecordsTab) return pages.Records;
  return pages.Home;
}

// The header title of an account page; the pages without one of their own keep the account's,
// and the page drawn may replace it.
std::pair<std::string_view, std::string_view> AccountTitle(ArenaPanel::AccountPage page) {
  using Key = ArenaPanel::AccountPage;
  switch (page) {
    case Key::Access:
      return {"HESABA GİRİŞ", "ACCOUNT SIGN-IN"};
    case Key::Security:
      return {"HESAP GÜVENLİĞİ", "ACCOUNT SECURITY"};
    case Key::Devices:
      return {"GÜVENLİK VE CİHAZLAR", "SECURITY & DEVICES"};
    case Key::Name:
      return {"KOMUTAN ADI", "COMMANDER NAME"};
    case Key::Settings:
      return {"HESAP AYARLARI", "ACCOUNT SETTINGS"};
    case Key::Operator:
      return {"YÖNETİM PANELİ", "MANAGEMENT PANEL"};
    case Key::Sync:
      return {"KOLONİ KAYDI", "COLONY SAVE"};
    case Key::Connection:
      return {"BAĞLANTI AYARLARI", "CONNECTION SETTINGS"};
    default:
      return {"HESAP", "ACCOUNT"};
  }
}

}  // namespace

ArenaPanel::~ArenaPanel() = default;

ArenaPanel& ArenaPanel::Create(HudContext& context) {
  auto* panel = Engine::GameObject::Create(ObjectName)->AddComponent<ArenaPanel>();
  panel->context = &context;
  panel->Build();
  return *panel;
}

bool ArenaPanel::English() const { return context != nullptr && context->English(); }

std::string ArenaPanel::Words(std::string_view tr, std::string_view en) const {
  return std::string(ArenaPanelState::Words(tr, en, English()));
}

bool ArenaPanel::Shown() const {
  const Engine::GameObject* window = sheet.Get();
  return window != nullptr && window->ActiveSelf();
}

Engine::UI::Canvas* ArenaPanel::PanelCanvas() const {
  Engine::GameObject* object = canvasObject.Get();
  return object != nullptr ? object->GetComponent<Engine::UI::Canvas>() : nullptr;
}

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
  UiBuilder::Stretch(windowRect, WindowInset);
  // The requests of a showing end with it: each show makes a fresh owner.
  windowObject.AddComponent<ScreenRequestLifetime207>();
  auto* nested = windowObject.AddComponent<Engine::UI::Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(SheetOrder);
  UiBuilder::VerticalGroup(windowObject, 24, {40, 40, 38, 40});
  sheet = &windowObject;

  Engine::UI::Text& title = UiBuilder::WindowHeader(
      windowRect, "Arena", [this] { HeaderBack(); }, [this] { CloseWindow(); }, CloseId);
  heading = &title;
  auto* outline = title.GetGameObject().AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor(OutlineColour);
  outline->SetEffectDistance({1, -1});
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
  for (std::string_view key : ArenaPanelState::RowTabs) {
    const std::string name = std::string(ArenaPanelState::TabPrefix) + std::string(key);
    Action(
        tabs, name, std::string(key), [this, key] { Destination(key); }, true);
  }
  accountTabs = &tabs.GetGameObject();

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
        state.accountForm = true;
        Open();
      },
      AccountLauncher);
  Launcher(settings, TopRight, LauncherRightOffset, SettingsLauncherSize);
  settingsLauncher = &settings;

  ShowWindow(false);
}

void ArenaPanel::ShowWindow(bool shown) {
  SetShown(touchShield.Get(), shown);
  SetShown(sheet.Get(), shown);
}

Session::GameSession* ArenaPanel::ReadySession() {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  if (session != nullptr && session->IsReady() && session->Arena() != nullptr) return session;
  if (idleWarnings < MaxIdleWarnings) {
    ++idleWarnings;
    Engine::Log::Warning(IdleWarning);
  }
  return nullptr;
}

bool ArenaPanel::HoldsRecoveryCode() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  return remote != nullptr && remote->RecoveryCode().has_value();
}

void ArenaPanel::HideRecoveryCode() {
  if (Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr) remote->HideRecoveryCode();
}

void ArenaPanel::DrawRecoveryCard() {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote == nullptr || !remote->RecoveryCode() || body.Get() == nullptr || sheet.Get() == nullptr) return;
  Info(Words("Kurtarma kodunu sakla", "Save your recovery code"),
       Words("Bu kod hesabına yeniden erişmeni sağlar. Oyun dışında güvenli bir yerde sakla; kimseyle paylaşma.",
             "Keep this code somewhere safe outside the game. It restores access to your account; do not share it."),
       "arena_recovery_info");
  AccountInput("arena_recovery_result", *remote->RecoveryCode(), false).SetReadOnly(true);
  Action(
      *body.Get(), "arena_recovery_copy", Words("Kodu kopyala", "Copy code"), [this] { CopyRecoveryCode(); }, true);
  Action(
      Footer(), "arena_recovery_hide", Words("Sakladım · gizle", "Saved · hide"), [this] { HideRecoveryCard(); }, true,
      ConfirmColour);
}

void ArenaPanel::CopyRecoveryCode() {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote != nullptr && remote->RecoveryCode()) Engine::Clipboard::SetText(*remote->RecoveryCode());
}

void ArenaPanel::HideRecoveryCard() {
  HideRecoveryCode();
  AccountDestination(ArenaPanelState::HomePage);
  // A code shown while the entry gate holds play was the last thing before the player goes in.
  if (Account::AccountEntryGate::Blocking()) Account::AccountEntryGate::Current()->TryContinue();
}

std::string ArenaPanel::LoginAddress() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const std::string saved = remote != nullptr ? remote->Connection().Url : std::string();
  return AccountPagesState::LoginAddress(state.accountUrl, saved, Server::AccountEndpointPolicy::DefaultAddress());
}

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
  const int32_t colony = buildings != nullptr ? buildings->CommandCenterLevel() : 0;
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  std::optional<int32_t> server;
  if (view != nullptr && view->Profile) server = view->Profile->CommandCentre;
  return ArenaPanelState::ArenaLocked(colony, server);
}

void ArenaPanel::Open() {
  Session::GameSession* session = ReadySession();
  std::vector<std::optional<std::string>> formation;
  if (session != nullptr) formation = session->Arena()->Formation(state.defense);
  if (!state.Open(session != nullptr, session != nullptr, formation)) return;
  ShowWindow(true);
  Render();
}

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

void ArenaPanel::OpenAccount(std::function<void()> back) {
  AccountPagesState::OpenAccount(state, std::move(back));
  Open();
}

void ArenaPanel::OpenEntryAccount() {
  OpenAccount(nullptr);
  state.accountPage = AccessPage;
  Render();
}

void ArenaPanel::OpenAccountFromArena() {
  AccountPagesState::OpenAccountFromArena(state);
  Render();
}

void ArenaPanel::AccountDestination(std::string_view next) {
  ClearSecrets();
  AccountPagesState::Destination(state, next);
  Render();
}

void ArenaPanel::RenderAccount() {
  const AccountPage page = AccountPagesState::PageFor(state, HoldsRecoveryCode());
  if (Engine::UI::Text* title = heading.Get()) {
    const auto [tr, en] = AccountTitle(page);
    title->SetText(Words(tr, en));
  }
  if (page == AccountPage::RecoveryCode) {
    DrawRecoveryCard();
    return;
  }
  const PageDrawer& drawer = pages.Account[static_cast<size_t>(page)];
  if (drawer && scope) drawer(*this, *scope);
}

void ArenaPanel::SetEntryLayer(bool active) {
  auto visible = [](const Engine::Handle<Engine::UI::Button>& launcher) {
    const Engine::UI::Button* button = launcher.Get();
    return button != nullptr && button->GetGameObject().ActiveSelf();
  };
  const AccountPagesState::EntryLayer::Shown shown =
      entryLayer.Set(active, visible(arenaLauncher), visible(settingsLauncher));
  if (Engine::UI::Canvas* canvas = PanelCanvas()) canvas->SetSortingOrder(shown.panelOrder);
  Engine::GameObject* window = sheet.Get();
  if (auto* nested = window != nullptr ? window->GetComponent<Engine::UI::Canvas>() : nullptr)
    nested->SetSortingOrder(shown.sheetOrder);
  if (!shown.changed) return;
  // The launchers are held from creation: "account_settings_open" names more than one object.
  if (Engine::UI::Button* launcher = arenaLauncher.Get()) SetShown(&launcher->GetGameObject(), shown.arenaLauncher);
  if (Engine::UI::Button* launcher = settingsLauncher.Get())
    SetShown(&launcher->GetGameObject(), shown.settingsLauncher);
  if (window == nullptr) return;
  RectTransform& rect = RectTransform::Require(*window);
  if (active) {
    rect.SetAnchorMin(EntryAnchorMin);
    rect.SetAnchorMax(EntryAnchorMax);
    rect.SetOffsetMin(EntryOffsetMin);
    rect.SetOffsetMax(EntryOffsetMax);
  } else {
    UiBuilder::Stretch(rect, WindowInset);
    RestoreEntryHeader195();
  }
  entryKeyboard = -1;
  entryFocused = nullptr;
}

void ArenaPanel::EntryHeader195() {
  if (!entryLayer.presented) return;
  Engine::UI::Text* title = heading.Get();
  Engine::GameObject* header = title != nullptr ? title->GetGameObject().Parent() : nullptr;
  if (header == nullptr) return;
  Engine::GameObject* brand = header->FindChild("Brand");
  RectTransform& titleRect = *title->GetRectTransform();
  auto* element = header->GetComponent<Engine::UI::LayoutElement>();
  if (!entryHeader.saved) {
    entryHeader.saved = true;
    entryHeader.minHeight = element != nullptr ? element->MinHeight() : 0;
    entryHeader.preferredHeight = element != nullptr ? element->PreferredHeight() : 0;
    entryHeader.brandActive = brand != nullptr && brand->ActiveSelf();
    entryHeader.titleMin = titleRect.AnchorMin();
    entryHeader.titleMax = titleRect.AnchorMax();
    entryHeader.titleOffsetMin = titleRect.OffsetMin();
    entryHeader.titleOffsetMax = titleRect.OffsetMax();
  }
  if (element == nullptr) element = header->AddComponent<Engine::UI::LayoutElement>();
  element->SetMinHeight(EntryHeaderHeight);
  element->SetPreferredHeight(EntryHeaderHeight);
  SetShown(brand, false);
  titleRect.SetAnchorMin(EntryTitleMin);
  titleRect.SetAnchorMax(EntryTitleMax);
  titleRect.SetOffsetMin(Zero);
  titleRect.SetOffsetMax(Zero);
}

void ArenaPanel::RestoreEntryHeader195() {
  if (!entryHeader.saved) return;
  const EntryHeaderMemory saved = std::exchange(entryHeader, EntryHeaderMemory{});
  Engine::UI::Text* title = heading.Get();
  Engine::GameObject* header = title != nullptr ? title->GetGameObject().Parent() : nullptr;
  if (header == nullptr) return;
  if (auto* element = header->GetComponent<Engine::UI::LayoutElement>()) {
    element->SetMinHeight(saved.minHeight);
    element->SetPreferredHeight(saved.preferredHeight);
  }
  SetShown(header->FindChild("Brand"), saved.brandActive);
  RectTransform& titleRect = *title->GetRectTransform();
  titleRect.SetAnchorMin(saved.titleMin);
  titleRect.SetAnchorMax(saved.titleMax);
  titleRect.SetOffsetMin(saved.titleOffsetMin);
  titleRect.SetOffsetMax(saved.titleOffsetMax);
}

float ArenaPanel::EntryKeyboardHeight195() {
  // No phone window to ask here: the engine's own keyboard area stands in, as it does wherever
  // the window cannot be asked.
  const std::optional<Engine::Rect> keyboard = Engine::UI::Screen::KeyboardArea();
  return keyboard ? std::max(0.0f, keyboard->height) : 0.0f;
}

void ArenaPanel::UpdateEntryKeyboard195() {
  Engine::GameObject* window = sheet.Get();
  if (!entryLayer.presented || window == nullptr || !window->ActiveInHierarchy()) return;
  Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  Engine::GameObject* selected = events != nullptr ? events->CurrentSelected() : nullptr;
  Engine::UI::InputField* field = selected != nullptr ? selected->GetComponent<Engine::UI::InputField>() : nullptr;
  // After an edit ends, measuring goes on until the window is laid out for no keyboard.
  if ((field == nullptr || !field->IsFocused()) && entryKeyboard <= 0) return;
  const float height = EntryKeyboardHeight195();
  RectTransform* content = body.Get();
  RectTransform* focused = nullptr;
  if (field != nullptr && content != nullptr && IsUnder(field->GetGameObject(), content->GetGameObject()))
    focused = field->GetRectTransform();
  LayoutEntryKeyboard195(height, focused);
}

void ArenaPanel::LayoutEntryKeyboard195(float height, RectTransform* focused) {
  if (Approximately(height, entryKeyboard) && focused == entryFocused.Get()) return;
  entryKeyboard = height;
  entryFocused = focused;
  Engine::GameObject* window = sheet.Get();
  if (window == nullptr) return;
  RectTransform& rect = RectTransform::Require(*window);
  const bool keyboard = height > 0;
  rect.SetAnchorMin(keyboard ? KeyboardAnchorMin : EntryAnchorMin);
  rect.SetAnchorMax(keyboard ? KeyboardAnchorMax : EntryAnchorMax);
  if (keyboard) {
    const Engine::UI::Canvas* canvas = PanelCanvas();
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    const float covered = std::max(0.0f, height - Engine::UI::Screen::SafeArea().YMin());
    rect.SetOffsetMin({EntryOffsetMin.x, covered / scale + KeyboardGap});
    rect.SetOffsetMax({EntryOffsetMax.x, KeyboardTopOffset});
  } else {
    rect.SetOffsetMin(EntryOffsetMin);
    rect.SetOffsetMax(EntryOffsetMax);
  }
  Engine::UI::ScrollRect* view = scroll.Get();
  if (!keyboard || focused == nullptr || view == nullptr) return;
  Engine::UI::LayoutRebuilder::RebuildPending();
  RectTransform* viewport = view->Viewport();
  RectTransform* content = view->Content();
  if (viewport == nullptr || content == nullptr) return;
  const Engine::Rect shown = viewport->WorldRect();
  const Engine::Rect bounds = focused->WorldRect();
  float delta = 0;
  if (bounds.YMin() < shown.YMin() + FieldMargin) {
    delta = shown.YMin() + FieldMargin - bounds.YMin();
  } else if (bounds.YMax() > shown.YMax() - FieldMargin) {
    delta = shown.YMax() - FieldMargin - bounds.YMax();
  }
  view->StopMovement();
  const float range = std::max(0.0f, content->Rect().height - viewport->Rect().height);
  Vector2 position = content->AnchoredPosition();
  position.y = std::clamp(position.y + delta, 0.0f, range);
  content->SetAnchoredPosition(position);
}

void ArenaPanel::HideEntryAccount() {
  ClearSecrets();
  ClearDeletionInput();
  Hide();
}

void ArenaPanel::Hide() {
  scope.reset();
  ShowWindow(false);
}

void ArenaPanel::RunReturn(std::function<void()> back) {
  if (back) Engine::GuardedCall(ObjectName, "back", {}, back);
}

void ArenaPanel::Destination(std::string_view next) {
  state.Destination(next, English());
  Render();
}

void ArenaPanel::ReloadWorldOrRender(bool freshColony) {
  Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
  Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  bool staged = false;
  if (session != nullptr && remote != nullptr && !remote->Error() && view != nullptr && view->WorldJson) {
    try {
      staged = session->StageCloudWorld(*view->WorldJson, view->WorldRevision, nullptr, false, freshColony);
    } catch (const std::exception& failure) {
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
  context->SetSession(session);
  if (session != nullptr) session->SetRemote(remote);
  state.accountForm = false;
  Open();
}

void ArenaPanel::HeaderBack() {
  const ArenaPanelState::BackStep step = state.HeaderBack(HoldsRecoveryCode(), English());
  if (step.ClearSecrets) {
    ClearSecrets();
    ClearDeletionInput();
  }
  if (step.HideRecoveryCode) HideRecoveryCode();
  switch (step.Result) {
    case ArenaPanelState::BackResult::Close: {
      Hide();
      RunReturn(state.TakeReturnTo());
      return;
    }
    case ArenaPanelState::BackResult::ReturnFromBattle:
      if (pages.ReturnFromBattle) {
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
  help->Clear();
  help->Add(note);
  help->UpdateVisibility();
}

void ArenaPanel::ClearBody() {
  if (pages.DeploymentLayout)
    Engine::GuardedCall(ObjectName, "DeploymentLayout", {}, [&] { pages.DeploymentLayout(*this, false); });
  if (RectTransform* content = body.Get()) {
    Engine::GameObject& column = content->GetGameObject();
    for (size_t i = column.ChildCount(); i > 0; --i) {
      Engine::GameObject* child = column.Child(i - 1);
      if (child != nullptr && !child->IsDestroyPending()) Discard(child);
    }
  }
  Discard(actionFooter.Get());
  actionFooter = nullptr;
  if (Engine::UI::ScrollRect* view = scroll.Get()) {
    view->StopMovement();
    view->SetVerticalNormalizedPosition(1);
  }
}

void ArenaPanel::ClearSecrets() {
  RectTransform* content = body.Get();
  if (content == nullptr) return;
  for (Engine::UI::InputField* field : content->GetGameObject().GetComponentsInChildren<Engine::UI::InputField>(true))
    if (field->GetContentType() == Engine::UI::InputField::ContentType::Password) field->Wipe();
}

void ArenaPanel::ClearDeletionInput() {
  Overwrite(state.deletionPassword);
  state.deleteConfirmed = false;
  if (Engine::UI::InputField* field = deletionPasswordInput.Get()) field->Wipe();
}

void ArenaPanel::RememberDeletionPasswordInput(Engine::UI::InputField& field) { deletionPasswordInput = &field; }

void ArenaPanel::OnDisable() {
  ClearSecrets();
  ClearDeletionInput();
}

void ArenaPanel::OnDestroy() {
  ClearSecrets();
  ClearDeletionInput();
}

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
  ++renders;
  Engine::GameObject* window = sheet.Get();
  if (window == nullptr || body.Get() == nullptr) return;
  // A typed password never survives a draw; the deletion draft only while its form stays open
  // for a signed-in player.
  const Server::ArenaRemoteClient* signedIn = context != nullptr ? context->Remote() : nullptr;
  if (!state.deletionForm || signedIn == nullptr || !signedIn->Configured()) ClearDeletionInput();
  if (Engine::UI::InputField* field = deletionPasswordInput.Get()) field->Wipe();
  ClearSecrets();
  ClearBody();
  scope = std::make_unique<SheetScope>(*window, *body.Get());
  Engine::GuardedCall(ObjectName, "Render", {}, [&] {
    const bool english = English();
    SetHelp(english ? HelpEn : HelpTr);
    Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
    if (Arena::ArenaSession* arena = session != nullptr ? session->Arena() : nullptr) {
      arena->Synchronize();
      arena->ReceiveRewards();
    }
    if (Engine::UI::Outline* outline = identityFrame.Get()) outline->SetEnabled(FrameActive());
    if (Engine::UI::Text* title = heading.Get()) title->SetText(ArenaTitle);

    const bool accountMode = state.AccountMode(HoldsRecoveryCode());
    RefreshTabs(accountMode);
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
      SetShown(&line->GetGameObject(), !text.empty());
    }

    lockedDraw = false;
    if (accountMode) {
      SetHelp(english ? AccountHelpEn : AccountHelpTr);
      RenderAccount();
      EntryHeader195();
      return;
    }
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
  if (remote == nullptr || lifetime == nullptr || !lifetime->Current()) return;
  // Hiding the window cancels the owner: a reply after that applies nothing.
  StartRoutine(remote->Send(
      "world", Engine::Json::Value(), [this] { ReloadWorldOrRender(false); }, lifetime->Current()));
}

void ArenaPanel::InspectPlayerProfile(const std::string& id) {
  if (context == nullptr) return;
  const std::function<void(const std::string&, std::function<void()>)>& open =
      context->HooksOf<HubHooks>().OpenPlayerProfile;
  if (!open) return;
  Hide();
  Engine::Handle<ArenaPanel> self = this;
  context->Call("OpenPlayerProfile", open, id, std::function<void()>([self] {
                  ArenaPanel* panel = self.Get();
                  if (panel == nullptr || panel->context == nullptr) return;
                  panel->context->Sheets().CloseSheet();
                  panel->ShowWindow(true);
                  panel->Render();
                }));
}

void ArenaPanel::DrawPage() {
  const Page page = state.PageFor(ArenaLocked());
  if (page == Page::Inventory) {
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
  if (drawer != nullptr && *drawer) (*drawer)(*this, *scope);
}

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
  if (!account) account.emplace();

  RectTransform& strip = UiBuilder::Create("ArenaSummary", RectTransform::Require(*window));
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
    FlexibleWidth(card.GetGameObject());
    Copy(card, label, 29).SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    Copy(card, value, 43, Accent).SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  }
}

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
  element->SetMinHeight(static_cast<float>(size) * 1.45f);
  return text;
}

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
  if (run) button.AddListener(std::move(run));
  return button;
}

RectTransform& ArenaPanel::Footer() {
  Discard(actionFooter.Get());
  RectTransform& window = RectTransform::Require(*sheet.Get());
  Engine::UI::Image& footer = UiBuilder::Panel("ArenaActions", window, CardBlue);
  UiBuilder::VerticalGroup(footer.GetGameObject(), 12, {18, 18, 16, 16});
  actionFooter = &footer.GetGameObject();
  return *footer.GetRectTransform();
}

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

Engine::UI::InputField& ArenaPanel::AccountInput(const std::string& name, const std::string& value, bool secret) {
  Engine::UI::Image& face = UiBuilder::Panel(name, *body.Get(), FieldColour);
  UiBuilder::FixedHeight(face.GetGameObject(), AccountFieldHeight);
  Engine::UI::Text& shown = UiBuilder::Label("Text", *face.GetRectTransform(), AccountFieldFontSize, Ink,
                                             Engine::FontStyle::Normal, Engine::UI::TextAnchor::MiddleLeft);
  shown.SetFontSize(AccountFieldFontSize);
  shown.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  UiBuilder::Stretch(*shown.GetRectTransform(), AccountFieldInset);
  // A secret is the toolkit's plain field; any other keeps what was typed when its edit is cancelled.
  Engine::UI::InputField* field = secret ? face.GetGameObject().AddComponent<Engine::UI::InputField>()
                                         : face.GetGameObject().AddComponent<AccountDraftInput208>();
  field->SetTargetGraphic(&face);
  field->SetContentType(secret ? Engine::UI::InputField::ContentType::Password
                               : Engine::UI::InputField::ContentType::Standard);
  if (!secret) field->SetCharacterLimit(AccountFieldLimit);
  field->SetTextWithoutNotify(value);
  shown.SetText(field->DisplayText());
  // The drawn text follows every change; a password only ever draws its mask.
  Engine::Handle<Engine::UI::Text> drawn = &shown;
  Engine::Handle<Engine::UI::InputField> owner = field;
  field->OnValueChanged().Subscribe([drawn, owner](const std::string&) {
    if (Engine::UI::Text* text = drawn.Get())
      if (Engine::UI::InputField* input = owner.Get()) text->SetText(input->DisplayText());
  });
  return *field;
}

Engine::UI::Text& ArenaPanel::Label(RectTransform& parent, const std::string& text, float height, int size) {
  Engine::UI::Text& label =
      UiBuilder::Label("Text", parent, size, Ink, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  label.SetText(text);
  UiBuilder::FixedHeight(label.GetGameObject(), height);
  return label;
}

void ArenaPanel::Update() {
  Engine::GuardedCall(ObjectName, "Update", {}, [&] {
    UpdateEntryKeyboard195();
    Session::GameSession* session = context != nullptr ? context->Session() : nullptr;
    const bool showing = Shown();
    if (session != nullptr && session->IsReady() && showing && !state.accountForm && !HoldsRecoveryCode()) {
      if (Engine::UI::Outline* outline = identityFrame.Get()) {
        if (const std::optional<std::string> title = state.TitleChange(outline->Enabled(), FrameActive())) {
          outline->SetEnabled(!outline->Enabled());
          if (Engine::UI::Text* text = heading.Get()) text->SetText(*title);
        }
      }
    }
    const double delta = Engine::Runtime::Current().Time().UnscaledDeltaTime();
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
    menu.OpenArena = [this](std::function<void()> back) {
      if (ArenaPanel* open = panel.Get()) open->OpenArena(std::move(back));
    };
    menu.OpenAccount = [this](std::function<void()> back) {
      if (ArenaPanel* open = panel.Get()) open->OpenAccount(std::move(back));
    };
  }
  ~ArenaPanelFeature() override {
    if (ArenaPanel* owned = panel.Get()) {
      owned->Detach();
      Engine::Object::Destroy(&owned->GetGameObject());
    }
  }

  void Build() override {
    if (panel.Get() == nullptr) panel = &ArenaPanel::Create(context);
  }

 private:
  HudContext& context;
  Engine::Handle<ArenaPanel> panel;
};

constexpr HudFeatureRow FeatureRows[] = {
    {"ArenaPanel",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<ArenaPanelFeature>(hud); }},
};

}  // namespace

std::span<const HudFeatureRow> ArenaScreens::Rows() { return FeatureRows; }

}  // namespace QuarnHalvane::UI
