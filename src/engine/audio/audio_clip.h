#pragma once

#include <string>
#include <vector>

namespace Engine {

// A short mono sound made in code: samples from −1 to 1 at the given rate.
struct AudioClip {
  static constexpr int DefaultRate = 22050;

  std::string name;
  int rate = DefaultRate;
  std::vector<float> samples;

  double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

}  // namespace Engine
