#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "ui/kit/quarn_navigation_art.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The chrome every window carries: a header with the title, the brand line, a back arrow at
// the top left, a close cross at the top right and, when the window has help notes, an info
// button beside the close button.
class QuarnWindowNavigation {
 public:
  using Kind = QuarnNavigationArt::Kind;
  static constexpr float HeaderHeight = 82;
  static constexpr float IconSize = 44;
  static constexpr float InfoInset = 48;

  // The window scale of the object: nearest scaler's reference width / 390, or 1.
  static float Scale(const Engine::GameObject& object);
  static constexpr const char* Brand = "Q U A R N  H A L V A N E";

  // The header row "Header" under the parent: the title band at its bottom, the brand line,
  // the back, close and info controls, and the parent's help wired to the info button.
  // Returns the title.
  static Engine::UI::Text& Header(Engine::UI::RectTransform& parent, const std::string& title,
                                  std::function<void()> back, std::function<void()> close,
                                  const std::string& closeButtonId);
  // A transparent icon button that still catches pointers; clicking runs the action if any.
  static Engine::UI::Button& Control(Engine::UI::RectTransform& parent, std::string name, Kind kind,
                                     std::function<void()> action);
  // Turns an existing button into a navigation icon of the kind.
  static void Style(Engine::UI::Button& button, Kind kind);
  // Places a control at the top-left (left) or top-right corner, inset (× scale) from it.
  static void Place(Engine::UI::RectTransform& control, bool left, float inset, float scale);
};

// The help notes of one window and the overlay that lists them.
class QuarnWindowHelp final : public Engine::Behaviour {
 public:
  // Whether some window with help is showing now.
  static bool HasActiveWindow() { return !activeWindows.empty(); }

  bool IsOpen() const;
  size_t NoteCount() const { return notes.size(); }
  const std::vector<std::string>& Notes() const { return notes; }
  Engine::UI::Button* InfoButton() const { return info.Get(); }
  Engine::GameObject* Overlay() const { return overlay.Get(); }

  void Configure(Engine::UI::Button* infoButton, Engine::UI::Text* titleText, std::function<void()> closeAction);
  // The "all levels" details the info button opens when there are no notes.
  void SetDetails(std::function<void()> action);
  bool HasDetails() const { return static_cast<bool>(details); }
  // Appends a note unless it is empty, blank or already there.
  void Add(const std::string& text);
  // Removes every note and the details, and closes an open overlay.
  void Clear();
  // The info button shows exactly while there is a note or a details action.
  void UpdateVisibility();
  // Opens the overlay listing the notes; without notes runs the details action instead.
  void Show();
  void Dismiss();
  // Closes the overlay and then the window.
  void CloseOwner();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::set<const QuarnWindowHelp*> activeWindows;
  static bool English();

  std::vector<std::string> notes;
  Engine::Handle<Engine::UI::Button> info;
  Engine::Handle<Engine::UI::Text> title;
  std::function<void()> close;
  std::function<void()> details;
  Engine::Handle<Engine::GameObject> overlay;
};

// Turns a popup's text close button into the close cross of a top row with a back arrow
// beside it, once, when the popup first runs; windows that already have a header with a
// back arrow keep their button as it is.
class PopupNavigation final : public Engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace QuarnHalvane::UI
