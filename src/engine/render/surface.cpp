/*
 * Gives the software renderer a block of memory to draw into and reads the result back as single
 * pixels or a PNG. Create builds the SDL surface first and the renderer on top of it, and Parts
 * owns both and takes them down in reverse. Clear and SavePng point the renderer at the screen,
 * but only SavePng restores the earlier target.
 */
#include "engine/render/surface.h"

#include <SDL.h>

#include "engine/render/sdl_memory.h"
#include "engine/render/sdl_renderer.h"

namespace Engine {

struct Surface::Parts {
  SDL_Surface* surface = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  // Members are destroyed after this body, so without the explicit reset the renderer would
  // outlive the surface. It also frees the surface when Create gives up halfway.
  ~Parts() {
    renderer.reset();  // the renderer draws into the surface, so it goes first
    if (surface) SDL_FreeSurface(surface);
  }
};

SurfaceCreateResult Surface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return SurfaceCreateResult{false, "a surface needs a positive size", nullptr};
  PrefaultSdlAllocations();
  auto parts = std::make_unique<Parts>();
  // Opaque like a window's screen, so that both back ends give the same pixels.
  parts->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!parts->surface) return SurfaceCreateResult{false, std::string("no surface (") + SDL_GetError() + ")", nullptr};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(parts->surface);
  if (!renderer)
    return SurfaceCreateResult{false, std::string("no software renderer (") + SDL_GetError() + ")", nullptr};
  parts->renderer = std::make_unique<SdlRenderer>(renderer, parts->surface->format->format, parts->surface);
  // The constructor is private, out of reach of std::make_unique.
  return SurfaceCreateResult{true, {}, std::unique_ptr<Surface>(new Surface(std::move(parts)))};
}

Surface::Surface(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

// Defined here because destroying the unique_ptr needs the complete Parts.
Surface::~Surface() = default;

int Surface::Width() const { return parts->surface->w; }

int Surface::Height() const { return parts->surface->h; }

void Surface::Clear(Color32 color) {
  parts->renderer->SetTarget(NoTexture);
  parts->renderer->Clear(color);
}

Renderer& Surface::GetRenderer() { return *parts->renderer; }

Color32 Surface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color32{0, 0, 0, 0};
  // The pixels are read straight from memory, so pending drawing has to land there first.
  parts->renderer->Flush();
  // The pitch is a row's length in bytes and may include padding, so the offset is taken before
  // the cast to 32-bit pixels.
  const auto* row = static_cast<const uint8_t*>(parts->surface->pixels) + y * parts->surface->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Color32 color;
  SDL_GetRGBA(pixel, parts->surface->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

PngWriteResult Surface::SavePng(const std::string& path) {
  const TextureId previous = parts->renderer->Target();
  parts->renderer->SetTarget(NoTexture);
  PngWriteResult written = parts->renderer->WritePng(path);
  parts->renderer->SetTarget(previous);
  return written;
}

}  // namespace Engine
