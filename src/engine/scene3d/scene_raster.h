#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine::UI {
struct PixelTexture;
}

namespace Engine {

// The scene's own triangle filler: composes a frame of the scene on the CPU, so that one
// picture reaches the renderer instead of many large textured triangles, which the software
// renderer fills slowly. Positions are pixels of the picture with y up, as the renderer's;
// a triangle takes its first vertex's colour; textures are sampled at the nearest texel of the
// halved copy (kept per texture) whose texels are nearest to the pixels in size, so that shrunk
// pictures stay smooth and cheap; the result is source-over, straight alpha, rows from the top.
// A texture that repeats (UI::TextureWrap::Repeat) tiles its UVs beyond 0 .. 1; others clamp.
class SceneRaster {
 public:
  SceneRaster();
  ~SceneRaster();

  // Starts a transparent picture of that size.
  void Begin(int width, int height);
  // Starts a picture of that size filled with one colour.
  void Begin(int width, int height, Color clear);
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const UI::PixelTexture* texture);
  // Triangles that tile a surface, as a terrain's grid: filled and sampled as DrawTriangles
  // does, but each triangle's edges and texel steps are found once instead of row by row, which
  // a surface of many small triangles needs to stay fast. An edge may give a pixel DrawTriangles
  // would not; neighbours sharing an edge still meet without a gap or an overlap.
  void DrawSurface(std::span<const Vertex> vertices, std::span<const int> indices, const UI::PixelTexture* texture);

  struct Batch {
    std::span<const Vertex> vertices;
    std::span<const int> indices;
    const UI::PixelTexture* texture = nullptr;
    bool surface = false;  // drawn as DrawSurface draws, else as DrawTriangles
  };
  // The batches one after another, as DrawTriangles and DrawSurface draw them, in bands of rows
  // on the frame's helper threads (Engine::ParallelFor): a row is one thread's, triangle after
  // triangle, so the picture is the same on any number of threads.
  void Draw(std::span<const Batch> batches);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return rgba; }

 private:
  struct Level {
    int width = 0;
    int height = 0;
    const uint8_t* external = nullptr;  // the texture's own pixels, for the first level
    std::vector<uint8_t> rgba;
    // Per texel row, the first and last column that is not fully clear (first > last: none);
    // found once the copy is first sampled, as most copies of a picture never are.
    std::vector<int> first, last;
    bool opaque = false;  // every texel opaque
    bool measured = false;
    const uint8_t* Data() const { return external ? external : rgba.data(); }
  };
  struct Texels;
  // A triangle that shows, with the texels it samples.
  struct Shape;
  // The triangle's rows from `fromRow` to `toRow`, once a triangle that shows hands its area to
  // `source`, which gives the texels to sample (or null to stop there).
  template <typename Source>
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, Source&& source, int fromRow, int toRow);
  template <typename Source>
  void SurfaceTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Source&& source, int fromRow, int toRow);
  // The copy of the texture whose texels are nearest to the triangle's pixels in size.
  static size_t LevelIndex(const UI::PixelTexture& texture, const Vertex& a, const Vertex& b, const Vertex& c,
                           float area);
  // The texture itself, then those of its halved copies made so far.
  std::vector<Level>& LevelsOf(const UI::PixelTexture& texture);
  static Level Halved(const Level& from);
  static void Measure(Level& level);

  std::unordered_map<const UI::PixelTexture*, std::vector<Level>> levels;
  // The chain last asked for: a mesh asks for the same one triangle after triangle.
  const UI::PixelTexture* lastTexture = nullptr;
  std::vector<Level>* lastChain = nullptr;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::vector<Shape> shapes;  // of the batches being drawn
  // Of the textures they sample: the copies to make or measure, one bit each.
  std::vector<std::pair<std::vector<Level>*, uint64_t>> missing;
};

}  // namespace Engine
