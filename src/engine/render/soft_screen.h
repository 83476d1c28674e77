#pragma once

#include <cstdint>

#include "engine/core/parallel_for.h"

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

// Drawing that covers at least this many pixels (of its triangles' bounds) is shared out among
// several threads by bands of rows. Handing a call to the helpers and back costs some 5-15 us,
// the time a thread takes over about ten thousand pixels, so below this it gains little or loses.
inline constexpr int64_t kSoftBandsFromPixels = 32768;
int64_t SoftBandsFromPixels();
// Tests lower it to split small drawing too.
void SetSoftBandsFromPixels(int64_t pixels);

// How many bands rows [top, bottom) are cut into for drawing that covers `pixels`: 1 to draw
// them on the calling thread.
int SoftBandCount(int top, int bottom, int64_t pixels);

// Calls draw(bandTop, bandBottom) for bands that together cover rows [top, bottom) once, on
// several threads when the drawing is large enough. Each band must write only to its own rows,
// and read nothing another band writes.
template <class Draw>
void DrawByBands(int top, int bottom, int64_t pixels, const Draw& draw) {
  ParallelForRows(top, bottom, SoftBandCount(top, bottom, pixels), draw);
}

}  // namespace Engine
