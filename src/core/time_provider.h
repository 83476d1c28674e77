#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// Where the current time comes from: whole UTC Unix seconds.
class ITimeProvider {
 public:
  virtual ~ITimeProvider() = default;
  virtual int64_t NowUnixSeconds() const = 0;
};

// The device's own clock.
class DeviceTimeProvider final : public ITimeProvider {
 public:
  int64_t NowUnixSeconds() const override;
};

// A hand-driven clock for tests and the developer tools, which wind it forward to simulate
// time away. Never shipped enabled.
class FakeTimeProvider final : public ITimeProvider {
 public:
  explicit FakeTimeProvider(int64_t startUnixSeconds);

  int64_t NowUnixSeconds() const override { return nowUnixSeconds; }
  void SetNowUnixSeconds(int64_t value) { nowUnixSeconds = value; }
  // Moves the time by seconds, which may be negative (a device clock set back).
  void Advance(int64_t seconds);

 private:
  int64_t nowUnixSeconds;
};

}  // namespace QuarnHalvane::Core
