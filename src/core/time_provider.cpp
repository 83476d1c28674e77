#include "core/time_provider.h"

#include <chrono>

#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

int64_t DeviceTimeProvider::NowUnixSeconds() const {
  // system_clock counts from the Unix epoch in UTC; only whole seconds are used.
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::seconds>(sinceEpoch).count();
}

FakeTimeProvider::FakeTimeProvider(int64_t startUnixSeconds) : nowUnixSeconds(startUnixSeconds) {}

void FakeTimeProvider::Advance(int64_t seconds) { nowUnixSeconds = Engine::SaturatingAdd(nowUnixSeconds, seconds); }

}  // namespace QuarnHalvane::Core
