#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_target.h"

namespace Engine::UI {
struct InputEvent;
}

namespace Engine {

class Window;

// What the desktop reported about the window since the last poll.
enum class WindowEvent { CloseRequested, FocusGained, FocusLost, Minimized, Restored };

struct WindowOpenResult {
  bool ok = false;
  std::string error;  // why no window could be opened (for example: no display)
  std::unique_ptr<Window> window;
};

// The play window on the desktop. Only one exists at a time; it owns the video system while
// it lives. Main thread only.
class Window final : public RenderTarget {
 public:
  static WindowOpenResult Open(const std::string& title, int width, int height);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's events since the last poll; its pointer, wheel, text and key input goes to
  // `input` when given (in screen pixels, y up), and is dropped otherwise.
  std::vector<WindowEvent> PollEvents(std::vector<UI::InputEvent>* input = nullptr);
  int Width() const override;
  int Height() const override;
  void Clear(Color32 color) override;
  Renderer& GetRenderer() override;
  // Shows what was drawn since the last Present.
  void Present();

 private:
  struct Parts;
  explicit Window(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
