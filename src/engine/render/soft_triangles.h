#pragma once

#include <cstdint>

struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {

// SDL's software renderer draws two triangles in a row of one call as one rectangle when they
// share two corners and its corner test passes, a test that looks at the bounds of the second
// triangle only: the two middle triangles of a diamond's fan pass it and come out as a block.
// This is that test.
bool SdlTakesForRectangle(const SDL_Vertex* vertices, const int* first, const int* second, bool textured);

// Whether some two of the corners share an x and some two a y: true of any three corners of
// an axis-aligned rectangle, so a triangle without it is half of none.
bool MayHalveAxisRectangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c);

// The last step of the blend below over `count` pixels of an RGB888 row: each pixel becomes its
// texel's share (the colour bytes of `shares`) plus 255 - alpha (the top byte) of itself,
// each channel divided by 255 as SDL divides; the unused byte comes out clear, as SDL writes it.
void BlendShares(uint32_t* out, const uint32_t* shares, int count);

// Textured triangles drawn straight onto a software renderer's screen with the pixels SDL's own
// rasteriser gives them, byte for byte. SDL walks each triangle's whole bounding box and blends
// every pixel through a generic path; this walks only the pixels inside, with a blend fixed for
// the case the game draws: a blended texture of SDL's RGBA32 that SDL keeps in a streaming
// (lockable) texture, tinted by its corners' colours, on an RGB888 screen. The rest (another
// target or format, a rectangle SDL makes of a pair) goes to SDL itself.
class SoftTriangles {
 public:
  // For the renderer that draws on `screen`: none unless it is SDL's software renderer on an
  // RGB888 surface, of the library version these triangles were proven against.
  static bool Usable(SDL_Renderer* renderer, SDL_Surface* screen);

  SoftTriangles(SDL_Renderer* renderer, SDL_Surface* screen);

  struct Result {
    bool handled = false;  // all of it drawn or queued; when not, the caller sends it to SDL
    int drawnHere = 0;     // the triangles drawn here rather than by SDL
  };
  // What SDL_RenderGeometry would draw of the triangles, as it would draw them.
  Result Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount) const;

 private:
  SDL_Renderer* renderer;
  SDL_Surface* screen;
};

}  // namespace Engine
