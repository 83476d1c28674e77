#pragma once

#include "engine/core/parallel_for.h"
#include "engine/render/soft_screen.h"

namespace QuarnHalvane::Testing {

// For the object's life our software drawing cuts every call, however small, into bands of rows
// drawn on `width` threads, as it cuts only large ones otherwise: a test's small pictures then
// cross the bands' seams too.
class AllDrawingByBands {
 public:
  explicit AllDrawingByBands(int width = 4) {
    Engine::SetParallelWidth(width);
    Engine::SetSoftBandsFromPixels(0);
  }
  ~AllDrawingByBands() {
    Engine::SetSoftBandsFromPixels(Engine::kSoftBandsFromPixels);
    Engine::SetParallelWidth(0);
  }
  AllDrawingByBands(const AllDrawingByBands&) = delete;
  AllDrawingByBands& operator=(const AllDrawingByBands&) = delete;
};

}  // namespace QuarnHalvane::Testing
