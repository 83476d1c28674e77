#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Whether the sheet it was taken from is still open: a cheap copy for callbacks that outlive a
// frame (a request's answer, a routine, a hook another family keeps).
class SheetTicket {
 public:
  SheetTicket() = default;
  bool Open() const { return !life.expired(); }

 private:
  friend class SheetScope;
  explicit SheetTicket(std::weak_ptr<const int> life) : life(std::move(life)) {}
  std::weak_ptr<const int> life;
};

// One open sheet's life. The parts built into the sheet bind their live values here, the sheet's
// one refresh runs them in the order bound, and every callback made through Guard, every ticket
// and every weak pointer to what Keep holds turns into nothing the moment the sheet is replaced or
// closed: a screen never asks whether it is still the sheet on screen. The HUD host owns one per
// open sheet; a panel on a canvas of its own (the drawer, the frontier card) owns one alike.
class SheetScope {
 public:
  SheetScope(Engine::GameObject& sheet, Engine::UI::RectTransform& rows);
  ~SheetScope();
  SheetScope(const SheetScope&) = delete;
  SheetScope& operator=(const SheetScope&) = delete;

  // The sheet's panel (a dock is pinned on it, below the rows) and its column of rows; null once
  // the engine has freed them.
  Engine::GameObject* Sheet() const { return sheet.Get(); }
  Engine::UI::RectTransform* Panel() const;
  Engine::UI::RectTransform* Rows() const { return rows.Get(); }

  SheetTicket Ticket() const { return SheetTicket(life); }
  // `action`, run only while this sheet is open.
  template <typename... Args, typename F>
  std::function<void(Args...)> Guard(F action) const {
    return [ticket = Ticket(), action = std::move(action)](Args... args) {
      if (ticket.Open()) action(std::forward<Args>(args)...);
    };
  }

  // Keeps a drawing's state for as long as the sheet is open; a weak pointer to it is how a
  // callback finds the drawing and learns the sheet is gone.
  template <typename T, typename... A>
  std::shared_ptr<T> Keep(A&&... args) {
    std::shared_ptr<T> kept = std::make_shared<T>(std::forward<A>(args)...);
    held.push_back(kept);
    return kept;
  }

  // The sheet's live update: Set replaces it, Add runs the step after those already there.
  void SetRefresh(std::function<void()> step) { refresh = std::move(step); }
  void AddRefresh(std::function<void()> step);
  const std::function<void()>& Refresh() const { return refresh; }

  // A part's live value: set from the getter now and again at every refresh; the widget is read
  // through a handle, so a part the sheet has let go is skipped.
  void BindText(Engine::UI::Text& text, std::function<std::string()> value);
  void BindInteractable(Engine::UI::Button& button, std::function<bool()> available);
  // A bar's fill (a ProgressTrack's): its right anchor at the fraction, clamped to 0..1.
  void BindFill(Engine::UI::Image& fill, std::function<double()> fraction);

 private:
  Engine::Handle<Engine::GameObject> sheet;
  Engine::Handle<Engine::UI::RectTransform> rows;
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
  std::vector<std::shared_ptr<void>> held;
  std::function<void()> refresh;
};

}  // namespace QuarnHalvane::UI
