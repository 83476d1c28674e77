#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace Engine {

// Untextured triangles (indices in threes into vertices) drawn on `screen`, the surface a
// software renderer draws on, with the pixels SDL 2.26.5 gives them there but without its
// picture made and blended for each triangle. Pairs SDL takes for a rectangle still go to SDL,
// in their place. False, having drawn nothing, where those pixels are not assured: a texture
// as the target, another surface format, scale or library; SDL is to draw them then.
bool FillUntexturedLikeSdl(SDL_Renderer* renderer, SDL_Surface* screen, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);

// The same triangles filled unblended into a clear picture of width × height pixels, rows
// `pitch` bytes apart (32 bits a pixel: alpha, red, green, blue from the top byte), as SDL fills
// them on a target texture of that format with neither viewport nor clip. False, having filled
// nothing, where SDL's pixels are not assured (a pair SDL would take for a rectangle among them).
bool FillUntexturedPicture(void* pixels, int pitch, int width, int height, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);

}  // namespace Engine
