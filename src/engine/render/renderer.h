#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_id.h"

namespace Engine {

// Conventions of the drawing interface:
// - Vertex positions are in pixels of the current target with the origin at its lower-left
//   corner and y pointing up, as the UI lays out; the back end flips them for SDL.
// - UVs run from (0, 0) at the texture's lower-left corner to (1, 1) at its upper-right.
// - Colours are straight (not premultiplied) alpha; a textured vertex draws colour × texel,
//   so a tint is the vertex colour. Blending is source-over.
// - Images read back or given as pixels are RGBA8 rows from the top row down, as in a PNG.
// - The screen is opaque (alpha reads back as 255); render textures keep their alpha.

enum class TextureFilter { Nearest, Linear };

struct Vertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

// Triangles to draw with one texture (or none: plain colour).
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // three per triangle, into vertices
  TextureId texture = NoTexture;

  // Appends a quad from its lower-left and upper-right corners and their UVs.
  void AddQuad(Rect rect, Rect uvRect, Color color);
  void Clear();
};

// RGBA8 pixels, rows from the top down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at column x of row `row` counted from the top; transparent black outside.
  Color32 At(int x, int row) const;
};

struct TextureResult {
  bool ok = false;
  std::string error;
  TextureId texture = NoTexture;
};

struct PngWriteResult {
  bool ok = false;
  std::string error;
};

// Pixels made only when a renderer asks for them, for a picture that may not show.
class PixelSource {
 public:
  // RGBA8, rows from the top down, of the texture's size; kept until the next call.
  virtual std::span<const uint8_t> Pixels() = 0;

 protected:
  ~PixelSource() = default;
};

// The one drawing interface: the play window and the headless surface both draw through it
// and give the same pixels for the same calls on the software renderer. Main thread only.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Frames: BeginFrame selects the screen, resets the clip stack and clears; EndFrame sends
  // the queued drawing on (the window then presents).
  virtual void BeginFrame(Color32 clearColor) = 0;
  virtual void EndFrame() = 0;
  // The size of the screen in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // Textures. Pixels are RGBA8, rows from the top down, width × height × 4 bytes.
  virtual TextureResult CreateTexture(int width, int height, std::span<const uint8_t> rgba, TextureFilter filter) = 0;
  virtual TextureResult LoadTexture(const std::string& pngPath, TextureFilter filter) = 0;
  // A texture of transparent black texels, to be filled part by part with UpdateTexture.
  virtual TextureResult CreateClearTexture(int width, int height, TextureFilter filter) = 0;
  // Replaces a part of a texture: x and `row` from the top-left, rows from the top down.
  virtual bool UpdateTexture(TextureId texture, int x, int row, int width, int height,
                             std::span<const uint8_t> rgba) = 0;
  // A texture that can be drawn into (SetTarget) and drawn with afterwards; starts transparent.
  virtual TextureResult CreateRenderTexture(int width, int height, TextureFilter filter) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // Size in pixels; (0, 0) for an unknown texture.
  virtual Vector2 TextureSize(TextureId texture) const = 0;

  // Where drawing goes: a render texture, or NoTexture for the screen. Resets the clip stack.
  virtual bool SetTarget(TextureId renderTexture) = 0;
  virtual TextureId Target() const = 0;
  // Fills the whole current target with one colour (the clip does not apply), replacing what
  // was there.
  virtual void Clear(Color32 color) = 0;

  // Draws triangles in the current target's pixels (y up); an unknown texture draws plain.
  virtual void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices, TextureId texture) = 0;
  void DrawMesh(const Mesh& mesh) { DrawTriangles(mesh.vertices, mesh.indices, mesh.texture); }
  // Copies a whole texture texel for pixel, its lower-left corner at `at` (whole target pixels,
  // y up), source-over and cut to the clip: for pictures composed elsewhere, such as the
  // scene's, which triangles would fill far more slowly. An unknown texture draws nothing.
  virtual void DrawTexture(TextureId texture, Vector2 at) = 0;
  // DrawTexture after the texture is given the source's pixels, which a renderer that holds the
  // frame until its end asks for only if the copy shows (and nothing else in the frame uses the
  // texture): under a cover they are never made, and the texture keeps older pixels. The source
  // must last until the frame ends.
  virtual void DrawTexture(TextureId texture, Vector2 at, PixelSource& pixels);

  // Rectangular clipping, in target pixels (y up); each pushed rectangle is intersected with
  // the one below it, so nested masks only ever narrow.
  virtual void PushClip(Rect rect) = 0;
  virtual void PopClip() = 0;
  // The clip in force; the whole target when the stack is empty.
  virtual Rect CurrentClip() const = 0;

  // Pixels of the current target.
  virtual Image ReadPixels() = 0;
  virtual PngWriteResult WritePng(const std::string& path) = 0;
};

}  // namespace Engine
