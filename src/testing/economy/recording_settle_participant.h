#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "economy/production/production_source.h"

namespace QuarnHalvane::Testing {

// Writes "name@timestamp" into a shared log every time it is settled.
class RecordingSettleParticipant final : public Economy::ISettleParticipant {
 public:
  RecordingSettleParticipant(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  void SettleUpTo(int64_t timestamp) override { log->push_back(name + "@" + std::to_string(timestamp)); }

 private:
  std::string name;
  std::vector<std::string>* log;
};

}  // namespace QuarnHalvane::Testing
