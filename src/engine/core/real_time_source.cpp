/*
 * Converts steady clock ticks to fractional seconds; the starting point is unspecified, so use
 * differences.
 */
#include "engine/core/real_time_source.h"

#include <chrono>

namespace Engine {

double SteadyRealTimeSource::NowSeconds() const {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

}  // namespace Engine
