#pragma once

#include <optional>

namespace Engine {

// What the app tells of itself and the device: the frame rate it aims for and whether the
// device can reach the internet. The desktop is always online; a test sets the answer.
class Application {
 public:
  // Frames a second the app aims for; -1 leaves it to the platform.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  static bool InternetReachable();
  // A test's answer to InternetReachable; none puts the device's own back.
  static void SetReachabilityOfTest(std::optional<bool> reachable);

  // Both as a fresh process has them.
  static void Reset();
};

}  // namespace Engine
