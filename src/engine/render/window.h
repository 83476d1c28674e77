#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math_types.h"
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

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The play window on the desktop. Only one exists at a time; it owns the video system while
// it lives. Main thread only.
//
// The picture has the aspect of the size the window is opened with. The window opens at the
// largest size of that aspect that fits the display's usable area, at most the size asked for;
// it can be resized, and then draws the picture as large as it fits, centred and never
// stretched: Width and Height are the picture's, and pointers come in the picture's pixels.
class Window final : public RenderTarget {
 public:
  static WindowOpenResult Open(const std::string& title, int width, int height);

  // The largest size of the aspect width : height that fits the available area, at most
  // width x height (whole pixels, rounded to the nearest).
  static WindowSize FitSize(int width, int height, int availableWidth, int availableHeight);
  // Where a picture of the aspect goes in an output of that size: the largest rectangle of the
  // aspect, centred, in output pixels with the origin at the lower left.
  static Rect PictureArea(int aspectWidth, int aspectHeight, int outputWidth, int outputHeight);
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
  // Fits the picture into the window's output as it is now.
  void PlacePicture();
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
