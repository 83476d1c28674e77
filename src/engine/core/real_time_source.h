#pragma once

namespace Engine {

// Where the frame loop reads real time from: seconds on a clock that never goes back.
class IRealTimeSource {
 public:
  virtual ~IRealTimeSource() = default;
  virtual double NowSeconds() const = 0;
};

// The machine's monotonic clock.
class SteadyRealTimeSource final : public IRealTimeSource {
 public:
  double NowSeconds() const override;
};

}  // namespace Engine
