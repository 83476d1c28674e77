// The arena window's account side: account mode's entry points and router, the recovery-code
// card, the account fields, the typed secrets and the entry layer with its keyboard layout.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "account/account_entry_gate.h"
#include "engine/core/game_object.h"
#include "engine/input/clipboard.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_remote_client.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/arena/account_draft_input_208.h"
#include "ui/screens/arena/arena_panel.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;

namespace {

constexpr Vector2 NoOffset{0, 0};

// Accepts null, so a failed lookup such as `FindChild("Brand")` can be passed straight in.
// SetActive is called only on a real change, which spares an object already in the wanted state a
// second activation.
void SetShown(Engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Overwrites a typed secret before emptying it, so its characters do not linger in the buffer.
void Overwrite(std::string& secret) {
  // Volatile writes count as observable, so the compiler may not drop them although the string is
  // cleared right afterwards. A plain loop could be removed as dead stores.
  volatile char* bytes = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  secret.clear();
}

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
// The entry layer's header: lower, without the brand line, the title between the controls.
constexpr float EntryHeaderHeight = 140;
constexpr Vector2 EntryTitleMin{0.17f, 0};
// With zero offsets the anchors alone size the title: in a header 1000 wide it runs from 170 to
// 690 and fills the full height.
constexpr Vector2 EntryTitleMax{0.69f, 1};
// Above an on-screen keyboard the window takes the whole screen, its bottom clear of the keys.
constexpr float KeyboardGap = 16;
constexpr Vector2 KeyboardAnchorMin{0, 0};
constexpr Vector2 KeyboardAnchorMax{1, 1};
// Measured from the top anchor at 1, so the negative value puts the window's upper edge 20 below
// its parent's.
constexpr float KeyboardTopOffset = -20;
// How near the viewport's edges an edited field may come before the page scrolls it in.
constexpr float FieldMargin = 16;

// Relative comparison: 800 and 800.0005 match, the tolerance there being 0.0008. The tiny floor
// lets 0 match 0, which the strict `<` would otherwise refuse. The -1 kept in `entryKeyboard` is
// far from 0 and so still forces a layout.
bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

// The walk starts at the parent, so an object does not count as being under itself.
bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
  for (const Engine::GameObject* at = object.Parent(); at != nullptr; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

// The header title of an account page; the pages without one of their own keep the account's,
// and the page drawn may replace it.
std::pair<std::string_view, std::string_view> AccountTitle(ArenaPanel::AccountPage page) {
  using Key = ArenaPanel::AccountPage;
  // RecoveryCode has no case here, so its card is drawn beneath the plain account title.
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

// False without a HUD or a server client. RenderAccount hands the answer to PageFor, which is how
// a waiting code takes the place of the page asked for.
bool ArenaPanel::HoldsRecoveryCode() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  return remote != nullptr && remote->RecoveryCode().has_value();
}

void ArenaPanel::HideRecoveryCode() {
  if (Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr) remote->HideRecoveryCode();
}

void ArenaPanel::DrawRecoveryCard() {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  // Everything is checked before the first widget is built, because the calls below dereference
  // the body without a test of their own.
  if (remote == nullptr || !remote->RecoveryCode() || body.Get() == nullptr || sheet.Get() == nullptr) return;
  Info(Words("Kurtarma kodunu sakla", "Save your recovery code"),
       Words("Bu kod hesabına yeniden erişmeni sağlar. Oyun dışında güvenli bir yerde sakla; kimseyle paylaşma.",
             "Keep this code somewhere safe outside the game. It restores access to your account; do not share it."),
       "arena_recovery_info");
  // Not marked secret, since the player has to read the code rather than a mask. Read-only keeps
  // the text on the card the same as the code the copy button takes from the client.
  AccountInput("arena_recovery_result", *remote->RecoveryCode(), false).SetReadOnly(true);
  Action(
      *body.Get(), "arena_recovery_copy", Words("Kodu kopyala", "Copy code"), [this] { CopyRecoveryCode(); }, true);
  Action(
      Footer(), "arena_recovery_hide", Words("Sakladım · gizle", "Saved · hide"), [this] { HideRecoveryCard(); }, true,
      ConfirmColour);
}

// The press comes some time after the draw, so client and code are tested again. With either gone,
// the clipboard keeps what it held.
void ArenaPanel::CopyRecoveryCode() {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote != nullptr && remote->RecoveryCode()) Engine::Clipboard::SetText(*remote->RecoveryCode());
}

void ArenaPanel::HideRecoveryCard() {
  // Has to precede AccountDestination, which renders: with the code still held, the router would
  // choose this card again instead of the home page.
  HideRecoveryCode();
  AccountDestination(ArenaPanelState::HomePage);
  // A code shown while the entry gate holds play was the last thing before the player goes in.
  if (Account::AccountEntryGate::Blocking()) Account::AccountEntryGate::Current()->TryContinue();
}

std::string ArenaPanel::LoginAddress() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  // Without a client the saved candidate is empty. The order of preference is decided in
  // AccountPagesState; this method only gathers the three candidates.
  const std::string saved = remote != nullptr ? remote->Connection().Url : std::string();
  return AccountPagesState::LoginAddress(state.accountUrl, saved, Server::AccountEndpointPolicy::DefaultAddress());
}

void ArenaPanel::OpenAccount(std::function<void()> back) {
  // Mode and return callback go into the state first, because Open shows whatever page the state
  // names.
  AccountPagesState::OpenAccount(state, std::move(back));
  Open();
}

void ArenaPanel::OpenEntryAccount() {
  OpenAccount(nullptr);
  // Set after OpenAccount, which leaves the state on the home page, hence the second Render.
  // Writing the key directly, not through AccountDestination, keeps home out of the history, so
  // back does not lead there from the sign-in choices.
  state.accountPage = AccessPage;
  Render();
}

// Renders without going through Open: the arena window is already up, and Open would start a fresh
// draft.
void ArenaPanel::OpenAccountFromArena() {
  AccountPagesState::OpenAccountFromArena(state);
  Render();
}

void ArenaPanel::AccountDestination(std::string_view next) {
  // Must run while the old page's fields are still in the body; Render empties the body and builds
  // the next page, after which they can no longer be reached.
  ClearSecrets();
  AccountPagesState::Destination(state, next);
  Render();
}

void ArenaPanel::RenderAccount() {
  const AccountPage page = AccountPagesState::PageFor(state, HoldsRecoveryCode());
  // The title is set before the page is drawn, so a drawer that writes its own title has the last
  // word.
  if (Engine::UI::Text* title = heading.Get()) {
    const auto [tr, en] = AccountTitle(page);
    title->SetText(Words(tr, en));
  }
  // The panel draws this card itself, so a drawer placed in the RecoveryCode slot would not be
  // called from here.
  if (page == AccountPage::RecoveryCode) {
    DrawRecoveryCard();
    return;
  }
  // The enum value is the index. The array is sized from Referrals, so a page added after it in
  // the enum would index past the end unless AccountPageCount moves too.
  const PageDrawer& drawer = pages.Account[static_cast<size_t>(page)];
  if (drawer && scope) drawer(*this, *scope);
}

void ArenaPanel::SetEntryLayer(bool active) {
  // Reads the launcher's own active flag, the same one SetShown writes, so a hidden parent does
  // not distort what is remembered. A launcher that is gone counts as hidden.
  auto visible = [](const Engine::Handle<Engine::UI::Button>& launcher) {
    const Engine::UI::Button* button = launcher.Get();
    return button != nullptr && button->GetGameObject().ActiveSelf();
  };
  // Visibility is sampled as an argument here, before the code below hides anything; sampled
  // later, both launchers would be remembered as hidden.
  const AccountPagesState::EntryLayer::Shown shown =
      entryLayer.Set(active, visible(arenaLauncher), visible(settingsLauncher));
  // Both sorting orders are applied on every call, even when the layer did not switch; the
  // launchers and the layout wait for a real change.
  if (Engine::UI::Canvas* canvas = PanelCanvas()) canvas->SetSortingOrder(shown.panelOrder);
  Engine::GameObject* window = sheet.Get();
  if (auto* nested = window != nullptr ? window->GetComponent<Engine::UI::Canvas>() : nullptr)
    nested->SetSortingOrder(shown.sheetOrder);
  // Going on after a repeated call would put the window back to its resting place while a keyboard
  // may still cover it.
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
  // No measured height is negative, so -1 cannot match one and the next LayoutEntryKeyboard195 is
  // certain to lay the window out.
  entryKeyboard = -1;
  entryFocused = nullptr;
}

void ArenaPanel::EntryHeader195() {
  if (!entryLayer.presented) return;
  Engine::UI::Text* title = heading.Get();
  // The header has no handle of its own; it is reached as the title's parent, so moving the title
  // to another parent would restyle the wrong object.
  Engine::GameObject* header = title != nullptr ? title->GetGameObject().Parent() : nullptr;
  if (header == nullptr) return;
  Engine::GameObject* brand = header->FindChild("Brand");
  RectTransform& titleRect = *title->GetRectTransform();
  auto* element = header->GetComponent<Engine::UI::LayoutElement>();
  // Safe to repeat only through this guard: a second save would record the restyled header as the
  // original, and restoring would then change nothing.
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
  // Added after the save, so the remembered heights are 0 in that case. The restore writes those
  // zeros back and leaves the component in place.
  if (element == nullptr) element = header->AddComponent<Engine::UI::LayoutElement>();
  element->SetMinHeight(EntryHeaderHeight);
  element->SetPreferredHeight(EntryHeaderHeight);
  SetShown(brand, false);
  titleRect.SetAnchorMin(EntryTitleMin);
  titleRect.SetAnchorMax(EntryTitleMax);
  titleRect.SetOffsetMin(NoOffset);
  titleRect.SetOffsetMax(NoOffset);
}

void ArenaPanel::RestoreEntryHeader195() {
  if (!entryHeader.saved) return;
  // The memory is emptied before the header is looked up, so it is forgotten even when the header
  // is gone, and the next EntryHeader195 saves afresh.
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
  // No keyboard and a negative height both come out as 0, which callers take as none showing.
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
  // Say the last layout was for 800 and the edit ends: calls go on until a height of 0 is laid
  // out, `entryKeyboard` becomes 0, and the test above stops them.
  const float height = EntryKeyboardHeight195();
  RectTransform* content = body.Get();
  RectTransform* focused = nullptr;
  // A field outside the body still lifts the window, but is passed on as none because scrolling
  // the body could not bring it into view.
  if (field != nullptr && content != nullptr && IsUnder(field->GetGameObject(), content->GetGameObject()))
    focused = field->GetRectTransform();
  LayoutEntryKeyboard195(height, focused);
}

void ArenaPanel::LayoutEntryKeyboard195(float height, RectTransform* focused) {
  // Doing nothing when both match also leaves the player's own scrolling alone; otherwise each
  // call would pull the page back to the field. A destroyed field reads as null here and so
  // matches none.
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
    // Screen pixels are divided by this below, so a missing canvas or a scale of 0 falls back to
    // 1.
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    // The part of the keyboard below the safe area is taken off, as the window sits inside that
    // area. Height 900, safe area from 60 and scale 1.5 give 840 covered, 560 in canvas units, and
    // a bottom offset of 576.
    const float covered = std::max(0.0f, height - Engine::UI::Screen::SafeArea().YMin());
    rect.SetOffsetMin({EntryOffsetMin.x, covered / scale + KeyboardGap});
    rect.SetOffsetMax({EntryOffsetMax.x, KeyboardTopOffset});
  } else {
    rect.SetOffsetMin(EntryOffsetMin);
    rect.SetOffsetMax(EntryOffsetMax);
  }
  Engine::UI::ScrollRect* view = scroll.Get();
  if (!keyboard || focused == nullptr || view == nullptr) return;
  // The offsets have just changed; without this rebuild the rectangles read below would still
  // describe the old layout.
  Engine::UI::LayoutRebuilder::RebuildPending();
  RectTransform* viewport = view->Viewport();
  RectTransform* content = view->Content();
  if (viewport == nullptr || content == nullptr) return;
  const Engine::Rect shown = viewport->WorldRect();
  const Engine::Rect bounds = focused->WorldRect();
  float delta = 0;
  // With the viewport at 600 to 1500, a field starting at 580 gives 616 - 580 = 36, moving the
  // content up; one ending at 1495 gives 1484 - 1495 = -11, moving it down. The lower edge is
  // tested first, so it wins for a field too tall to fit.
  if (bounds.YMin() < shown.YMin() + FieldMargin) {
    delta = shown.YMin() + FieldMargin - bounds.YMin();
  } else if (bounds.YMax() > shown.YMax() - FieldMargin) {
    delta = shown.YMax() - FieldMargin - bounds.YMax();
  }
  // Leftover scroll inertia would otherwise carry the content away from the position set below.
  view->StopMovement();
  // Content 2000 high in a viewport of 900 can scroll 1100. Shorter content gives 0, which holds
  // it at the top and keeps the clamp's bounds in order.
  const float range = std::max(0.0f, content->Rect().height - viewport->Rect().height);
  Vector2 position = content->AnchoredPosition();
  position.y = std::clamp(position.y + delta, 0.0f, range);
  content->SetAnchoredPosition(position);
}

