#pragma once

#include <string_view>

namespace QuarnHalvane::Core {
struct PvpReportSaveData;
}

namespace QuarnHalvane::ColonyAttacks {

// Where a colony battle's report goes to reach its owner.
class IPvpReportSink {
 public:
  virtual ~IPvpReportSink() = default;

  // False when the report did not reach its owner.
  virtual bool Deliver(std::string_view ownerId, const Core::PvpReportSaveData* report) = 0;
};

}  // namespace QuarnHalvane::ColonyAttacks
