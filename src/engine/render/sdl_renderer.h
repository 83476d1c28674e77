#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

// The drawing interface on an SDL renderer: the window's (accelerated or software) or the
// headless surface's software renderer. Owns the SDL renderer and every texture made on it.
class SdlRenderer final : public Renderer {
 public:
  // A software renderer's surface format, when given, lets it keep gradients as SDL fills them;
  // its surface, when given, lets triangles be drawn and filled on it directly, as SDL would,
  // only faster.
  explicit SdlRenderer(SDL_Renderer* renderer, uint32_t screenFormat = 0, SDL_Surface* screen = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(Color32 clearColor) override;
  void EndFrame() override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

  TextureResult CreateTexture(int width, int height, std::span<const uint8_t> rgba, TextureFilter filter) override;
  TextureResult LoadTexture(const std::string& pngPath, TextureFilter filter) override;
  TextureResult CreateClearTexture(int width, int height, TextureFilter filter) override;
  bool UpdateTexture(TextureId texture, int x, int row, int width, int height, std::span<const uint8_t> rgba) override;
  TextureResult CreateRenderTexture(int width, int height, TextureFilter filter) override;
  void DestroyTexture(TextureId texture) override;
  Vector2 TextureSize(TextureId texture) const override;

  bool SetTarget(TextureId renderTexture) override;
  TextureId Target() const override;
  void Clear(Color32 color) override;

  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices, TextureId texture) override;
  void DrawTexture(TextureId texture, Vector2 at) override;
  void DrawTexture(TextureId texture, Vector2 at, PixelSource& pixels) override;

  void PushClip(Rect rect) override;
  void PopClip() override;
  Rect CurrentClip() const override;

  Image ReadPixels() override;
  PngWriteResult WritePng(const std::string& path) override;

  // Where frames go in the output when they should not fill it: a rectangle of output pixels
  // (origin at the lower left); the screen is then that rectangle's size. None fills the output.
  void SetScreenArea(std::optional<Rect> area);

  SDL_Renderer* Native() const;
  // Sends the drawing so far to SDL, for reading its surface directly.
  void Flush();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
