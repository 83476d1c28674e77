#include "engine/render/soft_screen.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {

std::atomic<int64_t> bandsFromPixels{kSoftBandsFromPixels};

// Bands of fewer rows repeat each triangle's set-up more often than they gain.
constexpr int kLeastBandRows = 8;
// More bands than threads let a thread that drew an empty band take another.
constexpr int kBandsPerThread = 3;

}  // namespace

bool SdlArithmeticKnown() {
  static const bool known = [] {
    SDL_version version{};
    SDL_GetVersion(&version);
    return version.major == 2 && version.minor == 26 && version.patch == 5;
  }();
  return known;
}

bool SoftScreenUsable(SDL_Renderer* renderer, SDL_Surface* screen) {
  if (!renderer || !screen || !screen->format || !SdlArithmeticKnown()) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return false;
  return screen->format->format == SDL_PIXELFORMAT_RGB888 && screen->format->BytesPerPixel == 4 &&
         !SDL_MUSTLOCK(screen) && screen->w < kLargestSoftScreen && screen->h < kLargestSoftScreen;
}

int64_t SoftBandsFromPixels() { return bandsFromPixels.load(std::memory_order_relaxed); }

void SetSoftBandsFromPixels(int64_t pixels) { bandsFromPixels.store(pixels, std::memory_order_relaxed); }

int SoftBandCount(int top, int bottom, int64_t pixels) {
  const int width = ParallelWidth();
  if (width <= 1 || pixels < SoftBandsFromPixels() || bottom - top < 2 * kLeastBandRows) return 1;
  return std::min(width * kBandsPerThread, (bottom - top) / kLeastBandRows);
}

}  // namespace Engine
