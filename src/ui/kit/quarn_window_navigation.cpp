/*
 * Builds the header of a window, the help overlay behind its info button, and the navigation row
 * of popups. Header makes its buttons through Control, which hands them to Style for the artwork,
 * and attaches a QuarnWindowHelp to the window. A click on the info button reaches Show, which
 * builds a covering sheet with a header of its own whose buttons lead back to Dismiss and
 * CloseOwner. PopupNavigation reuses Control and Style to convert an existing close button.
 * Callbacks hold handles, not pointers, and look their target up when clicked.
 */
#include "ui/kit/quarn_window_navigation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::RectTransform;

// Shared by the whole program and not owning: OnEnable adds a help and OnDisable removes it, so an
// entry must not outlive its component.
std::set<const QuarnWindowHelp*> QuarnWindowHelp::activeWindows;

namespace {
// Half to even, as the chrome's sizes are given.
int Round(float value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

float QuarnWindowNavigation::Scale(const GameObject& object) { return UiBuilder::Scale(object); }

// Anchors and pivot share the corner, so the inset runs inward from either side: positive from the
// left, negated from the right. At scale 1 the info button lands at -48, which leaves 4 units
// beside the 44-unit close button.
void QuarnWindowNavigation::Place(RectTransform& control, bool left, float inset, float scale) {
  const Engine::Vector2 corner = left ? Engine::Vector2(0, 1) : Engine::Vector2(1, 1);
  control.SetAnchorMin(corner);
  control.SetAnchorMax(corner);
  control.SetPivot(corner);
  control.SetSizeDelta({IconSize * scale, IconSize * scale});
  control.SetAnchoredPosition({(left ? inset : -inset) * scale, 0});
}

Engine::UI::Text& QuarnWindowNavigation::Header(RectTransform& parent, const std::string& title,
                                                std::function<void()> back, std::function<void()> close,
                                                const std::string& closeButtonId) {
  const float s = Scale(parent.GetGameObject());
  RectTransform& header = UiBuilder::Create("Header", parent);
  UiBuilder::FixedHeight(header.GetGameObject(), HeaderHeight * s);

  Engine::UI::Text& titleText = UiBuilder::Label("Title", header, Round(23 * s), {0.92f, 0.96f, 1, 1},
                                                 Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  titleText.SetText(title);
  titleText.SetSupportRichText(false);
  // The title may shrink from 23 to 15 units, times the scale, to fit its band; whatever is still
  // too tall is cut off.
  titleText.SetResizeTextForBestFit(true);
  titleText.SetResizeTextMinSize(Round(15 * s));
  titleText.SetResizeTextMaxSize(Round(23 * s));
  titleText.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  RectTransform& titleRect = *titleText.GetRectTransform();
  titleRect.SetAnchorMin({0, 0});
  titleRect.SetAnchorMax({1, 0});
  titleRect.SetOffsetMin({0, 0});
  titleRect.SetOffsetMax({0, 35 * s});

  Engine::UI::Text& brand = UiBuilder::Label("Brand", header, Round(8 * s), LumoraSkin::Ice, Engine::FontStyle::Normal,
                                             Engine::UI::TextAnchor::MiddleLeft);
  brand.SetText(Brand);
  // Set again: the wide-canvas minimum of labels is not meant for the brand line.
  brand.SetFontSize(Round(8 * s));
  RectTransform& brandRect = *brand.GetRectTransform();
  brandRect.SetAnchorMin({0, 1});
  brandRect.SetAnchorMax({1, 1});
  // The left edge at 52 clears the 44-unit back button by 8. The right edge at -100 clears the
  // info button by 8 as well, since that one ends at 48 + 44 = 92.
  brandRect.SetOffsetMin({52 * s, -32 * s});
  brandRect.SetOffsetMax({-100 * s, -12 * s});

  Place(*Control(header, "Back", Kind::Back, std::move(back)).GetRectTransform(), true, 0, s);
  // The close action is copied here because the help needs it too; it is moved only in the
  // Configure call at the end. Moving it here would leave CloseOwner with nothing to run.
  Place(*Control(header, closeButtonId, Kind::Close, close).GetRectTransform(), false, 0, s);

  GameObject& window = parent.GetGameObject();
  // A second header on the same window finds the existing help, so its notes and details are kept
  // and Configure merely points it at the new button and title.
  auto* help = window.GetComponent<QuarnWindowHelp>();
  if (!help) help = window.AddComponent<QuarnWindowHelp>();
  Button& info = Control(header, "Info", Kind::Info, [help = Engine::Handle<QuarnWindowHelp>(help)] {
    if (QuarnWindowHelp* target = help.Get()) target->Show();
  });
  Place(*info.GetRectTransform(), false, InfoInset, s);
  // Configure also refreshes the info button, which therefore starts hidden while the help has
  // neither notes nor details.
  help->Configure(&info, &titleText, std::move(close));
  return titleText;
}

// The image is invisible but is the raycast target, so the whole square reacts to pointers and not
// just the drawn symbol. An empty action adds no listener, since calling an empty std::function
// would throw.
Button& QuarnWindowNavigation::Control(RectTransform& parent, std::string name, Kind kind,
                                       std::function<void()> action) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  GameObject& object = rect.GetGameObject();
  auto* image = object.AddComponent<Engine::UI::Image>();
  image->SetColor({1, 1, 1, 0});
  image->SetRaycastTarget(true);
  auto* button = object.AddComponent<Button>();
  button->SetTargetGraphic(image);
  if (action) button->AddListener(std::move(action));
  Style(*button, kind);
  return *button;
}

// Works on a fresh button as well as on one that already has a face and a caption, which is how
// PopupNavigation uses it. The button's own image stays in place with alpha 0, its other settings
// untouched.
void QuarnWindowNavigation::Style(Button& button, Kind kind) {
  GameObject& object = button.GetGameObject();
  if (auto* image = object.GetComponent<Engine::UI::Image>()) {
    Engine::Color clear = image->GetColor();
    clear.a = 0;
    image->SetColor(clear);
  }
  // This must run before the artwork is created, or the new icon would be switched off with the
  // old children. They are hidden, not removed.
  for (size_t i = 0; i < object.ChildCount(); ++i) object.Child(i)->SetActive(false);

  RectTransform& artRect = UiBuilder::Create("NavigationArt", RectTransform::Require(object));
  UiBuilder::Stretch(artRect, 0);
  // These anchors replace the ones from Stretch and leave 4.5% free on each side, so a 44-unit
  // button gets artwork about 40 units wide.
  artRect.SetAnchorMin({0.045f, 0.045f});
  artRect.SetAnchorMax({0.955f, 0.955f});
  artRect.SetOffsetMin({0, 0});
  artRect.SetOffsetMax({0, 0});
  QuarnNavigationArt& art = QuarnNavigationArt::Add(artRect.GetGameObject(), kind);
  // The state colours below have to tint the picture; on the clear image they would not be seen.
  button.SetTargetGraphic(&art.Picture());

  // Starts from the present block, so fields not named here keep their values.
  Engine::UI::ColorBlock colors = button.Colors();
  colors.normalColor = {1, 1, 1, 1};
  colors.highlightedColor = {1.15f, 1.15f, 1.15f, 1};
  colors.pressedColor = {0.65f, 0.75f, 0.83f, 1};
  colors.disabledColor = {0.4f, 0.45f, 0.5f, 0.65f};
  colors.fadeDuration = 0.08f;
  button.SetColors(colors);
}

// --- QuarnWindowHelp

bool QuarnWindowHelp::IsOpen() const {
  // An overlay can still be reachable while its destruction is pending, so existing alone does not
  // count as open.
  const GameObject* open = overlay.Get();
  return open && open->ActiveSelf() && !open->IsDestroyPending();
}

// Notes and details added before this call survive it, and the new button is shown or hidden to
// match them.
void QuarnWindowHelp::Configure(Button* infoButton, Engine::UI::Text* titleText, std::function<void()> closeAction) {
  info = infoButton;
  title = titleText;
  close = std::move(closeAction);
  UpdateVisibility();
}

// A null action takes the details away, and hides the info button if there are no notes either.
void QuarnWindowHelp::SetDetails(std::function<void()> action) {
  details = std::move(action);
  UpdateVisibility();
}

void QuarnWindowHelp::Add(const std::string& text) {
  // The unsigned char parameter matters, as isspace is undefined for negative values such as bytes
  // of non-ASCII text. all_of is true for an empty string, so that counts as blank too.
  const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  if (!blank && std::find(notes.begin(), notes.end(), text) == notes.end()) notes.push_back(text);
  UpdateVisibility();
}

// This can run from inside an action the overlay started, which is why the details button there
// works on its own copy.
void QuarnWindowHelp::Clear() {
  notes.clear();
  details = nullptr;
  Dismiss();
  UpdateVisibility();
}

void QuarnWindowHelp::UpdateVisibility() {
  if (Button* button = info.Get()) button->GetGameObject().SetActive(!notes.empty() || static_cast<bool>(details));
}

// Exactly 1 means English; the other values give the Turkish texts.
bool QuarnWindowHelp::English() { return Engine::Settings::Shared().GetInt("quarn.ui.english") == 1; }

void QuarnWindowHelp::Show() {
  // Repeated clicks keep the one sheet and do not stack another on it.
  if (IsOpen()) return;
  if (notes.empty()) {
    if (details) details();
    return;
  }
  GameObject& window = GetGameObject();
  const float s = QuarnWindowNavigation::Scale(window);
  const bool english = English();

  // Made under its window name so that the skin gives it the starfield.
  Engine::UI::Image& panel =
      UiBuilder::Panel("WindowInfoSheet", RectTransform::Require(window), {0.035f, 0.075f, 0.12f, 1});
  GameObject& sheet = panel.GetGameObject();
  sheet.SetName("WindowInfoOverlay");
  overlay = &sheet;
  // Keeps the sheet out of the window's layout group, so it can cover the window and not become
  // one more row in it.
  sheet.AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
  UiBuilder::Stretch(*panel.GetRectTransform(), 0);
  auto* canvas = sheet.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  const Engine::UI::Canvas* parentCanvas = canvas->ParentCanvas();
  // Ten above the enclosing canvas: a window sorted at 135 gets its sheet at 145, and without a
  // parent canvas the sheet is at 10.
  canvas->SetSortingOrder((parentCanvas ? parentCanvas->ResolvedSortingOrder() : 0) + 10);
  UiBuilder::VerticalGroup(sheet, 12 * s, {Round(12 * s), Round(12 * s), Round(10 * s), Round(12 * s)});

  Engine::Handle<QuarnWindowHelp> self(this);
  const Engine::UI::Text* windowTitle = title.Get();
  // The sheet gets a full header and with it a QuarnWindowHelp of its own, whose info button stays
  // hidden because it has no notes. That second help also enters activeWindows while enabled and
  // leaves when the sheet is deactivated.
  QuarnWindowNavigation::Header(
      *panel.GetRectTransform(),
      (windowTitle ? windowTitle->GetText() : std::string()) + (english ? " · Info" : " · Bilgi"),
      [self] {
        if (QuarnWindowHelp* help = self.Get()) help->Dismiss();
      },
      [self] {
        if (QuarnWindowHelp* help = self.Get()) help->CloseOwner();
      },
      "InfoClose");

  // The viewport takes the height left under the header and clips the notes that scroll past its
  // edges.
  Engine::UI::Image& viewport = UiBuilder::Panel("InfoViewport", *panel.GetRectTransform(), {0, 0, 0, 0});
  viewport.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  viewport.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect* scroll = &UiBuilder::ScrollColumn(viewport.GetGameObject());

  RectTransform& content = UiBuilder::Create("InfoContent", *viewport.GetRectTransform());
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  // Anchored and pivoted at the top, the content grows downward as the size fitter gives it the
  // height of its notes.
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  UiBuilder::VerticalGroup(content.GetGameObject(), 14 * s, {4, 4, 8, 16});
  content.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);

  for (const std::string& note : notes) {
    Engine::UI::Text& text = UiBuilder::Label("HelpText", content, Round(15 * s), {0.84f, 0.91f, 0.96f, 1},
                                              Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
    // Notes are shown as they are written, with no markup read from them.
    text.SetSupportRichText(false);
    text.SetText(note);
  }
  // With notes present Show does not run the details itself, so this button is the way to them.
  if (details) {
    Engine::UI::Text* caption = nullptr;
    Button& more = UiBuilder::TextButton("InfoDetails", content, {0.12f, 0.25f, 0.32f, 1}, Engine::Color::White(),
                                         Round(14 * s), &caption);
    caption->SetText(english ? "Details / All levels" : "Ayrıntılar / Tüm seviyeler");
    UiBuilder::FixedHeight(more.GetGameObject(), 44 * s);
    more.AddListener([self] {
      QuarnWindowHelp* help = self.Get();
      if (!help) return;
      // Copied first: dismissing may be followed by a Clear that drops the action.
      std::function<void()> action = help->details;
      help->Dismiss();
      if (action) action();
    });
  }

  scroll->SetContent(&content);
  scroll->SetViewport(viewport.GetRectTransform());
}

// Deactivating hides the sheet at once, even if the object is destroyed later. Clearing the handle
// lets the next Show build a new one straight away. Without an overlay nothing happens.
void QuarnWindowHelp::Dismiss() {
  GameObject* open = overlay.Get();
  if (!open) return;
  open->SetActive(false);
  Engine::Object::Destroy(open);
  overlay = nullptr;
}

void QuarnWindowHelp::CloseOwner() {
  Dismiss();
  // The same action as the cross in the window's own header, run after the sheet is gone.
  if (close) close();
}

void QuarnWindowHelp::OnEnable() { activeWindows.insert(this); }

// The sheet goes with the window, so a window enabled again does not come back with its old help
// open.
void QuarnWindowHelp::OnDisable() {
  activeWindows.erase(this);
  Dismiss();
}

// --- PopupNavigation

namespace {

bool HasBackArrowAbove(const GameObject& parent) {
  // The header paths are looked for on the parent and on every ancestor, while the two loose names
  // after the loop count just as direct children of the parent.
  for (const GameObject* node = &parent; node; node = node->Parent())
    if (node->Find("Header/Back") || node->Find("CardHeader/FrontierBack")) return true;
  return parent.FindChild("Back") || parent.FindChild("arsenal_header_back");
}

// Reuses a LayoutElement if there is one. The minimum width keeps a tight row from squeezing the
// icon; the height is only preferred.
void SquareIcon(GameObject& object, float size) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetPreferredWidth(size);
  element->SetMinWidth(size);
  element->SetPreferredHeight(size);
}

}  // namespace

void PopupNavigation::Start() {
  auto* close = GetComponent<Button>();
  GameObject* parent = GetGameObject().Parent();
  if (!close || !parent || HasBackArrowAbove(*parent)) return;
  // The group decides the shape of the result: a vertical popup gets a new row at its top, a
  // horizontal one already is the row and takes the back arrow directly.
  const bool vertical = parent->GetComponent<Engine::UI::VerticalLayoutGroup>() != nullptr;
  const bool horizontal = parent->GetComponent<Engine::UI::HorizontalLayoutGroup>() != nullptr;
  if ((!vertical && !horizontal) || GetGameObject().GetComponentsInChildren<Engine::UI::Text>(true).empty()) return;

  const float h = QuarnWindowNavigation::IconSize * QuarnWindowNavigation::Scale(*parent);
  GameObject* row = parent;
  if (vertical) {
    RectTransform& rowRect = UiBuilder::Create("PopupNavigation", RectTransform::Require(*parent));
    // The row goes below the skin's own children. With the frame alone the index is 1, with frame
    // and backdrop 2.
    int index = 0;
    if (parent->FindChild(LumoraSkin::FrameName)) ++index;
    if (parent->FindChild(LumoraSkin::BackdropName)) ++index;
    rowRect.GetGameObject().SetSiblingIndex(index);
    UiBuilder::FixedHeight(rowRect.GetGameObject(), h);
    UiBuilder::HorizontalGroup(rowRect.GetGameObject(), 8, {});
    // The close button enters the row first, then the space and later the back arrow are each put
    // at index 0, which ends as Back, Space, Close.
    GetGameObject().SetParent(&rowRect.GetGameObject());
    RectTransform& space = UiBuilder::Create("Space", rowRect);
    // Takes up the spare width and so pushes the cross to the right end.
    space.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetFlexibleWidth(1);
    space.GetGameObject().SetSiblingIndex(0);
    row = &rowRect.GetGameObject();
  }

  Button& back = QuarnWindowNavigation::Control(RectTransform::Require(*row), "Back", QuarnWindowNavigation::Kind::Back,
                                                [closeButton = Engine::Handle<Button>(close)] {
                                                  // Raises the close button's own click event, so the
                                                  // arrow does whatever is listening there at the time
                                                  // of the click.
                                                  if (Button* target = closeButton.Get()) target->OnClick().Raise();
                                                });
  back.GetGameObject().SetSiblingIndex(0);
  SquareIcon(back.GetGameObject(), h);

  QuarnWindowNavigation::Style(*close, QuarnWindowNavigation::Kind::Close);
  SquareIcon(GetGameObject(), h);
  // SquareIcon has just made sure the LayoutElement exists. Without flexible width the cross takes
  // no share of the spare room.
  GetGameObject().GetComponent<Engine::UI::LayoutElement>()->SetFlexibleWidth(0);
}

}  // namespace QuarnHalvane::UI