void ArenaPanel::HideEntryAccount() {
  ClearSecrets();
  // Needed besides ClearSecrets, which reaches only the fields: this also empties the password
  // copy and the confirmation kept in the state.
  ClearDeletionInput();
  Hide();
}

// Works by content type, so standard fields keep their text. Without a body there is nothing to
// empty.
void ArenaPanel::ClearSecrets() {
  RectTransform* content = body.Get();
  if (content == nullptr) return;
  for (Engine::UI::InputField* field : content->GetGameObject().GetComponentsInChildren<Engine::UI::InputField>(true))
    if (field->GetContentType() == Engine::UI::InputField::ContentType::Password) field->Wipe();
}

void ArenaPanel::ClearDeletionInput() {
  // The draft is cleared whether or not the form is on screen; the field is wiped only while its
  // handle still resolves.
  Overwrite(state.deletionPassword);
  state.deleteConfirmed = false;
  if (Engine::UI::InputField* field = deletionPasswordInput.Get()) field->Wipe();
}

void ArenaPanel::RememberDeletionPasswordInput(Engine::UI::InputField& field) { deletionPasswordInput = &field; }

// The body must exist, as it is dereferenced untested. The returned field belongs to the body and
// goes with it at the next draw, so callers should not keep the reference.
Engine::UI::InputField& ArenaPanel::AccountInput(const std::string& name, const std::string& value, bool secret) {
  Engine::UI::Image& face = UiBuilder::Panel(name, *body.Get(), FieldColour);
  UiBuilder::FixedHeight(face.GetGameObject(), AccountFieldHeight);
  Engine::UI::Text& shown = UiBuilder::Label("Text", *face.GetRectTransform(), AccountFieldFontSize, Ink,
                                             Engine::FontStyle::Normal, Engine::UI::TextAnchor::MiddleLeft);
  // Set again after the label is built, so the text is exactly this size whatever the kit's own
  // size rules chose.
  shown.SetFontSize(AccountFieldFontSize);
  shown.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  UiBuilder::Stretch(*shown.GetRectTransform(), AccountFieldInset);
  // A secret is the toolkit's plain field; any other keeps what was typed when its edit is cancelled.
  Engine::UI::InputField* field = secret ? face.GetGameObject().AddComponent<Engine::UI::InputField>()
                                         : face.GetGameObject().AddComponent<AccountDraftInput208>();
  field->SetTargetGraphic(&face);
  // The type is set before the text, so that DisplayText below already yields the mask for a
  // password.
  field->SetContentType(secret ? Engine::UI::InputField::ContentType::Password
                               : Engine::UI::InputField::ContentType::Standard);
  if (!secret) field->SetCharacterLimit(AccountFieldLimit);
  // Without notification, so filling in a stored value does not pass for an edit by the player.
  field->SetTextWithoutNotify(value);
  // Drawn by hand once, because the silent set above raises no event and the value would stay
  // invisible until the first change.
  shown.SetText(field->DisplayText());
  // The drawn text follows every change; a password only ever draws its mask.
  Engine::Handle<Engine::UI::Text> drawn = &shown;
  // Handles, not references: the subscriber checks both objects at each change, so one already
  // destroyed is skipped.
  Engine::Handle<Engine::UI::InputField> owner = field;
  field->OnValueChanged().Subscribe([drawn, owner](const std::string&) {
    if (Engine::UI::Text* text = drawn.Get())
      if (Engine::UI::InputField* input = owner.Get()) text->SetText(input->DisplayText());
  });
  return *field;
}

}  // namespace QuarnHalvane::UI
