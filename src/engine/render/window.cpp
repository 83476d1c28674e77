#include "engine/render/window.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/render/sdl_input.h"
#include "engine/render/sdl_renderer.h"

namespace Engine {

struct Window::Parts {
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  ~Parts() {
    renderer.reset();  // textures and the renderer belong to the window, so they go first
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

WindowOpenResult Window::Open(const std::string& title, int width, int height) {
  // The app handles SIGINT and SIGTERM itself so that it can save before leaving.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string error = SDL_GetError();
    return WindowOpenResult{false, "the video system did not start (" + error + ")", nullptr};
  }
  // Without a display SDL falls back to drivers that show nothing; only an explicit choice
  // (SDL_VIDEODRIVER, as in tests) may use them.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return WindowOpenResult{false, std::string("no display was found (only the '") + driver + "' video driver started)",
                            nullptr};
  }
  auto parts = std::make_unique<Parts>();
  parts->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN);
  if (!parts->window) return WindowOpenResult{false, std::string("no window (") + SDL_GetError() + ")", nullptr};
  SDL_Renderer* renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer)
    return WindowOpenResult{false, std::string("no renderer for the window (") + SDL_GetError() + ")", nullptr};
  parts->renderer = std::make_unique<SdlRenderer>(renderer);
  return WindowOpenResult{true, {}, std::unique_ptr<Window>(new Window(std::move(parts)))};
}

Window::Window(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

Window::~Window() = default;

std::vector<WindowEvent> Window::PollEvents(std::vector<UI::InputEvent>* input) {
  std::vector<WindowEvent> events;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(parts->window, &windowWidth, &windowHeight);
  const Vector2 windowSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
  const Vector2 screenSize(static_cast<float>(Width()), static_cast<float>(Height()));
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (input)
      if (std::optional<UI::InputEvent> translated = TranslateSdlInput(event, windowSize, screenSize))
        input->push_back(std::move(*translated));
    if (event.type == SDL_QUIT) {
      events.push_back(WindowEvent::CloseRequested);
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: events.push_back(WindowEvent::CloseRequested); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.push_back(WindowEvent::FocusGained); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: events.push_back(WindowEvent::FocusLost); break;
        case SDL_WINDOWEVENT_MINIMIZED: events.push_back(WindowEvent::Minimized); break;
        case SDL_WINDOWEVENT_RESTORED: events.push_back(WindowEvent::Restored); break;
        default: break;
      }
    }
  }
  return events;
}

int Window::Width() const { return parts->renderer->ScreenWidth(); }

int Window::Height() const { return parts->renderer->ScreenHeight(); }

void Window::Clear(Color32 color) {
  parts->renderer->SetTarget(NoTexture);
  parts->renderer->Clear(color);
}

Renderer& Window::GetRenderer() { return *parts->renderer; }

void Window::Present() {
  parts->renderer->SetTarget(NoTexture);
  SDL_RenderPresent(parts->renderer->Native());
}

}  // namespace Engine
