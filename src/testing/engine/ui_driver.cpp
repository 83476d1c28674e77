/*
 * Looks widgets up in the live canvases, turns gestures into input followed by frames, and draws
 * the canvases on a software surface. The lookups and the text listing share one walk that skips
 * whatever is not live. Clicks, drags and keys go to the event system alone, while fingers and the
 * wheel also feed the shared pointer state. The drawing surface is made when first needed and kept
 * until the screen size changes.
 */
#include "testing/ui_driver.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/pointer_input.h"
#include "engine/render/surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/review_pictures.h"

namespace QuarnHalvane::Testing {

using Engine::GameObject;
using Engine::Vector2;
namespace UI = Engine::UI;

namespace {

// An object waiting for its destruction counts as gone, even if it is still active.
bool Live(const GameObject& object) { return object.ActiveInHierarchy() && !object.IsDestroyPending(); }

// Visits the object and its live descendants in hierarchy order until the visitor says stop.
bool Visit(const GameObject& object, const std::function<bool(const GameObject&)>& visitor) {
  // False here prunes the whole branch but not the walk: the caller goes on with the next sibling.
  if (!Live(object)) return false;
  // The object is tried before its children, so when both match, the outer one is found.
  if (visitor(object)) return true;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (const GameObject* child = object.Child(i); child && Visit(*child, visitor)) return true;
  return false;
}

GameObject* FindInCanvases(const std::function<bool(const GameObject&)>& match) {
  const GameObject* found = nullptr;
  for (const UI::Canvas* canvas : UI::Canvas::LiveCanvases()) {
    // A nested canvas is reached through its root's tree; starting from it as well would visit its
    // objects twice.
    if (!canvas->IsRootCanvas()) continue;
    if (Visit(canvas->GetGameObject(), [&](const GameObject& object) {
          if (!match(object)) return false;
          found = &object;
          return true;
        }))
      break;
  }
  // The walk is const so that the const queries can share it; callers get an object they may
  // change.
  return const_cast<GameObject*>(found);
}

// The walk has checked the object already; this also leaves out a Text component that is itself
// disabled.
const UI::Text* ShownText(const GameObject& object) {
  const auto* text = object.GetComponent<UI::Text>();
  return text && text->IsActiveAndEnabled() ? text : nullptr;
}

}  // namespace

UiDriver::UiDriver(FrameDriver& frames, double frameSeconds) : frames(frames), frameSeconds(frameSeconds) {}

UI::EventSystem& UiDriver::Events() {
  // Asked for on every call instead of being kept, so an event system that a test makes or
  // replaces later is the one used.
  if (UI::EventSystem* current = UI::EventSystem::Current()) return *current;
  return *GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
}

GameObject* UiDriver::FindByName(std::string_view name) const {
  return FindInCanvases([&](const GameObject& object) { return object.Name() == name; });
}

// "Canvas/Sheet/Close" splits at index 6 into the root name "Canvas" and the rest "Sheet/Close".
// Without a slash the whole path is the root name, and the canvas's own object is the answer.
GameObject* UiDriver::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (const UI::Canvas* canvas : UI::Canvas::LiveCanvases()) {
    const GameObject& object = canvas->GetGameObject();
    if (!canvas->IsRootCanvas() || object.Name() != root || !Live(object)) continue;
    if (slash == std::string_view::npos) return const_cast<GameObject*>(&object);
    GameObject* found = object.Find(path.substr(slash + 1));
    // A miss or an object that is not live does not end the search: another root canvas may have
    // the same name.
    if (found && Live(*found)) return found;
  }
  return nullptr;
}

GameObject* UiDriver::FindByText(std::string_view text) const {
  return FindInCanvases([&](const GameObject& object) {
    const UI::Text* shown = ShownText(object);
    return shown && shown->VisibleText() == text;
  });
}

std::vector<std::string> UiDriver::TextsOf(const GameObject& object) const {
  std::vector<std::string> texts;
  Visit(object, [&](const GameObject& node) {
    if (const UI::Text* shown = ShownText(node)) texts.push_back(shown->VisibleText());
    // Never stops the walk, so texts are gathered from the whole tree.
    return false;
  });
  return texts;
}

bool UiDriver::IsInteractable(const GameObject& object) const {
  const auto* selectable = object.GetComponentInParent<UI::Selectable>();
  return selectable && selectable->IsInteractable();
}

Engine::Rect UiDriver::ScreenRect(const GameObject& object) const {
  UI::LayoutRebuilder::RebuildPending();
  const auto* rect = object.GetComponent<UI::RectTransform>();
  // Without a rect transform the result is a default rectangle, whose centre means nothing, so the
  // gestures check for the component before asking.
  return rect ? UI::ScreenRectOf(*rect) : Engine::Rect();
}

void UiDriver::Frame() {
  // Comes before the step, so that code running in the step reads the events just fed. Until Send
  // has been used, the pointer state is left alone.
  if (feedsPointers) Engine::PointerInput::Current().NextFrame();
  frames.Step(frameSeconds);
}

void UiDriver::Send(UI::InputEvent event) {
  // Set before Frame runs, so the frame of the first event already advances the pointer state.
  feedsPointers = true;
  Engine::PointerInput::Current().Feed(event);
  // Moved only here, after the pointer state has read the event.
  Events().Input().Push(std::move(event));
  Frame();
}

void UiDriver::FingerDown(int finger, Vector2 at) {
  Send({.kind = UI::InputEvent::Kind::PointerDown, .pointerId = finger, .position = at});
}

