/*
 * Opens a resizable desktop window through SDL, keeps a picture of fixed aspect centred in it and
 * turns SDL events into the engine's own. Open starts the video system, sizes the window to the
 * display, creates a renderer and places the picture. The picture rectangle is shared state: it
 * sets the renderer's screen area and shifts pointer positions, so it is recomputed whenever the
 * window's size changes. Drawing goes through the renderer between Clear and Present.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/sdl_input.h"
#include "engine/render/sdl_memory.h"
#include "engine/render/sdl_renderer.h"

namespace Engine {

// Everything that must be released, in one place. Its destructor also ends the video system, so a
// Parts may exist only after SDL_InitSubSystem has succeeded; a failure later in Open then cleans
// up simply by returning.
struct Window::Parts {
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  // The picture's aspect: the size the window was asked to open at.
  int aspectWidth = 1;
  int aspectHeight = 1;
  Rect picture;
  ~Parts() {
    renderer.reset();  // textures and the renderer belong to the window, so they go first
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

WindowSize Window::FitSize(int width, int height, int availableWidth, int availableHeight) {
  if (width <= 0 || height <= 0) return {};
  // Enough room on both sides returns the size unchanged, so this never enlarges.
  if (availableWidth >= width && availableHeight >= height) return {width, height};
  // The tighter side decides: 468 × 1013 in 1366 × 728 gives a scale of about 0.719 and the size
  // 336 × 728.
  const double scale = std::max(
      0.0, std::min(static_cast<double>(availableWidth) / width, static_cast<double>(availableHeight) / height));
  // Capped again after rounding, so that a rounded value cannot exceed the space available.
  return {std::min(availableWidth, static_cast<int>(std::lround(width * scale))),
          std::min(availableHeight, static_cast<int>(std::lround(height * scale)))};
}

Rect Window::PictureArea(int aspectWidth, int aspectHeight, int outputWidth, int outputHeight) {
  // An empty output or aspect gives an empty rectangle and avoids dividing by zero.
  if (aspectWidth <= 0 || aspectHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  // Uncapped: a resized window shows the picture as large as it fits.
  const double scale =
      std::min(static_cast<double>(outputWidth) / aspectWidth, static_cast<double>(outputHeight) / aspectHeight);
  const int width = std::min(outputWidth, static_cast<int>(std::lround(aspectWidth * scale)));
  const int height = std::min(outputHeight, static_cast<int>(std::lround(aspectHeight * scale)));
  // Whole-pixel margins keep the picture on the pixel grid: an output 800 wide with a picture of
  // 468 leaves 166 on the left.
  const int left = (outputWidth - width) / 2;
  const int top = (outputHeight - height) / 2;
  // Flips from a top margin to a lower-left origin. For an output 1400 high and a picture of 1013
  // the top margin is 193 and the bottom edge 194, so an odd pixel goes below.
  return Rect(static_cast<float>(left), static_cast<float>(outputHeight - top - height), static_cast<float>(width),
              static_cast<float>(height));
}

WindowOpenResult Window::Open(const std::string& title, int width, int height) {
  // The app handles SIGINT and SIGTERM itself so that it can save before leaving.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  PrefaultSdlAllocations();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string error = SDL_GetError();
    return WindowOpenResult{false, "the video system did not start (" + error + ")", nullptr};
  }
  // Without a display SDL falls back to drivers that show nothing; only an explicit choice
  // (SDL_VIDEODRIVER, as in tests) may use them.
  const char* driver = SDL_GetCurrentVideoDriver();
  // The driver name can be null, which strcmp must not receive.
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    // No Parts exists yet to do this, so the subsystem is closed by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return WindowOpenResult{false, std::string("no display was found (only the '") + driver + "' video driver started)",
                            nullptr};
  }
  auto parts = std::make_unique<Parts>();
  // At least 1 each, because PictureArea returns an empty rectangle for an aspect of zero or less.
  parts->aspectWidth = std::max(1, width);
  parts->aspectHeight = std::max(1, height);
  // As large as the display's usable area allows (the taskbar and panels left out), never
  // larger than asked for.
  SDL_Rect usable{0, 0, width, height};
  const bool knowsUsable = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  // The usable area was preset to the requested size, which therefore stands if the display query
  // leaves it untouched.
  WindowSize size = FitSize(width, height, usable.w, usable.h);
  // Created hidden, so that the correction for the borders below happens before the window is
  // seen.
  parts->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!parts->window) return WindowOpenResult{false, std::string("no window (") + SDL_GetError() + ")", nullptr};
  // The title bar is only known once the window exists; it must fit as well.
  int borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
  if (knowsUsable &&
      SDL_GetWindowBordersSize(parts->window, &borderTop, &borderLeft, &borderBottom, &borderRight) == 0) {
    const WindowSize framed =
        FitSize(width, height, usable.w - borderLeft - borderRight, usable.h - borderTop - borderBottom);
    // With 728 usable and a title bar of 30, for example, 698 remain and 468 × 1013 shrinks to 322
    // × 698. The position is then centred again for the new size.
    if (!(framed == size)) {
      size = framed;
      SDL_SetWindowSize(parts->window, size.width, size.height);
      SDL_SetWindowPosition(parts->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  SDL_ShowWindow(parts->window);
  SDL_Renderer* renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_ACCELERATED);
  // Software drawing is the fallback where no accelerated renderer can be created.
  if (!renderer) renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer)
    return WindowOpenResult{false, std::string("no renderer for the window (") + SDL_GetError() + ")", nullptr};
  parts->renderer = std::make_unique<SdlRenderer>(renderer);
  // The constructor is private, so std::make_unique cannot call it.
  auto window = std::unique_ptr<Window>(new Window(std::move(parts)));
  // Needed before the window is handed out: Width and Height report the renderer's screen, which
  // this sets to the picture.
  window->PlacePicture();
  return WindowOpenResult{true, {}, std::move(window)};
}

Window::Window(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

void Window::PlacePicture() {
  int outputWidth = 0;
  int outputHeight = 0;
  // Asks for the renderer's output in pixels, which can differ from the window's size in desktop
  // units on scaled displays.
  SDL_GetRendererOutputSize(parts->renderer->Native(), &outputWidth, &outputHeight);
  parts->picture = PictureArea(parts->aspectWidth, parts->aspectHeight, outputWidth, outputHeight);
  parts->renderer->SetScreenArea(parts->picture);
}

// Defined here, where Parts is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
Window::~Window() = default;

std::vector<WindowEvent> Window::PollEvents(std::vector<UI::InputEvent>* input) {
  std::vector<WindowEvent> events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Done before the event is translated, so pointer events later in the queue are measured
    // against the new picture.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) PlacePicture();
    if (input) {
      int windowWidth = 0;
      int windowHeight = 0;
      SDL_GetWindowSize(parts->window, &windowWidth, &windowHeight);
      int outputWidth = 0;
      int outputHeight = 0;
      SDL_GetRendererOutputSize(parts->renderer->Native(), &outputWidth, &outputHeight);
      const Vector2 windowSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
      const Vector2 outputSize(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
      // Output pixels first, then the picture's: the bars beside it are no part of the screen.
      if (std::optional<UI::InputEvent> translated = TranslateSdlInput(event, windowSize, outputSize)) {
        // Only events that carry a pointer position are shifted. In a window 139 wide with a
        // picture of 39, the picture starts at 50, so a press at 60 becomes 10. Presses on the
        // bars are still passed on, with positions outside the picture.
        if (translated->kind != UI::InputEvent::Kind::Wheel && translated->kind != UI::InputEvent::Kind::Text &&
            translated->kind != UI::InputEvent::Kind::Key)
          translated->position = translated->position - parts->picture.Min();
        input->push_back(std::move(*translated));
      }
    }
    // SDL sends a quit event as well when its last window is closed, so one click on the close
    // button can yield CloseRequested twice; callers should expect repeats.
    if (event.type == SDL_QUIT) {
      events.push_back(WindowEvent::CloseRequested);
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          events.push_back(WindowEvent::CloseRequested);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          events.push_back(WindowEvent::FocusGained);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          events.push_back(WindowEvent::FocusLost);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          events.push_back(WindowEvent::Minimized);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          events.push_back(WindowEvent::Restored);
          break;
        // Other window events are not reported; a size change has already been dealt with above.
        default:
          break;
      }
    }
  }
  return events;
}

int Window::Width() const { return parts->renderer->ScreenWidth(); }

int Window::Height() const { return parts->renderer->ScreenHeight(); }

void Window::Clear(Color32 color) {
  // Leaves any texture target first, so that the window is cleared and not a texture drawn to
  // earlier.
  parts->renderer->SetTarget(NoTexture);
  parts->renderer->Clear(color);
}

// The reference stays valid only as long as this window lives.
Renderer& Window::GetRenderer() { return *parts->renderer; }

void Window::Present() {
  // Back to the window itself before presenting, in case drawing ended on a texture.
  parts->renderer->SetTarget(NoTexture);
  SDL_RenderPresent(parts->renderer->Native());
}

}  // namespace Engine
