#pragma once

#include <string_view>

namespace Engine {

// A repair: a stored value that could not be used as it stood, mended or dropped as it was
// read. Logged as a warning, and counted by every RepairTally open on this thread, so that the
// owner of the stored copy can tell a copy that read as written from one that did not.
void ReportRepair(std::string_view message, std::string_view context = {});

// Counts the repairs reported on its thread while it lives. Tallies nest: a repair counts in
// every tally open on the thread, so an inner read's repairs are also the outer one's.
class RepairTally {
 public:
  RepairTally();
  ~RepairTally();
  RepairTally(const RepairTally&) = delete;
  RepairTally& operator=(const RepairTally&) = delete;

  int Count() const { return count; }

 private:
  friend void ReportRepair(std::string_view message, std::string_view context);
  int count = 0;
  RepairTally* outer;
};

}  // namespace Engine