void UiDriver::FingerMove(int finger, Vector2 at) {
  Send({.kind = UI::InputEvent::Kind::PointerMove, .pointerId = finger, .position = at});
}

void UiDriver::FingerUp(int finger, Vector2 at) {
  Send({.kind = UI::InputEvent::Kind::PointerUp, .pointerId = finger, .position = at});
}

void UiDriver::FingerDrag(int finger, Vector2 from, Vector2 to, int steps) {
  FingerDown(finger, from);
  // Zero or negative steps count as one, which also keeps the division below from dividing by
  // zero.
  const int count = steps > 0 ? steps : 1;
  for (int i = 1; i <= count; ++i)
    FingerMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(count)));
  FingerUp(finger, to);
}

void UiDriver::Wheel(Vector2 at, float notches) {
  // The wheel scrolls where the mouse is, so the mouse moves there first.
  Engine::PointerInput::Current().Feed({.kind = UI::InputEvent::Kind::PointerMove, .position = at});
  // Neither this move nor the feed above goes through Send, which would run a frame of its own;
  // the move and the wheel thus share one frame.
  Events().Input().PointerMove(UI::MousePointerId, at);
  Send({.kind = UI::InputEvent::Kind::Wheel, .position = at, .notches = notches});
}

bool UiDriver::Click(const GameObject& object) {
  if (!object.GetComponent<UI::RectTransform>()) return false;
  // Measured once, before the press: the release goes to the same point even if the press moves or
  // resizes the object.
  const Vector2 at = ScreenRect(object).Center();
  UI::EventSystem& events = Events();
  events.Input().PointerDown(UI::MousePointerId, at);
  Frame();
  events.Input().PointerUp(UI::MousePointerId, at);
  Frame();
  // True says that the gesture was made, not that the object received it; something drawn over it
  // may have taken the press.
  return true;
}

bool UiDriver::ClickText(std::string_view text) {
  const GameObject* found = FindByText(text);
  return found && Click(*found);
}

// One frame for the press, one for each move and one for the release. With a delta of {0, 80} and
// 5 steps the moves land 16, 32, 48, 64 and 80 pixels from the centre, in 7 frames.
bool UiDriver::Drag(const GameObject& object, Vector2 delta, int steps) {
  if (!object.GetComponent<UI::RectTransform>()) return false;
  const Vector2 from = ScreenRect(object).Center();
  UI::EventSystem& events = Events();
  events.Input().PointerDown(UI::MousePointerId, from);
  Frame();
  const int count = steps > 0 ? steps : 1;
  for (int i = 1; i <= count; ++i) {
    events.Input().PointerMove(UI::MousePointerId, from + delta * (static_cast<float>(i) / static_cast<float>(count)));
    Frame();
  }
  // The same point as the last move, so the release adds no movement.
  events.Input().PointerUp(UI::MousePointerId, from + delta);
  Frame();
  return true;
}

bool UiDriver::DragTo(const GameObject& from, const GameObject& to, int steps) {
  // Both are checked before anything is measured, since a missing rectangle would still give a
  // centre to drag to.
  if (!to.GetComponent<UI::RectTransform>() || !from.GetComponent<UI::RectTransform>()) return false;
  return Drag(from, ScreenRect(to).Center() - ScreenRect(from).Center(), steps);
}

void UiDriver::Type(std::string text) {
  Events().Input().Text(std::move(text));
  Frame();
}

void UiDriver::Key(UI::KeyCode key) {
  Events().Input().Key(key);
  Frame();
}

struct UiDriver::Drawing {
  std::unique_ptr<Engine::Surface> surface;
  std::unique_ptr<UI::CanvasRenderPass> pass;  // declared after the surface, so it goes first
  // The screen size the surface was made for, compared on each use to notice a change.
  Vector2 size;
};

// Defined here because the unique_ptr needs the complete Drawing type to delete it.
UiDriver::~UiDriver() = default;

Engine::Renderer& UiDriver::Renderer() {
  const Vector2 size = UI::Canvas::ScreenSize();
  if (!drawing || drawing->size != size) {
    // The old pass and surface go before the new surface is made. If that fails and throws, no
    // drawing is left and the next call tries again.
    drawing.reset();
    Engine::SurfaceCreateResult created = Engine::Surface::Create(static_cast<int>(size.x), static_cast<int>(size.y));
    // A software surface fails only when SDL itself cannot start: nothing a test can go on from.
    if (!created.ok) throw std::runtime_error("[UiDriver] No surface: " + created.error);
    drawing = std::make_unique<Drawing>();
    drawing->surface = std::move(created.surface);
    drawing->pass = std::make_unique<UI::CanvasRenderPass>(drawing->surface->GetRenderer());
    drawing->size = size;
  }
  return drawing->surface->GetRenderer();
}

void UiDriver::Draw() {
  // Must come first: it makes or replaces the drawing whose pass is used below.
  Engine::Renderer& renderer = Renderer();
  renderer.BeginFrame(Engine::Color32{0, 0, 0, 255});
  drawing->pass->Draw();
  renderer.EndFrame();
}

Engine::PngWriteResult UiDriver::RenderPng(const std::string& path) {
  Draw();
  Engine::PngWriteResult written = Renderer().WritePng(path);
  ReviewPictures::Written(path);
  return written;
}

Engine::Image UiDriver::RenderPixels() {
  Draw();
  return Renderer().ReadPixels();
}

}  // namespace QuarnHalvane::Testing
