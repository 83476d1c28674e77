#pragma once

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

// Our own drawing on a software screen follows SDL's arithmetic of one library version, which
// its tests hold it to; any other version draws through SDL.
bool SdlArithmeticKnown();

// Whether our own drawing may stand in for SDL's on `screen`: SDL's software renderer of the
// known version, drawing on an RGB888 surface that needs no lock, of a size whose coordinates
// the drawing's integer steps hold.
bool SoftScreenUsable(SDL_Renderer* renderer, SDL_Surface* screen);

// The largest screen side (and offset) our own drawing takes.
inline constexpr int kLargestSoftScreen = 4000;

}  // namespace Engine
